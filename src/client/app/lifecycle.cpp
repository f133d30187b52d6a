// Start, resume and close: what the application does when the platform layer starts it, hands it a window
// and asks whether the program may end. These are the record's own steps, not the core's: they make the host
// and declare its lists, and hand the login form, the minimap's saver and the art loaded once for the whole
// run to the features that keep them, which they ask by their type.

#include <cstdlib>
#include <filesystem>
#include <future>
#include <system_error>

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/login/login_backdrop.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/render/render_hooks.hpp"
#include "client/persist/minimap_saver.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"
#include "client/settings/settings_file.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "graphics/backend.hpp"
#include "graphics/renderer.hpp"
#include "platform/window.hpp"
#include "base/assets_dir.hpp"
#include "base/assets_location.hpp"

namespace vandel::app {

namespace {

// The types of a category that exist (placeholders left out).
std::size_t type_count(const kemu::dat::Things& things, kemu::dat::ThingCategory category) {
    std::size_t count = 0;
    const auto& list = things.lists[static_cast<std::size_t>(category)];
    for (std::size_t id = 0; id < list.size() && id <= 0xFFFF; ++id) {
        if (things.get(category, static_cast<std::uint16_t>(id)) != nullptr) ++count;
    }
    return count;
}

// The art the resume step loads besides the background (icons, marks, the cyclopedia's pictures), decoded on a
// worker while the renderer is being made, which takes far longer.
struct ResumeArt {
    chrome::SkullIcons skulls{};
    chrome::ShieldIcons shields{};
    app::panels::ConditionIcons conditions{};
    mapmarks::MarkIcons marks;
    app::vip::VipIcons vip{};
    app::cyclopedia::CyclopediaArt cyclopedia;
};

// The skull and shield sets are loaded over the ones held so far: a file missing now leaves its icon as it was.
ResumeArt load_resume_art(const std::filesystem::path& assets, const chrome::SkullIcons& skulls,
                          const chrome::ShieldIcons& shields) {
    ResumeArt art;
    art.skulls = skulls;
    art.shields = shields;
    chrome::load_skull_icons(art.skulls, assets);
    chrome::load_shield_icons(art.shields, assets);
    art.conditions = app::panels::load_condition_icons(assets);
    art.marks = mapmarks::load_mark_icons(assets);
    art.vip = app::vip::load_vip_icons(assets);
    art.cyclopedia = app::cyclopedia::load_cyclopedia_art(assets);
    return art;
}

// Dropping the future waits for the worker, so it never outlives what it reads.
std::future<ResumeArt> start_loading_resume_art(const std::filesystem::path& assets, const chrome::SkullIcons& skulls,
                                                const chrome::ShieldIcons& shields) {
    try {
        return std::async(std::launch::async, load_resume_art, assets, skulls, shields);
    } catch (const std::system_error&) {
        // No thread to be had: loaded in turn.
        return std::async(std::launch::deferred, load_resume_art, assets, skulls, shields);
    }
}

}  // namespace

}  // namespace vandel::app

namespace vandel {

using kemu::graphics::GraphicsApi;
using kemu::graphics::Renderer;

ClientApp::ClientApp(settings::Settings loaded, const kemu::base::Clock& clock, app::Services services)
    : Core(std::move(loaded), clock, std::move(services)) {
    app::declare_features(*this);
    // Every feature some code asks for is there, or the program ends here with its name; then each feature
    // says which UI messages it applies, and the input routing's declared steps find their features.
    features.require(kemu::ui::asked_parts());
    features.route_messages();
    app::declare_modal_keys(modal_key_steps);
    auto& topmenu_toggles = features.get<app::hud_frame::HudFrameFeature>().toggles;
    app::declare_topmenu_toggles(topmenu_toggles);
    topmenu_toggles.require_all();
    app::declare_ctrl_shortcuts(ctrl_shortcuts, *this);
    ctrl_shortcuts.require_all();
    app::declare_world_takers(world_takers);
    app::declare_login_side_keys(login_side_keys);
    app::declare_map_key_route(map_key_route);
    app::declare_drag_origins(drag_origins);
    app::declare_drag_ends(drag_ends);
    app::declare_click_route(click_route);
    app::declare_right_click_route(right_click_route);
    app::declare_both_buttons_route(both_buttons_route);
    app::declare_left_down_route(left_down_route);
    app::declare_left_drag_route(left_drag_route);
    app::declare_left_up_route(left_up_route);
    app::declare_world_entry(world_entry_steps, *this);
    app::declare_leaving(leaving_steps, *this);
    app::declare_leaving_saves(leaving_save_steps, *this);
    app::declare_session_reset(session_reset_steps, *this);
    app::declare_net_batch_end(net_batch_end_steps, *this);
    app::declare_housekeeping(housekeeping_steps);
    app::declare_ui_hand_over(ui_hand_over);
    app::declare_hud_roots(hud_root_steps);
    app::declare_after_ui_input(after_ui_input);
    app::declare_tooltip_sources(tooltip_sources);
    app::declare_dock_panels(dock_panels);
    app::declare_login_side_state(login_side_state);
    app::declare_entry_dialogs(entry_dialog_steps);
    app::declare_login_side_roots(login_side_roots);
    app::declare_death_arrival(death_arrival_steps, *this);
    app::declare_death(death_steps);
}

// Out of line: the renderer is only forward-declared in the header.
ClientApp::~ClientApp() = default;

void ClientApp::start(std::shared_ptr<kemu::platform::Waker> waker) {
    auto& login = feature<app::login::LoginFeature>();
    // 1. The game's type and sprite files; the client runs on without the ones that fail.
    if (auto loaded = kemu::dat::load_dat(kemu::dat::default_dat_path())) {
        spdlog::info("dat: loaded items={} creatures={}", app::type_count(*loaded, kemu::dat::ThingCategory::Item),
                     app::type_count(*loaded, kemu::dat::ThingCategory::Outfit));
        things = std::make_shared<const kemu::dat::Things>(std::move(*loaded));
    } else {
        spdlog::warn("dat: load failed e={}", kemu::dat::to_string(loaded.error()));
        things.reset();
    }
    if (auto loaded = kemu::dat::spr::load_spr(kemu::dat::spr::default_spr_path())) {
        spdlog::info("spr: loaded count={}", loaded->offsets.size());
        sprites = std::make_shared<const kemu::dat::spr::Sprites>(std::move(*loaded));
    } else {
        spdlog::warn("spr: load failed e={}", kemu::dat::spr::to_string(loaded.error()));
        sprites.reset();
    }

    // 2. The login screen says which of them is missing and where it belongs; no login goes out meanwhile.
    login.state.asset_error = app::login::asset_error_message(
        things ? std::nullopt : std::optional(kemu::dat::default_dat_path().string()),
        sprites ? std::nullopt : std::optional(kemu::dat::spr::default_spr_path().string()));
    login.state.asset_error_shown = login.state.asset_error.has_value();

    // 3. The network thread, with the type table it decodes the world with and the deployment's server key.
    net.emplace(net::spawn_net(std::move(waker), things, net::config_for(settings.rsa_modulus)));
}

void ClientApp::resumed(std::shared_ptr<kemu::platform::Window> new_window) {
    window = std::move(new_window);

    // 1. The graphics API: a chosen one is guarded by the marker until it has drawn for a while.
    const auto config = persist::config_dir();
    const auto choice = app::choose_graphics_api(settings.graphics_api, config, marker_countdown);
    if (choice.fell_back) save_settings();
    const auto api = kemu::graphics::api_from_setting(choice.api);

    // 2. The renderer, once more with the GPU layer's own choice when the chosen API fails. The login
    //    background is decoded meanwhile; it is loaded into the renderer in its turn below.
    auto background = app::login::PendingBackground::start();
    auto art = app::start_loading_resume_art(kemu::base::assets_dir(), skull_icons, shield_icons);
    const kemu::graphics::WindowHandle handle = kemu::graphics::window_handle(window);
    auto created = Renderer::new_with_api(handle, api, device_preparation.get());
    device_preparation.reset();
    if (!created && api != GraphicsApi::Auto) {
        spdlog::warn("the chosen graphics API failed; using the GPU layer's own choice instead error={}",
                     kemu::graphics::to_string(created.error()));
        created = Renderer::create(handle);
    }
    if (!created) {
        // Without a renderer there is nothing to show and nothing to play: say so plainly and stop. The marker
        // (if written) stays, so the next start goes back to Auto.
        std::string text = kemu::graphics::to_string(created.error());
        // Missing art or fonts: say where they were looked for and why there, so the player can fix it.
        using Kind = kemu::graphics::RendererError::Kind;
        if (const Kind kind = created.error().kind; kind == Kind::Font || kind == Kind::AssetIo || kind == Kind::ImageDecode) {
            text += "; assets directory " + kemu::base::describe(kemu::base::locate_assets_dir());
        }
        spdlog::error("failed to initialize renderer: {}", text);
        kemu::platform::show_error_message("Vandel", "The game window could not be drawn: " + text);
        background = {};  // the decoding workers end before the program does
        art = {};
        feature<app::minimap::MinimapFeature>().saver->shutdown();
        std::exit(EXIT_FAILURE);
    }
    spdlog::info("renderer initialized");

    // 3. The art, from the assets directory as it is now; then the renderer takes its place with the
    //    player's vertical sync.
    auto& fresh = **created;
    app::render::install_render_hooks(fresh);
    background.install(fresh);
    app::ResumeArt loaded = art.get();
    skull_icons = std::move(loaded.skulls);
    shield_icons = std::move(loaded.shields);
    feature<app::panels::PanelsFeature>().condition_icons = std::move(loaded.conditions);
    feature<app::minimap::MinimapFeature>().mark_icons = std::move(loaded.marks);
    vip_icons = std::move(loaded.vip);
    feature<app::cyclopedia::CyclopediaFeature>().art = std::move(loaded.cyclopedia);
    renderer = std::move(*created);
    renderer->set_vsync(settings.vsync);
    // What loading freed goes back to the system with the driver's scratch, once the first frame is presented.
}

void ClientApp::woken() { drain_net_events(); }

void ClientApp::resized(std::uint32_t width, std::uint32_t height) {
    if (renderer) renderer->resize(width, height);
}

std::optional<std::string> ClientApp::saved_window_geometry() {
    auto text = persist::load_client_blob("window");
    // Closing saves over the record: one that did not decode whole is kept aside first. Its writer always
    // writes the size.
    if (text) {
        kemu::base::Decoded lines;
        (void)kemu::platform::WindowGeometry::decode(*text, &lines);
        persist::client_blob_decoded("window", *text, lines, {.empty_valid = false});
    }
    return text;
}

bool ClientApp::fullscreen_wanted() { return settings.fullscreen; }

bool ClientApp::window_for_opengl() {
    return settings.graphics_api == static_cast<std::uint8_t>(kemu::graphics::GraphicsApi::OpenGl);
}

void ClientApp::save_window_geometry(const kemu::platform::WindowGeometry& geometry) {
    const auto saved = persist::save_client_blob("window", kemu::platform::WindowGeometry::encode(geometry));
    if (!saved) spdlog::warn("window geometry: save failed e={}", saved.error().message());
}

}  // namespace vandel
