#pragma once
// The equipment panel's body: the ten inventory slots in their grid, the five combat-mode buttons, the soul
// and capacity cells, and the geometry the pointer routing shares with it (a slot under a point). What the
// widgets show is read from the application through the properties the caller binds.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/color.hpp"
#include "ui/art.hpp"
#include "ui/bind.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::panels {

namespace ku = kemu::ui;
using kemu::graphics::Rect;

// One cell of the slot grid: its column and row, the protocol's slot number and the element's id.
struct SlotCell {
    std::uint8_t column = 0;
    std::uint8_t slot = 0;
    std::uint8_t row = 0;
    std::string_view name;
};

// The grid in the order both the panel and the hit test walk it.
inline constexpr std::array<SlotCell, 10> slot_grid{{
    {0, 2, 0, "necklace"}, {1, 1, 0, "head"}, {2, 3, 0, "backpack"}, {0, 5, 1, "right"}, {1, 4, 1, "armor"},
    {2, 6, 1, "left"},     {0, 9, 2, "ring"}, {1, 7, 2, "legs"},     {2, 10, 2, "ammo"}, {1, 8, 3, "feet"},
}};

inline constexpr float slot_side = 34, slot_pitch = 36, slot_left = 6;

// The slot number under a screen point of the panel whose frame is given; none over the 2 px gaps. The grid
// starts 8 px right of and 22 px below the frame's corner; every cell includes both of its edges.
std::optional<std::uint8_t> slot_at(const Rect& frame, float x, float y);

// The item reference a slot shows: id in bits 0-15, count in 16-23, picture kind (1 torch) in 32-39.
std::uint64_t slot_reference(std::uint16_t id, std::uint8_t count, bool torch);

// The width of each of the Store and Store Inbox buttons, which share the body between x 6 and W - 10.
float store_button_width(float frame_width);

// ---- Combat buttons

// 0 offensive, 1 balanced, 2 defensive, 3 chase, 4 safe.
inline constexpr std::array<std::string_view, 5> combat_names{"offensive", "balanced", "defensive", "chase", "safe"};

// Whether a button is lit for the modes: 0-2 for their fight mode, 3 while chasing, 4 while secure mode is off.
bool combat_active(std::size_t index, std::uint8_t fight, std::uint8_t chase, std::uint8_t secure);

// How a button without art looks: its two letters and the theme entries of its fill and text.
struct LetterFace {
    std::string_view letters;
    std::size_t fill_token = 88;
    std::size_t text_token = 72;
    bool operator==(const LetterFace&) const = default;
};
LetterFace letter_face(std::size_t index, bool active);

// The button's tooltip: strings 163-166, and for the safe button 167 ("on") unless it is lit (168, "off").
ku::strings::Text combat_tooltip(std::size_t index, bool active);

// The five buttons' art ("combatmodes/..."), read once per process: a strip of two 20 x 20 frames, normal and
// lit. A missing or undecodable file leaves its entry empty.
using CombatArt = std::array<std::shared_ptr<const ku::art::PixelArt>, 5>;
const CombatArt& combat_art();

struct CombatButton final : ku::tree::Widget {
    std::size_t index = 0;
    ku::bind::Prop<std::uint8_t> active{0};  // 0 or 1
    std::shared_ptr<const ku::art::PixelArt> art;
    std::string_view kind() const override { return "button"; }
    std::uint8_t bind(ku::AppRef app) override;
    void paint(ku::paint::PaintCx& cx, const Rect& r) override;
    std::uint8_t hit() const override;
    std::optional<ku::Msg> event(const ku::input::WidgetEvent& e) override;
    std::optional<std::string> tooltip(const Rect& r, const ku::layout::MeasureCx& mx) const override;
    ku::tree::WidgetState state() const override;
};

// Soul or capacity: the label on top, the value 12 px lower, both centred.
struct StatCell final : ku::tree::Widget {
    ku::strings::Text label = ku::strings::Text::literal("");
    ku::bind::Prop<std::string> value{std::string{}};
    std::string_view kind() const override { return "label"; }
    std::uint8_t bind(ku::AppRef app) override;
    // As wide as the wider of its caption and its value.
    std::pair<float, float> measure(const ku::layout::MeasureCx& mcx) const override;
    void paint(ku::paint::PaintCx& cx, const Rect& r) override;
    ku::tree::WidgetState state() const override;
};

}  // namespace vandel::app::panels
