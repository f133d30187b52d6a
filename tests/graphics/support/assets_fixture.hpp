#pragma once
// A private assets directory for one test process: the DejaVu faces linked in from the system's
// fonts-dejavu-core, KEMU_ASSETS_DIR pointing at it. Faces can be left out to test the fallbacks.

#include <filesystem>
#include <initializer_list>
#include <string>

namespace kemu::graphics::testing {

class AssetsFixture {
public:
    // Links every face whose file name is not in `without` (for example "DejaVuSans-Bold.ttf").
    explicit AssetsFixture(std::initializer_list<std::string> without = {});
    ~AssetsFixture();
    AssetsFixture(const AssetsFixture&) = delete;
    AssetsFixture& operator=(const AssetsFixture&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    std::string m_previous;
    bool m_had_previous = false;
};

// Where the system keeps the DejaVu faces.
std::filesystem::path system_font(const std::string& file);

}  // namespace kemu::graphics::testing
