/*
 * Fits a renderer with its compose filter and, when the environment asks for it, with callbacks
 * that run around the presenting of a frame. The environment is read once, at install time, but
 * both callbacks open the delay file again for each frame, so a delay can be changed or ended
 * while the program runs. Before presenting, the wait comes first and the capture's callback
 * second; after presenting, the order is the other way round.
 */
#include "client/app/render/render_hooks.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "graphics/hd/hd_filter.hpp"
#include "graphics/renderer.hpp"
#include "graphics/screenshot.hpp"

namespace vandel::app::render {

std::optional<std::filesystem::path> screenshot_target_from_env() {
    const char* value = std::getenv("VANDEL_SCREENSHOT");
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> slow_frame_file_from_env() {
    const char* value = std::getenv("VANDEL_SLOW_FRAME_FILE");
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

SlowFrame slow_frame_delay(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Each call takes the next number of the file. A failed read leaves the stream failed, so the
    // number after it is 0 too: "40 abc" gives 40 and 0, while "0 25" gives 0 and 25. A file that
    // cannot be opened gives 0 twice.
    const auto next = [&in] {
        long long ms = 0;
        if (!(in >> ms) || ms <= 0) return std::chrono::milliseconds{0};
        return std::chrono::milliseconds{std::min(ms, 10'000LL)};
    };
    SlowFrame slow;
    slow.before_present = next();
    slow.after_present = next();
    return slow;
}

std::shared_ptr<kemu::graphics::ScreenCapture> install_render_hooks(kemu::graphics::Renderer& renderer) {
    // Set before the early return below, so the filter is in place even when neither variable is
    // set.
    renderer.set_compose_filter(kemu::graphics::hd::compose_filter());

    const std::optional<std::filesystem::path> target = screenshot_target_from_env();
    const std::optional<std::filesystem::path> slow = slow_frame_file_from_env();
    if (!target && !slow) return nullptr;
    std::shared_ptr<kemu::graphics::ScreenCapture> capture;
    kemu::graphics::FrameCaptureHooks inner;
    if (target) {
        capture = std::make_shared<kemu::graphics::ScreenCapture>(kemu::graphics::capture_timeout(renderer.software_adapter()));
        capture->request(target->string());
        inner = capture->hooks();
    }
    // The hooks own the capture, so it lives exactly as long as the renderer uses it.
    renderer.set_frame_capture({.before_present =
                                    [capture, inner, slow](auto& device, auto& frame) {
                                        // Drawn, not yet on screen: input made meanwhile waits for the next read.
                                        if (slow) std::this_thread::sleep_for(slow_frame_delay(*slow).before_present);
                                        // Without a screenshot target, inner holds no callbacks,
                                        // so each is tested before it is called.
                                        if (inner.before_present) inner.before_present(device, frame);
                                    },
                                .after_present =
                                    [capture, inner, slow](auto& device) {
                                        if (inner.after_present) inner.after_present(device);
                                        // On screen, and the frame loop held up before it learns so.
                                        if (slow) std::this_thread::sleep_for(slow_frame_delay(*slow).after_present);
                                    }});
    return capture;
}

}  // namespace vandel::app::render
