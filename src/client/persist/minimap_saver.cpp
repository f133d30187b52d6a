/*
 * Writes minimaps on one background thread fed by a queue, and loads them on the calling thread.
 * save() queues a job and wakes the worker, which hands jobs to save_minimap_to in the order they
 * came; shutdown() closes the queue, waits for the remaining jobs and joins. The mutex covers the
 * queue and the closed flag, not the disk work. Loading reports how much was recovered, and that
 * report settles whether a later save replaces the file, moves it aside first or is refused.
 */
#include "client/persist/minimap_saver.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include <spdlog/spdlog.h>

#include "base/bytes.hpp"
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

// Destroying a std::thread that is still joinable ends the process, so the worker is joined here
// at the latest.
MinimapSaver::~MinimapSaver() { shutdown(); }

void MinimapSaver::save(kemu::game::minimap::Minimap minimap, fs::path path) {
    {
        std::lock_guard lock(m_mutex);
        // After closing, the worker may already have drained the queue and returned, so a late job
        // is dropped.
        if (m_closed) return;
        m_jobs.push_back({std::move(minimap), std::move(path)});
    }
    // Notified after the unlock, so that the woken worker does not run straight into a held mutex.
    m_ready.notify_one();
}

void MinimapSaver::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_ready.notify_one();
    // Blocks until the jobs still queued are handled. A second call, such as the destructor's,
    // finds nothing to join.
    if (m_thread.joinable()) m_thread.join();
}

// Runs on the "minimap-saver" thread.
void MinimapSaver::body() {
    for (;;) {
        SaveJob job;
        {
            std::unique_lock lock(m_mutex);
            // The predicate covers spurious wakeups and a notify sent before the wait began.
            m_ready.wait(lock, [this] { return m_closed || !m_jobs.empty(); });
            // Being closed is not enough to stop: with two jobs left, both are handled before the
            // loop gets here with an empty queue.
            if (m_jobs.empty()) return;  // closed and drained
            // Taken out under the lock and written after it is released, so save() does not wait
            // for the disk.
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (job.path.has_parent_path()) {
            // Owner-only, like every directory under the configuration directory.
            if (const std::error_code ec = create_parent_dirs(job.path)) {
                spdlog::error("minimap: mkdir failed e={} path={}", ec.message(), job.path.parent_path().string());
                // Only this job is given up; the worker goes on with the next.
                continue;
            }
        }
        (void)save_minimap_to(job.minimap, job.path);
    }
}

std::expected<void, std::error_code> save_minimap_to(const kemu::game::minimap::Minimap& minimap,
                                                     const fs::path& path) {
    kemu::base::ByteWriter file;
    kemu::game::minimap::save(minimap, file);
    const auto& bytes = file.data();
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Going through replace_file applies the guard and any pending move aside, so a refused path
    // comes back here as an error.
    if (auto saved = replace_file(path, view); !saved) {
        spdlog::error("minimap: save failed e={} path={}", saved.error().message(), path.string());
        return saved;
    }
    spdlog::info("minimap: saved tiles={}", minimap.tiles.size());
    return {};
}

kemu::game::minimap::Minimap load_minimap_from(const fs::path& path) {
    const ReadResult bytes = read_bytes(path, kSavedMap);
    // A result that holds an empty optional means no file, which is a normal first start and
    // reports no damage.
    if (bytes && !*bytes) {
        spdlog::info("minimap: no saved map, starting empty path={}", path.string());
        return {};
    }
    if (!bytes) {
        // There is a file, but it cannot be read: handled like one whose header is unreadable, so that it
        // is set aside (or never saved over) instead of being replaced by an empty minimap.
        spdlog::warn("minimap: cannot read the saved map e={} path={}", bytes.error().message(), path.string());
        report_minimap_load(path, {});
        return {};
    }
    const auto& file = **bytes;
    auto loaded = kemu::game::minimap::load(
        std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    const auto& report = loaded.report;
    // Filled by position, so the values must keep the order of the struct's fields.
    report_minimap_load(path, {loaded.minimap.tiles.size(), report.records, report.blocks, report.bad_blocks,
                               report.recognised, report.stray_bytes});
    // A member of a local is not moved implicitly on return; without the move the whole map would
    // be copied.
    return std::move(loaded.minimap);
}

void report_minimap_load(const fs::path& path, const MinimapLoadStats& s) {
    // One skipped block among ten good ones, or stray bytes alone, is enough to leave the quiet
    // path.
    if (s.header_ok && s.blocks_skipped == 0 && s.stray_bytes == 0) {
        spdlog::info("minimap: loaded tiles={} records={} blocks_ok={} blocks_skipped={}", s.tiles, s.records,
                     s.blocks_ok, s.blocks_skipped);
        return;
    }
    spdlog::warn("minimap: load recovered less than expected tiles={} records={} blocks_ok={} blocks_skipped={} "
                 "header_ok={} stray_bytes={} path={}",
                 s.tiles, s.records, s.blocks_ok, s.blocks_skipped, s.header_ok, s.stray_bytes, path.string());
    // Lost blocks: the squares of the intact ones are shown and saved, and the file as it was is kept aside
    // before that save goes over it, so that what was lost can still be recovered.
    if (s.header_ok) {
        (void)set_aside_before_save(path, "minimap", make_error_code(PersistErrc::LinesSkipped));
        return;
    }
    // Without a recognised header the file is moved at once, which leaves the path free for the
    // next save.
    const auto bad = move_aside(path);
    if (bad) {
        spdlog::warn("minimap: preserved the unreadable file for recovery bad_path={}", bad->string());
        return;
    }
    spdlog::warn("minimap: failed to preserve the unreadable file e={} path={}", bad.error().message(),
                 path.string());
    // The file could not be moved, so later saves to this path are refused instead of replacing
    // it.
    guard_path(path);
}

}  // namespace vandel::persist
