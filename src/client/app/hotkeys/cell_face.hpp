#pragma once
// What an action-bar cell shows, worked out from its binding alone, and how its text is laid out in the
// cell. The application adds what it knows beyond the bar (the fired second, the drag highlight).

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/actionbar/action_bar.hpp"
#include "client/app/hotkeys/bar_geom.hpp"

namespace vandel::app::hotkeys {

// The key as combo_label writes it with the modifiers cut to "S+", "C+" and "A+" (Ctrl+Shift+F5 is C+S+F5).
std::string abbreviated_key(const hotkey_model::KeyCombo& combo);

// The face of cell `cell` of `bar`: label, tooltip ("{name} ({key})" with a key), key label, item and tone.
// `item_counts` says whether the cell's item type shows its count (stackable or chargeable).
CellFace cell_face(const actionbar::ActionBarConfig& bar, std::size_t cell, bool item_counts);

// One laid-out line of a cell's text, relative to nothing: x and y are absolute like the rectangle.
struct CellLine {
    std::string text;
    float x = 0, y = 0;
    bool operator==(const CellLine&) const = default;
};
// The text trimmed and cut to 10 characters, broken greedily at spaces (and inside a word too wide alone)
// into at most two lines that fit `rect.w - 2` as `measure` (size 9) has it, each centred and at least 1 px
// from the left; the lines stand 12 and 22 px below the top.
std::vector<CellLine> hotkey_cell_text(std::string_view text, const kemu::graphics::Rect& rect,
                                       const std::function<float(std::string_view)>& measure);

// A cell's side: 36 px at the usual text size, larger by as much as the key label's text grows with the text
// size, so that the label covers of the cell's 32 px picture what it covers at the usual size.
float cell_side();
// How far the key label's text has grown past its 9 px: the picture keeps that far from the label's corner.
float key_label_growth();

// The cells of one bar relative to its strip: 12 along a bottom bar (each as wide as the bar's cells are high,
// or narrower where the bar is short), as many square cells 4 px narrower than the bar as fit down a side bar,
// centred.
std::vector<kemu::graphics::Rect> cell_rects(const BarGeom& geom);

}  // namespace vandel::app::hotkeys
