/*
 * Builds the merchant's trade window and does the arithmetic of its scrolling list. shop_root lays
 * out the parts for one ShopKey, and most of what they show is bound to the ShopFace, read anew
 * through FaceFn, so new values need no rebuilt window. Nothing here changes the shop's state:
 * clicks, wheel turns and drags leave as ShopMsg values, and their effect returns through the
 * face. shop_view cuts the listed rows down to the visible slice and shop_rows_el turns that slice
 * into elements. shop_header measures the captions beforehand, and its result must be passed to
 * shop_root for the header and the amount controls to fit.
 */
#include "client/app/shop/shop_header.hpp"
#include "client/app/shop/shop_window.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/app/shop/shop_msg.hpp"
#include "client/chrome/title_strip.hpp"
#include "ui/format.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/switch.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::shop {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::bind::Prop;
using ku::layout::Size;
using ku::strings::Text;
using ku::tree::Element;
using Kind = ShopMsg::Kind;

// The body below uses fixed tops that have to agree with each other: the list starts at 50 and is
// 272 high, so it ends at 322, and the amount controls start at 330. A change to the list's height
// means moving those tops and this height as well.
constexpr float window_height = 438;
// The room kept between the tabs and the capacity, and between the capacity and the money.
constexpr float header_gap = 2, money_gap = 12;
// The scroll bar's strip takes the right 9 px of a row's width.
constexpr float row_width = list_width - 9;
constexpr float control_height = 20;

// The three payload fields serve different kinds: `arg` carries a tab page or a sub-type, `value`
// an item id, and `number` a wheel distance or a scroll offset.
ku::Msg shop_msg(Kind kind, std::uint8_t arg = 0, std::uint64_t value = 0, float number = 0) {
    return ku::Msg(ui_bridge::UiMsg{ShopMsg{kind, arg, value, number}});
}

// A value the window reads from the face every frame.
template <class T, class F>
Prop<T> from_face(const FaceFn& face, F read) {
    // The closure owns copies of the face function and the reader, so it outlives the builder that
    // made it. It returns T by value, so no reference into the face is held from one read to the
    // next.
    return Prop<T>::from([face, read = std::move(read)](ku::AppRef app) -> T { return read(face(app)); });
}

// An element pinned by its left (or right) and top edges to the body, at its natural size.
Element pinned(Element e, std::optional<float> left, std::optional<float> right, float top) {
    // An edge that is not given stays unset. Text whose length changes, such as the money or the
    // total, is pinned by its right edge so that it grows to the left and stays flush with the
    // window's side.
    if (left) e.common.layout.left = kw::to_parent(kw::Edge::Left, *left);
    if (right) e.common.layout.right = kw::to_parent(kw::Edge::Right, *right);
    e.common.layout.top = kw::to_parent(kw::Edge::Top, top);
    return e;
}

// The empty literal is only a placeholder for the constructor; the bound property replaces it
// before the label is used.
Element bound_label(const FaceFn& face, std::function<Text(const ShopFace&)> read, std::string_view name) {
    kw::label::Label label = kw::label::Label::of(Text::literal(""));
    label.widget.text = from_face<Text>(face, std::move(read));
    return std::move(label).named(name);
}

// A caption and a value side by side ("Capacity:" "470.00 oz").
Element caption_value(const FaceFn& face, std::string_view name, std::function<Text(const ShopFace&)> caption,
                      std::function<Text(const ShopFace&)> value) {
    // The caption is bound like the value, which lets the total's caption vanish together with its
    // number while nothing is selected.
    return kw::flex::Row{}
        .gap(4)
        .named(name)
        .child(bound_label(face, std::move(caption), "caption"))
        .child(bound_label(face, std::move(value), "value"));
}

// An unknown sum shows as "?", while a known sum of 0 is still formatted as a number.
Text gold_text(std::optional<std::uint64_t> gold) {
    return Text::fmt(kemu::ui::strings::str::n_gold, {{"n", gold ? ku::format::amount(*gold) : std::string("?")}});
}

Element shop_button(Text label, Kind kind, std::string_view name) {
    return kw::button::Button::label(std::move(label), shop_msg(kind)).button_height(20).named(name);
}

// `shift` moves the minus button, the field, the plus button and Max together, so a long caption
// keeps its room and the gaps between the controls stay the same. Without a shift they span 48 to
// 68, 70 to 118, 120 to 140 and 144 to 184.
std::vector<Element> amount_controls(const FaceFn& face, float shift) {
    std::vector<Element> out;
    out.push_back(pinned(kw::label::Label::of(Text(ku::strings::str::shop_amount)).named("amount_caption"), 0, std::nullopt, 335));
    out.push_back(kw::placed(shop_button(Text::literal("\u2212"), Kind::AmountDown, "amount_dec"), 48 + shift, 330, 20, 20));
    // Both the digits and the selected part come from the face, so the field shows the amount the
    // application holds. It is given BlurShopSearch where the search field is given
    // FocusShopSearch.
    auto amount = kw::field::Field{}
                      .text(from_face<std::string>(face, [](const ShopFace& f) { return std::to_string(f.amount); }))
                      .edited_by_app(from_face<std::optional<kw::field::Selection>>(
                                         face, [](const ShopFace& f) { return f.amount_selection; }),
                                     shop_msg(Kind::BlurShopSearch))
                      .named("amount");
    out.push_back(kw::placed(std::move(amount), 70 + shift, 330, 48, control_height));
    out.push_back(kw::placed(shop_button(Text::literal("+"), Kind::AmountUp, "amount_inc"), 120 + shift, 330, 20, 20));
    auto max = kw::button::Button::label(Text(ku::strings::str::max), shop_msg(Kind::AmountMax)).button_height(20).named("max");
    // Read from the face and not from ShopKey, so Max can turn on or off without the window being
    // built again.
    max.widget.disabled = from_face<bool>(face, [](const ShopFace& f) { return !f.max_offerable; });
    out.push_back(kw::placed(std::move(max), 144 + shift, 330, 40, 20));
    // The total: caption and gold, and under them the weight; empty while no listed row is selected.
    out.push_back(pinned(caption_value(
                             face, "total",
                             [](const ShopFace& f) { return f.total ? Text(ku::strings::str::total) : Text::literal(""); },
                             [](const ShopFace& f) { return f.total ? gold_text(f.total->gold) : Text::literal(""); }),
                         std::nullopt, 0, 330));
    out.push_back(pinned(bound_label(face,
                                     [](const ShopFace& f) {
                                         return f.total ? oz_text(f.total->weight) : Text::literal("");
                                     },
                                     "weight"),
                         std::nullopt, 0, 342));
    return out;
}

// The controls of one mode under the amount: Sell All and its paced form, or the backpack.
std::vector<Element> mode_controls(const ShopKey& key, const FaceFn& face) {
    // The choice follows key.sell, not the face's mode, because the two modes have different
    // elements and not merely different values.
    std::vector<Element> out;
    if (key.sell) {
        // Side by side at their measured widths, 3 px apart.
        auto buttons = kw::flex::Row{}.gap(3);
        for (const auto& [name, label, kind] : {std::tuple{"sell_all", ku::strings::str::sell_all, Kind::SellAll},
                                                std::tuple{"sell_all_delay", ku::strings::str::sell_all_with_delay, Kind::SellAllPaced}}) {
            auto b = kw::button::Button::label(Text(label), shop_msg(kind)).named(name);
            // One optional drives both properties: without a tooltip there is nothing to sell, so
            // the button is disabled and has no hint. The two buttons share this test and differ
            // only in name, label and message.
            b.widget.disabled = from_face<bool>(face, [](const ShopFace& f) { return !f.sell_all_tooltip; });
            b.widget.hint = from_face<std::optional<std::string>>(face, [](const ShopFace& f) { return f.sell_all_tooltip; });
            buttons = std::move(buttons).child(std::move(b));
        }
        out.push_back(pinned(std::move(buttons), 0, std::nullopt, 358));
        return out;
    }
    auto backpack = kw::check::Check{kw::check::CheckWidget(Text(ku::strings::str::buy_with_backpack))}
                        .named("backpack")
                        .on_click(shop_msg(Kind::ToggleBuyBackpack));
    // The box keeps no state of its own. A click only sends ToggleBuyBackpack, and the mark
    // changes once the face reports the new value.
    backpack.widget.checked = from_face<bool>(face, [](const ShopFace& f) { return f.with_backpack; });
    out.push_back(pinned(std::move(backpack), 0, std::nullopt, 360));
    out.push_back(pinned(bound_label(face,
                                     [](const ShopFace& f) { return f.backpack_line.value_or(Text::literal("")); },
                                     "backpack_extra"),
                         std::nullopt, 0, 361));
    return out;
}

// In Sell mode the field stops at 276 to leave room for the "show all" check, which shop_root pins
// at 288 on the same line; in Buy mode it takes the list's full width.
Element search_field(const ShopKey& key, const FaceFn& face) {
    auto search = kw::field::Field{}
                      .text(from_face<std::string>(face, [](const ShopFace& f) { return f.search; }))
                      .edited_by_app(from_face<std::optional<kw::field::Selection>>(
                                         face, [](const ShopFace& f) { return f.search_caret; }),
                                     shop_msg(Kind::FocusShopSearch))
                      .search(shop_msg(Kind::ClearShopSearch))
                      .named("search");
    return kw::placed(std::move(search), 0, 24, key.sell ? 276 : list_width, control_height);
}

Element list_well(const FaceFn& face) {
    ShopWell well;
    // The triple is offset, view height and content height. The face holds the offset unclamped,
    // so it can point past the end after a search shortens the list: 408 is the limit for 20 rows,
    // but with 10 rows left the bar is placed at 68.
    well.scroll = from_face<chrome::ScrollTriple>(face, [](const ShopFace& f) {
        const std::size_t n = f.rows.size();
        return chrome::ScrollTriple{std::clamp(f.scroll, 0.0f, shop_max_scroll(n)), viewport_height,
                                           static_cast<float>(n) * row_height};
    });
    well.wheel = [](float dy) { return shop_msg(Kind::ScrollShop, 0, 0, dy); };
    well.scroll_to = [](float offset) { return shop_msg(Kind::SetShopScroll, 0, 0, offset); };
    Element list = Element::make(std::move(well));
    list.common.key = ku::id::Segment::name("list");
    // The first and last rows of a slice may stick out of the view, the first one even at a
    // negative top, so the well has to cut them off.
    list.common.clip = true;
    kw::switch_::SwitchWidget<ShopView> rows;
    // `value` and `build` must derive the slice from the same rows, scroll and mode, or the
    // elements would not match the value they stand for. Since the slice copies just the rows in
    // view, an altered row outside it leaves the value equal.
    rows.value = [face](ku::AppRef app) {
        const ShopFace& f = face(app);
        return shop_view(f.rows, f.scroll, f.mode);
    };
    rows.build = [face](ku::AppRef app) {
        const ShopFace& f = face(app);
        return shop_rows_el(shop_view(f.rows, f.scroll, f.mode), face);
    };
    list.common.children.push_back(Element::make(std::move(rows)));
    return kw::placed(std::move(list), 0, 50, list_width, viewport_height);
}

// Buy or Sell: a button while the selected row can be traded, else the disabled button inside a catcher
// that explains the refusal in the status line.
Element action(const ShopKey& key) {
    const Text label(ku::strings::Str{key.sell ? std::uint16_t{56} : std::uint16_t{55}});
    if (key.actionable) {
        return kw::button::Button::label(label, shop_msg(Kind::SendShopTrade)).button_height(20).width(Size::fixed(50)).named("action");
    }
    // The disabled button lets the pointer through, so the click lands on the catcher around it.
    // Without Transparent the button would cover the whole 50 by 20 area and the refusal would not
    // be explained. Both forms are named "action" and have the same size, so the layout does not
    // move when key.actionable flips.
    auto inner = kw::button::Button::label(label).button_height(20).named("button").hit(ku::input::Transparent);
    inner.widget.disabled = Prop<bool>(true);
    Element catcher = Element::make(ExplainCatcher{}).named("action");
    catcher.common.layout.width = Size::fixed(50);
    catcher.common.layout.height = Size::fixed(20);
    return std::move(catcher).child(kw::placed(std::move(inner), 0, 0, 50, 20));
}

}  // namespace

ShopRow shop_row(const kemu::game::ShopItem& item, ShopMode mode, OwnedCount owned, bool fluid) {
    ShopRow row;
    row.name = item.name;
    row.price = mode == ShopMode::Buy ? item.buy_price : item.sell_price;
    row.id = item.item_id;
    row.sub_type = item.sub_type;
    // A fluid's sub-type doubles as the count that shop_rows_el packs into the picture's value;
    // other items use 1 whatever their sub-type is.
    row.count = fluid ? item.sub_type : 1;
    const std::string oz = weight_text(item.weight);
    // Before the goods arrive there is no count to state, so a Sell row then shows the weight
    // alone, as a Buy row does. Otherwise the text reads "you have 7" for an exact count and "up
    // to 4" for a bound.
    if (mode == ShopMode::Sell && owned.kind != OwnedCount::Kind::NoGoods) {
        const std::string has = (owned.kind == OwnedCount::Kind::Exact ? "you have " : "up to ") + std::to_string(owned.n);
        row.detail = Text::fmt(kemu::ui::strings::str::oz_owned, {{"oz", oz}, {"owned", has}});
    } else {
        row.detail = Text::fmt(kemu::ui::strings::str::n_oz, {{"n", oz}});
    }
    return row;
}

// Eight rows fill the view exactly (8 * 34 = 272), so up to eight rows give 0, and a ninth gives
// 34.
float shop_max_scroll(std::size_t rows) { return std::max(static_cast<float>(rows) * row_height - viewport_height, 0.0f); }

float shop_wheel_scroll(float scroll, float notches, std::size_t rows) {
    // The held offset is brought into range before the notches are applied; otherwise, with an
    // offset past the end, the first notches upwards would move nothing visible. With 20 rows and
    // an offset of 100, one notch up gives 52, the next 4 and the next 0.
    const float most = shop_max_scroll(rows);
    const float from = std::isfinite(scroll) ? std::clamp(scroll, 0.0f, most) : 0.0f;
    // Returns the corrected offset rather than the raw one, so the result is in range on this path
    // too.
    if (!std::isfinite(notches)) return from;
    return std::clamp(from - wheel_step * notches, 0.0f, most);
}

std::optional<float> shop_scroll_to(float offset, std::size_t rows) {
    return kemu::base::finite_clamped(offset, 0.0f, shop_max_scroll(rows));
}

ShopView shop_view(const std::vector<ShopRow>& rows, float scroll, ShopMode mode) {
    ShopView view;
    const std::size_t n = rows.size();
    const float s = std::min(std::max(scroll, 0.0f), shop_max_scroll(n));
    // With 20 rows and a scroll of 50, the first row is floor(50 / 34) = 1, the end is ceil(322 /
    // 34) = 10, and so rows 1 to 9 are copied with an offset of 50 - 34 = 16. Rounding down at the
    // top and up at the bottom keeps the partly visible rows.
    view.first = static_cast<std::size_t>(std::floor(s / row_height));
    const auto end = std::min(n, static_cast<std::size_t>(std::ceil((viewport_height + s) / row_height)));
    for (std::size_t i = std::min(view.first, end); i < end; ++i) view.rows.push_back(rows[i]);
    view.offset = s - static_cast<float>(view.first) * row_height;
    view.taller = static_cast<float>(n) * row_height > viewport_height;
    // 2 cannot clash with a mode, since ShopMode uses 0 and 1. Carrying the mode for an empty list
    // makes the empty Buy and Sell views unequal, so switching tabs changes the text.
    view.kind = n > 0 ? 2 : static_cast<std::uint8_t>(mode);
    return view;
}

// Only a held button is handled here; other events go to the base well. Because press returns
// nothing, dragging and clicking the bar both work through the held event.
std::optional<ku::Msg> ShopWell::event(const ku::input::WidgetEvent& e) {
    const auto* held = std::get_if<ku::input::WidgetEvent::Held>(&e.value);
    if (!held) return ListWell::event(e);
    const auto* state = scroll.last();
    const auto& r = held->rect;
    // Only the strip's left bound is tested, so a pointer further left, over the rows, moves
    // nothing. The strip's 9 px are the same that row_width leaves free, and the two must be
    // changed together.
    if (!state || !scroll_to || held->pointer.first < r.x + r.w - 9) return std::nullopt;
    // The rectangle's own height is the view the bar stands for.
    const auto offset = chrome::scroll_offset_at({(*state)[0], r.h, (*state)[2]}, held->pointer.second - r.y);
    if (!offset) return std::nullopt;
    // This is the callback set in list_well, which wraps the offset in SetShopScroll; the widget
    // does not move the list itself.
    return scroll_to(*offset);
}

// The message names no item, so whoever receives it has to work out the refusal from the current
// selection.
std::optional<ku::Msg> ExplainCatcher::event(const ku::input::WidgetEvent& e) {
    if (!kw::picture::is_left_click(e)) return std::nullopt;
    return shop_msg(Kind::ExplainShopRefusal);
}

Element shop_rows_el(const ShopView& view, const FaceFn& face) {
    if (view.kind != 2) {
        const Text empty(ku::strings::Str{view.kind == 1 ? std::uint16_t{411} : std::uint16_t{410}});
        auto column = kw::flex::Column{}.child(pinned(kw::label::Label::of(empty).named("empty"), 6, std::nullopt, 6));
        return kw::placed(std::move(column), 0, 0, list_width, viewport_height);
    }
    auto column = kw::flex::Column{};
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const ShopRow& r = view.rows[i];
        // Copied because `r` refers into the view, while the row's closure is called long after
        // this function has returned.
        const auto chosen = std::pair{r.id, r.sub_type};
        auto text = kw::flex::Column{}
                        .child(kw::label::Label::of(Text::literal(r.name)).named("name"))
                        .child(kw::label::Label::of(r.detail).text_size(9).tone(kw::label::Tone::Muted).named("sub"));
        auto price = kw::label::Label::of(Text::fmt(kemu::ui::strings::str::n_gold, {{"n", ku::format::amount(r.price)}})).right_aligned().named("price");
        // The row's key is made from the id and sub-type, not from its index, which changes as the
        // list scrolls. The picture's value holds the id in the low 16 bits and the count above
        // them: id 2854 with count 1 is 2854 + 65536 = 68390.
        auto row = kw::list::ListRow::tall()
                       .on_click(shop_msg(Kind::SelectShopRow, r.sub_type, r.id))
                       .child(kw::placed(kw::picture::Picture::item(std::uint64_t{r.id} | std::uint64_t{r.count} << 16).named("picture"),
                                         0, 0, 34, 34))
                       .child(kw::placed(std::move(text), 40, 2, 220, 30))
                       .child(kw::placed(std::move(price), 264, 10, 90, 14))
                       .keyed(std::to_string(r.id) + "-" + std::to_string(r.sub_type));
        // The selection is not part of ShopView, so choosing another row changes the highlight
        // without changing the slice.
        row.widget.selected = from_face<bool>(face, [chosen](const ShopFace& f) { return f.selected == chosen; });
        // `i` counts from the slice's first row, not from the start of the list. An offset of 16
        // puts the rows at -16, 18, 52 and so on.
        const float y = static_cast<float>(i) * row_height - view.offset;
        column = std::move(column).child(kw::placed(Element(std::move(row)), 0, y, row_width, row_height));
    }
    return kw::placed(std::move(column), 0, 0, list_width, viewport_height);
}

ShopHeader shop_header(const ku::text::TextMetrics& metrics) {
    // The widths are measured at text size 10, so the result holds only for labels drawn at that
    // size.
    const float px = ku::scale::TextSize{10}.px();
    const auto width = [&](const Text& text) { return metrics.measure(text.resolve().view(), px); };
    // The two tabs with the strip's gap between them.
    float tabs = header_gap;
    for (const std::uint16_t label : {398, 399}) tabs += kw::tabs::tab_width(metrics, kw::tabs::Page::of(Text(ku::strings::Str{label})), false);
    ShopHeader header;
    // The starting values of ShopHeader act as minimums: longer captions push the capacity to the
    // right and widen the window, shorter ones never shrink them.
    header.capacity_left = std::max(header.capacity_left, std::ceil(tabs + header_gap));
    // The widest capacity a player can carry and a rich player's money, each after its caption.
    const float capacity = width(Text(ku::strings::str::capacity)) + 4 + width(oz_text(std::uint32_t{65535} * 100));
    const float money = width(Text(ku::strings::str::money)) + 4 + width(gold_text(99'999'999));
    const float body = std::ceil(header.capacity_left + capacity + money_gap + money);
    // Measuring extreme values instead of the current ones keeps the width steady while money and
    // capacity change. The inset is counted twice, once for each side.
    header.window_width = std::max(header.window_width, body + 2 * kw::window::INSET);
    // 48 is where the minus button stands without a shift. A caption 50.5 wide needs ceil(54.5) =
    // 55, which gives a shift of 7; one 40 wide would give -4, which becomes 0.
    header.amount_shift = std::max(0.0f, std::ceil(width(Text(ku::strings::str::shop_amount)) + 4) - 48);
    return header;
}

ku::tree::RootSpec shop_root(const ShopKey& key, FaceFn face, const ShopHeader& header) {
    // The open page is read from the face, so a click on a tab only sends SelectShopTab with the
    // page index. The pages must stay in the order of ShopMode's values, Buy then Sell, because
    // the mode is used as the index.
    auto tabs = kw::tabs::Tabs::build(
        "tabs", {kw::tabs::Page::of(Text(ku::strings::str::shop_buy_tab)), kw::tabs::Page::of(Text(ku::strings::str::shop_sell_tab))},
        std::make_shared<const std::function<std::int64_t(ku::AppRef)>>(
            [face](ku::AppRef app) { return static_cast<std::int64_t>(face(app).mode); }),
        [](std::size_t page) { return shop_msg(Kind::SelectShopTab, static_cast<std::uint8_t>(page)); });

    auto body = kw::flex::Column{}
                    .child(pinned(std::move(tabs), 0, std::nullopt, 0))
                    .child(pinned(caption_value(
                                      face, "capacity", [](const ShopFace&) { return Text(ku::strings::str::capacity); },
                                      [](const ShopFace& f) {
                                          // The face holds whole ounces and oz_text takes
                                          // hundredths, so 470 becomes 47000 and reads "470.00".
                                          // Widening to 32 bits makes room for the largest
                                          // product, 6553500; an unknown capacity stays none and
                                          // shows "?".
                                          return oz_text(f.capacity ? std::optional<std::uint32_t>(std::uint32_t{*f.capacity} * 100)
                                                                    : std::nullopt);
                                      }),
                                  header.capacity_left, std::nullopt, 4))
                    .child(pinned(caption_value(
                                      face, "money", [](const ShopFace&) { return Text(ku::strings::str::money); },
                                      [](const ShopFace& f) { return gold_text(f.money); }),
                                  std::nullopt, 0, 4))
                    .child(search_field(key, face))
                    .child(list_well(face));
    if (key.sell) {
        auto show_all = kw::check::Check{kw::check::CheckWidget(Text(ku::strings::str::show_all_items))}
                            .named("show_all")
                            .on_click(shop_msg(Kind::ToggleAllSellable));
        show_all.widget.checked = from_face<bool>(face, [](const ShopFace& f) { return f.show_all; });
        body = std::move(body).child(pinned(std::move(show_all), 288, std::nullopt, 28));
    }
    for (auto& e : amount_controls(face, header.amount_shift)) body = std::move(body).child(std::move(e));
    for (auto& e : mode_controls(key, face)) body = std::move(body).child(std::move(e));


    auto look = kw::button::Button::label(Text(ku::strings::str::look), shop_msg(Kind::LookAtShopItem)).button_height(20).named("look");
    // Look needs only a listed selection, not a possible trade, so an item the player cannot
    // afford can still be looked at.
    look.widget.disabled = from_face<bool>(face, [](const ShopFace& f) { return !f.listed; });
    // The empty row between the two buttons takes up the spare width, which keeps Look at one end
    // and Buy or Sell at the other however wide the header makes the window.
    auto window = chrome::server_window(root_name, Text(ku::strings::str::npc_trade), shop_msg(Kind::CloseShop), header.window_width, window_height,
                                Element(std::move(body)))
                      .button(std::move(look))
                      .button(kw::flex::Row{}.width(Size::fill(1)))
                      .button(action(key));
    return kw::window::Window::root(std::move(window));
}

}  // namespace vandel::app::shop
