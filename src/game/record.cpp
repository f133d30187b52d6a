#include "game/record.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

#include <spdlog/spdlog.h>

namespace kemu::game::record {

namespace {

std::string errno_text(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Writes all of `bytes`, resuming after partial writes; the error text of the first failure.
std::optional<std::string> write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno_text(errno);
        }
        if (written == 0) return std::string("nothing written");
        bytes = bytes.subspan(std::size_t(written));
    }
    return std::nullopt;
}

// The one recorder of the process. Whether it holds a recorder is fixed when it is made, so a caller
// can test that without the lock.
struct Global {
    Global() : recorder(OpcodeRecorder::from_env()) {}
    std::mutex mutex;
    std::optional<OpcodeRecorder> recorder;
};

std::atomic<bool> g_set_up{false};

Global& global() {
    static Global instance;
    g_set_up.store(true, std::memory_order_release);
    return instance;
}

}  // namespace

std::expected<OpcodeRecorder, std::string> OpcodeRecorder::create(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(errno_text(errno));
    OpcodeRecorder recorder(fd);
    // An existing file keeps its mode when emptied: make it owner-only before anything is written.
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::unexpected(errno_text(errno));
    if (S_ISREG(info.st_mode) && (info.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0)
        return std::unexpected(errno_text(errno));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(magic.data());
    if (auto error = write_all(fd, {bytes, magic.size()})) return std::unexpected(std::move(*error));
    recorder.m_whole = static_cast<off_t>(magic.size());
    return recorder;
}

std::optional<OpcodeRecorder> OpcodeRecorder::from_env() {
    const char* path = std::getenv("VANDEL_RECORD_OPCODES");
    if (path == nullptr || *path == '\0') return std::nullopt;
    auto recorder = create(path);
    if (!recorder) {
        spdlog::warn("record: could not open recording file e={} path={}", recorder.error(), path);
        return std::nullopt;
    }
    spdlog::info("record: capturing inbound opcodes path={}", path);
    return std::move(*recorder);
}

OpcodeRecorder::OpcodeRecorder(OpcodeRecorder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_count(other.m_count),
      m_whole(other.m_whole),
      m_buffer(std::move(other.m_buffer)) {}

OpcodeRecorder& OpcodeRecorder::operator=(OpcodeRecorder&& other) noexcept {
    if (this != &other) {
        stop();
        m_fd = std::exchange(other.m_fd, -1);
        m_count = other.m_count;
        m_whole = other.m_whole;
        m_buffer = std::move(other.m_buffer);
    }
    return *this;
}

OpcodeRecorder::~OpcodeRecorder() { stop(); }

void OpcodeRecorder::stop() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void OpcodeRecorder::record(std::span<const std::uint8_t> bytes) {
    if (!recording()) return;
    std::optional<std::string> error;
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        error = "record too long";
    } else {
        const auto length = std::uint32_t(bytes.size());
        m_buffer.assign({std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(length >> 16),
                         std::uint8_t(length >> 24)});
        m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
        error = write_all(m_fd, m_buffer);
    }
    if (error) {
        // A torn record would spoil every record after it: the file goes back to its last whole one, and the
        // recording goes on from there.
        if (::ftruncate(m_fd, m_whole) != 0 || ::lseek(m_fd, m_whole, SEEK_SET) != m_whole) {
            spdlog::warn("record: write failed, and the torn record could not be cut away; recording stopped e={} "
                         "cut={}",
                         *error, errno_text(errno));
            stop();
            return;
        }
        spdlog::warn("record: write failed, the record is left out e={}", *error);
        return;
    }
    m_whole += static_cast<off_t>(m_buffer.size());
    ++m_count;
}

void OpcodeRecorder::finish() const {
    if (!recording()) return;
    // Every record was written through already; there is nothing left to flush.
    spdlog::info("record: fixture written opcodes={}", m_count);
}

void record_opcode(std::span<const std::uint8_t> bytes) {
    Global& g = global();
    if (!g.recorder) return;
    std::lock_guard lock(g.mutex);
    g.recorder->record(bytes);
}

void finish_recording() {
    if (!g_set_up.load(std::memory_order_acquire)) return;
    Global& g = global();
    if (!g.recorder) return;
    std::lock_guard lock(g.mutex);
    g.recorder->finish();
}

}  // namespace kemu::game::record
