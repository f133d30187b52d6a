// The battle list in the application: the record "battle" per character, the entries rebuilt each frame with
// their ages, the panel's body and messages, the rows' hit rectangles, the monster order of the next- and
// previous-target keys, and greeting a nearby NPC; ClientApp's names for them forward to the feature.

#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "client/app/battle/battle.hpp"
#include "client/app/battle/battle_entries.hpp"
#include "client/app/battle/battle_feature.hpp"
#include "client/app/battle/battle_root.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/list_rows.hpp"
#include "game/game_state.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::battle {

void BattleEntries::ensure_battle_prefs() {
    entries_core().feature<BattleFeature>().ensure_battle_prefs();
}

void BattleEntries::set_battle_sort(BattleSort sort) {
    entries_core().feature<BattleFeature>().set_battle_sort(sort);
}

std::vector<std::uint32_t> BattleEntries::battle_monster_ids() {
    return entries_core().feature<BattleFeature>().battle_monster_ids();
}

bool BattleEntries::greet_npc(std::uint32_t creature) {
    return entries_core().feature<BattleFeature>().greet_npc(creature);
}

std::uint64_t millis_since(kemu::base::SteadyTime start, kemu::base::SteadyTime now) {
    // Handled before the subtraction, so a clock reading at or before the start gives 0.
    if (now <= start) return 0;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// Clears the owner together with the filters, ages and clock start, so the next character's record
// is loaded afresh and ages count from a new zero.
void BattleFeature::leave_game() { list = {}; }

void BattleFeature::ensure_battle_prefs() {
    // Loads once per character. Without a character the list keeps the filters it has.
    if (!core.character || list.prefs_owner == core.character) return;
    const auto record = core.char_blob_load("battle");
    kemu::base::Decoded lines;
    // A missing record is parsed as empty text, and the owner is set below all the same, so it is
    // not looked up again on each call.
    std::tie(list.filters, list.hide_filters) = battle::parse_battle_prefs(record.value_or(""), &lines);
    // The next change saves over the record: one that did not decode whole is kept aside first. Its writer
    // writes all eight lines.
    if (record) core.char_blob_decoded("battle", *record, lines, {.empty_valid = false});
    list.prefs_owner = core.character;
}

void BattleFeature::edit_battle_prefs(const std::function<void(State&)>& change) {
    // The record has to be loaded before the change: otherwise the save would replace the
    // character's other settings with those in memory, and a later load would undo the change.
    ensure_battle_prefs();
    change(list);
    // A failed save is only logged; the change stays in effect in memory.
    if (auto saved = core.char_blob_save("battle", battle::battle_prefs_blob(list.filters, list.hide_filters)); !saved) {
        spdlog::error("battle list: saving the prefs failed e={}", saved.error().message());
    }
}

void BattleFeature::set_battle_sort(battle::BattleSort sort) {
    edit_battle_prefs([&](State& s) { s.filters.sort = sort; });
}

void BattleFeature::set_order(std::uint8_t order) {
    edit_battle_prefs([&](State& s) { s.filters.order = order == 1 ? 1 : 0; });
}

// Gives none while there is no world with tiles to list. The first successful call also fixes the
// zero point of the ages.
std::optional<ListSource> BattleFeature::list_source() {
    // The latest world update, whether or not a frame was built from it (a key may fire before any frame).
    const auto& game = core.game;
    if (!core.in_world || !game || !game->world || game->world->tile_count() == 0) return std::nullopt;
    const auto now = core.clock.now();
    if (!list.clock_start) list.clock_start = now;
    return ListSource{game, list.filters, millis_since(*list.clock_start, now)};
}

std::vector<battle::BattleEntry> BattleFeature::list_from(const ListSource& source) {
    // The list of a frame: gathered, aged, sorted and cut to battle::max_entries, each step done again only
    // when what it reads changed.
    const auto& game = *source.game;
    // Compares the state and the filters but not the time, so a new millisecond alone does not
    // walk the map again.
    if (!list.gathered_from || list.gathered_from->game != source.game ||
        list.gathered_from->filters != source.filters) {
        list.gathered = battle::gather_entries(*game.world, game.world->centre, game.player_id, source.filters);
        list.gathered_from = ListSource{source.game, source.filters, 0};
        // Emptying the remembered ages makes the comparison below fail for any entries, which
        // forces a sort. With no entries both sides are empty and no sort runs, so the sorted list
        // has to be emptied here too.
        list.sorted_ages.clear();
        list.sorted.clear();
    }
    // Must come before the ages are read below, so that newly gathered creatures can have theirs.
    battle::update_ages(list.ages, list.gathered, source.now_ms);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ages;
    ages.reserve(list.gathered.size());
    // Stands in for an age or number that is missing, so the pair still compares and shows a
    // change once a real value arrives.
    constexpr auto unknown = std::numeric_limits<std::uint64_t>::max();
    for (const auto& e : list.gathered) {
        const auto seen = list.ages.seen.find(e.id);
        const auto number = list.ages.sequence.find(e.id);
        ages.emplace_back(seen == list.ages.seen.end() ? unknown : seen->second.first,
                          number == list.ages.sequence.end() ? unknown : number->second);
    }
    if (list.sorts == 0 || ages != list.sorted_ages) {
        list.sorted = list.gathered;
        battle::sort_entries(list.sorted, source.filters, list.ages);
        // Cut only after sorting, so the entries lost are the last in the chosen order and not the
        // last on the map.
        if (list.sorted.size() > battle::max_entries) list.sorted.resize(battle::max_entries);
        list.sorted_ages = std::move(ages);
        ++list.sorts;
    }
    return list.sorted;
}

// Builds the list for the present moment without touching `entries`, which belong to the frame.
// The ages and the cached gathering and sort are shared with refresh_list.
std::vector<battle::BattleEntry> BattleFeature::list_now() {
    const auto source = list_source();
    return source ? list_from(*source) : std::vector<battle::BattleEntry>{};
}

void BattleFeature::refresh_in_world() {
    if (core.screen == Screen::InGame && core.in_world) refresh_list();
}

void BattleFeature::refresh_list() {
    ensure_battle_prefs();
    // The frame asks more than once (each UI pass brings the roots up to date); only a new source gathers again.
    auto source = list_source();
    // Without a source the entries are emptied each time. Otherwise they are rebuilt when the
    // state, the filters or the millisecond differ.
    if (!source || source != list.entries_source) {
        list.entries = source ? list_from(*source) : std::vector<battle::BattleEntry>{};
        // Moved only after list_from has read it.
        list.entries_source = std::move(source);
    }
    // The stored scroll offset stays inside the rows.
    const auto kind = dock_model::DockKind::panel(dock_model::battle_panel);
    auto& dock_feature = core.feature<dock::DockFeature>();
    const auto index = dock_feature.dock_index_of(kind);
    const auto frame = dock_feature.dock_item_frame(kind);
    // With the panel not docked or not laid out there is no height to measure against, so the
    // scroll offset is left alone.
    if (!index || !frame) return;
    float& scroll = dock_feature.dock.items[*index].scroll;
    // The frame's height is divided by the dock's scale before max_scroll uses it.
    const float top = battle::max_scroll(list.entries.size(), frame->frame.h / dock_feature.dock_ui_scale(), list.hide_filters);
    // Zero is applied last, so it wins when the rows need no scrolling: an offset of 120 with a
    // top of 80 becomes 80, and with a top of -5 it becomes 0.
    scroll = std::max(0.0f, std::min(scroll, top));
}

// The ids come in the list's sorted order, after its filters and its cut, so a filtered-out
// monster cannot be picked with the keys. Made from list_now, so they do not wait for a frame.
std::vector<std::uint32_t> BattleFeature::battle_monster_ids() {
    ensure_battle_prefs();
    std::vector<std::uint32_t> ids;
    for (const auto& e : list_now()) {
        if (battle::is_monster(e.id)) ids.push_back(e.id);
    }
    return ids;
}

// The result says whether the creature is an NPC, not whether it was greeted: one that is too far
// away or not found still gives true, and right_click_on_row then opens no menu for it.
bool BattleFeature::greet_npc(std::uint32_t creature) {
    if (!battle::is_npc(creature)) return false;
    const auto* game = core.game.get();
    if (game == nullptr || !game->world || game->world->tile_count() == 0) return true;
    const auto player = game->world->centre;
    const auto at = game->world->find_tile([&](kemu::game::world::Position p, const kemu::game::world::TileView& tile) {
        // Only the player's own floor is searched, so an NPC above or below is not greeted.
        if (p.z != player.z) return false;
        return std::ranges::any_of(tile, [&](const kemu::game::world::Thing& t) {
            const auto* c = std::get_if<kemu::game::world::Creature>(&t);
            return c != nullptr && c->id == creature;
        });
    });
    // The limit holds on each axis separately, which makes a 7 by 7 square around the player: 3
    // across and 3 down is near enough, 4 across and 0 down is not.
    if (!at || std::abs(int{at->x} - int{player.x}) > 3 || std::abs(int{at->y} - int{player.y}) > 3) return true;
    // The tab and the message use the same channel number, so the two must be changed together.
    core.feature<chat::ChatFeature>().panel.open_channel_tab(9, "NPCs");
    core.send_game_command(net::cmd::SayChannelTo{9, "hi", creature});
    return true;
}

void BattleFeature::routes(MessageRoutes& routes) { routes.add(*this, &BattleFeature::apply); }

void BattleFeature::apply(const battle::BattleMsg& msg) {
    using Kind = battle::BattleMsg::Kind;
    switch (msg.kind) {
        case Kind::ToggleFilter:
            edit_battle_prefs([&](State& s) {
                // A filter number past the end of FILTERS stands for the switch that hides the
                // filter row itself.
                if (msg.filter < battle::FILTERS.size()) {
                    auto& field = s.filters.*battle::FILTERS[msg.filter].field;
                    // 0 means the kind is shown, as filter_shown in body reads it; any other value
                    // turns back to 0.
                    field = field ? 0 : 1;
                } else {
                    s.hide_filters = !s.hide_filters;
                }
            });
            return;
        case Kind::ToggleSortDirection: set_order(list.filters.order == 1 ? 0 : 1); return;
        case Kind::OpenSortMenu: open_sort_menu(); return;
    }
}

std::uint64_t BattleFeature::content_key() const {
    // The count sits in the low bits, the sort from bit 8 and the hidden flag at bit 16: 5
    // entries, sort 2 and hidden filters give 5 + 512 + 65536 = 66053. A count of 256 or more
    // would run into the sort's bits.
    return list.entries.size() | std::uint64_t{static_cast<std::uint8_t>(list.filters.sort)} << 8 |
           std::uint64_t{list.hide_filters} << 16;
}

kemu::ui::tree::Element BattleFeature::body(const chrome::dock_panel::PanelKey& key) const {
    battle::BattleBody body;
    body.width = key.frame.w;
    body.height = key.frame.h;
    body.scroll = key.scroll;
    body.count = list.entries.size();
    body.hide_filters = list.hide_filters;
    // The callbacks capture nothing and find the feature through the AppRef, so they read the list
    // as it is when called, not as it was when the body was built.
    body.filter_shown = [](kemu::ui::AppRef a, std::size_t i) {
        return a.get<BattleFeature>().list.filters.*battle::FILTERS[i].field == 0;
    };
    body.rows = [](kemu::ui::AppRef a, std::size_t i) -> std::optional<battle::RowSnapshot> {
        const auto& entries = a.get<BattleFeature>().list.entries;
        // The row may be asked for after the list has shrunk, so the index is checked against the
        // current entries.
        if (i >= entries.size()) return std::nullopt;
        const auto& e = entries[i];
        const auto& session = a.get<Core>();
        // Attacking takes precedence: a creature both attacked and followed gets mark 1.
        const std::uint8_t mark = session.attack_target == e.id ? 1 : session.follow_target == e.id ? 2 : 0;
        return battle::RowSnapshot{e.name, e.distance, e.health, e.skull, e.shield, mark};
    };
    return battle::battle_root(body);
}

void BattleFeature::open_sort_menu() {
    const auto sort = core.with_ui([](kemu::ui::tree::Ui& tree) { return tree.rect("hud/battle/sort"); });
    // Two layers can be empty: the UI may give no answer, or the sort button may have no
    // rectangle. The menu needs that rectangle, as it opens at the button's lower left corner.
    if (!sort || !*sort) return;
    const auto& r = **sort;
    core.feature<context_menu::ContextMenuFeature>().open_context_menu_rows(
        ::vandel::app::context_menu::battle_sort_menu_entries(), r.x, r.y + r.h);
}

void BattleFeature::decorate_frame(chrome::dock_panel::DockPanel& frame) const {
    namespace ku = kemu::ui;
    frame.count = [](ku::AppRef a) { return std::to_string(a.get<BattleFeature>().list.entries.size()); };
    frame.count_tone = 2;
    // Indexed by the sort's enum value, so SORTS must keep the order of BattleSort.
    const auto& names = battle::SORTS[static_cast<std::size_t>(list.filters.sort)];
    frame.title_button = ku::widgets::title_button::TitleButton::make(
                             "sort", ku::widgets::title_button::TitleGlyph::Extra,
                             ku::strings::Text::fmt(ku::strings::str::sort_by_key, {{"key", names.tooltip}}))
                             .on_click(ui_bridge::UiMsg{battle::BattleMsg{battle::BattleMsg::Kind::OpenSortMenu}});
}

void BattleFeature::refresh_hits(const kemu::ui::tree::Ui& tree) {
    auto& hits = core.feature<dock::DockFeature>().battle_row_hits;
    // Takes the old hits out and leaves none, so a closed panel keeps no clickable rows. The old
    // ones serve only to decide whether to log.
    const auto before = std::exchange(hits, {});
    if (!tree.is_open("hud/battle")) return;
    std::vector<std::uint32_t> ids;
    // Must be in the same order as the rows drawn from `entries`, since ids and rectangles are
    // paired by position.
    for (const auto& e : list.entries) ids.push_back(e.id);
    hits = chrome::dock_panel::row_hits(tree, "hud/battle/body/rows", ids);
    // Logged when the rows move or change, never per frame.
    if (hits != before && !hits.empty()) {
        std::string ids;
        for (const auto& [rect, id] : hits) ids += fmt::format("{}{:#x}", ids.empty() ? "" : ",", id);
        const auto& r = hits.front().first;
        spdlog::info("battle list: rows laid out count={} first={},{},{},{} creatures={}", hits.size(), r.x,
                     r.y, r.w, r.h, ids);
    }
}

std::optional<std::uint32_t> BattleFeature::row_creature_at(float x, float y) const {
    // Searches the hits held in Core, and the first rectangle containing the point wins.
    for (const auto& [rect, id] : core.panel_hits) {
        if (rect.contains(x, y)) return id;
    }
    return std::nullopt;
}

// Returns true whenever a row was under the pointer, even if the command could not be sent. Shift
// is tested first, so Shift with Ctrl looks and does not follow.
bool BattleFeature::click_on_row(kemu::platform::Modifiers modifiers, float x, float y) {
    const auto creature = row_creature_at(x, y);
    if (!creature) return false;
    if (modifiers.shift) {
        if (!core.send_game_command(net::cmd::LookInBattleList{*creature})) {
            core.show_walk_failure(app::not_sent_text);
        }
    } else if (modifiers.ctrl) {
        core.feature<context_menu::ContextMenuFeature>().toggle_follow(*creature);
    } else {
        core.feature<context_menu::ContextMenuFeature>().toggle_attack(*creature);
    }
    return true;
}

bool BattleFeature::right_click_on_row(kemu::platform::Modifiers modifiers, float x, float y) {
    namespace cm = app::context_menu;
    namespace world = kemu::game::world;
    const auto creature = row_creature_at(x, y);
    // With Ctrl or Shift held the click is reported as not handled, before any greeting or menu.
    if (!creature || modifiers.ctrl || modifiers.shift) return false;
    // An NPC is greeted (when near) instead of getting a menu.
    if (greet_npc(*creature)) return true;
    const auto* game = core.in_world ? core.game.get() : nullptr;
    if (game == nullptr || !game->world) return true;
    std::optional<std::pair<world::Position, std::size_t>> found;
    const world::Creature* seen = nullptr;
    // The search runs for its side effect: it notes the tile, the creature's index on it and the
    // creature itself, then stops at the first match. The Look row needs the position and index,
    // the player rows the name and shield.
    game->world->find_tile([&](world::Position p, const world::TileView& tile) {
        for (std::size_t i = 0; i < tile.size(); ++i) {
            if (const auto* c = std::get_if<world::Creature>(&tile[i]); c && c->id == *creature) {
                found = std::pair{p, i};
                seen = c;
                return true;
            }
        }
        return false;
    });
    // A row can outlast its creature on the map. The click still counts as handled, but there is
    // nothing to build a menu from.
    if (!found) return true;
    auto& context_menu = core.feature<context_menu::ContextMenuFeature>();
    cm::Rows rows{{cm::label(211), cm::ContextAction::at(cm::ContextKind::Look, found->first, map_pick::wire_stack(found->second))}};
    const auto targets = cm::target_rows(*creature, found->first.z, game->world->centre.z, core.attack_target,
                                         core.follow_target, *creature < cm::first_unattackable_id);
    rows.insert(rows.end(), targets.begin(), targets.end());
    // The player's own row gets no such entries, only Look, whatever target_rows gives, and
    // Cancel.
    if (cm::is_player_id(*creature) && *creature != game->player_id) {
        const auto more = context_menu.player_target_rows(*creature, seen->shield, seen->name, cm::own_party_shield(*game));
        rows.insert(rows.end(), more.begin(), more.end());
    }
    rows.push_back(cm::cancel_row());
    context_menu.open_context_menu_rows(std::move(rows), x, y);
    return true;
}

// Looks whatever modifiers are held, as it is given none, and like click_on_row it reports the row
// as handled even when sending fails.
bool BattleFeature::both_buttons_on_row(float x, float y) {
    const auto creature = row_creature_at(x, y);
    if (!creature) return false;
    if (!core.send_game_command(net::cmd::LookInBattleList{*creature})) {
        core.show_walk_failure(app::not_sent_text);
    }
    return true;
}

}  // namespace vandel::app::battle
