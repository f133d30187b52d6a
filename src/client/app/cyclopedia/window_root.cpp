// The cyclopedia window: its memo key from the application state, the root "cyclopedia" built from that key and
// the art alone (title, icon strip, the page of the current tab or its notice, the footer), and the sync that
// rebuilds the root only when the key changed. The modal band paints it with the cyclopedia's painter. UI
// thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/bestiary/pages.hpp"
#include "client/app/cyclopedia/charms/page.hpp"
#include "client/app/cyclopedia/confirm_window.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/items/items.hpp"
#include "client/app/cyclopedia/items/page.hpp"
#include "client/app/cyclopedia/items/rules.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/cyclopedia/spells/page.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/app/keyed_root.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::cyclopedia {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Str;
using ku::strings::Text;
using Tag = CyclopediaMsg::Tag;

constexpr std::string_view window_root_name = "cyclopedia";
constexpr std::string_view popup_menus[] = {"cyc_vocation_menu", "cyc_filter_menu"};
constexpr std::string_view confirm_dialogs[] = {"cyc_charm_confirm", "cyc_house_confirm"};
constexpr Str title_text = 642;  // "Cyclopedia"
constexpr Str back_text = 648;   // "Back"
constexpr float tabs_height = 476;
// The title strip drags the window, up to the close button.
constexpr float title_grip_right = 24;

// The page area of a Ready tab: its page, or an empty column when its key is absent.
ku::tree::Element ready_page(const CycKey& key, const CyclopediaArt& art) {
    const auto empty = [&] {
        return ku::tree::Element(kw::flex::Column{}.named(page_name(key.tab)).size(Size::fixed(page_width),
                                                                                     Size::fixed(page_height)));
    };
    switch (key.tab) {
        case CyclopediaTab::Items: return key.items ? items::items_page(*key.items) : empty();
        case CyclopediaTab::Bestiary: return key.bestiary ? bestiary::bestiary_page(*key.bestiary, art) : empty();
        case CyclopediaTab::Archive: return key.archive ? spells::archive_page(*key.archive) : empty();
        case CyclopediaTab::Charms: return key.charms ? charms::charms_page(*key.charms, art) : empty();
        case CyclopediaTab::Houses: return key.houses ? houses::houses_page(*key.houses) : empty();
    }
    return empty();
}

// Back, with the art's faces when they are loaded.
ku::tree::Element back_button(const CyclopediaArt& art) {
    const auto msg = cyc_msg(Tag::Back);
    const auto& faces = art.back_button;
    if (!faces[0]) return kw::button::Button::label(Text(back_text), msg).named("back");
    return kw::button::Button::images({*faces[0], faces[1], faces[2]}, msg).named("back").tooltip_key(Text(back_text));
}

ku::tree::RootSpec cyclopedia_root(const CycKey& key, const CyclopediaArt& art) {
    // 1. The page area: the tab's page, or its notice while its list loads or could not be loaded.
    ku::tree::Element page = key.state == PageState::Ready ? ready_page(key, art) : notice_area(key.tab, key.state);
    // 2. The tab column: the icon strip, and the page area below it.
    auto strip = kw::tabs::CycTabs::make(
        "strip", tab_pages(art), [](const CyclopediaFeature& cyclopedia) { return static_cast<std::int64_t>(cyclopedia.ui.tab); },
        [](std::size_t index) { return cyc_msg(Tag::SelectTab, std::uint64_t{index}); });
    auto tabs = kw::flex::Column{}
                    .named("tabs")
                    .size(Size::fixed(page_width), Size::fixed(tabs_height))
                    .child(std::move(strip).left(kw::to_parent(kw::Edge::Left, 0)).top(kw::to_parent(kw::Edge::Top, 0)))
                    .child(kw::placed(std::move(page), 0, page_top, page_width, page_height));
    // 3. The window, painted by the modal band with the cyclopedia's painter. Its title drags it: in a window
    //    too small for it beside the HUD it can be moved off the action bars, the spell list's drop targets.
    auto window = kw::window::Window::make(window_root_name)
                      .titled(Text(title_text))
                      .with_close()
                      .on_close(cyc_msg(Tag::CloseWindow))
                      .width(Size::fixed(window_width))
                      .height(Size::fixed(window_height))
                      .child(kw::window::title_grip(title_grip_right))
                      .with_body(std::move(tabs));
    // 4. The footer: the page's own items, a spacer, the page's items on the right, then Back.
    if (key.state == PageState::Ready) {
        for (auto& item : footer_start(key)) window = std::move(window).button(std::move(item));
    }
    window = std::move(window).button(kw::flex::Row{}.width(Size::fill(1)).height(Size::fixed(1)));
    if (key.state == PageState::Ready) {
        for (auto& item : footer_end(key)) window = std::move(window).button(std::move(item));
    }
    if (key.can_go_back) window = std::move(window).button(back_button(art));
    auto root = kw::window::Window::root(std::move(window));
    root.host_painted = true;
    root.overhangs = true;
    return root;
}

}  // namespace

std::optional<CycKey> CyclopediaFeature::cyclopedia_key() const {
    if (!ui.open || core.screen != Screen::InGame) return std::nullopt;
    CycKey key;
    key.tab = ui.tab;
    key.state = page_state(ui.tab, cache);
    key.art_ready = art.items_tab[1].has_value();
    key.can_go_back = ui.can_go_back();
    const bool ready = key.state == PageState::Ready;
    switch (ui.tab) {
        case CyclopediaTab::Items: {
            ItemsKey items;
            items.selected = ui.items.selected;
            if (const auto id = ui.items.selected) {
                if (const auto it = ui.item_details.find(*id); it != ui.item_details.end()) items.detail = it->second;
                if (const auto* row = cache.items_list ? cache.items_list->row(*id) : nullptr) {
                    items.name = items::item_list_name(row->name);
                }
            }
            key.items = std::move(items);
            break;
        }
        case CyclopediaTab::Archive: {
            ArchiveKey archive;
            archive.second_sub_tab = ui.archive.second_sub_tab;
            if (const auto id = ui.archive.selected) {
                if (const auto it = ui.spell_details.find(*id); it != ui.spell_details.end()) archive.detail = it->second;
                if (const auto* row = cache.spells_list ? cache.spells_list->row(*id) : nullptr) archive.row = *row;
            }
            key.archive = std::move(archive);
            break;
        }
        case CyclopediaTab::Bestiary:
            if (ready) key.bestiary = bestiary_key();
            break;
        case CyclopediaTab::Charms:
            if (ready) {
                key.charms = charms::charms_key(ui.charms, cache);
                if (core.ui.tree) charms::wrap(*key.charms, core.ui.tree->metrics);
            }
            break;
        case CyclopediaTab::Houses:
            key.houses = houses::houses_key(core);
            if (core.ui.tree) houses::wrap(*key.houses, core.ui.tree->metrics);
            break;
    }
    return key;
}

void CyclopediaFeature::sync_cyclopedia_root(bool inert) {
    auto& state = ui;
    // 1. The key; none while the window is closed or the client is not in the game world. (The items and
    //    archive pages recompute their shown rows here, with their list rules.)
    if (state.open && state.tab == CyclopediaTab::Items) {
        items::refresh_items(state, cache, core.in_world && core.game && core.game->stats ? core.game->stats->level : 0);
    }
    if (state.open && state.tab == CyclopediaTab::Archive) spells::refresh_spells(state.archive, cache);
    const auto key = cyclopedia_key();
    // 2. Another window of the client stands over the cyclopedia, or one of its confirm dialogs holds a price
    //    (the charm's or the house's) for the player to accept.
    const bool other_window = core.modal_open_except(ToggleId::Cyclopedia);
    const bool busy = other_window || confirming(state);
    if (!key && !state.window_key && (core.ui.state != ui_bridge::UiSlot::State::Ready || !core.ui.tree->is_open(window_root_name))) {
        refresh_cyclopedia_hits();
        return;
    }
    // 3. Rebuilt only when the key changed (or the root went); a rebuild closes the window's pop-up menus.
    core.with_ui([&](ku::tree::Ui& tree) {
        if (!key && !state.window_key) {
            tree.close(window_root_name);
        } else if (key != state.window_key || (key && !tree.is_open(window_root_name))) {
            for (const auto menu : popup_menus) tree.close(menu);
            state.window_key = key;
            if (!key) {
                tree.close(window_root_name);
                spdlog::info("cyclopedia: window closed");
            } else {
                tree.open(cyclopedia_root(*key, art));
                tree.frame_root(window_root_name, ku::AppRef(std::as_const(core)), core.clock.now());
                app::log_window_shown(tree, window_root_name);
                // Where its page area, its tab strip (whose shown tab widens with its label) and its Retry stand,
                // for whoever drives the window from outside ("-" when there is none).
                const auto page = fmt::format("tabs/{}", page_name(key->tab));
                spdlog::info("cyclopedia: window shown tab={} state={} page={} strip={} retry={}", static_cast<int>(key->tab),
                             static_cast<int>(key->state), app::part_rect_text(tree, window_root_name, page),
                             app::part_rect_text(tree, window_root_name, "tabs/strip"),
                             app::part_rect_text(tree, window_root_name, page + "/state/retry"));
                charms::log_window_parts(tree);
                if (key->houses) houses::log_house_parts(tree);
                if (key->bestiary && key->bestiary->creature) bestiary::log_creature_parts(tree);
            }
        }
        // 4. Inert for the keys it lets pass, and under another window.
        if (tree.is_open(window_root_name)) tree.set_inert(window_root_name, inert || busy);
        state.archive.filter_menu_open = tree.is_open("cyc_filter_menu");
        charms::sync_charm_confirm(core, tree, key.has_value());
        houses::sync_house_confirm(core, tree, key.has_value());
        // 5. The confirm dialogs under another window of the client take nothing either.
        for (const auto dialog : confirm_dialogs) {
            if (tree.is_open(dialog)) tree.set_inert(dialog, other_window);
        }
    });
    // 6. The houses list shows its selected row whole in the height the page was built with.
    if (key && key->tab == CyclopediaTab::Houses) houses::keep_selected_house_in_view(core);
    refresh_cyclopedia_hits();
}

bool confirming(const CyclopediaUi& ui) { return ui.charms.quote.has_value() || ui.houses.quote.has_value(); }

kemu::ui::widgets::window::Window confirm_window(std::string_view name, kemu::ui::strings::Text title, float width,
                                                 float height, kemu::ui::tree::Element body, kemu::ui::Msg cancel,
                                                 kemu::ui::strings::Text button, kemu::ui::Msg confirm, bool danger,
                                                 bool (*disabled)(const app::Core&)) {
    auto window = kw::window::Window::make(name)
                      .titled(std::move(title))
                      .on_close(cancel)
                      .width(Size::fixed(width))
                      .height(Size::fixed(height))
                      .with_body(std::move(body));
    ku::tree::Element cancel_button = kw::button::Button::label(kemu::ui::strings::Text(kemu::ui::strings::str::cancel), cancel).named("cancel");
    ku::tree::Element confirm_button = kw::button::Button::label(std::move(button), std::move(confirm))
                                           .named("confirm")
                                           .style(danger ? kw::button::ButtonStyle::Danger : kw::button::ButtonStyle::Primary)
                                           .disabled([disabled](const app::Core& core) { return disabled(core); });
    // A change that gains something commits at the right end of the row, one that takes something away at the
    // left end, so one confirmation's button never stands where the other kind had its own: a click meant for the
    // one that closed cannot commit the one that opened in its place.
    if (!danger) return std::move(window).button(std::move(cancel_button)).button(std::move(confirm_button));
    return std::move(window)
        .button(std::move(confirm_button))
        .button(std::move(cancel_button))
        .button(kw::flex::Row{}.width(Size::fill(1)).height(Size::fixed(1)));
}

}  // namespace vandel::app::cyclopedia
