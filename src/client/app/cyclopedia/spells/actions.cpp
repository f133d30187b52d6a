// The spells archive's messages and the operations behind them: a click on a row (selecting it and asking for
// its detail, or on a quick second click saying its words), assigning the selected spell to Action Bar 1, and
// the shown list refreshed from the cache at every synchronisation of the window. Assigning reaches the action
// bars: the application keeps it (spells_app.cpp). UI thread.

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/app/cyclopedia/items/rules.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/cyclopedia/spells/rules.hpp"
#include "client/spell_model/table.hpp"

namespace vandel::app::cyclopedia::spells {

namespace {

using Tag = cyclopedia::CyclopediaMsg::Tag;
using Request = net::CyclopediaRequest;
namespace ac = app::cyclopedia;

}  // namespace

void refresh_spells(ArchiveUi& archive, const kemu::game::cyclopedia::CyclopediaCache& cache) {
    const auto& list = cache.spells_list;
    if (!list) {
        archive.shown.clear();
        return;
    }
    archive.shown = shown_spells(list->rows, archive.filter, archive.search);
}

std::optional<std::size_t> spell_index(const kemu::game::cyclopedia::CyclopediaCache& cache, std::uint16_t id) {
    const auto& list = cache.spells_list;
    const auto* row = list ? list->row(id) : nullptr;
    if (!row) return std::nullopt;
    return local_spell_index(row->words);
}

std::optional<std::string_view> assign_refusal(const ArchiveUi& archive, const kemu::game::cyclopedia::CyclopediaCache& cache) {
    const auto& list = cache.spells_list;
    if (!archive.selected || !list || !list->row(*archive.selected)) return "Select a spell first.";
    if (!spell_index(cache, *archive.selected)) return "This spell cannot be assigned to an action bar.";
    return std::nullopt;
}

void click_spell_row(CyclopediaUi& ui, const PageEnv& env, std::uint16_t id) {
    auto& archive = ui.archive;
    const auto now = env.now;
    // 1. A quick second click says the words, as the built-in table has them (never the server's text).
    if (is_double_click(archive.last_click, id, now)) {
        archive.last_click.reset();
        const auto index = spell_index(env.cache, id);
        if (!index || !env.say) return;
        env.say(std::string(spell_model::table()[*index].words));
        spdlog::info("cyclopedia: spell words said id={}", id);
        return;
    }
    // 2. A single click selects the spell and asks for its detail while it has none.
    archive.last_click = std::pair{now, id};
    if (!ui.select(app::cyclopedia::CyclopediaTab::Archive, id) || !env.send) return;
    env.send(Request{Request::Spell{id}});
}

bool apply_archive_msg(CyclopediaUi& ui, const PageEnv& env, const app::cyclopedia::CyclopediaMsg& msg) {
    auto& archive = ui.archive;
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
                archive.list_scroll = items::list_wheel_scroll(archive.list_scroll, archive.shown.size(), spell_row_height,
                                                            spell_view_height, *amount);
            }
            return true;
        case Tag::SpellsScrollTo:
            if (const auto to = amount ? items::list_scroll_to(*amount, archive.shown.size(), spell_row_height,
                                                            spell_view_height)
                                       : std::nullopt) {
                archive.list_scroll = *to;
            }
            return true;
        case Tag::ClickSpellRow:
            if (number && *number <= 0xFFFF) click_spell_row(ui, env, static_cast<std::uint16_t>(*number));
            return true;
        case Tag::FocusSpellSearch: archive.search_focus = true; return true;
        case Tag::ClearSpellSearch:
            archive.search.clear();
            archive.list_scroll = 0;
            return true;
        case Tag::SpellSubTab:
            archive.second_sub_tab = number && *number == 1;
            return true;
        default: return false;
    }
}

}  // namespace vandel::app::cyclopedia::spells
