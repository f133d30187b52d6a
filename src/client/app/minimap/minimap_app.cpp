// The application's side of the minimap and full-map views: the minimap's hand-off to its saver, the panel zoom
// remembered per character, the view under a screen point, the full map's floor and closing, and the map-mark
// menu and file.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/minimap/mapview_root.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "client/chrome/chrome.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/minimap_saver.hpp"
#include "client/persist/paths.hpp"
#include "game/game_state.hpp"
#include "ui/strings.hpp"

namespace vandel::app::minimap {

namespace {

// A failed save is logged; the zoom in use stays.
void save_minimap_record(Core& core, float zoom) {
    if (auto saved = core.char_blob_save("minimap", encode_minimap_prefs(zoom)); !saved) {
        spdlog::error("minimap: saving the zoom failed e={}", saved.error().message());
    }
}

bool inside_inclusive(const kemu::graphics::Rect& r, float x, float y) {
    return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h;
}

}  // namespace

MinimapFeature::MinimapFeature(Core& core)
    : CoreFeature(core), saver(std::make_unique<persist::MinimapSaver>()) {}

// Out of line: the saver is only forward-declared in the header.
MinimapFeature::~MinimapFeature() = default;

void MinimapFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    if (stage == MergeStage::Animation) {
        if (core.things && next.world && kemu::game::minimap::absorb_map(map, *next.world, *core.things)) changed = true;
    } else if (stage == MergeStage::HandOff) {
        // At most once a minute from the merge.
        hand_off_minimap(false);
    }
}

void MinimapFeature::hand_off_minimap(bool closing) {
    const auto now = core.clock.now();
    auto& last = core.frame_loop.last_minimap_handoff;
    if (closing ? !(changed && path) : !minimap_handoff_due(changed, path.has_value(), last, now)) return;
    saver->save(map, *path);
    changed = false;
    last = now;
}

void MinimapFeature::hand_off_minimap_now() { hand_off_minimap(true); }

void MinimapFeature::closing() {
    // The last hand-off, then a fresh saver takes the old one's place (a later redraw may still hand over a
    // minimap) while the old one finishes every queued file.
    hand_off_minimap(true);
    auto finished = std::exchange(saver, std::make_unique<persist::MinimapSaver>());
    finished->shutdown();
}

void MinimapFeature::load_minimap() {
    const auto& who = *core.character;
    const auto map_path = persist::minimap_path_for(who.world, who.character);
    persist::migrate_from_assets(persist::legacy_assets_copy("minimap", who.world, who.character, ".bin"), map_path);
    map = persist::load_minimap_from(map_path);
    path = map_path;
    changed = false;
    // The next hand-off is at least a minute away.
    core.frame_loop.last_minimap_handoff = core.clock.now();
}

void MinimapFeature::forget_character_maps() {
    marks = {};
    marks_path.reset();
    view = {};
}

void MinimapFeature::ensure_minimap_prefs() {
    if (!core.character || view.loaded_for == core.character) return;
    view.loaded_for = core.character;
    const auto text = core.char_blob_load("minimap");
    if (!text) return;
    kemu::base::Decoded lines;
    const auto zoom = parse_minimap_prefs(*text, &lines);
    // A record an earlier version wrote is taken once, then saved in today's form.
    if (const auto earlier = parse_earlier_minimap_prefs(*text)) {
        spdlog::info("minimap: zoom record rewritten zoom={}", *earlier);
        view.panel_zoom = clamp_panel_zoom(*earlier);
        save_minimap_record(core, *earlier);
        return;
    }
    // The next zoom saves over the record: one that did not decode whole is kept aside first. Its writer
    // always writes the zoom line.
    core.char_blob_decoded("minimap", *text, lines, {.empty_valid = false});
    if (zoom) view.panel_zoom = clamp_panel_zoom(*zoom);
}

void MinimapFeature::set_minimap_zoom(float zoom) {
    ensure_minimap_prefs();
    // The zoom is kept as given (within its range); the record holds its power of two.
    view.panel_zoom = clamp_panel_zoom(zoom);
    save_minimap_record(core, view.panel_zoom);
}

std::optional<app::minimap::MinimapView> MinimapFeature::fullmap_view() const {
    std::optional<kemu::game::world::Position> centre = view.fullmap_centre;
    if (!centre && core.in_world && core.game && core.game->world) centre = core.game->world->centre;
    if (!centre) return std::nullopt;
    const auto [w, h] = core.window_size();
    return app::minimap::MinimapView{{0, 0, w, h}, centre->x, centre->y,
                                     view.fullmap_zoom.value_or(default_fullmap_zoom), centre->z};
}

std::optional<app::minimap::MinimapView> MinimapFeature::map_view_at(float x, float y) const {
    if (!core.in_world || !core.game || !core.game->world) return std::nullopt;
    if (!view.fullmap_open) {
        if (core.modal_open() || !core.live_panels.minimap) return std::nullopt;
        const auto panel = core.feature<dock::DockFeature>().header_panel_rect(dock_model::map_view_panel);
        if (!panel) return std::nullopt;
        const auto rect = app::minimap::mapview_well_at_scale(*panel, 1);
        if (!inside_inclusive(rect, x, y)) return std::nullopt;
        const auto& player = core.game->world->centre;
        const int floor = std::clamp(int{player.z} + view.floor_offset, 0, 15);
        return app::minimap::MinimapView{rect, player.x + view.pan_x, player.y + view.pan_y,
                                         view.panel_zoom, static_cast<std::uint8_t>(floor)};
    }
    // The full map is the one window that may be open under its own view.
    if (core.modal_open_except(ToggleId::FullMap) || core.any_window_open()) return std::nullopt;
    auto full = fullmap_view();
    if (!full || !inside_inclusive(full->rect, x, y)) return std::nullopt;
    return full;
}

void MinimapFeature::step_fullmap_floor(std::int32_t step) {
    const auto full = fullmap_view();
    if (!full) return;
    const auto floor = static_cast<std::uint8_t>(std::clamp<std::int64_t>(std::int64_t{full->floor} + step, 0, 15));
    view.fullmap_centre = kemu::game::world::Position{static_cast<std::uint16_t>(full->centre_x),
                                                      static_cast<std::uint16_t>(full->centre_y), floor};
}

void MinimapFeature::toggle_fullmap() {
    if (view.fullmap_open) return close_fullmap();
    view.fullmap_centre.reset();
    view.fullmap_open = true;
}

void MinimapFeature::close_fullmap() {
    view.fullmap_open = false;
    view.fullmap_press.reset();
    const bool from_houses = std::exchange(view.pin, std::nullopt).has_value();
    // A map the houses page opened goes back to that page, with its listing and the house it showed.
    auto& cyclopedia = core.feature<cyclopedia::CyclopediaFeature>();
    if (!from_houses || cyclopedia.ui.open) return;
    cyclopedia.ui.tab = app::cyclopedia::CyclopediaTab::Houses;
    cyclopedia.toggle_cyclopedia();
}

bool MinimapFeature::open_map_mark_menu(float x, float y) {
    const auto shown = map_view_at(x, y);
    if (!shown) return false;
    namespace cm = app::context_menu;
    auto& menus = core.feature<context_menu::ContextMenuFeature>();
    if (const auto mark = shown->mark_at(marks, x, y)) {
        const kemu::game::world::Position at{mark->x, mark->y, mark->z};
        menus.open_context_menu_rows({{cm::label(259), cm::ContextAction::at(cm::ContextKind::DeleteMark, at, 0)}}, x, y);
        return true;
    }
    const auto square = shown->tile_at(x, y);
    if (!square) return false;
    menus.open_context_menu_rows({{cm::label(272), cm::ContextAction::at(cm::ContextKind::CreateMark, *square, 0)}}, x, y);
    return true;
}

void MinimapFeature::load_map_marks() {
    marks = {};
    marks_path.reset();
    const auto& character = core.character;
    if (!character) return;
    const auto file = persist::map_marks_path_for(character->world, character->character);
    const auto read = persist::read_text(file, persist::kMapMarksText);
    if (!read) {
        spdlog::warn("map marks: unreadable, left untouched for this session e={} path={}", read.error().message(),
                     file.string());
        return;
    }
    if (*read) {
        kemu::base::Decoded lines;
        marks = mapmarks::decode_map_marks(**read, &lines);
        const auto aside = persist::set_aside_damaged(file, {.area = "map marks"}, **read, lines);
        // A file left untouched is not saved over this session: the marks stay without a file.
        if (aside == persist::SetAside::LeftUntouched) return;
    }
    spdlog::info("map marks: loaded marks={} path={}", marks.marks.size(), file.string());
    marks_path = file;
}

void MinimapFeature::save_map_marks() {
    // A committed mark is never dropped without a word: it is saved, or the log says it was not.
    if (!marks_path) {
        spdlog::error("map marks: save failed e={} marks={}", "no map-marks file for this character",
                      marks.marks.size());
        return;
    }
    (void)persist::save_list_file(persist::ListFile::MapMarks, *marks_path, mapmarks::encode_map_marks(marks),
                                  marks.marks.size());
}

void MinimapFeature::lend_progressbar_art(kemu::base::SteadyTime) {
    chrome::set_progressbar_art(mark_icons.progressbar);
}

void MinimapFeature::follow_player(kemu::base::SteadyTime) {
    ensure_minimap_prefs();
    // A drag of the map ends with the view it moves (the press point serves the panel's well and the full map).
    if (!view.fullmap_open && !core.live_panels.minimap) view.fullmap_drag.reset();
    std::optional<kemu::game::world::Position> player;
    if (core.game && core.game->player_id != 0 && core.game->world) player = core.game->world->centre;
    if (player != view.last_player) {
        view.last_player = player;
        view.pan_x = view.pan_y = 0;
        if (!view.fullmap_open) view.floor_offset = 0;
    }
}

bool MinimapFeature::fullmap_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    if (!view.fullmap_open) return false;
    // The full map itself is the one window that may be open under its tooltip.
    if (core.modal_open_except(ToggleId::FullMap) || core.any_window_open()) return true;
    const auto shown = fullmap_view();
    if (!shown || core.ui_rect_holds("fullmap", x, y)) return true;
    const auto square = shown->tile_at(x, y);
    if (const auto& pin = view.pin; pin && square && *square == pin->at) {
        tooltip.emplace(pin->label, false);
    } else if (const auto mark = shown->mark_at(marks, x, y); mark && !mark->description.empty()) {
        tooltip.emplace(mark->description, false);
    } else if (square) {
        if (const auto town = towns::town_at(square->x, square->y)) tooltip.emplace(std::string(*town), false);
    }
    return true;
}

bool MinimapFeature::map_view_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    const auto shown = map_view_at(x, y);
    // A mark under a panel floating over the Map View shows nothing.
    if (!shown || !core.ui_uncovered_at("hud/mapview", x, y)) return false;
    const auto mark = shown->mark_at(marks, x, y);
    if (!mark || mark->description.empty()) return false;
    tooltip.emplace(mark->description, false);
    return true;
}

}  // namespace vandel::app::minimap
