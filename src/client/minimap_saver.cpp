#include "client/minimap_saver.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include <spdlog/spdlog.h>

#include "client/persist/paths.hpp"

namespace vandel::persist {
namespace {

constexpr std::size_t kBufferSize = 8192;

std::error_code last_error() { return {errno, std::generic_category()}; }

// Files that could not be set aside after a failed read: never saved over during this run.
struct Guard {
    std::mutex mutex;
    std::set<fs::path> paths;
};
Guard& guard() {
    static Guard g;
    return g;
}
bool is_guarded(const fs::path& path) {
    std::lock_guard lock(guard().mutex);
    return guard().paths.contains(path);
}

fs::path tmp_sibling_of(const fs::path& target) {
    fs::path tmp = target;
    tmp.replace_extension("tmp");
    return tmp;
}

// Writes everything through a fixed buffer, so a large minimap goes out in few system calls.
std::error_code write_buffered(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), kBufferSize);
        const ssize_t n = ::write(fd, bytes.data(), chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code write_replacing(const fs::path& target, std::string_view bytes) {
    if (is_guarded(target)) return std::make_error_code(std::errc::operation_not_permitted);
    const fs::path tmp = tmp_sibling_of(target);
    // Never through a link someone planted at the sibling's name.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return last_error();
    std::error_code ec = write_buffered(fd, bytes);
    if (!ec && ::fsync(fd) != 0) ec = last_error();
    if (::close(fd) != 0 && !ec) ec = last_error();
    if (!ec && std::rename(tmp.c_str(), target.c_str()) != 0) ec = last_error();
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return ec;
    }
    // The rename itself reaches the disk with its directory.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace

MinimapSaver::MinimapSaver() {
    try {
        m_thread = std::thread([this] { body(); });
    } catch (const std::system_error& e) {
        spdlog::critical("spawn minimap-saver thread: {}", e.what());
        std::fputs("spawn minimap-saver thread\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    pthread_setname_np(m_thread.native_handle(), "minimap-saver");
}

MinimapSaver::~MinimapSaver() { shutdown(); }

void MinimapSaver::save(SaveJob job) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return;
        m_jobs.push_back(std::move(job));
    }
    m_ready.notify_one();
}

void MinimapSaver::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_ready.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

// Runs on the "minimap-saver" thread.
void MinimapSaver::body() {
    for (;;) {
        SaveJob job;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_closed || !m_jobs.empty(); });
            if (m_jobs.empty()) return;  // closed and drained
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (job.path.has_parent_path()) {
            // Owner-only, like every directory under the configuration directory.
            if (const std::error_code ec = create_parent_dirs(job.path)) {
                spdlog::error("minimap: mkdir failed e={} path={}", ec.message(), job.path.parent_path().string());
                continue;
            }
        }
        (void)save_minimap_to(job);
    }
}

std::expected<void, std::error_code> save_minimap_to(const SaveJob& job) {
    if (const auto ec = write_replacing(job.path, job.bytes)) {
        spdlog::error("minimap: save failed e={} path={}", ec.message(), job.path.string());
        return std::unexpected(ec);
    }
    spdlog::info("minimap: saved tiles={}", job.tiles);
    return {};
}

std::optional<std::string> read_minimap_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        spdlog::info("minimap: no saved map, starting empty path={}", path.string());
        return std::nullopt;
    }
    return bytes;
}

void report_minimap_load(const fs::path& path, const MinimapLoadStats& s) {
    if (s.header_ok && s.blocks_skipped == 0) {
        spdlog::info("minimap: loaded tiles={} records={} blocks_ok={} blocks_skipped={}", s.tiles, s.records,
                     s.blocks_ok, s.blocks_skipped);
        return;
    }
    spdlog::warn("minimap: load recovered less than expected tiles={} records={} blocks_ok={} blocks_skipped={} "
                 "header_ok={} path={}",
                 s.tiles, s.records, s.blocks_ok, s.blocks_skipped, s.header_ok, path.string());
    // Skipped blocks only: the file stays and the next save replaces it with what was recovered.
    if (s.header_ok) return;
    fs::path bad = path;
    bad += ".bad";
    std::error_code ec;
    fs::rename(path, bad, ec);
    if (!ec) {
        spdlog::warn("minimap: preserved the unreadable file for recovery bad_path={}", bad.string());
        return;
    }
    spdlog::warn("minimap: failed to preserve the unreadable file e={} path={}", ec.message(), path.string());
    std::lock_guard lock(guard().mutex);
    guard().paths.insert(path);
}

}  // namespace vandel::persist
