/*
 * Gives tests of the saved files a throwaway home directory, a way to read what was logged, and
 * helpers that stage files or kill a writer partway. SetUp changes the environment of the whole
 * process, so paths under test must be looked up after it has run. Log capture works by swapping
 * spdlog's default logger, so it sees what goes through that logger only.
 */
#include "client/support/persist_env.hpp"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "client/persist/file_io.hpp"
#include "support/kept_log_sinks.hpp"

namespace vandel::testing {

void TempConfigHome::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandel-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, hence the mutable string. A failed
    // assertion returns from SetUp with root still empty.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    for (const char* name : {"LOCALAPPDATA", "KEMU_ASSETS_DIR", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
        ::unsetenv(name);
    }
    ::setenv("XDG_CONFIG_HOME", (root / "xdg").c_str(), 1);
    // A home that exists: the display server and X clients a test starts look into it.
    std::filesystem::create_directories(root / "home");
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("KEMU_ASSETS_DIR", (root / "assets").c_str(), 1);
    config = root / "xdg" / "Vandel";
}

void TempConfigHome::TearDown() {
    // With an error code, remove_all reports a failed deletion without throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

struct LogCapture::Impl {
    std::ostringstream stream;
    std::shared_ptr<spdlog::logger> previous;
};

LogCapture::LogCapture() : m_impl(std::make_unique<Impl>()) {
    m_impl->previous = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_impl->stream);
    sink->set_pattern("%l %v");
    std::vector<spdlog::sink_ptr> sinks{sink};
    // The kept sinks are attached to the capturing logger too, so they go on receiving lines while
    // it stands in.
    for (const auto& kept : kept_log_sinks()) sinks.push_back(kept);
    auto logger = std::make_shared<spdlog::logger>("capture", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() { spdlog::set_default_logger(m_impl->previous); }

std::string LogCapture::text() const { return m_impl->stream.str(); }

void block_set_aside_names(const std::filesystem::path& path) {
    for (int n = 0; n < persist::kMaxSetAside; ++n) {
        std::filesystem::path bad = path;
        // n = 0 gives ".bad" and n = 1 gives ".bad.1"; there is no ".bad.0".
        bad += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        std::filesystem::create_directories(bad / "older");
    }
}

void kill_while_writing(int child, const std::filesystem::path& sibling, int step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present. After five
    // seconds the wait ends and the child is killed regardless.
    while (!std::filesystem::exists(std::filesystem::symlink_status(sibling, ec)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // A step of 3 waits at least 1.5 ms.
    std::this_thread::sleep_for(std::chrono::microseconds(500) * step);
    ::kill(child, SIGKILL);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace vandel::testing
