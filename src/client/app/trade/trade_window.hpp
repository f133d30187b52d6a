#pragma once
// The player trade window "trade": the player's own offer and the partner's counter offer, each a small
// scrolling grid of item slots in a well, with Reject and Accept. It holds no trade logic: it is built from
// the memo key of the two sides and reads only the two scroll offsets every frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/trade_records.hpp"
#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::dat {
struct Things;
}

namespace vandel::app::trade {

// A well is 152 x 74; slots are 34 px on a 36 px pitch, four to a row; a wheel notch moves one row.
inline constexpr float well_width = 152, well_height = 74, slot_pitch = 36, slot_side = 34;
inline constexpr std::size_t slots_per_row = 4;
// Only the first 256 items of a side are ever shown (its count is one byte on the wire).
inline constexpr std::size_t most_slots = 256;

// One offered item as the window shows it, packed: id in bits 0 to 15, count in bits 16 to 23, and bit 24
// set when the count is drawn (the item is stackable or chargeable).
struct TradeSlotKey {
    std::uint32_t packed = 0;
    static constexpr TradeSlotKey of(std::uint16_t id, std::uint8_t count, bool count_shown) {
        return {std::uint32_t{id} | std::uint32_t{count} << 16 | std::uint32_t{count_shown} << 24};
    }
    std::uint16_t id() const { return static_cast<std::uint16_t>(packed); }
    std::uint8_t count() const { return static_cast<std::uint8_t>(packed >> 16); }
    bool count_shown() const { return (packed >> 24 & 1) != 0; }
    bool operator==(const TradeSlotKey&) const = default;
};

// What one side's part of the window is built from: the name as received and its items in server order, each
// with the tooltip its slot shows (the item's name, count and traits, as over the map).
struct TradeSideKey {
    std::string name;
    std::vector<TradeSlotKey> items;
    std::vector<std::string> tooltips;
    bool operator==(const TradeSideKey&) const = default;
};

// The whole window: the own side, and the counter side once the partner has offered.
struct TradeKey {
    TradeSideKey own;
    std::optional<TradeSideKey> counter;
    bool operator==(const TradeKey&) const = default;
};

// A count is drawn for a real type of the loaded table that is stackable or chargeable; never without a
// table, for an id past it or for a placeholder entry.
bool count_shown(const kemu::dat::Things* things, std::uint16_t id);
TradeSideKey trade_side_key(const kemu::game::TradeSide& side, const kemu::dat::Things* things);

// The grid's height for n items: 4 when empty, else a 36 px row per four items and 2 px.
float trade_content_height(std::size_t items);
// The greatest scroll offset: rows x 36 - 72, not below 0 (two rows fit the well).
float trade_max_scroll(std::size_t items);
// The offset after `notches` of the wheel (positive: towards the top), kept in 0..max.
float trade_wheel_scroll(float offset, float notches, std::size_t items);

// The scroll offset of a side (0 own, 1 counter), read every frame.
using ScrollFn = std::function<float(kemu::ui::AppRef, std::uint8_t side)>;

// One side's well: the sunken well with a scroll bar of its grid; the wheel over it scrolls that side.
struct TradeWell final : kemu::ui::tree::Widget {
    kemu::ui::bind::Prop<std::pair<float, float>> scroll{std::pair{0.0f, 0.0f}};  // (offset, content height)
    std::uint8_t side = 0;

    std::string_view kind() const override { return "well"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    void paint_over(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override { return kemu::ui::input::Solid; }
    bool scrollable() const override { return true; }
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

// The visible slots of a side's grid at a scroll offset; a slot with a tooltip text shows it on hover.
kemu::ui::tree::Element grid_slots(const std::vector<TradeSlotKey>& slots, std::uint8_t side, float offset,
                                   const std::vector<std::string>& tooltips = {});
// The name and count labels of a side, at `left`.
kemu::ui::tree::Element heading(kemu::ui::tree::Element parent, const std::optional<TradeSideKey>& side_key,
                                std::uint8_t side, float left);
// A side's well, keyed `key`: its grid, or "Waiting for counter offer…" while the partner has not offered.
kemu::ui::tree::Element well(kemu::ui::tree::Element parent, std::string_view key,
                             const std::optional<TradeSideKey>& side_key, std::uint8_t side, const ScrollFn& scroll);
// The window root "trade".
kemu::ui::tree::RootSpec trade_root(const TradeKey& key, ScrollFn scroll);

}  // namespace vandel::app::trade
