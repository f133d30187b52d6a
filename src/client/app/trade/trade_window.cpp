/*
 * Builds the trade window from a `TradeKey`: two headings, two scrolling wells of item slots, and
 * the Reject and Accept buttons. The key is made from the game state's trade sides, so the widgets
 * work on copied names, items and tooltips. Scroll offsets are held outside and read through a
 * `ScrollFn`. A wheel turn leaves as a message, its handler changes the offset with
 * `trade_wheel_scroll`, and the well then repaints its bar and rebuilds its slots. Side 0 is the
 * player and side 1 the partner throughout.
 */
#include "client/app/trade/trade_window.hpp"

#include <algorithm>
#include <cmath>

#include "client/app/panels/item_tooltip.hpp"
#include "client/app/trade/trade_msg.hpp"
#include "client/chrome/title_strip.hpp"
#include "client/ui_bridge/roots.hpp"
#include "dat/things.hpp"
#include "game/item_types.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/panel.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/scrollbar.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/switch.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::trade {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using ku::tree::Element;
using Kind = TradeMsg::Kind;
using Tone = kw::label::Tone;

constexpr std::string_view root_name = ui_bridge::roots::trade;
// `side_gap` is the distance between the left edges of the two sides, not the empty space between
// them; that space is `side_gap - well_width`. `well_top` equals the 14 px height of the headings
// above the wells.
constexpr float window_width = 324, window_height = 150, well_top = 14, side_gap = 160;

ku::Msg trade_msg(Kind kind, std::uint8_t arg = 0, std::uint8_t side = 0, float number = 0) {
    return ku::Msg(ui_bridge::UiMsg{TradeMsg{kind, arg, side == 1, number}});
}

// Rounds up, so a partly filled last row counts: one item more than `slots_per_row` gives 2 rows,
// and no items give 0.
std::size_t rows_of(std::size_t items) { return (items + slots_per_row - 1) / slots_per_row; }

// A placed label keeps its place and its size as the least, and widens to its text.
Element at_least(Element e) {
    // The fixed width has to be copied into the minimum before the next line replaces it with
    // automatic sizing.
    e.common.layout.min_w = e.common.layout.width.value;
    e.common.layout.width = Size::automatic();
    return e;
}

}  // namespace

// Without the item data nothing is known of the flags, so no count is shown.
bool count_shown(const kemu::dat::Things* things, std::uint16_t id) {
    if (!things) return false;
    return kemu::game::item_has_flag(*things, id, kemu::dat::flag::stackable) ||
           kemu::game::item_has_flag(*things, id, kemu::dat::flag::chargeable);
}

TradeSideKey trade_side_key(const kemu::game::TradeSide& side, const kemu::dat::Things* things) {
    TradeSideKey key{side.name, {}, {}};
    for (const auto& [id, count] : side.items) {
        key.items.push_back(TradeSlotKey::of(id, count, count_shown(things, id)));
        // Tooltips are either empty, when there is no item data, or one per item in the same
        // order. `grid_slots` relies on this when it looks up a tooltip by item index.
        if (things) key.tooltips.push_back(app::panels::item_tooltip_text(*things, id, count));
    }
    return key;
}

float trade_content_height(std::size_t items) {
    return items == 0 ? 4.0f : static_cast<float>(rows_of(items)) * slot_pitch + 2;
}

// For a side with items, the sum before `well_height` is taken off equals `trade_content_height`,
// rows times pitch plus 2, so the scrollbar and the scroll limit agree. An offer that fits the
// well gives 0, not a negative limit.
float trade_max_scroll(std::size_t items) {
    return std::max(0.0f, static_cast<float>(rows_of(items)) * slot_pitch - 2 + 4 - well_height);
}

float trade_wheel_scroll(float offset, float notches, std::size_t items) {
    // A turn that is no number scrolls nothing; the offset held is always a number within the grid.
    const float from = std::isfinite(offset) ? offset : 0.0f;
    // Positive notches lower the offset, towards the first row: from offset 0 one notch up would
    // give minus one pitch and is clamped to 0. Zero notches just clamp the offset held.
    return std::clamp(from - (std::isfinite(notches) ? slot_pitch * notches : 0.0f), 0.0f, trade_max_scroll(items));
}

std::uint8_t TradeWell::bind(ku::AppRef app) { return scroll.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void TradeWell::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) { kw::picture::paint_well(cx, r, false); }

void TradeWell::paint_over(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    // The fallback pair covers painting while the property holds no value yet.
    const auto [offset, content] = scroll.value_or(std::pair{0.0f, 0.0f});
    // Negative values are raised to 0 before the cast, since converting a negative float to an
    // unsigned type is undefined in C++.
    const auto px = [](float v) { return static_cast<std::size_t>(std::max(0.0f, std::round(v))); };
    // The bar is 6 px wide and starts 7 px from the right edge, leaving 1 px free: in a well 100
    // px wide it covers 93 to 99. It also keeps 1 px clear above and below.
    kw::scrollbar::paint_scrollbar(cx, {r.x + r.w - 7, r.y + 1, 6, r.h - 2}, px(offset), px(r.h), px(content));
}

std::optional<ku::Msg> TradeWell::event(const ku::input::WidgetEvent& e) {
    const auto* wheel = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value);
    // Events other than the wheel, and a wheel event without vertical movement, send no message.
    if (!wheel || wheel->dy == 0) return std::nullopt;
    return trade_msg(Kind::ScrollTrade, 0, side, wheel->dy);
}

Element grid_slots(const std::vector<TradeSlotKey>& slots, std::uint8_t side, float offset,
                   const std::vector<std::string>& tooltips) {
    auto grid = kw::flex::Column{};
    for (std::size_t i = 0; i < std::min(slots.size(), most_slots); ++i) {
        // Rows are placed by index from 2 px below the well's top, then moved up by the offset.
        const float y = static_cast<float>(i / slots_per_row) * slot_pitch + 2 - offset;
        // Slots wholly above or below the well are left out, while those partly inside stay and
        // are trimmed by the well's clipping.
        if (!(y < well_height && y + slot_side > 0)) continue;
        const TradeSlotKey s = slots[i];
        kw::slot::SlotState state;
        // The id takes the low 16 bits and the count starts at bit 16: id 2136 with count 20
        // becomes 20 * 65536 + 2136 = 1312856.
        state.item = std::uint64_t{s.id()} | std::uint64_t{s.count()} << 16;
        state.hide_count = !s.count_shown();
        // The message and the key use the index within the whole offer, not the position among
        // visible slots, so an inspect names the right item after scrolling.
        auto slot = kw::slot::Slot::of(state).on_click(trade_msg(Kind::InspectTradeItem, static_cast<std::uint8_t>(i), side)).keyed(i);
        if (i < tooltips.size()) slot = std::move(slot).tooltip_key(Text::literal(tooltips[i]));
        const float x = static_cast<float>(i % slots_per_row) * slot_pitch + 2;
        grid = std::move(grid).child(kw::placed(std::move(slot), x, y, slot_side, slot_side));
    }
    return kw::placed(std::move(grid), 0, 0, well_width, well_height);
}

Element heading(Element parent, const std::optional<TradeSideKey>& side_key, std::uint8_t side, float left) {
    const bool own = side == 0;
    kw::label::Label name = kw::label::Label::of(Text(ku::strings::Str{own ? std::uint16_t{412} : std::uint16_t{413}}))
                                .tone(own ? Tone::Bright : Tone::Muted);
    // A missing side or an empty name keeps the fixed text chosen above.
    if (side_key && !side_key->name.empty()) {
        name = kw::label::Label::of(Text::literal(kw::panel::capitalize_first(side_key->name)))
                   .tone(own ? Tone::Bright : Tone::White)
                   .bold();
    }
    // The name 92 px wide and the count's 60 px after it at the usual text size; a longer text widens them, the
    // count stepping after the name and the partner's side after the player's, so that nothing is cut short.
    Element name_el = at_least(kw::placed(std::move(name).text_size(10).named(own ? "own_name" : "counter_name"), left, 0, 92, 14));
    // The anchor adds the space between the wells to the right edge of the player's count, so the
    // partner's heading moves right when the player's grows.
    if (!own) name_el.common.layout.not_before_x = ku::layout::Anchor{"own_count", side_gap - well_width, ku::layout::Edge::Right};
    parent = std::move(parent).child(std::move(name_el));
    // Before the partner has offered there is nothing to count, so the heading ends with the name.
    if (!side_key) return parent;
    const std::size_t n = side_key->items.size();
    // The singular text is for exactly 1; an empty offer takes the plural form with 0.
    const Text count = n == 1 ? Text(ku::strings::str::n1_item) : Text::fmt(kemu::ui::strings::str::n_items, {{"n", std::to_string(n)}});
    auto label = kw::label::Label::of(count).text_size(9).tone(Tone::Muted).right_aligned().named(own ? "own_count" : "counter_count");
    Element count_el = at_least(kw::placed(std::move(label), left + 92, 0, 60, 14));
    count_el.common.layout.not_before_x = ku::layout::Anchor{own ? "own_name" : "counter_name", 0, ku::layout::Edge::Right};
    return std::move(parent).child(std::move(count_el));
}

Element well(Element parent, std::string_view key, const std::optional<TradeSideKey>& side_key, std::uint8_t side,
             const ScrollFn& scroll) {
    TradeWell widget;
    widget.side = side;
    // The height is fixed for this build of the well, while the offset beside it in the property
    // is read anew at each evaluation.
    const float content = trade_content_height(side_key ? side_key->items.size() : 0);
    widget.scroll = ku::bind::Prop<std::pair<float, float>>::from(
        [scroll, side, content](ku::AppRef app) { return std::pair{scroll(app, side), content}; });
    Element e = Element::make(std::move(widget)).keyed(key);
    e.common.clip = true;
    if (side_key) {
        // The offset is the switch's value, so scrolling rebuilds the slots inside the well
        // without rebuilding the window. The builder captures copies of the items and tooltips
        // because it runs after the key passed in here may be gone.
        kw::switch_::SwitchWidget<float> grid;
        grid.value = [scroll, side](ku::AppRef app) { return scroll(app, side); };
        grid.build = [slots = side_key->items, tips = side_key->tooltips, scroll, side](ku::AppRef app) {
            return grid_slots(slots, side, scroll(app, side), tips);
        };
        e.common.children.push_back(Element::make(std::move(grid)));
    } else {
        // Reached for the partner's well alone, as `trade_root` passes a key for the player's side
        // every time.
        e.common.children.push_back(
            kw::placed(Element(kw::state_view::StateView::empty(Text(ku::strings::str::waiting_for_counter_offer))).keyed("waiting"), 0, 0, well_width, well_height));
    }
    Element placed_well = kw::placed(std::move(e), side == 0 ? 0 : side_gap, well_top, well_width, well_height);
    // Under its heading, wherever a longer heading of the player's side put it.
    if (side == 1) placed_well.common.layout.not_before_x = ku::layout::Anchor{"counter_name", 0, ku::layout::Edge::Left};
    return std::move(parent).child(std::move(placed_well));
}

ku::tree::RootSpec trade_root(const TradeKey& key, ScrollFn scroll) {
    Element body = kw::flex::Column{};
    body = heading(std::move(body), key.own, 0, 0);
    body = heading(std::move(body), key.counter, 1, side_gap);
    body = well(std::move(body), "own", key.own, 0, scroll);
    body = well(std::move(body), "counter", key.counter, 1, scroll);


    auto accept = kw::button::Button::label(Text(ku::strings::str::trade_accept), trade_msg(Kind::AcceptTrade))
                      .style(kw::button::ButtonStyle::Primary)
                      .named("accept");
    // Fixed at build time: the partner's first offer changes the key, and the window built from
    // that key has Accept enabled. `TradeUi::apply` checks for the partner's offer as well.
    accept.widget.disabled = ku::bind::Prop<bool>(!key.counter.has_value());
    // The window itself is given the same RejectTrade message as the Reject button.
    auto window = chrome::server_window(root_name, Text(ku::strings::str::trade), trade_msg(Kind::RejectTrade), window_width,
                                window_height, std::move(body))
                      .button(kw::button::Button::label(Text(ku::strings::str::reject), trade_msg(Kind::RejectTrade)).named("reject"))
                      .button(std::move(accept));
    auto root = kw::window::Window::root(std::move(window));
    // Accept gives the player's goods away: the window takes no press before it has been on screen a while.
    root.spends = true;
    return root;
}

}  // namespace vandel::app::trade
