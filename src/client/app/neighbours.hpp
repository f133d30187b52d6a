#pragma once
// Records of the HUD, chat, windows and drag-and-drop that the frame build reads or writes before those
// parts of the client exist in full. Each keeps the name its owner will use; the owner replaces the record
// with its own and fills in what is left out here.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "client/app/containers/containers.hpp"
#include "client/hud/topbar/topbar.hpp"
#include "graphics/color.hpp"

namespace kemu::game {
struct PlayerStats;
}

namespace vandel::app::containers {
// Inclusive on all four edges.
bool point_in_any(const std::vector<ContainerWindowUi>& windows, float x, float y);
}  // namespace vandel::app::containers

namespace vandel::app::drag {
// Where an item drag started: a map square (with the stack index, at most 9), a container slot or an
// equipment slot; the item, its count or fluid subtype, and whether Ctrl was held at the press.
enum class OriginKind : std::uint8_t { MapSquare = 0, ContainerSlot = 1, EquipmentSlot = 2 };
struct ItemDragOrigin {
    OriginKind kind = OriginKind::MapSquare;
    std::uint16_t item_id = 0;
    std::uint8_t count = 0;
    kemu::game::world::Position square{};  // MapSquare
    std::uint8_t stack = 0;              // MapSquare
    std::uint8_t container = 0;          // ContainerSlot
    std::uint8_t slot = 0;               // ContainerSlot: the cell; EquipmentSlot: the slot number
    bool ctrl = false;
    bool operator==(const ItemDragOrigin&) const = default;
};
}  // namespace vandel::app::drag

namespace vandel::hud::loot_panel {
// What the loot panel shows this frame: quick loot is available, and the category row under a dragged item.
struct LootView {
    bool available = false;
    std::optional<std::uint8_t> drop_category;
};
// The UI thread's cell, written by the frame build first thing every frame.
LootView loot_view();
void set_loot_view(LootView view);
}  // namespace vandel::hud::loot_panel

namespace vandel::chat::panel {
// The console's text zoom for this frame (1.0, 1.25 or 1.5 by the interface scale).
float chat_zoom();
void set_chat_zoom(float zoom);
float chat_zoom_for(std::uint8_t ui_scale);
}  // namespace vandel::chat::panel
