// The container windows' commands: which id a new container gets, using a cell, paging, closing, the
// parent, collapsing, and the click and wheel routing over the windows the last frame drew. Every change of a
// container goes to the server; the windows follow the world updates it sends back. UI thread only.

#include <algorithm>

#include "client/app/containers/container_view.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/net/container_location.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::containers {

const ContainerWindowUi* topmost_window_at(const std::vector<ContainerWindowUi>& windows, float x, float y) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->rect.contains(x, y)) return &*it;
    }
    return nullptr;
}

bool point_in_any(const std::vector<ContainerWindowUi>& windows, float x, float y) {
    return topmost_window_at(windows, x, y) != nullptr;
}

namespace {

const kemu::game::ContainerState* open_container(const kemu::game::GameState* game, std::uint8_t id) {
    if (game == nullptr) return nullptr;
    const auto found = std::ranges::find(game->windows->containers, id, &kemu::game::ContainerState::id);
    return found == game->windows->containers.end() ? nullptr : &*found;
}

}  // namespace

std::uint8_t ContainersFeature::next_container_id() const {
    const auto* game = core.game.get();
    if (game == nullptr) return 0;
    for (std::uint8_t id = 0; id < 16; ++id) {
        if (open_container(game, id) == nullptr) return id;
    }
    return 0;
}

void ContainersFeature::use_container_slot(std::uint8_t container, std::uint8_t slot) {
    const auto* open = open_container(core.in_world ? core.game.get() : nullptr, container);
    const auto at = net::slot_location(container, slot);
    if (open == nullptr || !at || slot >= open->items.size()) return;
    const std::uint16_t item = open->items[slot].first;
    if (core.things && kemu::game::item_has_flag(*core.things, item, kemu::dat::flag::multi_use)) {
        auto& map_pick = core.feature<app::map_pick::MapPickFeature>();
        return map_pick.start_crosshair(*at, 0, item, app::map_pick::CrosshairKind::UseWith);
    }
    // A container inside opens in this window; anything else into a new one.
    const std::uint8_t target =
        core.things && kemu::game::item_has_flag(*core.things, item, kemu::dat::flag::container) ? container : next_container_id();
    if (!core.send_game_command(net::cmd::UseItem{*at, item, 0, target})) {
        core.show_walk_failure(app::not_sent_text);
    }
}

void ContainersFeature::seek_container(std::uint8_t container, std::uint16_t index) {
    const auto* open = open_container(core.game.get(), container);
    if (open == nullptr) return;
    const auto first = page_first(index, open->capacity);
    if (!first || *first == open->first_index || *first >= open->total) return;
    if (const auto pending = state.pending_seeks.find(container);
        pending != state.pending_seeks.end() && pending->second == *first) {
        return;
    }
    // Offline nothing is sent, so nothing is remembered either.
    if (core.send_game_command(net::cmd::SeekInContainer{container, *first})) state.pending_seeks[container] = *first;
}

void ContainersFeature::page_container(std::uint8_t container, int step) {
    const auto* open = open_container(core.game.get(), container);
    if (open == nullptr) return;
    seek_container(container, step < 0 ? previous_page_index(open->first_index, open->capacity)
                                       : next_page_index(open->first_index, open->capacity));
}

void ContainersFeature::close_container(std::uint8_t container) {
    core.send_game_command(net::cmd::CloseContainer{container});
    // The window goes at once; the world updates before the server's close do not bring it back.
    if (open_container(core.game.get(), container) != nullptr) state.closing.insert(container);
    auto& docked = core.feature<app::dock::DockFeature>();
    std::erase_if(docked.dock.items,
                  [&](const dock_model::DockItem& item) { return item.kind == dock_model::DockKind::container(container); });
    docked.prune_hidden();
}

void ContainersFeature::open_parent_container(std::uint8_t container) {
    core.send_game_command(net::cmd::OpenParentContainer{container});
}

void ContainersFeature::toggle_container_collapsed(std::uint8_t container) {
    const auto kind = dock_model::DockKind::container(container);
    auto& docked = core.feature<app::dock::DockFeature>();
    const auto index = docked.dock_index_of(kind);
    if (!index) return;
    auto& item = docked.dock.items[*index];
    item.collapsed = !item.collapsed;
    if (!item.collapsed) docked.fit_docked_in(kind);
    docked.persist_dock();
}

std::pair<float, float> ContainersFeature::container_scroll_extent(std::uint8_t container) const {
    const auto kind = dock_model::DockKind::container(container);
    const auto& docked = core.feature<app::dock::DockFeature>();
    const auto index = docked.dock_index_of(kind);
    const auto frame = docked.dock_item_frame(kind);
    const auto* open = open_container(core.game.get(), container);
    if (!index || !frame || open == nullptr) return {0.0f, 0.0f};
    const auto& item = docked.dock.items[*index];
    return {item.scroll, max_scroll(open->capacity, is_paged(*open), item.collapsed, frame->frame.h)};
}

bool ContainersFeature::container_window_click_as(float x, float y, bool use) {
    // 1. The topmost window under the point.
    const auto* window = topmost_window_at(windows, x, y);
    if (window == nullptr) return false;
    const auto record = *window;
    // 2. The cell under the point; between cells nothing is used.
    const auto cell = std::ranges::find_if(record.slots, [&](const auto& r) { return r.contains(x, y); });
    if (cell == record.slots.end()) use = false;
    // 3. The window's buttons.
    const auto* open = open_container(core.game.get(), record.container_id);
    if (record.parent.contains(x, y)) {
        open_parent_container(record.container_id);
        return true;
    }
    if (open != nullptr) {
        if (record.previous.contains(x, y)) {
            page_container(record.container_id, -1);
            return true;
        }
        if (record.next.contains(x, y)) {
            page_container(record.container_id, 1);
            return true;
        }
    }
    // 4. The cell's item; the click is consumed either way.
    if (use) use_container_slot(record.container_id, static_cast<std::uint8_t>(cell - record.slots.begin()));
    return true;
}

bool ContainersFeature::wheel_container_window(float x, float y, float step) {
    // 1. The topmost window under the pointer, below its title strip; a wheel without a turn is no turn.
    const auto* window = topmost_window_at(windows, x, y);
    if (window == nullptr || step == 0.0f) return false;
    if (window->title.h > 0 && y < window->title.y + window->title.h) return false;
    // 2. At the top of the first page (wheel up) or the bottom of the last (wheel down) there is nothing more
    //    to show: the wheel goes on to what lies beneath. A window without an open container shows one page.
    const std::uint8_t id = window->container_id;
    const auto* open = open_container(core.game.get(), id);
    const auto [offset, most] = container_scroll_extent(id);
    const bool more_before = open != nullptr && open->first_index != 0;
    const bool more_after = open != nullptr && open->first_index + open->items.size() < open->total;
    if (step > 0 && offset <= 0.0f) {
        if (!more_before) return false;
        page_container(id, -1);
        return true;
    }
    if (step < 0 && offset >= most) {
        if (!more_after) return false;
        page_container(id, 1);
        return true;
    }
    // 3. Otherwise the contents scroll; the next HUD pass clamps the offset into its range.
    auto& docked = core.feature<app::dock::DockFeature>();
    if (const auto index = docked.dock_index_of(dock_model::DockKind::container(id))) {
        docked.dock.items[*index].scroll -= step * cell_pitch;
    }
    return true;
}

void ContainersFeature::routes(MessageRoutes& routes) {
    routes.add(*this, &ContainersFeature::apply_container_msg);
}

void ContainersFeature::apply_container_msg(const ContainerMsg& msg) {
    using Kind = ContainerMsg::Kind;
    switch (msg.kind) {
        case Kind::ToggleCollapsed: return toggle_container_collapsed(msg.id);
        case Kind::Close: return close_container(msg.id);
        case Kind::Up: return open_parent_container(msg.id);
        case Kind::Page: return page_container(msg.id, msg.backwards ? -1 : 1);
    }
}

}  // namespace vandel::app::containers
