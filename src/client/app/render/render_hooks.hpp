#pragma once
// The renderer's optional stages, hooked in once it exists: the map's pixel-art upscaling filter, a one-shot
// screenshot for maintainers, asked for by naming a PNG file in VANDEL_SCREENSHOT before start, and slow frames
// for tests of input that a slow frame must not lose: while the file named by VANDEL_SLOW_FRAME_FILE holds a
// number of milliseconds (at most 10,000), every frame waits that long between its drawing and its presenting;
// a second number is a wait after the presenting, before the frame loop goes on (a thread the system left
// waiting once its frame was on screen).

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace kemu::graphics {
class Renderer;
class ScreenCapture;
}  // namespace kemu::graphics

namespace vandel::app::render {

// The file named by VANDEL_SCREENSHOT, when it is set and not empty.
std::optional<std::filesystem::path> screenshot_target_from_env();

// The file named by VANDEL_SLOW_FRAME_FILE, when it is set and not empty; and the delays it asks for now (0 for
// a number that is missing or not positive).
std::optional<std::filesystem::path> slow_frame_file_from_env();
struct SlowFrame {
    std::chrono::milliseconds before_present{0};
    std::chrono::milliseconds after_present{0};
};
SlowFrame slow_frame_delay(const std::filesystem::path& file);

// Installs the upscaling filter and, when VANDEL_SCREENSHOT names a file, the capture of one frame into it, and
// the slow frames VANDEL_SLOW_FRAME_FILE asks for.
// The renderer keeps what it needs; the returned capture (none without a request) is for looking at results.
std::shared_ptr<kemu::graphics::ScreenCapture> install_render_hooks(kemu::graphics::Renderer& renderer);

}  // namespace vandel::app::render
