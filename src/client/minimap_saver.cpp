/*
 * Moves minimap writing onto one background thread fed by a locked queue, and handles reading a
 * saved file and reporting how its load went. save() appends a job and wakes the thread, which
 * takes jobs from the front and writes each before taking the next. shutdown() closes the queue,
 * lets the thread drain it and joins.
 */
#include "client/minimap_saver.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>

#include "client/persist/file_io.hpp"
#include "client/persist/paths.hpp"

namespace vandel::persist {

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

// The join inside shutdown() is required: destroying a std::thread that is still joinable ends the
// program.
MinimapSaver::~MinimapSaver() { shutdown(); }

void MinimapSaver::save(SaveJob job) {
    {
        std::lock_guard lock(m_mutex);
        // Testing the flag under the same lock as the push means a job is either queued before the
        // close, and so written, or dropped.
        if (m_closed) return;
        m_jobs.push_back(std::move(job));
    }
    m_ready.notify_one();
}

void MinimapSaver::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the change cannot fall between the thread's test of the
        // condition and its sleep, where the notify would be lost.
        m_closed = true;
    }
    m_ready.notify_one();
    // After the first join the thread is no longer joinable, which makes a second call harmless.
    if (m_thread.joinable()) m_thread.join();
}

// Runs on the "minimap-saver" thread.
void MinimapSaver::body() {
    for (;;) {
        SaveJob job;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_closed || !m_jobs.empty(); });
            // Being closed is not enough to leave: with jobs still queued the loop goes on and
            // writes them first.
            if (m_jobs.empty()) return;  // closed and drained
            // The job is moved out so the lock can be released before any disk work; save() never
            // waits for a write.
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // A bare file name has no parent, so there is no directory to create.
        if (job.path.has_parent_path()) {
            // Owner-only, like every directory under the configuration directory.
            if (const std::error_code ec = create_parent_dirs(job.path)) {
                spdlog::error("minimap: mkdir failed e={} path={}", ec.message(), job.path.parent_path().string());
                // Gives up this job only; the thread carries on with the next.
                continue;
            }
        }
        (void)save_minimap_to(job);
    }
}

std::expected<void, std::error_code> save_minimap_to(const SaveJob& job) {
    if (auto saved = replace_file(job.path, job.bytes); !saved) {
        spdlog::error("minimap: save failed e={} path={}", saved.error().message(), job.path.string());
        return saved;
    }
    spdlog::info("minimap: saved tiles={}", job.tiles);
    return {};
}

std::optional<std::string> read_minimap_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading through stream buffer iterators does not set the stream's end or fail flags, so an
    // empty file comes back as an empty string, not as none.
    if (!in || in.bad()) {
        spdlog::info("minimap: no saved map, starting empty path={}", path.string());
        return std::nullopt;
    }
    return bytes;
}

void report_minimap_load(const fs::path& path, const MinimapLoadStats& s) {
    // A bad header takes the warning path even when no block was skipped.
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
    // Appended to the whole name, not put in place of the extension: "map.bin" becomes
    // "map.bin.bad".
    bad += ".bad";
    std::error_code ec;
    fs::rename(path, bad, ec);
    if (!ec) {
        spdlog::warn("minimap: preserved the unreadable file for recovery bad_path={}", bad.string());
        return;
    }
    spdlog::warn("minimap: failed to preserve the unreadable file e={} path={}", ec.message(), path.string());
    // Reached only when the rename failed, so the unreadable file is still at the path the next
    // save would use.
    guard_path(path);
}

}  // namespace vandel::persist
