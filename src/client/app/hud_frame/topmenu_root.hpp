#pragma once
// The top menu's UI roots: the bar "hud/topmenu" (options button, one toggle button per entry that fits, the
// more button, the FPS and ping labels) and its overflow menu "hud/topmenu/more_menu". What a button shows as
// on, and the labels' values, are read from the application every frame through the bindings. UI thread.

#include <cstdint>
#include <functional>
#include <optional>

#include "client/app/hud_frame/topmenu.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hud_frame {

namespace ku = kemu::ui;

// Kind "toolbar": the bar's background, token 0 with a 1 px rule in token 2 along its bottom.
struct TopBar final : ku::tree::Widget {
    std::string_view kind() const override { return "toolbar"; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};
// Kind "separator": a vertical 1 px rule in token 1 at its left edge.
struct GroupRule final : ku::tree::Widget {
    std::string_view kind() const override { return "separator"; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};
// Kind "hud": the in-game root's empty grouping element.
struct HudArea final : ku::tree::Widget {
    std::string_view kind() const override { return "hud"; }
    std::uint8_t hit() const override { return ku::input::PassThrough; }
};

// What the bar reads from the application each frame.
struct TopMenuBindings {
    std::function<bool(ku::AppRef, ToggleId toggle)> toggle_on;
    std::function<bool(ku::AppRef)> options_open;
    std::function<std::uint32_t(ku::AppRef)> fps;
    std::function<std::optional<std::uint16_t>(ku::AppRef)> ping;
};

// The bar's root description (root kind bar, under "hud", across the top of the window).
ku::tree::RootSpec topmenu_root(const TopMenuKey& key, const TopMenuBindings& bindings);
// The overflow menu of the entries from `count` on, ticked as they are on when it opens, as a popup below the
// more button.
ku::tree::RootSpec overflow_menu(std::uint8_t count, bool market_open, const TopMenuBindings& bindings,
                                 const kemu::graphics::Rect& more_button, ku::AppRef app);

}  // namespace vandel::app::hud_frame
