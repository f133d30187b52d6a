#pragma once
// The minimap files: a dedicated thread writes them, so the UI thread pays only for handing over the bytes.
// What the bytes hold belongs to the game's minimap model; this file owns the thread, the order of writes,
// the replacement through a temporary sibling and what happens to a file that cannot be read.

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

namespace vandel::persist {

namespace fs = std::filesystem;

// One file to write: a private copy of the encoded minimap, so later changes never reach a queued job.
struct SaveJob {
    std::string bytes;
    std::uint64_t tiles = 0;  // squares in the minimap, for the log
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
    void save(SaveJob job);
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

// Writes one minimap file through its temporary sibling (the extension replaced by `tmp`), forced to disk
// before the rename; after a failure the old file is untouched and no sibling remains. Logs its outcome.
std::expected<void, std::error_code> save_minimap_to(const SaveJob& job);

// The bytes of a saved minimap for the decoder; none when the file cannot be opened ("minimap: no saved map,
// starting empty").
std::optional<std::string> read_minimap_file(const fs::path& path);

// What the decoder made of a file.
struct MinimapLoadStats {
    std::uint64_t tiles = 0;
    std::uint64_t records = 0;
    std::uint64_t blocks_ok = 0;
    std::uint64_t blocks_skipped = 0;
    bool header_ok = false;  // valid magic and a supported version
};

// Logs a load and sets a file with a bad header aside as `<name>.bad`, so the next save starts a new file
// without destroying the old one. When it cannot be moved, it is never saved over during this run.
void report_minimap_load(const fs::path& path, const MinimapLoadStats& stats);

}  // namespace vandel::persist
