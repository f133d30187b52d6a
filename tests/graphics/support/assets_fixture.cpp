/*
 * Builds a temporary directory of font symlinks and points KEMU_ASSETS_DIR at it for the fixture's
 * lifetime, so overlapping fixtures must be destroyed in reverse order for each to restore the
 * value it found.
 */
#include "graphics/support/assets_fixture.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>

namespace kemu::graphics::testing {

std::filesystem::path system_font(const std::string& file) {
    return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
}

AssetsFixture::AssetsFixture(std::initializer_list<std::string> without) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandel-graphics-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_dir = pattern;
    std::filesystem::create_directories(m_dir / "fonts");
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-Bold.ttf"}) {
        if (std::find(without.begin(), without.end(), face) != without.end()) continue;
        std::filesystem::create_symlink(system_font(face), m_dir / "fonts" / face);
    }
    // Being unset differs from being set to an empty string, so a flag, not an empty m_previous,
    // tells the destructor which state to restore.
    if (const char* previous = std::getenv("KEMU_ASSETS_DIR")) {
        m_previous = previous;
        m_had_previous = true;
    }
    setenv("KEMU_ASSETS_DIR", m_dir.c_str(), 1);
}

AssetsFixture::~AssetsFixture() {
    if (m_had_previous) {
        setenv("KEMU_ASSETS_DIR", m_previous.c_str(), 1);
    } else {
        unsetenv("KEMU_ASSETS_DIR");
    }
    // Taking an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

}  // namespace kemu::graphics::testing
