#pragma once
// Test fixtures for the saved files: a private configuration home per test and a log capture.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace vandel::testing {

// Points XDG_CONFIG_HOME and HOME at a fresh temporary directory (removed afterwards) and hides every
// other variable that could lead to the real home, the real assets or a real keyring.
class TempConfigHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path root;    // the temporary directory
    std::filesystem::path config;  // root/xdg/Vandel, the configuration directory
};

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const;
    bool contains(const std::string& needle) const { return text().find(needle) != std::string::npos; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Waits until a writer in process `child` has created `sibling` (its temporary file), lets it run for
// `step` further half-milliseconds, then kills it with SIGKILL. Varying `step` moves the kill through
// the write, the flush and the rename.
void kill_while_writing(int child, const std::filesystem::path& sibling, int step);

// Takes every name a file at `path` could be set aside to (`.bad`, `.bad.1` ...) with a non-empty
// directory, so that moving it aside fails.
void block_set_aside_names(const std::filesystem::path& path);

// Writes bytes to a file, creating its parents.
void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);

}  // namespace vandel::testing
