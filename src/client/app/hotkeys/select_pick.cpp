// The select-object pick of the assign window's "Choose" on a hotkey line: the next left click (or the release
// after a left drag) takes the item under the point (an equipment slot, a container window's cell, or the top
// movable thing of a square) into the window; while it waits, the keyboard stays with it. UI thread.

#include <algorithm>
#include <variant>

#include "client/app/containers/containers.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/item_selector_model/item_rules.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::hotkeys {

bool HotkeysFeature::covers_docked_panels(float, float) const { return windows.select_pick.has_value(); }

void HotkeysFeature::resolve_select_object(float x, float y) {
    // The pick ends here, whatever follows.
    const auto pick = std::exchange(windows.select_pick, std::nullopt);
    auto& w = windows;
    if (!pick || !w.assign_open || w.assign_line != pick || !core.in_world) return;
    const kemu::game::GameState* game = core.game.get();
    if (game == nullptr) return;

    // 1.-3. The first place under the point that holds an item decides: (id, count or subtype).
    std::optional<std::pair<std::uint16_t, std::uint8_t>> found;
    bool decided = false;
    if (const auto slot = core.feature<app::panels::PanelsFeature>().equipment_slot_at(x, y)) {
        const auto held = std::ranges::find_if(game->belongings->inventory, [&](const auto& s) { return s.slot == *slot; });
        if (held != game->belongings->inventory.end() && held->item) {
            found = std::pair{held->item->id, held->item->count};
            decided = true;
        }
    }
    const auto& container_windows = core.feature<app::containers::ContainersFeature>().windows;
    for (auto window = container_windows.rbegin(); !decided && window != container_windows.rend(); ++window) {
        if (!window->rect.contains(x, y)) continue;
        // The window on top decides alone, an empty cell included.
        decided = true;
        const auto cell = std::ranges::find_if(window->slots, [&](const auto& r) { return r.contains(x, y); });
        const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
        if (cell == window->slots.end() || open == game->windows->containers.end()) break;
        const auto j = static_cast<std::size_t>(cell - window->slots.begin());
        if (j < open->items.size()) found = open->items[j];
    }
    const kemu::dat::Things* types = core.things.get();
    if (!decided && types != nullptr && game->world) {
        if (const auto square = core.feature<app::map_pick::MapPickFeature>().tile_at_screen(x, y)) {
            if (const auto* tile = game->world->tile(*square)) {
                if (const auto top = app::map_pick::top_move_thing(*tile, *types); top && top->id != app::map_pick::creature_thing_id) {
                    found = std::pair{top->id, top->count};
                }
            }
        }
    }
    // 4. Items not allowed on hotkeys are ignored.
    if (!found || !item_selector_model::hotkey_item_allowed(found->first)) return;

    // 5. The window takes the item; a multi-use item starts as a crosshair use.
    const auto flagged = [&](unsigned flag) {
        const auto* type = types ? kemu::game::item_type(*types, found->first) : nullptr;
        return type && !type->placeholder && kemu::game::item_has_flag(*types, found->first, flag);
    };
    w.assign_item_text = std::to_string(found->first);
    w.assign_count = flagged(kemu::dat::flag::fluid_container) && found->second > 1 ? found->second : 1;
    w.assign_mode = flagged(kemu::dat::flag::multi_use) ? hotkey_model::ItemUseMode::WithCrosshair : hotkey_model::ItemUseMode::Use;
    w.assign_text.clear();
    w.assign_editor = {};
    w.assign_editor.caret = 0;
    w.assign_focus = AssignFocus::Item;
}

input_model::TakerResult HotkeysFeature::select_pick_keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    const auto* key = std::get_if<kemu::platform::input::Key>(&event);
    const bool escape = key && key->pressed && key->code == kemu::platform::Key::Escape;
    if (windows.select_pick && input_model::is_key_or_text(event)) {
        if (escape) windows.select_pick.reset();
        return TakerResult::Taken;
    }
    return TakerResult::NotTaken;
}

bool HotkeysFeature::click_picks_object(kemu::platform::Modifiers, float x, float y) {
    if (!windows.select_pick) return false;
    resolve_select_object(x, y);
    return true;
}

bool HotkeysFeature::release_picks_object(LeftRelease& release) {
    if (!windows.select_pick) return false;
    resolve_select_object(release.x, release.y);
    return true;
}

bool HotkeysFeature::right_click_cancels_pick(kemu::platform::Modifiers, float, float) {
    if (!windows.select_pick) return false;
    windows.select_pick.reset();
    return true;
}

}  // namespace vandel::app::hotkeys
