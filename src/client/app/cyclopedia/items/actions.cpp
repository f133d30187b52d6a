// The items page's messages and the operations behind them: filters and scrolling, selecting an item (with its
// detail request), the quick-loot skip flag, the loot value source, Manage Containers, and the shown list
// refreshed from the cache at every synchronisation of the window. The loot value source and Manage Containers
// reach beyond the page: the application keeps them (app/cyclopedia/items/items_app.cpp). UI thread.

#include <spdlog/spdlog.h>

#include "base/numeric.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/app/cyclopedia/items/items.hpp"
#include "client/app/cyclopedia/items/rules.hpp"

namespace vandel::app::cyclopedia::items {

namespace {

using Tag = cyclopedia::CyclopediaMsg::Tag;
using Request = net::CyclopediaRequest;
namespace ac = app::cyclopedia;

}  // namespace

// Rebuilds the shown rows as a whole; without a cached list they are emptied so that no old rows
// remain. The scroll offset is left alone here.
void refresh_items(CyclopediaUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache, std::uint32_t level) {
    const auto& list = cache.items_list;
    const auto filter = ItemFilter::of(ui.items, level, ui.list_vocation);
    if (!list) {
        ui.items.shown.clear();
        return;
    }
    ui.items.shown = shown_items(list->rows, filter);
}

void select_item(CyclopediaUi& ui, const PageEnv& env, std::uint16_t id) {
    // The selection is made first, so it takes effect even when there is no way to send. When
    // select returns false, no detail request goes out.
    if (!ui.select(app::cyclopedia::CyclopediaTab::Items, id) || !env.send) return;
    env.send(Request{Request::Item{id}});
}

// Sends the opposite of the flag in the item's details, so nothing is sent until those details are
// there. The local flag is not changed here: two toggles before the details change ask for the
// same value twice.
void toggle_item_skip(const CyclopediaUi& ui, const PageEnv& env) {
    if (!ui.items.selected || !env.send) return;
    const auto it = ui.item_details.find(*ui.items.selected);
    if (it == ui.item_details.end()) return;
    env.send(Request{Request::Skip{*ui.items.selected, !it->second.skip}});
}

std::optional<std::uint64_t> selected_resulting(const CyclopediaUi& ui, bool source_market) {
    if (!ui.items.selected) return std::nullopt;
    const auto it = ui.item_details.find(*ui.items.selected);
    // Missing details are passed as null instead of ending the call, so the item's own value is
    // still handed on.
    return resulting_value(ui.items.own_value(*ui.items.selected), it == ui.item_details.end() ? nullptr : &it->second,
                               source_market);
}

// Cases that break have changed a filter or the search and fall through to the scroll reset at the
// end; cases that return skip it. A known tag whose payload has the wrong type still returns true,
// so it counts as handled.
bool apply_items_msg(CyclopediaUi& ui, const PageEnv& env, const app::cyclopedia::CyclopediaMsg& msg) {
    auto& items = ui.items;
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    const auto* amount = std::get_if<float>(&msg.payload);
    switch (msg.tag) {
        case Tag::ItemsCategory:
            if (number) items.category = *number;
            // Another category means other rows, so the list goes back to its top.
            items.list_scroll = 0;
            return true;
        case Tag::CategoryScroll:
            if (amount) items.category_scroll = wheel_scroll(items.category_scroll, category_scroll_max, *amount);
            return true;
        case Tag::CategoryScrollTo:
            // An empty result leaves the offset as it was.
            if (const auto to = amount ? kemu::base::finite_clamped(*amount, 0, category_scroll_max) : std::nullopt) {
                items.category_scroll = *to;
            }
            return true;
        case Tag::ToggleLevelFilter: items.level_filter = !items.level_filter; break;
        case Tag::ToggleVocationFilter: items.vocation_filter = !items.vocation_filter; break;
        case Tag::ToggleOneHandedFilter:
            // The two hand filters exclude each other: switching one on switches the other off,
            // and pressing the active one again leaves both off.
            items.one_handed = !items.one_handed;
            items.two_handed = false;
            break;
        case Tag::ToggleTwoHandedFilter:
            items.two_handed = !items.two_handed;
            items.one_handed = false;
            break;
        case Tag::ClearItemFilters:
            items.level_filter = items.vocation_filter = items.one_handed = items.two_handed = false;
            break;
        case Tag::ItemsScroll:
            if (amount) {
                // The row count comes from the last refresh_items, so the range follows the rows
                // currently shown.
                items.list_scroll = list_wheel_scroll(items.list_scroll, items.shown.size(), item_row_height,
                                                          item_view_height, *amount);
            }
            return true;
        case Tag::ItemsScrollTo:
            if (const auto to = amount ? list_scroll_to(*amount, items.shown.size(), item_row_height, item_view_height)
                                       : std::nullopt) {
                items.list_scroll = *to;
            }
            return true;
        case Tag::SelectItem:
            // The check comes before the narrowing to 16 bits, where 65537 would otherwise select
            // item 1.
            if (number && *number <= 0xFFFF) select_item(ui, env, static_cast<std::uint16_t>(*number));
            return true;
        case Tag::FocusItemSearch: items.text_focus = ac::ItemTextFocus::Search; return true;
        case Tag::ClearItemSearch:
            items.search.clear();
            break;
        case Tag::FocusOwnValue:
            // An own value belongs to the selected item, so without one the focus stays where it
            // is.
            if (items.selected) items.text_focus = ac::ItemTextFocus::OwnValue;
            return true;
        case Tag::ToggleTracked: toggle_item_tracked(items, env); return true;
        case Tag::ToggleSkip: toggle_item_skip(ui, env); return true;
        default: return false;
    }
    // Fewer rows may be left after a filter change, and an old offset could lie past their end.
    // The rows themselves are rebuilt by refresh_items, not here.
    items.list_scroll = 0;
    return true;
}

}  // namespace vandel::app::cyclopedia::items
