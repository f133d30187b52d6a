// The cyclopedia feature's spells archive steps: each hands the controller (archive.hpp) what it needs in a line;
// assigning a spell to Action Bar 1 goes through the hotkeys feature, which keeps the bars. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include <algorithm>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/spell_model/table.hpp"

namespace vandel::app::cyclopedia {

void CyclopediaFeature::refuse_cyclopedia_spell_assign() {
    if (const auto why = spells::assign_refusal(ui.archive, cache)) core.status_message(*why);
}

void CyclopediaFeature::assign_cyclopedia_spell() {
    const auto& archive = ui.archive;
    if (!archive.selected) return;
    const auto index = spells::spell_index(cache, *archive.selected);
    if (!index) return;
    auto& bars = core.feature<hotkeys::HotkeysFeature>();
    if (bars.bars_locked_notice()) return;
    bars.ensure_action_bars();
    const auto& cells = bars.state.bar(0).cells;
    const auto free = std::ranges::find_if(cells, [](const auto& cell) { return !cell.has_value(); });
    if (free == cells.end()) {
        core.status_message("Action Bar 1 is full. Clear a slot first.");
        return;
    }
    bars.open_action_text_assign_on(0, static_cast<std::size_t>(free - cells.begin()));
    auto& w = bars.windows;
    w.assign_text = std::string(spell_model::table()[*index].words);
    w.assign_editor = {};
    w.assign_editor.caret = w.assign_text.size();
    w.assign_send = true;
    w.assign_item_text.clear();
}

}  // namespace vandel::app::cyclopedia
