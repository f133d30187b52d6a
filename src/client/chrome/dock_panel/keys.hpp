#pragma once
// The memo keys of the side-panel roots. A key holds everything its root is built from; an absent key
// closes the root. Until a panel's body is built the key holds its frame alone; each panel's own key grows
// from this one as its body comes.

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/color.hpp"

namespace vandel::chrome::dock_panel {

struct PanelKey {
    std::uint64_t panel = 0;
    kemu::graphics::Rect frame;  // HUD pixels
    bool collapsed = false;
    bool grip = false;
    bool no_collapse = false;
    float scroll = 0;
    // What the panel's body is built from besides the frame (its rows, its modes), so that a change of
    // them rebuilds the root; 0 for a panel without a body.
    std::uint64_t content = 0;
    bool operator==(const PanelKey&) const = default;
};
using MapViewKey = PanelKey;
using SkillsKey = PanelKey;
using VitalsKey = PanelKey;
using EquipmentKey = PanelKey;
using LootKey = PanelKey;
using VipKey = PanelKey;
using BattleKey = PanelKey;
using PartyKey = PanelKey;

// The eight panel roots in the order they are synchronised and raised.
inline constexpr std::array<std::uint64_t, 8> panel_root_order{6, 0, 10, 7, 8, 1, 2, 3};

// The last stored key of each of the eight roots, in `panel_root_order`.
struct PanelsBuilt {
    std::array<std::optional<PanelKey>, 8> keys;
};

}  // namespace vandel::chrome::dock_panel
