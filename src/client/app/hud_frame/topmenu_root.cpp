/*
 * Builds the descriptions of the bar and its overflow menu, without opening them. The key fixes
 * the structure, meaning how many buttons there are, which labels show and whether the market can
 * be used, while the bindings supply values that change under a standing bar. Each entry goes
 * either on the bar or into the menu, split at the same count, and both send the same toggle
 * message. The positions used here must agree with the arithmetic of entry_count, or buttons and
 * labels would overlap.
 */
#include "client/app/hud_frame/topmenu_root.hpp"

#include <memory>

#include "client/app/hud_frame/topmenu_msg.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/chrome/topmenu_icons/topmenu_icons.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/menu.hpp"
#include "ui/widgets/placed.hpp"

namespace vandel::app::hud_frame {

namespace {

namespace kw = ku::widgets;
namespace icons = chrome::topmenu_icons;
using kemu::graphics::Rect;
using ku::layout::Edge;
using ku::layout::Size;

// A 20 px button placed 2 px from the top leaves 2 px below it in the 24 px bar, and a step of 24
// px leaves 4 px between neighbours.
constexpr float bar_height = 24, button_side = 20;

ku::Msg toggle_msg(ToggleId toggle) {
    return ui_bridge::UiMsg{TopMenuToggle{toggle}};
}

// The function is copied into the property, because the bar outlives the bindings object that its
// builder was given.
ku::bind::Prop<bool> on_prop(const TopMenuBindings& b, ToggleId toggle) {
    return ku::bind::Prop<bool>::from([f = b.toggle_on, toggle](ku::AppRef app) { return f(app, toggle); });
}

}  // namespace

void TopBar::paint(ku::paint::PaintCx& cx, const Rect& r) {
    cx.fill(r, cx.theme[0]);
    // The rule is painted after the background and inside the rectangle: for a bar at y 0 and 24
    // high it covers row 23.
    cx.fill({r.x, r.y + r.h - 1, r.w, 1}, cx.theme[2]);
}

void GroupRule::paint(ku::paint::PaintCx& cx, const Rect& r) { cx.fill({r.x, r.y, 1, r.h}, cx.theme[1]); }

ku::tree::RootSpec topmenu_root(const TopMenuKey& key, const TopMenuBindings& bindings) {
    ku::tree::Element bar = ku::tree::Element::make(TopBar{}).named("topmenu");
    bar.common.layout.width = Size::fill();
    bar.common.layout.height = Size::fixed(bar_height);
    auto& children = bar.common.children;

    // 1. Options.
    {
        auto b = kw::button::Button::mask("options", icons::icon_art_px(icons::options_icon, 16))
                     .on_click(ui_bridge::UiMsg{app::options::ToggleOptions{}})
                     .tooltip_key(ku::strings::Text(ku::strings::str::options_tooltip));
        b.widget.on = ku::bind::Prop<bool>::from(bindings.options_open);
        children.push_back(kw::placed(std::move(b), 4, 2, button_side, button_side));
    }
    // 2. The entries that fit, a rule before the magic and runes list.
    const std::uint8_t count = std::min<std::uint8_t>(key.count, 15);
    for (std::uint8_t i = 0; i < count; ++i) {
        const Entry& entry = entries[i];
        // The first entry starts at 32 and the fifteenth at 368, where it ends at 388.
        const float x = 32.0f + 24.0f * static_cast<float>(i);
        // The rule belongs to this entry and is left out when the entry does not fit. At index 11
        // x is 296, so the rule stands at 293, just right of the previous button's end at 292.
        if (entry.toggle == ToggleId::MagicalArchive) {
            children.push_back(kw::placed(ku::tree::Element::make(GroupRule{}).keyed("rule"), x - 3, 6, 1, 12));
        }
        auto b = kw::button::Button::mask(entry.id, icons::icon_art_px(entry.icon, 16)).on_click(toggle_msg(entry.toggle));
        b.widget.on = on_prop(bindings, entry.toggle);
        const bool market_closed = entry.toggle == ToggleId::Market && !key.market_open;
        if (market_closed) {
            // A constant is enough here: market_open is part of the key, so the bar is rebuilt
            // when it changes. The second tooltip text tells the player why the button cannot be
            // used.
            b.widget.disabled = ku::bind::Prop<bool>::from([](ku::AppRef) { return true; });
            b = std::move(b).tooltip_key(ku::strings::Text(entry.label), ku::strings::Text(ku::strings::str::use_market_in_depot));
        } else if (entry.hint) {
            b = std::move(b).tooltip_key(ku::strings::Text(entry.label),
                                         ku::strings::Text::literal(std::string(*entry.hint)));
        } else {
            b = std::move(b).tooltip_key(ku::strings::Text(entry.label));
        }
        children.push_back(kw::placed(std::move(b), x, 2, button_side, button_side));
    }
    // 3. The more button opens the entries that did not fit.
    if (count < 15) {
        auto b = kw::button::Button::mask("more", icons::icon_art_px(icons::more_icon, 16)).tooltip_key(ku::strings::Text(ku::strings::str::more_tooltip));
        // Everything is captured by value, since the menu is built at a later click. The captured
        // count is the one this bar was built with, so the menu starts exactly where the bar
        // stopped.
        b.widget.opens = [count, market = key.market_open, bindings](ku::AppRef app, const Rect& r) {
            return std::optional{overflow_menu(count, market, bindings, r, app)};
        };
        // The button takes the place right after the last entry shown: with 10 entries it spans
        // 272 to 292, the width entry_count tested for.
        children.push_back(kw::placed(std::move(b), 32.0f + 24.0f * count, 2, button_side, button_side));
    }
    // 4. The labels, 8 px from the right edge.
    if (key.show_fps || key.show_ping) {
        // The gap of 12 and the text size of 10 are the values entry_count and topmenu_key reckon
        // with; changing them here alone would make the reserved room wrong.
        auto row = kw::flex::Row{}.gap(12).named("stats");
        if (key.show_fps) {
            auto fps = kw::label::Label::of(ku::strings::Text::literal("")).tone(kw::label::Tone::Muted).text_size(10).named("fps");
            // The empty text above is only a start value; the bound property supplies the number,
            // so a new frame rate needs no rebuild by itself.
            fps.widget.text = ku::bind::Prop<ku::strings::Text>::from(
                [f = bindings.fps](ku::AppRef app) { return fps_text(f(app)); });
            row = std::move(row).child(std::move(fps));
        }
        if (key.show_ping) {
            auto ping = kw::label::Label::of(ku::strings::Text::literal("")).text_size(10).named("ping");
            ping.widget.text = ku::bind::Prop<ku::strings::Text>::from(
                [f = bindings.ping](ku::AppRef app) { return ping_text(f(app)); });
            // The same rule and tones as ping_colour, in the colour type that widgets take, so the
            // two must be changed together. 499 ms is still dim and 500 ms is red; an unknown time
            // is dim.
            ping.widget.colour = ku::bind::Prop<ku::tokens::Srgb8>::from([f = bindings.ping](ku::AppRef app) {
                const auto ms = f(app);
                return ms && *ms >= 500 ? ku::tokens::Srgb8{228, 100, 100, 255} : ku::tokens::Srgb8{130, 126, 118, 255};
            });
            row = std::move(row).child(std::move(ping));
        }
        ku::tree::Element stats = std::move(row);
        // These 8 px are the ones entry_count takes off the window width before it places
        // anything.
        stats.common.layout.right = kw::to_parent(Edge::Right, 8);
        stats.common.layout.top = kw::to_parent(Edge::Top, 7);
        children.push_back(std::move(stats));
    }
    return ku::tree::RootSpec{.element = std::move(bar),
                              .backdrop = std::nullopt,
                              .kind = ku::tree::RootKind::bar(),
                              .on_close = std::nullopt,
                              .enter_target = std::nullopt,
                              .owner = "hud",
                              .placement = {ku::layout::RootPlacement::Tag::TopStrip, false, {}}};
}

// Takes the app as well as the bindings because the ticks are read right here, while the menu is
// being built, and stored as plain values.
ku::tree::RootSpec overflow_menu(std::uint8_t count, bool market_open, const TopMenuBindings& bindings,
                                 const Rect& more_button, ku::AppRef app) {
    kw::menu::Menu menu;
    // Starting at the bar's count puts each entry in one place only: with 14 on the bar, the menu
    // holds just the cyclopedia.
    for (std::size_t i = count; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        kw::menu::MenuItem item{ku::strings::Text(entry.label)};
        item.icon = icons::icon_art_px(entry.icon, 12);
        if (entry.hint) item.shortcut = ku::strings::Text::literal(std::string(*entry.hint));
        item.tick = 1;
        item.checked = bindings.toggle_on(app, entry.toggle);
        // The market follows the same rule as on the bar, so it cannot be reached through the menu
        // when its button is disabled.
        item.disabled = entry.toggle == ToggleId::Market && !market_open;
        item.msg = toggle_msg(entry.toggle);
        menu = std::move(menu).item(std::move(item));
    }
    ku::tree::Element element = std::move(menu).min_w(140).named("more_menu");
    return ku::tree::RootSpec{.element = std::move(element),
                              .backdrop = std::nullopt,
                              .kind = ku::tree::RootKind::overlay(),
                              .on_close = std::nullopt,
                              .enter_target = std::nullopt,
                              .owner = "hud/topmenu",
                              .placement = ku::layout::RootPlacement::below(more_button)};
}

}  // namespace vandel::app::hud_frame
