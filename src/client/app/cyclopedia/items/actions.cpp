// The items page's messages and the operations behind them: filters and scrolling, selecting an item (with its
// detail request), the quick-loot skip flag, the loot value source, Manage Containers, and the shown list
// refreshed from the cache at every synchronisation of the window. UI thread.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/items/rules.hpp"
#include "client/windows/cyclopedia/well.hpp"

namespace vandel {

namespace {

using Tag = ui_host::CyclopediaMsg::Tag;
using Request = net::CyclopediaRequest;
namespace ac = app::cyclopedia;

}  // namespace

void ClientApp::refresh_cyclopedia_items() {
    auto& ui = cyclopedia.ui;
    const auto& list = cyclopedia.cache.items_list;
    const std::uint32_t level = in_world && game && game->stats ? game->stats->level : 0;
    const auto filter = ac::ItemFilter::of(ui.items, level, ui.list_vocation);
    if (!list) {
        ui.items.shown.clear();
        return;
    }
    ui.items.shown = ac::shown_items(list->rows, filter);
}

void ClientApp::select_cyclopedia_item(std::uint16_t id) {
    auto& ui = cyclopedia.ui;
    const auto previous = std::exchange(ui.items.selected, id);
    if (previous && *previous != id) ui.history.emplace_back(windows::cyclopedia::CyclopediaTab::Items, *previous);
    if (ui.item_details.contains(id) || !net) return;
    send_game_command(net::cmd::Cyclopedia{Request{Request::Item{id}}});
}

void ClientApp::toggle_cyclopedia_skip() {
    const auto& ui = cyclopedia.ui;
    if (!ui.items.selected || !net) return;
    const auto it = ui.item_details.find(*ui.items.selected);
    if (it == ui.item_details.end()) return;
    send_game_command(net::cmd::Cyclopedia{Request{Request::Skip{*ui.items.selected, !it->second.skip}}});
}

void ClientApp::cyclopedia_manage_containers() {
    if (!live_panels.loot) {
        live_panels.loot = true;
        save_settings();
        if (dock_kind_visible(dock::DockKind::panel(dock::loot_panel))) fit_docked_in(dock::DockKind::panel(dock::loot_panel));
    }
    cyclopedia.ui.open = false;
}

std::optional<std::uint64_t> ClientApp::cyclopedia_resulting() const {
    const auto& ui = cyclopedia.ui;
    if (!ui.items.selected) return std::nullopt;
    const auto it = ui.item_details.find(*ui.items.selected);
    return ac::resulting_value(ui.items.own_value(*ui.items.selected), it == ui.item_details.end() ? nullptr : &it->second,
                               settings.cyclopedia_loot_source_market);
}

bool ClientApp::apply_cyclopedia_items_msg(const ui_host::CyclopediaMsg& msg) {
    auto& items = cyclopedia.ui.items;
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    const auto* amount = std::get_if<float>(&msg.payload);
    switch (msg.tag) {
        case Tag::ItemsCategory:
            if (number) items.category = *number;
            items.list_scroll = 0;
            return true;
        case Tag::CategoryScroll:
            if (amount) items.category_scroll = ac::wheel_scroll(items.category_scroll, ac::category_scroll_max, *amount);
            return true;
        case Tag::CategoryScrollTo:
            if (amount) items.category_scroll = *amount;
            return true;
        case Tag::ToggleLevelFilter: items.level_filter = !items.level_filter; break;
        case Tag::ToggleVocationFilter: items.vocation_filter = !items.vocation_filter; break;
        case Tag::ToggleOneHandedFilter:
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
                const float max = windows::cyclopedia::max_offset(items.shown.size(), ac::item_row_height, ac::item_view_height);
                items.list_scroll = ac::wheel_scroll(items.list_scroll, max, *amount);
            }
            return true;
        case Tag::ItemsScrollTo:
            if (amount) items.list_scroll = *amount;
            return true;
        case Tag::SelectItem:
            if (number && *number <= 0xFFFF) select_cyclopedia_item(static_cast<std::uint16_t>(*number));
            return true;
        case Tag::FocusItemSearch: items.text_focus = ac::ItemTextFocus::Search; return true;
        case Tag::ClearItemSearch:
            items.search.clear();
            break;
        case Tag::FocusOwnValue:
            if (items.selected) items.text_focus = ac::ItemTextFocus::OwnValue;
            return true;
        case Tag::SetLootSourceMarket: {
            const auto* market = std::get_if<bool>(&msg.payload);
            if (market && *market != settings.cyclopedia_loot_source_market) {
                settings.cyclopedia_loot_source_market = *market;
                save_settings();
            }
            return true;
        }
        case Tag::ToggleTracked: toggle_cyclopedia_tracked(); return true;
        case Tag::ToggleSkip: toggle_cyclopedia_skip(); return true;
        case Tag::ManageContainers: cyclopedia_manage_containers(); return true;
        default: return false;
    }
    items.list_scroll = 0;
    return true;
}

}  // namespace vandel
