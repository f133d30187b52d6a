// The archive's own spell drag, beside the toolkit's drag of a row: a left press on a listed row, found in the
// hit map before the toolkit sees the press, carries that row's built-in spell; the next left release binds it
// to the action-bar cell under the pointer, or ends it anywhere else. One gesture binds once: the toolkit's
// drop of the same spell leaves the binding to this release (HotkeysFeature::apply_action_bar_message). UI thread.

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/confirm_window.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"

namespace vandel::app::cyclopedia::spells {

void arm_spell_drag(Core& core, float x, float y) {
    const auto& cyclopedia = core.feature<CyclopediaFeature>();
    const auto& ui = cyclopedia.ui;
    // The window shows its list and nothing else claims the pointer: no filter menu, no context menu, no other
    // window standing over it, no price waiting in a confirm dialog.
    if (!ui.open || ui.tab != CyclopediaTab::Archive || ui.archive.filter_menu_open ||
        core.feature<context_menu::ContextMenuFeature>().menu || core.window_covered(cyclopedia_roots) || confirming(ui)) {
        return;
    }
    const auto spell = cyclopedia.hits.archive.spell_at(x, y);
    if (!spell) return;
    const auto index = spell_index(cyclopedia.cache, *spell);
    if (!index) return;
    core.spell_drag = static_cast<std::uint16_t>(*index);
    core.drag_pointer = {x, y};
    core.pointer_dragging = false;
}

void drop_spell_drag(Core& core, float x, float y) {
    const auto spell = std::exchange(core.spell_drag, std::nullopt);
    core.pointer_dragging = false;
    if (!spell) return;
    auto& bars = core.feature<hotkeys::HotkeysFeature>();
    // Another window standing open, or the locked bars, refuse it there and say why.
    if (const auto cell = bars.cell_under(x, y)) bars.drop_spell_on_cell(cell->bar, cell->cell, *spell);
}

}  // namespace vandel::app::cyclopedia::spells
