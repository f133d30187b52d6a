#pragma once
// The values the action bars on screen are built from: where each shown bar stands, the key that rebuilds
// their root, and what one cell shows. Plain values, so the application can hold them without the widgets.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/color.hpp"

namespace vandel::app::hotkeys {

// One shown bar in UI units. Float fields compare exactly, so a NaN never equals anything.
struct BarGeom {
    kemu::graphics::Rect strip;  // the whole bar
    kemu::graphics::Rect lock;   // its lock button
    kemu::graphics::Rect cells;  // the cells' area (bottom bars)
    std::uint64_t bar = 0;       // 0-8
    bool operator==(const BarGeom&) const = default;
};

// The root is rebuilt only when this changes; cell faces are re-evaluated every frame instead.
struct BarsKey {
    std::vector<BarGeom> bars;
    float width = 0, height = 0;  // the screen in UI units
    bool locked = false;
    bool operator==(const BarsKey&) const = default;
};

// What one cell shows this frame.
struct CellFace {
    std::optional<std::size_t> icon;  // a row of the spell table
    std::string tooltip;
    std::optional<std::string> label;
    std::optional<std::string> key_label;
    float fired = 0;  // the part of the fired second still left, 0-1
    bool has_item = false;
    std::uint16_t item_id = 0;
    std::uint8_t item_count = 0;
    bool show_count = false;
    bool drop_target = false;
    std::uint8_t label_tone = 0;  // 0 plain, 1 a text sent at once, 2 a text that only fills the chat line
    bool operator==(const CellFace&) const = default;
};

}  // namespace vandel::app::hotkeys
