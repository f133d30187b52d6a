#include "client/app/render/render_hooks.hpp"

#include <cstdlib>

#include "graphics/hd/hd_filter.hpp"
#include "graphics/renderer.hpp"
#include "graphics/screenshot.hpp"

namespace vandel::app {

std::optional<std::filesystem::path> screenshot_target_from_env() {
    const char* value = std::getenv("VANDEL_SCREENSHOT");
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::shared_ptr<kemu::graphics::ScreenCapture> install_render_hooks(kemu::graphics::Renderer& renderer) {
    renderer.set_compose_filter(kemu::graphics::hd::compose_filter());

    const std::optional<std::filesystem::path> target = screenshot_target_from_env();
    if (!target) return nullptr;
    auto capture = std::make_shared<kemu::graphics::ScreenCapture>(
        kemu::graphics::capture_timeout(renderer.software_adapter()));
    capture->request(target->string());
    // The hooks own the capture, so it lives exactly as long as the renderer uses it.
    const kemu::graphics::FrameCaptureHooks inner = capture->hooks();
    renderer.set_frame_capture({.before_present = [capture, inner](auto& device, auto& frame) {
                                    inner.before_present(device, frame);
                                },
                                .after_present = [capture, inner](auto& device) { inner.after_present(device); }});
    return capture;
}

}  // namespace vandel::app
