#pragma once
// The loot panel: the five pouches of the server's quick loot, one per loot category, each showing the
// container assigned to it (or the pouch's own picture), its protection mark and its colour; the title's
// protection count; the pouches' hit rectangles and tooltips.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/color.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::app::panels {

using kemu::graphics::Rect;

struct Category {
    std::string_view name;
    std::array<std::uint8_t, 3> colour{};
    // The item type shown while nothing is assigned; 0 for the pouches with a picture of their own.
    std::uint16_t fallback_item = 0;
};

inline constexpr std::array<Category, 5> categories{{
    {"Runes", {122, 162, 224}, 0},
    {"Potions", {200, 60, 60}, 0},
    {"Creature Products", {130, 126, 118}, 2870},
    {"Gold", {217, 165, 32}, 0},
    {"Everything else", {154, 102, 48}, 2854},
}};

inline constexpr std::uint8_t no_category = 255;

// Quick loot is available once the player is known and the server sent the loot container list.
bool available(const kemu::game::GameState& game);

// The pouch's protection mark: its deaths while counted (none at 0), or "P" while protected without a count.
std::optional<std::string> pouch_mark(const kemu::game::GameState& game, std::uint8_t index);

// The title's count: empty while any pouch shows a mark; else from the general protection.
std::string title_count(const kemu::game::GameState& game);

// Pouch i covers [frame x + 3 + 36 i, + 34] x [frame y + 22, frame y + 56], edges included.
Rect pouch_rect(const Rect& frame, std::uint8_t index);
// The first pouch whose rectangle holds the point, or `no_category`.
std::uint8_t pouch_at(const Rect& frame, float x, float y);

// What a slot shows: the assigned container, else the pouch's picture or its category's item.
std::uint64_t pouch_reference(const kemu::game::GameState* game, std::uint8_t index);

// The tooltip over pouch i; `name` finds an item's name.
std::string pouch_tooltip(const kemu::game::GameState& game, std::uint8_t index,
                          std::optional<std::string_view> (*name)(std::uint16_t));

// The "?" on the help button.
struct HelpMark final : kemu::ui::tree::Widget {
    std::string_view kind() const override { return "glyph"; }
    void paint(kemu::ui::paint::PaintCx& cx, const Rect& r) override;
    // The mark is a picture to the player: the window check looks that it is painted.
    std::vector<kemu::ui::tree::ShownPicture> pictures() const override {
        return {kemu::ui::tree::ShownPicture::glyph(mark)};
    }

    static constexpr std::string_view mark = "?";
};

// What the loot panel shows this frame: quick loot is available, and the category row under a dragged item.
struct LootView {
    bool available = false;
    std::optional<std::uint8_t> drop_category;
};
// The UI thread's cell, written by the frame build first thing every frame.
LootView loot_view();
void set_loot_view(LootView view);

}  // namespace vandel::app::panels
