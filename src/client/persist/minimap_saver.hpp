#pragma once
// The minimap files: a dedicated thread encodes and writes them, so the UI thread pays only for copying
// the minimap. What the file holds belongs to the game's minimap model; this file owns the thread, the
// order of writes, the replacement through a temporary sibling and what happens to a file that cannot be
// read.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "game/minimap.hpp"

namespace vandel::persist {

namespace fs = std::filesystem;

// One file to write: a private copy of the minimap, so later changes never reach a queued job.
struct SaveJob {
    kemu::game::minimap::Minimap minimap;
    fs::path path;
};

// Owns the "minimap-saver" thread. Jobs are written strictly in the order they were handed over.
class MinimapSaver {
public:
    // Starts the thread; the client cannot run without it and stops when it cannot be started.
    MinimapSaver();
    // Shuts down (waits for every queued job).
    ~MinimapSaver();
    MinimapSaver(const MinimapSaver&) = delete;
    MinimapSaver& operator=(const MinimapSaver&) = delete;

    // Queues a job and returns at once. After shutdown the job is dropped silently.
    void save(kemu::game::minimap::Minimap minimap, fs::path path);
    // Closes the queue and waits until every queued job is written. A second call does nothing.
    void shutdown();

private:
    void body();

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<SaveJob> m_jobs;
    bool m_closed = false;
    std::thread m_thread;
};

// Encodes and writes one minimap file through its temporary sibling (the extension replaced by `tmp`),
// forced to disk before the rename; after a failure the old file is untouched and no sibling remains.
// Logs its outcome. Runs on the "minimap-saver" thread.
std::expected<void, std::error_code> save_minimap_to(const kemu::game::minimap::Minimap& minimap,
                                                     const fs::path& path);

// Reads a character's minimap when it enters the game world (UI thread). No file: an empty minimap. A
// damaged file gives what its intact blocks hold and is kept aside as `.bad` when the next save replaces it;
// a file that cannot be read or has no valid header is set aside (see report_minimap_load) and the minimap
// starts empty.
kemu::game::minimap::Minimap load_minimap_from(const fs::path& path);

// What the decoder made of a file.
struct MinimapLoadStats {
    std::uint64_t tiles = 0;
    std::uint64_t records = 0;
    std::uint64_t blocks_ok = 0;
    std::uint64_t blocks_skipped = 0;
    bool header_ok = false;  // valid magic and a supported version
    std::uint64_t stray_bytes = 0;  // bytes after the header in no accepted block
};

// Logs a load and sets a file with a bad header aside as `<name>.bad` at once, so the next save starts a
// new file without destroying the old one; a file with lost blocks or stray bytes stays for its intact
// blocks and is moved aside before the next save over it. When it cannot be moved, it is never saved over
// during this run.
void report_minimap_load(const fs::path& path, const MinimapLoadStats& stats);

}  // namespace vandel::persist
