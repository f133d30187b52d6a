#include "graphics/screenshot.hpp"

#include <malloc.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "base/files.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/image.hpp"

namespace kemu::graphics {
namespace {

// The frame copied into a buffer the CPU can map ("frame-capture") with padded rows, and mapped once it is done.
class FrameCaptureBuffer final : public CaptureBuffer {
public:
    FrameCaptureBuffer(gpu::TextureObject& frame, std::uint32_t padded_row)
        : m_readback(frame, 0, 0, frame.width(), frame.height(), padded_row) {}

    // The copy was fenced when it was recorded.
    void request_mapping() override {}

    Status poll() override {
        if (m_pixels) return Status::Ready;
        m_pixels = m_readback.try_map(false);
        if (m_pixels) return Status::Ready;
        return m_readback.failed() ? Status::Failed : Status::Pending;
    }

    std::optional<std::vector<std::uint8_t>> read() override {
        if (!m_pixels) m_pixels = m_readback.try_map(false);
        return std::move(m_pixels);
    }

private:
    gpu::Readback m_readback;
    std::optional<std::vector<std::uint8_t>> m_pixels;
};

std::string os_error(const std::string& what, int err) {
    return what + ": " + std::generic_category().message(err);
}

}  // namespace

std::chrono::nanoseconds capture_timeout(bool software_adapter) {
    return software_adapter ? std::chrono::seconds(120) : std::chrono::seconds(5);
}

std::uint32_t capture_padded_row(std::uint32_t width) {
    const std::uint64_t padded = (static_cast<std::uint64_t>(width) * 4 + 255) / 256 * 256;
    return padded > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                               : static_cast<std::uint32_t>(padded);
}

std::vector<std::uint8_t> readback_to_rgba(std::span<const std::uint8_t> mapped, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t padded_row, bool swap_rb) {
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(row_bytes * height, 0);
    // Row by row: the whole pixels of each row that the buffer holds (a frame's worth of single-pixel steps
    // would lengthen the way from presenting to the saved picture).
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t src = y * padded_row;
        if (src >= mapped.size()) break;
        const std::size_t bytes = std::min(row_bytes, (mapped.size() - src) / 4 * 4);
        std::uint8_t* dst = out.data() + y * row_bytes;
        std::memcpy(dst, mapped.data() + src, bytes);
        if (swap_rb) {
            for (std::size_t i = 0; i < bytes; i += 4) std::swap(dst[i], dst[i + 2]);
        }
        if (bytes < row_bytes) break;
    }
    return out;
}

std::expected<void, std::string> save_capture_png(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                  std::uint32_t height) {
    const std::string temporary = path.string() + ".part.png";
    if (auto written = write_png(temporary, rgba, width, height); !written) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return written;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::unexpected(os_error(path.string(), err));
    }
    // The rename is made durable by syncing the directory that holds it.
    base::sync_directory(path.parent_path());
    return {};
}

std::unique_ptr<CaptureBuffer> frame_capture_buffer(gpu::TextureObject& frame, std::uint32_t padded_row) {
    return std::make_unique<FrameCaptureBuffer>(frame, padded_row);
}

ScreenCapture::ScreenCapture(std::chrono::nanoseconds timeout, const base::Clock& clock)
    : m_timeout(timeout), m_clock(clock) {}

// Saver threads own their data and outlive this object if they must; they are never joined.
ScreenCapture::~ScreenCapture() = default;

FrameCaptureHooks ScreenCapture::hooks() {
    return {.before_present =
                [this](gpu::Device&, gpu::TextureObject& frame) {
                    // Our frames are always RGBA: no format of ours is stored BGRA.
                    start(frame.width(), frame.height(), false,
                          [&](std::uint32_t padded_row) { return frame_capture_buffer(frame, padded_row); });
                },
            .after_present =
                [this](gpu::Device&) {
                    begin_mapping();
                    poll();
                }};
}

void ScreenCapture::start(std::uint32_t width, std::uint32_t height, bool swap_rb, const CaptureRecorder& record) {
    if (m_job || m_requests.empty()) return;
    Job job;
    job.path = std::move(m_requests.front());
    m_requests.pop_front();
    job.width = width;
    job.height = height;
    job.padded_row = capture_padded_row(job.width);
    job.swap_rb = swap_rb;
    job.started = m_clock.now();
    job.buffer = record(job.padded_row);
    if (!job.buffer) {
        spdlog::warn("capture: buffer mapping failed path={}", job.path);
        finish(std::move(job.path), CaptureState::Failed);
        return;
    }
    m_job = std::move(job);
}

void ScreenCapture::begin_mapping() {
    if (!m_job || m_job->mapping_requested) return;
    m_job->buffer->request_mapping();
    m_job->mapping_requested = true;
}

void ScreenCapture::poll() {
    // 1. Finished saves, in list order; a thread that ended without a word counts as a failure.
    bool saves_ended = false;
    for (auto it = m_saves.begin(); it != m_saves.end();) {
        if (it->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        bool saved = false;
        try {
            saved = it->done.get();
        } catch (const std::future_error&) {
            saved = false;
        }
        finish(std::move(it->path), saved ? CaptureState::Saved : CaptureState::Failed);
        it = m_saves.erase(it);
        saves_ended = true;
    }
    // A capture's copies of the frame (the read-back, the pixels converted, the encoder's scratch) are freed by
    // now, a frame or more after the read-back buffer went. Under the fixed heap thresholds of a software
    // rasteriser (see the renderer) megabytes of them would otherwise stay with the process for as long as it
    // runs: handed back to the system once the picture is written.
    if (saves_ended) malloc_trim(0);

    // 2-5. The capture in flight: done, failed, or still waiting within its time.
    if (!m_job) return;
    const CaptureBuffer::Status status =
        m_job->mapping_requested ? m_job->buffer->poll() : CaptureBuffer::Status::Pending;
    if (status == CaptureBuffer::Status::Failed) {
        spdlog::warn("capture: buffer mapping failed path={}", m_job->path);
        std::string path = std::move(m_job->path);
        m_job.reset();
        finish(std::move(path), CaptureState::Failed);
        return;
    }
    if (status == CaptureBuffer::Status::Pending) {
        if (m_clock.now() - m_job->started > m_timeout) {
            spdlog::warn("capture: readback timed out, abandoning path={}", m_job->path);
            std::string path = std::move(m_job->path);
            m_job.reset();
            finish(std::move(path), CaptureState::Failed);
        }
        return;
    }

    // 6. Read back, release the buffer, and hand the pixels to a saver thread.
    Job job = std::move(*m_job);
    m_job.reset();
    std::optional<std::vector<std::uint8_t>> bytes = job.buffer->read();
    job.buffer.reset();
    if (!bytes) {
        spdlog::warn("capture: mapped range unavailable path={}", job.path);
        finish(std::move(job.path), CaptureState::Failed);
        return;
    }
    std::vector<std::uint8_t> rgba = readback_to_rgba(*bytes, job.width, job.height, job.padded_row, job.swap_rb);
    std::promise<bool> promise;
    std::future<bool> done = promise.get_future();
    try {
        std::thread([promise = std::move(promise), path = job.path, rgba = std::move(rgba), w = job.width,
                     h = job.height]() mutable {
            const auto saved = save_capture_png(path, rgba, w, h);
            // Freed before the save is reported, so that what the report triggers finds the pixels gone.
            std::vector<std::uint8_t>().swap(rgba);
            if (saved) {
                spdlog::info("capture: frame saved path={}", path);
            } else {
                spdlog::warn("capture: save failed e={}", saved.error());
            }
            promise.set_value(saved.has_value());
        }).detach();
    } catch (const std::system_error& e) {
        spdlog::warn("capture: save failed e={}", e.what());
        finish(std::move(job.path), CaptureState::Failed);
        return;
    }
    m_saves.push_back({std::move(job.path), std::move(done)});
}

void ScreenCapture::finish(std::string path, CaptureState state) {
    while (m_results.size() >= kMaxResults) m_results.pop_front();
    m_results.push_back({std::move(path), state});
}

}  // namespace kemu::graphics
