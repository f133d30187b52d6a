#pragma once
// What the bestiary's pages show that needs no application: the names on cards and headings, the creature
// page's loot groups, location lines, kill progress and ratings, and the picture widgets whose pictures the
// cyclopedia's painter draws from host picture codes (painter.hpp). UI thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "game/cyclopedia/detail.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::cyclopedia {
struct CyclopediaArt;
}

namespace vandel::app::cyclopedia::bestiary {

// ---- Names
// Each word's first character upper-cased (full Unicode rules), words joined by single blanks.
std::string display_name(std::string_view name);
// A text of more than 18 characters as its first 15 and "..."; shorter texts whole.
std::string cell_name(std::string_view text);

// ---- Loot
// One rarity group of a creature's loot list.
struct LootGroup {
    std::vector<std::pair<std::size_t, kemu::game::cyclopedia::LootEntry>> entries;  // with their loot index
    float height = 40;
    std::uint16_t label = 0;  // a string-table key
    bool locked = true;
    std::uint8_t min_stage = 1;
    bool operator==(const LootGroup&) const = default;
};
// The five groups (common, uncommon, semi-rare, rare, very rare) of a detail at a stage; an entry of another
// rarity belongs to none. A locked group is 40 px high; an open one max(36 x rows + 4, 40) with `per_row`
// slots a row.
std::vector<LootGroup> loot_groups(const std::optional<kemu::game::cyclopedia::CreatureDetail>& detail,
                                   std::uint8_t stage, std::size_t per_row);
inline constexpr std::size_t loot_per_row = 15;
// The sum of the group heights of a detail (at least 200 px).
float loot_content_height(const std::optional<kemu::game::cyclopedia::CreatureDetail>& detail);

// ---- Locations
// "Town: surface, +1, -2".
std::string locations_text(const kemu::game::cyclopedia::CreatureLocation& location);
// One line per location, or the one line "No locations recorded".
std::vector<std::string> location_lines(const std::optional<kemu::game::cyclopedia::CreatureDetail>& detail);
inline constexpr float location_line_height = 16;

// ---- Progress and ratings
// The three bars' fill fractions for k kills against thresholds t1, t2, t3.
std::array<float, 3> progress_fills(std::uint32_t kills, const std::array<std::uint32_t, 4>& thresholds);
// The kill row's second half: " / {next} kills" or " kills, complete".
std::string kill_row_tail(std::uint32_t kills, const std::array<std::uint32_t, 4>& thresholds);
// The lit marks of a difficulty key (of 5) and of an occurrence key (of 4); 0 for an unknown key.
std::size_t difficulty_marks(std::string_view key);
std::size_t occurrence_marks(std::string_view key);

// ---- Host pictures: a letter in the high byte, an index in the low 24 bits.
inline constexpr std::uint32_t portrait_code = 0x53000000, silhouette_code = 0x54000000, loot_code = 0x55000000,
                               small_outfit_code = 0x56000000, house_code = 0x57000000;

// A picture well of `size` that asks the painter for `code` in a centred square (kind "picture").
struct HostPic final : kemu::ui::tree::Widget {
    std::uint32_t code = 0;
    float size = 64;
    std::string_view kind() const override { return "picture"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// A loot cell: a picture well asking the painter for the loot entry's item and count (kind "slot").
struct LootSlot final : kemu::ui::tree::Widget {
    std::size_t index = 0;
    std::string_view kind() const override { return "slot"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// A creature's small outfit in a slot (kind "slot"): the eligible creatures of the charms page show it for the
// creature id in the low bits of `code` (`small_outfit_code`).
struct CreatureSlot final : kemu::ui::tree::Widget {
    std::uint32_t code = 0;
    std::string_view kind() const override { return "slot"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// ---- The card grid
// The grid of cards (kind "grid"): a wheel turn pages it, down forward, up back.
struct CardGrid final : kemu::ui::tree::Widget {
    std::string_view kind() const override { return "grid"; }
    bool scrollable() const override { return true; }
    std::uint8_t hit() const override;
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};
// One 134 x 120 card (kind "card"): a framed box that sends its message on a left click, when it has one.
struct CardBox final : kemu::ui::tree::Widget {
    std::optional<kemu::ui::Msg> msg;
    std::string_view kind() const override { return "card"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

// ---- Art
// A picture as the page's widgets hold it; none when its file was missing.
std::shared_ptr<const kemu::ui::art::PixelArt> shared(const cyclopedia::Art& a);

// The 66 x 66 portrait keyed "preview": the outfit in its colours when `known`, else its silhouette; a well
// with the undefined-item art when the creature has no outfit.
kemu::ui::tree::Element creature_preview(std::uint16_t id, std::uint16_t look, bool known,
                                         const cyclopedia::CyclopediaArt& art);

}  // namespace vandel::app::cyclopedia::bestiary
