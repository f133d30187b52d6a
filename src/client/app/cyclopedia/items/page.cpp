// The cyclopedia's items page: the category list, the four filter toggles, the vocation menu, the item list and
// its search field, the loot value source on the left; the selected item's header, its merchants, its market
// average, the own value field, the resulting value and the two check boxes on the right. Built from the page's
// key; everything else follows the application through bound properties and the two wells. UI thread.

#include <cmath>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/items/items_parts.hpp"
#include "client/app/cyclopedia/items/page.hpp"
#include "client/app/cyclopedia/items/rules.hpp"
#include "client/app/cyclopedia/page_parts.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "ui/format.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/select.hpp"
#include "ui/widgets/state_view.hpp"

namespace vandel::app::cyclopedia::items {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using kw::label::Tone;
using Tag = cyclopedia::CyclopediaMsg::Tag;
using Element = ku::tree::Element;
using kemu::game::cyclopedia::ItemDetail;
using kemu::game::cyclopedia::Offer;

using namespace cyclopedia::list_detail;
// The right edges meet the page's 688 px: buy_x + table_width = 451 + 237 and value_x + 120 = 688.
// The sell table ends at 208 + 237 = 445, which leaves 6 px before the buy table. Changing one of
// these numbers means checking the others.
constexpr float table_width = 237, sell_x = 208, buy_x = 451, value_x = 568;

using cyclopedia::page_label;
using cyclopedia::at;
using cyclopedia::one_item;

Text gold(std::uint64_t n) { return Text::fmt(str::n_gold, {{"n", ku::format::amount(n)}}); }

// The dash stands for a missing value alone; a value of 0 is present and is written as an amount
// of gold.
Text value_or_dash(std::optional<std::uint64_t> n) { return n ? gold(*n) : Text(str::dash); }

// Null when nothing is selected or when no detail is held for the selected item, so callers must
// test it. The pointer leads into the feature's own map; the bound lambdas look it up again at
// each call instead of keeping it.
const ItemDetail* selected_detail(const app::Core& core) {
    const auto& ui = core.feature<CyclopediaFeature>().ui;
    if (!ui.items.selected) return nullptr;
    const auto it = ui.item_details.find(*ui.items.selected);
    return it == ui.item_details.end() ? nullptr : &it->second;
}

// A value box: a group of 120 x 20 holding a right-aligned label "value" bound to `text`.
template <class F>
Element value_box(std::string_view name, float x, float y, F text) {
    // The label is 108 wide at x 6 in a box of 120, which leaves 6 px on both sides. `text` is
    // moved into the binding and is asked again later, so it must not refer to locals of the
    // caller.
    auto value = kw::label::Label::bound(std::move(text)).text_size(10).tone(Tone::Bright).right_aligned().named("value");
    Element box = kw::group::Group{}.named(name);
    box.common.children.push_back(kw::placed(std::move(value), 6, 5, 108, 12));
    return kw::placed(std::move(box), x, y, 120, 20);
}

// A field whose text the application edits, with its caret at the end while `focus` holds the keyboard (and
// its whole text selected once Tab brought the keyboard there).
kw::field::Field app_field(std::string (*read)(const app::Core&), ItemTextFocus focus, Tag click) {
    // `read` is a plain function pointer and is captured by value, as `focus` is, so the closures
    // stay valid after this call returns.
    return kw::field::Field{}
        .text(kw::bound<std::string>([read](const app::Core& a) { return read(a); }))
        .edited_by_app(kw::bound<std::optional<kw::field::Selection>>(
                           [read, focus](const app::Core& a) -> std::optional<kw::field::Selection> {
                               const auto& items = a.feature<CyclopediaFeature>().ui.items;
                               // Both fields share one text_focus and one text_caret. Without this
                               // test the caret of the search field would show in the own value
                               // field too, and the other way round.
                               if (items.text_focus != focus) return std::nullopt;
                               // The caret is asked with the text on show and the field's number.
                               // set_own_item_value asks it with the same pair for the own value,
                               // so what looks selected is also what a typed digit replaces.
                               return items.text_caret.shown(read(a), static_cast<int>(focus));
                           }),
                       cyclopedia::cyc_msg(click));
}

std::string search_text(const app::Core& core) { return core.feature<CyclopediaFeature>().ui.items.search; }

}  // namespace

// Taken from the same ItemsUi method that set_own_item_value edits from, so the field shows
// exactly the text the next key press changes.
std::string own_value_text(const app::Core& core) { return core.feature<CyclopediaFeature>().ui.items.own_value_text(); }

cyclopedia::Shown<std::size_t> category_view(const app::Core& core) {
    std::vector<std::size_t> indexes(category_count);
    // The categories are fixed, so a list of their own indexes is enough to let shown_rows slice
    // them the way it slices the items. Each entry is also the index into category_texts.
    for (std::size_t i = 0; i < category_count; ++i) indexes[i] = i;
    return cyclopedia::shown_rows<std::size_t>(indexes, core.feature<CyclopediaFeature>().ui.items.category_scroll, category_row_height,
                                       category_view_height);
}

Element category_rows(const app::Core& core) {
    // The same slice the well is given, so the rows built here and the view the well knows cannot
    // differ for one state of the application.
    const auto shown = category_view(core);
    auto column = kw::flex::Column{}.named("rows").size(Size::fixed(row_width), Size::fixed(category_view_height));
    for (std::size_t i = 0; i < shown.rows.size(); ++i) {
        // The category number, not the position in view. As the row's key it stays the same when
        // scrolling moves the row, and the closures capture it by value because `shown` ends with
        // this call.
        const std::size_t index = shown.rows[i];
        Element row = kw::list::ListRow::make()
                          .on_click(cyclopedia::cyc_msg(Tag::ItemsCategory, std::uint64_t{index}))
                          .selected([index](const app::Core& a) { return a.feature<CyclopediaFeature>().ui.items.category == index; })
                          .keyed(std::uint64_t{index});
        row.common.children.push_back(kw::placed(page_label(Text::literal(std::string(items::category_texts[index]))), 0, 0, row_width, category_row_height));
        // The offset is the part of the first row that lies above the view. With an offset of 5
        // the first row starts at y = -5 and the next one 5 px short of a row height.
        const float y = category_row_height * static_cast<float>(i) - shown.offset;
        column = std::move(column).child(kw::placed(std::move(row), 0, y, row_width, category_row_height));
    }
    return column;
}

cyclopedia::Shown<std::pair<std::uint16_t, std::string>> item_view(const app::Core& core) {
    const auto& items = core.feature<CyclopediaFeature>().ui.items;
    // Slices items.shown, the pairs of id and list name, and not the full list from the server.
    // The count in the well's metrics must come from the same vector.
    return cyclopedia::shown_rows<std::pair<std::uint16_t, std::string>>(items.shown, items.list_scroll, item_row_height,
                                                                item_view_height);
}

Element item_rows(const app::Core& core) {
    const auto shown = item_view(core);
    auto column = kw::flex::Column{}.named("rows").size(Size::fixed(row_width), Size::fixed(item_view_height));
    for (std::size_t i = 0; i < shown.rows.size(); ++i) {
        const auto& [id, name] = shown.rows[i];
        // A copy of its own for the closure below, which is still called after `shown` is gone.
        // The row's key is the item id, so a row keeps its identity when a filter or scrolling
        // changes its position.
        const std::uint16_t item = id;
        Element row = kw::list::ListRow::tall()
                          .on_click(cyclopedia::cyc_msg(Tag::SelectItem, std::uint64_t{item}))
                          .selected([item](const app::Core& a) { return a.feature<CyclopediaFeature>().ui.items.selected == item; })
                          .keyed(std::uint64_t{item});
        row.common.children.push_back(kw::placed(kw::picture::Picture::item(one_item(item)).named("picture"), 1, 1, 32, 32));
        // The text starts right of the 32 px picture at x 38 and is row_width - 40 wide, so it
        // stops 2 px before the row's right edge.
        row.common.children.push_back(kw::placed(page_label(Text::literal(name)), 38, 11, row_width - 40, 12));
        const float y = item_row_height * static_cast<float>(i) - shown.offset;
        column = std::move(column).child(kw::placed(std::move(row), 0, y, row_width, item_row_height));
    }
    return column;
}

// Has three outcomes below the header: nothing when `offers` is null, the empty text when the list
// is there but holds no offer, and otherwise one row of 34 px per offer. The first 16 px belong to
// the header, so the body gets height - 16.
Element offer_table(std::string_view key, const std::vector<Offer>* offers, Str empty_text, float height) {
    Element header_element = kw::list::ListHeader::make().named("header");
    header_element.common.children.push_back(kw::placed(page_label(Text(str::npc)).named("npc"), 4, 2, 150, 12));
    header_element.common.children.push_back(
        kw::placed(kw::label::Label::of(Text(str::price_gold)).text_size(10).right_aligned().named("price"), 0, 2, table_width - 12, 12));
    auto column = kw::flex::Column{}.named(key).size(Size::fixed(table_width), Size::fixed(height));
    column = std::move(column).child(kw::placed(std::move(header_element), 0, 0, table_width, 16));
    // No detail is not the same as no merchants: without a detail the table must not claim that
    // nobody trades the item.
    if (!offers) return column;
    if (offers->empty()) {
        Element state = kw::state_view::StateView::empty(Text(empty_text)).named("state");
        return std::move(column).child(kw::placed(std::move(state), 0, 16, table_width, height - 16));
    }
    auto rows = kw::flex::Column{}.named("rows").size(Size::fixed(table_width), Size::fixed(height - 16));
    for (std::size_t i = 0; i < offers->size(); ++i) {
        const Offer& offer = (*offers)[i];
        const float y = 34 * static_cast<float>(i);
        // Keyed by position, since one merchant name may stand in several offers and keys taken
        // from names could then collide.
        Element row = kw::flex::Column{}.keyed(std::uint64_t{i}).size(Size::fixed(table_width), Size::fixed(34));
        row.common.children.push_back(at(page_label(Text::literal(offer.npc), Tone::White).named("npc"), 4, 3));
        // The price box runs from 0 to 225, which is the header's table_width - 12, so the
        // right-aligned prices end under the right end of their caption.
        row.common.children.push_back(kw::placed(kw::label::Label::of(Text::literal(ku::format::amount(offer.price)))
                                                     .text_size(10).tone(Tone::Bright).right_aligned().named("price"),
                                                 0, 3, 225, 12));
        // The quest note is part of the town line, so an offer that needs a quest takes no more
        // height than another.
        Text town = offer.quest ? Text::fmt(str::town_requires_quest, {{"town", offer.town}}) : Text::literal(offer.town);
        row.common.children.push_back(kw::placed(page_label(std::move(town), Tone::Muted).named("town"), 4, 19, 225, 12));
        rows = std::move(rows).child(kw::placed(std::move(row), 0, y, table_width, 34));
    }
    return std::move(column).child(kw::placed(std::move(rows), 0, 16, table_width, height - 16));
}

// What comes from `key` is fixed once the page is built: the selected item, its name, attribute
// lines and offers. The lambdas read the application when they are called, so they must capture
// values and never `key` or other locals by reference.
Element items_page(const cyclopedia::ItemsKey& key) {
    using Items = const app::Core&;
    auto page = kw::flex::Column{}.named("items").size(Size::fixed(cyclopedia::page_width), Size::fixed(cyclopedia::page_height));
    std::vector<Element> parts;
    // 1. The left column: categories, filters, the list, its search and the loot value source.
    parts.push_back(at(page_label(Text(str::categories), Tone::Muted).named("categories_caption"), 0, 0));
    // The metrics repeat the scroll, row count and heights that category_view uses. All four must
    // change together, or the scroll range would no longer fit the rows drawn.
    parts.push_back(kw::placed(
        cyclopedia::well("categories", [](float d) { return cyclopedia::cyc_msg(Tag::CategoryScroll, d); },
                 [](float o) { return cyclopedia::cyc_msg(Tag::CategoryScrollTo, o); },
                 [](Items a) {
                     return cyclopedia::list_metrics(a.feature<CyclopediaFeature>().ui.items.category_scroll, category_count, category_row_height,
                                             category_view_height);
                 },
                 [](Items a) { return category_view(a); }, [](Items a) { return category_rows(a); }, left_width,
                 category_view_height),
        0, 14, left_width, category_view_height));
    const auto toggle = [&](std::string_view name, Str text, float x, Tag tag, bool ItemsUi::*flag) {
        // `flag` is a pointer to a member of ItemsUi, so one lambda serves all four buttons and
        // still reads the current state. The outer lambda may capture by reference because it is
        // called only within this function.
        Element b = kw::button::Button::toggle(name, Text(text), [flag](Items a) { return a.feature<CyclopediaFeature>().ui.items.*flag; })
                        .on_click(cyclopedia::cyc_msg(tag));
        parts.push_back(kw::placed(std::move(b), x, 116, 48, 16));
    };
    // The buttons are 48 wide and start 50 apart, which leaves gaps of 2 px; the last one ends at
    // 198.
    toggle("level", 656, 0, Tag::ToggleLevelFilter, &ItemsUi::level_filter);
    toggle("voc", 657, 50, Tag::ToggleVocationFilter, &ItemsUi::vocation_filter);
    toggle("one_hand", 658, 100, Tag::ToggleOneHandedFilter, &ItemsUi::one_handed);
    toggle("two_hand", 659, 150, Tag::ToggleTwoHandedFilter, &ItemsUi::two_handed);
    ku::layout::Layout select_size;
    select_size.width = Size::fixed(left_width);
    select_size.height = Size::fixed(20);
    // The menu has a single entry, so index 0 is reported as selected at all times, and a pick
    // sends ClearItemFilters without looking at the index.
    Element vocation = kw::select::Select::make("cyc_vocation", {Text(str::all_vocations)}, std::nullopt, false, select_size)
                           .selected<app::Core>([](Items) { return std::optional<std::size_t>(0); })
                           .on_pick([](std::size_t) { return cyclopedia::cyc_msg(Tag::ClearItemFilters); });
    parts.push_back(kw::placed(std::move(vocation), 0, 138, left_width, 20));
    parts.push_back(at(page_label(Text(str::item_list_caption), Tone::Muted).named("items_caption"), 0, 164));
    parts.push_back(kw::placed(
        cyclopedia::well("list", [](float d) { return cyclopedia::cyc_msg(Tag::ItemsScroll, d); },
                 [](float o) { return cyclopedia::cyc_msg(Tag::ItemsScrollTo, o); },
                 [](Items a) {
                     const auto& items = a.feature<CyclopediaFeature>().ui.items;
                     // The count is that of the filtered list, so the scroll range shrinks as the
                     // filters and the search take rows away.
                     return cyclopedia::list_metrics(items.list_scroll, items.shown.size(), item_row_height, item_view_height);
                 },
                 [](Items a) { return item_view(a); }, [](Items a) { return item_rows(a); }, left_width, item_view_height),
        0, 178, left_width, item_view_height));
    Element search = app_field(search_text, ItemTextFocus::Search, Tag::FocusItemSearch)
                         .search(cyclopedia::cyc_msg(Tag::ClearItemSearch))
                         .named("search");
    parts.push_back(kw::placed(std::move(search), 0, 356, left_width, 20));
    parts.push_back(at(page_label(Text(str::loot_value_source), Tone::Muted).named("source_caption"), 0, 382));
    // Both radio boxes read the one setting, this one negated, so exactly one of them is on. Their
    // clicks send the value wanted and not a flip, so clicking the chosen one again asks for what
    // already holds.
    parts.push_back(at(kw::check::Check::make<app::Core>("source_npc", 672, [](Items a) { return !a.settings.cyclopedia_loot_source_market; })
                           .as_radio()
                           .on_click(cyclopedia::cyc_msg(Tag::SetLootSourceMarket, false)),
                       0, 396));
    parts.push_back(at(kw::check::Check::make<app::Core>("source_market", 673, [](Items a) { return a.settings.cyclopedia_loot_source_market; })
                           .as_radio()
                           .on_click(cyclopedia::cyc_msg(Tag::SetLootSourceMarket, true)),
                       0, 412));
    // 2. The detail header: picture, name and the attribute lines in two columns.
    const auto lines = key.detail ? items::attribute_lines(key.detail->attrs) : decltype(items::attribute_lines({})){};
    // This height moves the tables but not what lies under them: they start at h + 34 and are 304
    // - h tall, so they end at 338 in every case, 6 px above the first value box at 344. With 5
    // lines h is 76, the tables start at 110 and are 228 tall.
    const float h = items::header_height(lines.size());
    parts.push_back(at(page_label(Text(str::item_details), Tone::Muted).named("details_caption"), right_x, 0));
    Element details = kw::group::Group{}.named("details");
    if (key.selected) {
        // Centres the 34 px picture in the header: at y 13 for a height of 60, at y 21 for 76.
        details.common.children.push_back(kw::placed(kw::picture::Picture::item(one_item(*key.selected)).named("picture"), 6,
                                                     std::floor((h - 34) / 2), 34, 34));
    }
    details.common.children.push_back(at(kw::label::Label::of(Text::literal(key.name.value_or(std::string())))
                                             .text_size(12).bold().tone(Tone::White).named("name"),
                                         46, 6));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Element line = kw::key_value::KeyValue::of(lines[i].first, lines[i].second).keyed(std::uint64_t{i});
        details.common.children.push_back(kw::placed(std::move(line), i % 2 == 0 ? 46 : 264, 24 + 16 * static_cast<float>(i / 2), 200, 16));
    }
    parts.push_back(kw::placed(std::move(details), right_x, 14, right_width, h));
    // 3. The merchants.
    parts.push_back(at(page_label(Text(str::sell_to), Tone::Muted).named("sell_caption"), sell_x, h + 20));
    parts.push_back(at(page_label(Text(str::buy_from), Tone::Muted).named("buy_caption"), buy_x, h + 20));
    // The address of the offers is used only while the table is built; no closure keeps it. A null
    // detail gives the header alone.
    parts.push_back(kw::placed(offer_table("sell_to", key.detail ? &key.detail->sell_to : nullptr, 679, 304 - h), sell_x, h + 34,
                               table_width, 304 - h));
    parts.push_back(kw::placed(offer_table("buy_from", key.detail ? &key.detail->buy_from : nullptr, 680, 304 - h), buy_x, h + 34,
                               table_width, 304 - h));
    // 4. The values: the market average, the own value and the value that results.
    parts.push_back(at(page_label(Text(str::average_market_price)).named("average_caption"), right_x, 349));
    // Reads the detail from the application and not from the key, so a market average that changes
    // shows up without building the page again.
    parts.push_back(value_box("average", value_x, 344, [](Items a) {
        const auto* detail = selected_detail(a);
        return value_or_dash(detail ? detail->market.sell : std::nullopt);
    }));
    parts.push_back(at(page_label(Text(str::prefer_own_loot_value)).named("own_caption"), right_x, 373));
    // An item without an own value gives the empty text, and the placeholder then shows in its
    // place.
    Element own = app_field(own_value_text, ItemTextFocus::OwnValue, Tag::FocusOwnValue).placeholder(Text(str::not_set)).named("own_value");
    parts.push_back(kw::placed(std::move(own), value_x, 368, 120, 20));
    parts.push_back(at(page_label(Text(str::resulting_value)).named("resulting_caption"), right_x, 397));
    parts.push_back(value_box("resulting", value_x, 392, [](Items a) { return value_or_dash(a.feature<CyclopediaFeature>().cyclopedia_resulting()); }));
    // 5. The two check boxes of a selected item.
    if (key.selected) {
        const std::uint16_t id = *key.selected;
        // The tracked set is looked up by id and needs no detail, so this box stays usable while
        // the detail is absent. The next one reads its state from the detail itself and is
        // therefore disabled without one.
        parts.push_back(at(kw::check::Check::make<app::Core>("track", 686, [id](Items a) { return a.feature<CyclopediaFeature>().ui.items.tracked.contains(id); })
                               .on_click(cyclopedia::cyc_msg(Tag::ToggleTracked)),
                           right_x, 420));
        parts.push_back(at(kw::check::Check::make<app::Core>("skip", 687, [](Items a) {
                                   const auto* detail = selected_detail(a);
                                   return detail && detail->skip;
                               })
                               .disabled<app::Core>([](Items a) { return selected_detail(a) == nullptr; })
                               .on_click(cyclopedia::cyc_msg(Tag::ToggleSkip)),
                           buy_x, 420));
    }
    // Parts are appended in the order they were gathered, so a new part's place in the vector is
    // also its place among the page's children.
    for (auto& part : parts) page = std::move(page).child(std::move(part));
    return page;
}

std::vector<Element> items_footer() {
    std::vector<Element> out;
    out.push_back(kw::button::Button::label(Text(str::manage_containers), cyclopedia::cyc_msg(Tag::ManageContainers)).named("manage"));
    return out;
}

}  // namespace vandel::app::cyclopedia::items
