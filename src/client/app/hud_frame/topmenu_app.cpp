// The top menu in the client: its key (how many entries fit, which labels, the market), the bar's root and
// the in-game root "hud" kept in step with it, what the panels' toggles do (each window's toggle is its own
// feature's, in the table of `declare_topmenu_toggles`), and whether a point lies over the bar or its overflow
// menu. UI thread only.

#include <cmath>

#include "client/app/core.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/hud_frame/topmenu_root.hpp"
#include "client/app/options/options_feature.hpp"
#include "graphics/renderer.hpp"
#include "ui/layout.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hud_frame {

namespace {

namespace ku = kemu::ui;
// These paths must match the names and owners given to the roots in topmenu_root.cpp, because
// opening, closing and hit testing all look the roots up by them.
constexpr std::string_view topmenu_id = "hud/topmenu", hud_id = "hud", more_menu_id = "hud/topmenu/more_menu";

// The live panel flag a toggle switches, and the dock panel fitted when it comes back.
struct PanelToggle {
    bool settings::PanelVisibility::*flag;
    std::optional<std::uint64_t> dock_panel;
};
// Both panel_shown and toggle_panel rest on this mapping, so a button's pressed state and its step
// use the same flag. Toggles that switch no panel give nullopt, and panels that need no fitting in
// the dock carry a flag without a dock panel.
std::optional<PanelToggle> panel_toggle(ToggleId id) {
    using P = settings::PanelVisibility;
    switch (id) {
        case ToggleId::Skills: return PanelToggle{&P::skills, dock_model::skills_panel};
        case ToggleId::Battle: return PanelToggle{&P::battle, dock_model::battle_panel};
        case ToggleId::Party: return PanelToggle{&P::party, dock_model::party_panel};
        case ToggleId::Vip: return PanelToggle{&P::vip, dock_model::vip_panel};
        case ToggleId::Equipment: return PanelToggle{&P::equipment, std::nullopt};
        case ToggleId::Loot: return PanelToggle{&P::loot, dock_model::loot_panel};
        case ToggleId::Vitals: return PanelToggle{&P::vitals, std::nullopt};
        case ToggleId::MapView: return PanelToggle{&P::minimap, std::nullopt};
        case ToggleId::BestiaryTracker: return PanelToggle{&P::bestiary_tracker, dock_model::bestiary_tracker_panel};
        case ToggleId::ActionBars: return PanelToggle{&P::action_bar, std::nullopt};
        case ToggleId::Chat: return PanelToggle{&P::chat, std::nullopt};
        default: return std::nullopt;
    }
}

}  // namespace

HudFrameFeature::HudFrameFeature(Core& core) : CoreFeature(core), toggles(core.features) {}

// A toggle without a panel counts as not shown, since the flag is read only when the mapping has
// one.
bool HudFrameFeature::panel_shown(ToggleId id) const {
    const auto panel = panel_toggle(id);
    return panel && core.live_panels.*(panel->flag);
}

// A single one of these conditions is enough to take the bar away: no world, the bar hidden by the
// player, an open modal dialog, death or the full map. Otherwise the key holds everything the
// bar's structure depends on. Values that only change what a button or label shows are left to the
// bindings.
std::optional<app::hud_frame::TopMenuKey> HudFrameFeature::topmenu_key() const {
    if (core.screen != Screen::InGame || !core.in_world || top_menu_hidden ||
        core.feature<dialogs::modal_dialog::ModalDialogFeature>().dialog || core.dead ||
        toggles.on(ToggleId::FullMap)) {
        return std::nullopt;
    }
    app::hud_frame::TopMenuKey key;
    key.show_fps = core.settings.show_fps;
    key.show_ping = core.settings.show_ping;
    key.market_open = toggles.on(ToggleId::Market);
    std::optional<std::pair<float, float>> widths;
    const auto& ui = core.ui;
    // Measuring needs a ready tree, and is pointless with both labels off. Without widths
    // entry_count falls back to a fixed label width.
    if (ui.state == ui_bridge::UiSlot::State::Ready && (key.show_fps || key.show_ping)) {
        const auto& metrics = ui.tree->metrics;
        // Both texts are measured even when one label is off, as entry_count ignores the width of
        // a hidden one. The current values are used, so a longer number can lower the count and
        // thereby change the key, but only once the labels need more than the minimum reserve.
        widths = std::pair{metrics.measure(app::hud_frame::fps_text(core.frame_loop.frame_rate.rate).resolve(), 10.0f),
                           metrics.measure(app::hud_frame::ping_text(core.last_ping).resolve(), 10.0f)};
    }
    std::optional<float> width;
    if (core.renderer) width = static_cast<float>(core.renderer->width());
    key.count = app::hud_frame::entry_count(width, key.show_fps, key.show_ping, widths);
    return key;
}

// Brings the open roots in line with the client's state and can be called repeatedly: when nothing
// has changed, it opens and closes nothing. The in-game root comes first because the bar names
// "hud" as its owner.
void HudFrameFeature::sync_topmenu_root(ku::tree::Ui& tree) {
    // 1. The in-game root "hud" is open exactly while the player is in the world (not while reconnecting).
    const bool in_game = core.screen == Screen::InGame && core.in_world;
    if (in_game && !tree.is_open(hud_id)) {
        tree.open(ku::tree::RootSpec{.element = ku::tree::Element::make(app::hud_frame::HudArea{}).named("hud"),
                                     .backdrop = std::nullopt,
                                     .kind = ku::tree::RootKind::base(),
                                     .on_close = std::nullopt,
                                     .enter_target = std::nullopt,
                                     .owner = std::nullopt,
                                     .placement = {ku::layout::RootPlacement::Tag::TopStrip, false, {}},
                                     .host_painted = true});
    } else if (!in_game && tree.is_open(hud_id)) {
        tree.close(hud_id);
    }

    // 2. The bar follows its key.
    const auto key = topmenu_key();
    if (!key) {
        if (tree.is_open(topmenu_id)) tree.close(topmenu_id);
    } else if (!(topmenu_root_key == key && tree.is_open(topmenu_id))) {
        if (tree.is_open(topmenu_id)) tree.close(topmenu_id);
        // The functions capture nothing and find their feature through the app at each call, so
        // the bar holds no pointer to this object.
        app::hud_frame::TopMenuBindings bindings{
            .toggle_on = [](ku::AppRef app, ToggleId id) { return app.get<HudFrameFeature>().toggles.on(id); },
            .options_open = [](ku::AppRef app) { return app.get<options::OptionsFeature>().window.open; },
            .fps = [](ku::AppRef app) { return app.get<Core>().frame_loop.frame_rate.rate; },
            .ping = [](ku::AppRef app) { return app.get<Core>().last_ping; },
        };
        tree.open(app::hud_frame::topmenu_root(*key, bindings));
    }
    // The key is stored even when absent, so the next comparison is against what was last shown.
    // The menu flag is read last because the steps above may have changed which roots are open.
    topmenu_root_key = key;
    more_menu_open = tree.is_open(more_menu_id);
}

void HudFrameFeature::routes(MessageRoutes& routes) { routes.add(*this, &HudFrameFeature::apply); }

// The message names only the toggle; the table finds the owner's step, so bar buttons and overflow
// items end up in the same place.
void HudFrameFeature::apply(const app::hud_frame::TopMenuToggle& msg) { toggles.apply(msg.id); }

// Switches a panel's live flag, saves, then lets the dock make room. A toggle without a panel
// returns before anything is changed or saved.
void HudFrameFeature::toggle_panel(ToggleId id) {
    const auto panel = panel_toggle(id);
    if (!panel) return;
    // A reference into the live panels, so the flip below takes effect there and not on a copy.
    bool& flag = core.live_panels.*(panel->flag);
    flag = !flag;
    // The action bars' state is also kept in a second field, which has to follow the flag here or
    // the two would disagree.
    if (id == ToggleId::ActionBars) top_menu_action_bars = flag;
    core.save_settings();
    auto& docking = core.feature<dock::DockFeature>();
    // The dock is asked after the flip, so the question is about the new state. Panels without a
    // dock panel, such as Equipment, skip this step.
    if (panel->dock_panel && docking.dock_kind_visible(dock_model::DockKind::panel(*panel->dock_panel))) {
        docking.fit_docked_in(dock_model::DockKind::panel(*panel->dock_panel));
    }
}

void HudFrameFeature::toggle_top_menu() {
    // The flag must change before the sync, which reads it through topmenu_key to decide whether
    // the bar exists.
    top_menu_hidden = !top_menu_hidden;
    core.with_ui([this](ku::tree::Ui& tree) { sync_topmenu_root(tree); });
}

// The point is in physical pixels, so each root's logical rectangle is scaled before the
// comparison. A root without a rectangle is skipped, and without a ready tree the answer is false.
bool HudFrameFeature::over_topmenu(float x, float y) const {
    const auto& ui = core.ui;
    if (ui.state != ui_bridge::UiSlot::State::Ready || !ui.tree) return false;
    for (const std::string_view root : {topmenu_id, more_menu_id}) {
        const auto logical = ui.tree->logical_rect(root);
        if (!logical) continue;
        const auto r = kemu::ui::layout::physical(*logical, ui.tree->scale);
        // Left and top edges belong to the rectangle, right and bottom edges do not: with y 0 and
        // height 24, a point at 23 is over it and one at 24 is not.
        if (r.w > 0 && r.h > 0 && r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h) return true;
    }
    return false;
}

// The event itself is not looked at: it is just the occasion to refresh the flag between syncs.
// The result is false in every case, whether or not the menu is open.
bool HudFrameFeature::note_more_menu(const kemu::platform::InputEvent&) {
    more_menu_open = core.ui.state == ui_bridge::UiSlot::State::Ready && core.ui.tree->is_open("hud/topmenu/more_menu");
    return false;
}

}  // namespace vandel::app::hud_frame
