#pragma once
// Screenshots of the frame just drawn, without stalling the UI thread: the frame is copied into a read-back
// buffer before it is presented, the buffer is looked at without waiting on later frames, and a short-lived
// thread encodes the PNG. Every request ends as one result, Saved or Failed.
//
// Install with `Renderer::set_frame_capture(capture->hooks())`; everything but the saver threads runs on the
// UI thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "graphics/renderer.hpp"

namespace kemu::graphics {

namespace gpu {
class Device;
class TextureObject;
}  // namespace gpu

enum class CaptureState : std::uint8_t { Saved, Failed };

struct CaptureResult {
    std::string path;
    CaptureState state = CaptureState::Failed;
};

// How long a capture may wait for its read-back: a software rasteriser is given far longer.
std::chrono::nanoseconds capture_timeout(bool software_adapter);

// Bytes per row of the read-back buffer: 4 x width rounded up to a multiple of 256.
std::uint32_t capture_padded_row(std::uint32_t width);

// The frame's pixels as tight RGBA rows, dropping each row's padding; with `swap_rb` the source is BGRA.
// Missing source bytes leave zeros.
std::vector<std::uint8_t> readback_to_rgba(std::span<const std::uint8_t> mapped, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t padded_row, bool swap_rb);

// Writes an 8-bit RGBA PNG through "<path>.part.png" and a rename; a failure removes the partial file and
// leaves any existing target untouched. The error is the codec's or the file system's message.
std::expected<void, std::string> save_capture_png(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                  std::uint32_t height);

// One read-back in flight (frame_capture_buffer: the GPU layer's Readback).
class CaptureBuffer {
public:
    enum class Status : std::uint8_t { Pending, Ready, Failed };
    virtual ~CaptureBuffer() = default;
    // Called once the frame's commands are submitted: from here on `poll` may report completion.
    virtual void request_mapping() = 0;
    // Never waits on the GPU (only for the device thread to run what was recorded before).
    virtual Status poll() = 0;
    // The whole buffer, padded_row x height bytes; none when it cannot be mapped.
    virtual std::optional<std::vector<std::uint8_t>> read() = 0;
};

// Records the copy of the frame into a new read-back buffer with the given bytes per row.
using CaptureRecorder = std::function<std::unique_ptr<CaptureBuffer>(std::uint32_t padded_row)>;

// Reads the frame back into "frame-capture", a buffer the CPU can map (gpu::Readback), rows padded_row apart.
std::unique_ptr<CaptureBuffer> frame_capture_buffer(gpu::TextureObject& frame, std::uint32_t padded_row);

class ScreenCapture {
public:
    static constexpr std::size_t kMaxResults = 32;

    explicit ScreenCapture(std::chrono::nanoseconds timeout,
                           const base::Clock& clock = base::SystemClock::instance());
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Asks for a screenshot of a coming frame, saved at `path`.
    void request(std::string path) { m_requests.push_back(std::move(path)); }
    // A request, a capture or a save is still under way: the frame loop keeps redrawing meanwhile.
    bool pending() const { return !m_requests.empty() || m_job.has_value() || !m_saves.empty(); }
    // Finished screenshots, oldest first; at most the last 32. Callers may take entries out.
    std::deque<CaptureResult>& results() { return m_results; }

    // The renderer's hooks: start before presenting, then request the mapping and poll after presenting.
    FrameCaptureHooks hooks();

    // Starts the oldest request when no capture is in flight: records the copy of a width x height frame
    // (before present). `swap_rb` tells that the frame is stored BGRA.
    void start(std::uint32_t width, std::uint32_t height, bool swap_rb, const CaptureRecorder& record);
    // Requests the mapping of a capture started this frame (after the frame is submitted and presented).
    void begin_mapping();
    // Collects finished saves, then moves the capture in flight on without waiting. Called every frame.
    void poll();
    // Appends a result, dropping the oldest beyond 32.
    void finish(std::string path, CaptureState state);

private:
    struct Job {
        std::string path;
        base::SteadyTime started;
        std::unique_ptr<CaptureBuffer> buffer;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t padded_row = 0;
        bool swap_rb = false;
        bool mapping_requested = false;
    };
    struct Save {
        std::string path;
        std::future<bool> done;
    };

    std::chrono::nanoseconds m_timeout;
    const base::Clock& m_clock;
    std::deque<std::string> m_requests;
    std::optional<Job> m_job;
    std::vector<Save> m_saves;
    std::deque<CaptureResult> m_results;
};

}  // namespace kemu::graphics
