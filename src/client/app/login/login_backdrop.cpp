/*
 * Decodes the login picture in the background while the renderer is being made, hands it over
 * once, and resets the renderer's queues for the screens that show it.
 */
#include "client/app/login/login_backdrop.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "base/assets_dir.hpp"

namespace vandel::app::login {

PendingBackground PendingBackground::start() {
    PendingBackground pending;
    pending.m_path = kemu::base::asset_path("login-bg.png");
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, so an
    // unreadable path counts as no picture.
    if (!std::filesystem::exists(pending.m_path, ec)) return pending;
    try {
        pending.m_image = std::async(std::launch::async, kemu::graphics::load_image_fitted, pending.m_path,
                                     kemu::graphics::background_max_side);
    } catch (const std::system_error&) {
        // No thread to be had: decoded when it is installed, as before.
        pending.m_image = std::async(std::launch::deferred, kemu::graphics::load_image_fitted, pending.m_path,
                                     kemu::graphics::background_max_side);
    }
    return pending;
}

void PendingBackground::install(kemu::graphics::Renderer& renderer) {
    // Taking the result leaves the future invalid, so a second install returns here instead of
    // calling get() again.
    if (!m_image || !m_image->valid()) return;
    renderer.set_background(m_path, m_image->get());
}

void build_login_backdrop(kemu::graphics::Renderer& renderer) {
    renderer.clear_fills();
    renderer.clear_texts();
    renderer.clear_sprites();
    renderer.map_view.reset();
    renderer.show_background = true;
}

}  // namespace vandel::app::login
