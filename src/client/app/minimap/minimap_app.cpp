// The application's side of the minimap and full-map views: the panel zoom remembered per character, the
// view under a screen point, the full map's floor and closing, and the map-mark menu.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "client/app/client_app.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/hud/minimap/minimap_view.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/paths.hpp"
#include "game/game_state.hpp"
#include "ui/strings.hpp"

namespace vandel {

namespace {

// Logical to physical pixels at scale 1.0: every edge snapped down.
kemu::graphics::Rect snapped(kemu::graphics::Rect r) {
    const float x0 = std::floor(r.x + 0.001f), y0 = std::floor(r.y + 0.001f);
    const float x1 = std::floor(r.x + r.w + 0.001f), y1 = std::floor(r.y + r.h + 0.001f);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A failed save is logged; the zoom in use stays.
void save_minimap_record(ClientApp& app, float zoom) {
    if (auto saved = app.char_blob_save("minimap", app::minimap::encode_minimap_prefs(zoom)); !saved) {
        spdlog::error("minimap: saving the zoom failed e={}", saved.error().message());
    }
}

bool inside_inclusive(const kemu::graphics::Rect& r, float x, float y) {
    return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h;
}

}  // namespace

void ClientApp::ensure_minimap_prefs() {
    if (!character || minimap_view.loaded_for == character) return;
    minimap_view.loaded_for = character;
    const auto text = char_blob_load("minimap");
    if (!text) return;
    // A record an earlier version wrote is taken once, then saved in today's form.
    if (const auto earlier = app::minimap::parse_earlier_minimap_prefs(*text)) {
        spdlog::info("minimap: zoom record rewritten zoom={}", *earlier);
        minimap_view.panel_zoom = app::minimap::clamp_panel_zoom(*earlier);
        save_minimap_record(*this, *earlier);
        return;
    }
    if (const auto zoom = app::minimap::parse_minimap_prefs(*text)) {
        minimap_view.panel_zoom = app::minimap::clamp_panel_zoom(*zoom);
    }
}

void ClientApp::set_minimap_zoom(float zoom) {
    ensure_minimap_prefs();
    // The zoom is kept as given (within its range); the record holds its power of two.
    minimap_view.panel_zoom = app::minimap::clamp_panel_zoom(zoom);
    save_minimap_record(*this, minimap_view.panel_zoom);
}

std::optional<hud::minimap::MinimapView> ClientApp::fullmap_view() const {
    std::optional<kemu::game::world::Position> centre = minimap_view.fullmap_centre;
    if (!centre && in_world && scene.game && scene.game->world) centre = scene.game->world->centre;
    if (!centre) return std::nullopt;
    const auto [w, h] = window_size();
    return hud::minimap::MinimapView{{0, 0, w, h}, centre->x, centre->y,
                                     minimap_view.fullmap_zoom.value_or(app::minimap::default_fullmap_zoom), centre->z};
}

std::optional<hud::minimap::MinimapView> ClientApp::map_view_at(float x, float y) const {
    if (!in_world || !scene.game || !scene.game->world) return std::nullopt;
    if (!minimap_view.fullmap_open) {
        if (modal_open() || !live_panels.minimap) return std::nullopt;
        const auto panel = header_panel_rect(dock::map_view_panel);
        if (!panel) return std::nullopt;
        const auto rect = snapped({panel->x + 8, panel->y + 22, panel->w - 16, panel->h - 46});
        if (!inside_inclusive(rect, x, y)) return std::nullopt;
        const auto& player = scene.game->world->centre;
        const int floor = std::clamp(int{player.z} + minimap_view.floor_offset, 0, 15);
        return hud::minimap::MinimapView{rect, player.x + minimap_view.pan_x, player.y + minimap_view.pan_y,
                                         minimap_view.panel_zoom, static_cast<std::uint8_t>(floor)};
    }
    // The full map is the one window that may be open under its own view.
    constexpr std::uint8_t full_map_toggle = 13;
    if (modal_open_except(full_map_toggle) || any_window_open()) return std::nullopt;
    auto view = fullmap_view();
    if (!view || !inside_inclusive(view->rect, x, y)) return std::nullopt;
    return view;
}

void ClientApp::step_fullmap_floor(std::int32_t step) {
    const auto view = fullmap_view();
    if (!view) return;
    const auto floor = static_cast<std::uint8_t>(std::clamp<std::int64_t>(std::int64_t{view->floor} + step, 0, 15));
    minimap_view.fullmap_centre = kemu::game::world::Position{static_cast<std::uint16_t>(view->centre_x),
                                                              static_cast<std::uint16_t>(view->centre_y), floor};
}

void ClientApp::close_fullmap() {
    minimap_view.fullmap_open = false;
    minimap_view.fullmap_press.reset();
    const bool from_houses = std::exchange(minimap_view.pin, std::nullopt).has_value();
    // A map the houses page opened goes back to that page, with its listing and the house it showed.
    if (!from_houses || cyclopedia->ui.open) return;
    cyclopedia->ui.tab = windows::cyclopedia::CyclopediaTab::Houses;
    toggle_cyclopedia(false);
}

bool ClientApp::open_map_mark_menu(float x, float y) {
    const auto view = map_view_at(x, y);
    if (!view) return false;
    namespace cm = windows::context_menu;
    if (const auto mark = view->mark_at(map_marks, x, y)) {
        const kemu::game::world::Position at{mark->x, mark->y, mark->z};
        open_context_menu_rows({{cm::label(259), cm::ContextAction::at(cm::ContextKind::DeleteMark, at, 0)}}, x, y);
        return true;
    }
    const auto square = view->tile_at(x, y);
    if (!square) return false;
    open_context_menu_rows({{cm::label(272), cm::ContextAction::at(cm::ContextKind::CreateMark, *square, 0)}}, x, y);
    return true;
}

void ClientApp::load_map_marks() {
    map_marks = {};
    map_marks_path.reset();
    if (!character) return;
    const auto path = persist::map_marks_path_for(character->world, character->character);
    const auto read = persist::read_text(path);
    if (!read) {
        spdlog::warn("map marks: unreadable, left untouched for this session e={} path={}", read.error().message(),
                     path.string());
        return;
    }
    if (*read) {
        map_marks = mapmarks::decode_map_marks(**read);
        // Lines that are not marks are skipped, but the file keeping them is never saved over this session.
        std::size_t lines = 0;
        for (std::size_t at = 0; at < (**read).size();) {
            const auto end = std::min((**read).find('\n', at), (**read).size());
            const std::string_view line = std::string_view(**read).substr(at, end - at);
            if (!line.empty() && line != "\r") ++lines;
            at = end + 1;
        }
        if (lines > map_marks.marks.size()) {
            spdlog::warn("map marks: unreadable, left untouched for this session e={} path={}",
                         "lines that are not marks", path.string());
            return;
        }
    }
    map_marks_path = path;
}

void ClientApp::save_map_marks() {
    // A committed mark is never dropped without a word: it is saved, or the log says it was not.
    if (!map_marks_path) {
        spdlog::error("map marks: save failed e={} marks={}", "no map-marks file for this character",
                      map_marks.marks.size());
        return;
    }
    (void)persist::save_list_file(persist::ListFile::MapMarks, *map_marks_path, mapmarks::encode_map_marks(map_marks),
                                  map_marks.marks.size());
}

}  // namespace vandel
