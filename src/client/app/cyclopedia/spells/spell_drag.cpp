// The archive's own spell drag, beside the toolkit's drag of a row: a left press on a listed row, found in the
// hit map before the toolkit sees the press, carries that row's built-in spell; the next left release binds it
// to the action-bar cell under the pointer, or ends it anywhere else. One gesture binds once: the toolkit's
// drop of the same spell leaves the binding to this release (ClientApp::apply_action_bar_message). UI thread.

#include "client/app/client_app.hpp"

#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/confirm_window.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/hud/hotkey_bar/hotkey_bar.hpp"
#include "ui/tree.hpp"

namespace vandel::app::cyclopedia::spells {

namespace {

// The cyclopedia's own toggle in the modal-window test: it asks whether another window stands over it.
constexpr std::uint8_t cyclopedia_toggle = 15;

}  // namespace

void arm_spell_drag(ClientApp& app, float x, float y) {
    const auto& ui = app.cyclopedia->ui;
    // The window shows its list and nothing else claims the pointer: no filter menu, no context menu, no other
    // window, no price waiting in a confirm dialog.
    if (!ui.open || ui.tab != CyclopediaTab::Archive || ui.archive.filter_menu_open || app.context_menus->menu ||
        app.modal_open_except(cyclopedia_toggle) || confirming(ui)) {
        return;
    }
    const auto spell = app.cyclopedia->hits.archive.spell_at(x, y);
    if (!spell) return;
    const auto index = spell_index(app.cyclopedia->cache, *spell);
    if (!index) return;
    app.spell_drag = static_cast<std::uint16_t>(*index);
    app.drag_pointer = {x, y};
    app.pointer_dragging = false;
}

void drop_spell_drag(ClientApp& app, float x, float y) {
    const auto spell = std::exchange(app.spell_drag, std::nullopt);
    app.pointer_dragging = false;
    if (!spell || app.modal_open_except(cyclopedia_toggle) || !app.hud_frame->top_menu_action_bars ||
        app::containers::point_in_any(app.containers->windows, x, y)) {
        return;
    }
    std::optional<std::pair<std::uint64_t, std::uint64_t>> cell;
    app.with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
        if (const auto path = tree.hit(x, y)) cell = hud::hotkey_bar::parse_action_cell(path->text());
    });
    if (!cell || cell->first >= app::hotkeys::kBars || cell->second >= actionbar::kCells) return;
    app.edit_bar(cell->first, cell->second, app::hotkeys::AssignSpell{*spell});
}

}  // namespace vandel::app::cyclopedia::spells
