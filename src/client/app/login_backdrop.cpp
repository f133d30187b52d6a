/*
 * Loads the login picture if it is there, and fills the renderer's queues with a version line
 * drawn as light text over a dark shadow.
 */
#include "client/app/login_backdrop.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "client/version.hpp"
#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "base/assets_dir.hpp"

namespace vandel::app {

void load_login_background(kemu::graphics::Renderer& renderer) {
    const auto path = kemu::base::asset_path("login-bg.png");
    std::error_code ec;
    // The error_code overload does not throw on a file system error: such a failure reads as a
    // missing file and the load is skipped.
    if (std::filesystem::exists(path, ec)) renderer.load_background(path);
}

void build_login_backdrop(kemu::graphics::Renderer& renderer) {
    using kemu::graphics::Color;
    renderer.clear_fills();
    renderer.clear_texts();
    renderer.clear_sprites();
    renderer.map_view.reset();
    renderer.show_background = true;
    const float size = 14.0f;
    const float y = static_cast<float>(renderer.height()) - renderer.text_line_height(size) - 8.0f;
    const std::string line = "Vandel " + std::string(kClientVersion);
    // The shadow is queued before the light text and sits one pixel right and down of it.
    renderer.queue_text(line, Color{0, 0, 0, 0.6f}, 9.0f, y + 1.0f, size);
    renderer.queue_text(line, Color::from_srgb8(230, 226, 214, 1.0f), 8.0f, y, size);
}

}  // namespace vandel::app
