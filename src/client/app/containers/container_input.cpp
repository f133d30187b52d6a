// The container windows under the mouse, among the input routing's steps and the mouse routes: the wheel over a
// window scrolls or pages it, a window whose root is not laid out keeps the pointer from the docked panels
// beneath it, the back and forward buttons go up to the parent container or into the first one held, and a
// right click on a corpse's cell loots it; a left press brings a window to the top, and a dragged item released
// over one lands in its cells. UI thread only.

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <variant>

#include "client/app/containers/containers.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/drag/item_drag_origin.hpp"
#include "client/app/input/left_release.hpp"
#include "client/item_selector_model/item_rules.hpp"
#include "client/net/container_location.hpp"
#include "dat/things.hpp"
#include "game/catalog.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::containers {

using input_model::GameEvent;
using input_model::TakerResult;

// Returns whether a container window lies under the point, and sets origin only when the cell
// there holds an item. True with origin left as it was means that the window is hit but there is
// nothing to drag.
bool ContainersFeature::drag_origin_in_window(bool ctrl, float x, float y,
                                              std::optional<drag::ItemDragOrigin>& origin) const {
    const auto* window = topmost_window_at(windows, x, y);
    if (!window) return false;
    const auto* state = core.game.get();
    const auto cell = std::ranges::find_if(window->slots, [&](const auto& r) { return r.contains(x, y); });
    if (cell == window->slots.end() || state == nullptr) return true;
    const auto open = std::ranges::find_if(state->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
    // The slots list keeps an entry for each cell, no_rect where a cell is not laid out, so a
    // position in it is also the position in items. With 3 items held, cell 3 and later give no
    // origin.
    const auto j = static_cast<std::size_t>(cell - window->slots.begin());
    // The slot is carried as one byte, so an index above 255 is refused before the cast below
    // could wrap it.
    if (open == state->windows->containers.end() || j >= open->items.size() || j > 255) return true;
    const auto [item, count] = open->items[j];
    origin = drag::ItemDragOrigin{.kind = drag::OriginKind::ContainerSlot, .item_id = item,
                                  .count = drag::carried_count(core.things.get(), item, count),
                                  .container = window->container_id, .slot = static_cast<std::uint8_t>(j), .ctrl = ctrl};
    return true;
}

bool ContainersFeature::covers_docked_panels(float x, float y) const {
    // The top-most window under the pointer, where its root is not laid out.
    const auto* window = topmost_window_at(windows, x, y);
    // This path must stay the one container_roots.cpp builds: root_id followed by "/window".
    return window && !core.ui_rect_holds(fmt::format("hud/containers/{}/window", window->container_id), x, y);
}

TakerResult ContainersFeature::container_wheel(GameEvent& game) {
    const auto* wheel = std::get_if<kemu::platform::input::MouseWheel>(&game.event);
    // wheel_container_window stands last because it does the scrolling: another kind of event or
    // an open modal ends the test before it is called.
    if (!wheel || core.modal_open() || !wheel_container_window(core.pointer.first, core.pointer.second, wheel->dy)) {
        return TakerResult::NotTaken;
    }
    return TakerResult::Taken;
}

void ContainersFeature::mouse_back_container_window(float x, float y) {
    if (core.modal_open()) return;
    const auto* window = topmost_window_at(windows, x, y);
    const auto* game = core.game.get();
    if (window == nullptr || game == nullptr) return;
    const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
    // The command names the open container itself, not its parent. A container that has no parent,
    // or is gone from the game state, sends nothing.
    if (open != game->windows->containers.end() && open->has_parent) {
        core.send_game_command(net::cmd::OpenParentContainer{open->id});
    }
}

void ContainersFeature::mouse_forward_container_window(float x, float y) {
    if (core.modal_open()) return;
    const auto* window = topmost_window_at(windows, x, y);
    const auto* game = core.game.get();
    if (window == nullptr || game == nullptr || !core.things) return;
    const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
    if (open == game->windows->containers.end()) return;
    // The first container in slot order is used and the search ends there. The list holds only the
    // page shown, so containers on other pages are not found; the bound keeps i within the byte it
    // is cast to.
    for (std::size_t i = 0; i < open->items.size() && i <= 255; ++i) {
        if (kemu::game::item_has_flag(*core.things, open->items[i].first, kemu::dat::flag::container)) {
            return use_container_slot(open->id, static_cast<std::uint8_t>(i));
        }
    }
}

// Answers true only once the loot command is sent. Each refusal, such as a held modifier or quick
// loot being off, returns false and changes nothing, so the caller can still treat the click as an
// ordinary one.
bool ContainersFeature::right_click_quick_loot(kemu::platform::Modifiers m, float x, float y) {
    if (m.ctrl || m.shift || m.alt || core.modal_open()) return false;
    const auto* game = core.in_world ? core.game.get() : nullptr;
    const auto* window = topmost_window_at(windows, x, y);
    if (window == nullptr || game == nullptr || !game->quick_loot) return false;
    const auto cell = std::ranges::find_if(window->slots, [&](const auto& r) { return r.contains(x, y); });
    const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
    if (cell == window->slots.end() || open == game->windows->containers.end()) return false;
    if (!kemu::game::catalog::is_corpse(open->item_id) || kemu::game::catalog::is_player_corpse(open->item_id)) return false;
    const auto index = static_cast<std::size_t>(cell - window->slots.begin());
    // Cells follow the capacity, not the contents: in a corpse with 8 cells and 3 items, a click
    // on cells 3 to 7 is not taken.
    if (index >= open->items.size()) return false;
    const std::uint16_t item = open->items[index].first;
    // Food is eaten with a right click, never looted by it.
    if (item_selector_model::is_food(item)) return false;
    const auto at = net::slot_location(window->container_id, index);
    if (!at || !core.net) return false;
    core.send_game_command(net::cmd::QuickLoot{*at, item, static_cast<std::uint8_t>(index)});
    return true;
}

// Passes the setting where the right click passes true, so with left_click_use on both buttons act
// alike. The modifiers play no part in either.
bool ContainersFeature::click_on_window(kemu::platform::Modifiers, float x, float y) {
    return container_window_click_as(x, y, core.settings.left_click_use);
}

bool ContainersFeature::right_click_on_window(kemu::platform::Modifiers, float x, float y) { return container_window_click_as(x, y, true); }

// Moves the window under the press to the end of the list, which counts as the top because hits
// are searched from the back. Only a press in the title strip returns true; one lower down still
// moves the window but returns false.
bool ContainersFeature::press_raises_window(kemu::platform::Modifiers, float x, float y) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!it->rect.contains(x, y)) continue;
        // base() points one past the element a reverse iterator stands for, hence the prev. With
        // windows A, B, C and a press on A this gives B, C, A. Afterwards the iterator may stand
        // for another window, so the next line reads back().
        std::rotate(std::prev(it.base()), it.base(), windows.end());
        return y < windows.back().rect.y + title_bar();
    }
    return false;
}

// Claims a release anywhere over a window, even when nothing moves. The target is the cell under
// the pointer, or else the container's last slot.
bool ContainersFeature::drop_on_window(LeftRelease& release) {
    const float x = release.x, y = release.y;
    const auto window = std::ranges::find_if(windows.rbegin(), windows.rend(), [&](const auto& w) { return w.rect.contains(x, y); });
    if (window == windows.rend()) return false;
    const auto* game = core.in_world ? core.game.get() : nullptr;
    const auto cell = std::ranges::find_if(window->slots, [&](const auto& r) { return r.contains(x, y); });
    std::optional<std::size_t> slot;
    if (cell != window->slots.end()) {
        slot = static_cast<std::size_t>(cell - window->slots.begin());
    } else if (!window->slots.empty()) {
        // A release on the title or between the cells goes to the last cell: slot 19 of 20.
        slot = window->slots.size() - 1;
    } else if (game != nullptr) {
        const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
        // A collapsed window has no cells, so the last slot comes from the capacity: 20 gives slot
        // 19, and 255 or more gives 254. With capacity 0, or a container no longer open, slot
        // stays empty and nothing is dropped.
        const std::size_t capacity = open == game->windows->containers.end() ? 0 : std::min<std::size_t>(open->capacity, 255);
        if (capacity > 0) slot = capacity - 1;
    }
    // A container number that commands cannot address gives no place: nothing moves.
    if (const auto target = slot ? net::slot_location(window->container_id, *slot) : std::nullopt) {
        core.feature<dialogs::move_dialog::MoveDialogFeature>().drop_carried(release, *target);
    }
    return true;
}

}  // namespace vandel::app::containers
