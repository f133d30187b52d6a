// The spells archive's messages and the operations behind them: a click on a row (selecting it and asking for
// its detail, or on a quick second click saying its words), assigning the selected spell to Action Bar 1, and
// the shown list refreshed from the cache at every synchronisation of the window. UI thread.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/items/rules.hpp"
#include "client/app/cyclopedia/spells/rules.hpp"
#include "client/spells/table.hpp"
#include "client/windows/cyclopedia/well.hpp"

namespace vandel {

namespace {

using Tag = ui_host::CyclopediaMsg::Tag;
using Request = net::CyclopediaRequest;
namespace ac = app::cyclopedia;

}  // namespace

void ClientApp::refresh_cyclopedia_spells() {
    auto& archive = cyclopedia.ui.archive;
    const auto& list = cyclopedia.cache.spells_list;
    if (!list) {
        archive.shown.clear();
        return;
    }
    archive.shown = ac::shown_spells(list->rows, archive.filter, archive.search);
}

std::optional<std::size_t> ClientApp::cyclopedia_spell_index(std::uint16_t id) const {
    const auto& list = cyclopedia.cache.spells_list;
    const auto* row = list ? list->row(id) : nullptr;
    if (!row) return std::nullopt;
    return ac::local_spell_index(row->words);
}

void ClientApp::click_cyclopedia_spell_row(std::uint16_t id) {
    auto& ui = cyclopedia.ui;
    auto& archive = ui.archive;
    const auto now = clock.now();
    // 1. A quick second click says the words, as the built-in table has them (never the server's text).
    if (ac::is_double_click(archive.last_click, id, now)) {
        archive.last_click.reset();
        const auto index = cyclopedia_spell_index(id);
        if (!index || !net) return;
        const std::string words(spells::table()[*index].words);
        send_game_command(net::cmd::Say{words});
        spdlog::info("cyclopedia: spell words said id={}", id);
        return;
    }
    // 2. A single click selects the spell and asks for its detail while it has none.
    archive.last_click = std::pair{now, id};
    const auto previous = std::exchange(archive.selected, id);
    if (previous && *previous != id) ui.history.emplace_back(windows::cyclopedia::CyclopediaTab::Archive, *previous);
    if (ui.spell_details.contains(id) || !net) return;
    send_game_command(net::cmd::Cyclopedia{Request{Request::Spell{id}}});
}

void ClientApp::assign_cyclopedia_spell() {
    const auto& archive = cyclopedia.ui.archive;
    if (!archive.selected) return;
    const auto index = cyclopedia_spell_index(*archive.selected);
    if (!index) return;
    if (bars_locked_notice()) return;
    ensure_action_bars();
    const auto& cells = hotkey_state.bar(0).cells;
    const auto free = std::ranges::find_if(cells, [](const auto& cell) { return !cell.has_value(); });
    if (free == cells.end()) {
        status_message("Action Bar 1 is full. Clear a slot first.");
        return;
    }
    open_action_text_assign_on(0, static_cast<std::size_t>(free - cells.begin()));
    auto& w = hotkey_windows;
    w.assign_text = std::string(spells::table()[*index].words);
    w.assign_editor = {};
    w.assign_editor.caret = w.assign_text.size();
    w.assign_send = true;
    w.assign_item_text.clear();
}

bool ClientApp::apply_cyclopedia_archive_msg(const ui_host::CyclopediaMsg& msg) {
    auto& archive = cyclopedia.ui.archive;
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    const auto* amount = std::get_if<float>(&msg.payload);
    switch (msg.tag) {
        case Tag::SpellsVocation:
            if (number && *number < ac::spell_filter_count) {
                archive.filter = static_cast<ac::SpellFilter>(*number);
                archive.list_scroll = 0;
            }
            return true;
        case Tag::SpellsScroll:
            if (amount) {
                const float max = windows::cyclopedia::max_offset(archive.shown.size(), ac::spell_row_height, ac::spell_view_height);
                archive.list_scroll = ac::wheel_scroll(archive.list_scroll, max, *amount);
            }
            return true;
        case Tag::SpellsScrollTo:
            if (amount) archive.list_scroll = *amount;
            return true;
        case Tag::ClickSpellRow:
            if (number && *number <= 0xFFFF) click_cyclopedia_spell_row(static_cast<std::uint16_t>(*number));
            return true;
        case Tag::FocusSpellSearch: archive.search_focus = true; return true;
        case Tag::ClearSpellSearch:
            archive.search.clear();
            archive.list_scroll = 0;
            return true;
        case Tag::SpellSubTab:
            archive.second_sub_tab = number && *number == 1;
            return true;
        case Tag::AssignSpell: assign_cyclopedia_spell(); return true;
        default: return false;
    }
}

}  // namespace vandel
