// The container windows across one stay in the game world: the windows of the containers the server opens and
// closes follow the newest world update, taking the places the dock gives them (app/dock/world_stay.cpp). UI
// thread only.

#include <algorithm>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::containers {

namespace {

using namespace std::chrono_literals;

// The grace time after the first world update in which opening containers take their saved places.
constexpr auto restore_window = 2s;

// One open container of the world update, as the dock needs it.
struct OpenContainer {
    std::uint8_t id = 0;
    std::uint64_t page_size = 0; // slots shown at once: a new window is as tall as they need
    bool paged = false;          // more items than one page shows
    bool has_parent = false;
    std::uint16_t first_index = 0;
};

std::vector<OpenContainer> open_containers(const kemu::game::GameState* game) {
    std::vector<OpenContainer> open;
    if (!game) return open;
    for (const auto& c : game->windows->containers) {
        open.push_back({c.id, c.capacity, c.total > c.capacity, c.has_parent, c.first_index});
    }
    return open;
}

}  // namespace

void ContainersFeature::follow_net_batch(const NetBatch& batch) {
    if (batch.world_updated) sync_container_panels();
}

void ContainersFeature::sync_container_panels() {
    const auto now = core.batch_time.value_or(core.clock.now());
    auto& docked = core.feature<app::dock::DockFeature>();
    auto& dock = docked.dock;

    // 1. The first world update after entering starts the grace time.
    if (dock.fit_suspended) {
        dock.fit_suspended = false;
        dock.fit_deadline = now + restore_window;
    }
    const bool in_grace = dock.fit_deadline && now <= *dock.fit_deadline;

    // 2-3. Windows of containers that closed go; the others keep their order.
    const auto open = open_containers(core.game.get());
    const auto is_open = [&](std::uint64_t id) {
        return std::ranges::any_of(open, [&](const OpenContainer& c) { return c.id == id; });
    };
    std::erase_if(dock.items, [&](const dock_model::DockItem& item) {
        return item.kind.is_container() && !is_open(item.kind.number);
    });
    std::erase_if(dock.container_opened_at, [&](const auto& entry) { return !is_open(entry.first); });
    std::erase_if(state.closing, [&](std::uint8_t id) { return !is_open(id); });
    std::erase_if(state.pending_seeks, [&](const auto& entry) { return !is_open(entry.first); });
    docked.prune_hidden();

    // 4. Every open container has a window: an existing one is never taller than a full page; a new one
    //    takes its saved place during the grace time, else the place below its source or the configured one.
    std::vector<dock_model::DockKind> placed;
    for (const auto& c : open) {
        const auto kind = dock_model::DockKind::container(c.id);
        if (state.closing.contains(c.id)) continue;
        if (const auto index = dock_model::index_of(dock, kind)) {
            auto& item = dock.items[*index];
            const float natural = dock_model::natural_container_height(c.page_size, c.paged);
            item.height = std::min(item.height, natural);
            if (item.full_height) item.full_height = std::min(*item.full_height, natural);
            continue;
        }
        auto& pending = dock.saved.pending_docks;
        const auto record = in_grace ? std::ranges::find(pending, c.id, &dock_model::SavedDock::container) : pending.end();
        if (record != pending.end()) {
            const auto saved = *record;
            pending.erase(record);
            docked.place_saved_container(kind, saved, dock_model::natural_container_height(c.page_size, c.paged));
        } else {
            if (!in_grace) pending.clear();
            docked.place_new_container(kind, c.has_parent, dock_model::natural_container_height(c.page_size, c.paged));
        }
        placed.push_back(kind);
    }

    // 5. A source window that closed opens nothing next to it any more.
    if (dock.new_window_source && !is_open(*dock.new_window_source)) dock.new_window_source.reset();

    // 6-7. The new windows are fitted into their columns, and the layout is saved.
    for (const auto kind : placed) dock.container_opened_at[static_cast<std::uint8_t>(kind.number)] = now;
    for (const auto kind : placed) docked.fit_docked_in(kind);
    docked.persist_dock();

    // 8. A container shown from another first index (a page change) starts its window at the top.
    std::erase_if(dock.container_pages, [&](const auto& entry) { return !is_open(entry.first); });
    for (const auto& c : open) {
        const auto [entry, added] = dock.container_pages.try_emplace(c.id, c.first_index);
        if (!added && entry->second == c.first_index) continue;
        entry->second = c.first_index;
        state.pending_seeks.erase(c.id);
        if (const auto index = dock_model::index_of(dock, dock_model::DockKind::container(c.id))) dock.items[*index].scroll = 0;
    }
}

}  // namespace vandel::app::containers
