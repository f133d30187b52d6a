#pragma once
// The battle list's body inside its side-panel frame: the filter strip (or the small button that shows it
// again), and the rows of the creatures in view, only those inside the viewport mounted. Rows read their
// entry every frame and repaint only when what they show changed. UI thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/app/battle/battle_list.hpp"
#include "client/chrome/dock_panel/list_rows.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::battle {

namespace ku = kemu::ui;

// What a row shows; mark 1 is the attack target, 2 the follow target.
struct RowSnapshot {
    std::string name;
    std::uint32_t distance = 0;
    std::uint8_t health = 0;
    std::uint8_t skull = 0;
    std::uint8_t shield = 0;
    std::uint8_t mark = 0;
    bool operator==(const RowSnapshot&) const = default;
};

// Reads row `index` of the current entries; none past the end.
using RowSource = std::function<std::optional<RowSnapshot>(ku::AppRef, std::size_t)>;

struct BattleBody {
    float width = 0, height = 0;  // the frame's, logical px
    float scroll = 0;
    std::size_t count = 0;
    bool hide_filters = false;
    // Pressed state of filter toggle i: its field is 0.
    std::function<bool(ku::AppRef, std::size_t)> filter_shown;
    RowSource rows;
};

// Height of the strip above the rows: 20 shown, 12 hidden.
float strip_height(bool hide_filters);
// Height of the rows' viewport inside a frame of height h.
float viewport_height(float frame_height, bool hide_filters);
// The largest scroll offset for `count` rows in a frame of height h.
float max_scroll(std::size_t count, float frame_height, bool hide_filters);

ku::tree::Element battle_root(const BattleBody& body);

// Paints one row: hover, outfit (host picture 0x01 + index), target ring, distance, name, icons, health bar.
struct BattleRowWidget final : chrome::dock_panel::SnapshotRow<RowSnapshot> {
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::vector<ku::tree::ShownPicture> pictures() const override;
};

}  // namespace vandel::app::battle
