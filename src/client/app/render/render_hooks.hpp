#pragma once
// The renderer's optional stages, hooked in once it exists: the map's pixel-art upscaling filter, and a
// one-shot screenshot for maintainers, asked for by naming a PNG file in VANDEL_SCREENSHOT before start.

#include <filesystem>
#include <memory>
#include <optional>

namespace kemu::graphics {
class Renderer;
class ScreenCapture;
}  // namespace kemu::graphics

namespace vandel::app {

// The file named by VANDEL_SCREENSHOT, when it is set and not empty.
std::optional<std::filesystem::path> screenshot_target_from_env();

// Installs the upscaling filter and, when VANDEL_SCREENSHOT names a file, the capture of one frame into it.
// The renderer keeps what it needs; the returned capture (none without a request) is for looking at results.
std::shared_ptr<kemu::graphics::ScreenCapture> install_render_hooks(kemu::graphics::Renderer& renderer);

}  // namespace vandel::app
