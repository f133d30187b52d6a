// The application's side of the battle list: the record "battle" per character, the entries rebuilt each
// frame with their ages, the panel's body and messages, the rows' hit rectangles, the monster order of the
// next- and previous-target keys, and greeting a nearby NPC.

#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "client/app/battle/battle.hpp"
#include "client/app/client_app.hpp"
#include "client/hud/battle/battle_root.hpp"
#include "client/hud/dock_panel/dock_panel.hpp"
#include "client/hud/dock_panel/list_rows.hpp"
#include "client/windows/context_menu/rows.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace hb = hud::battle;

namespace app::battle {

std::uint64_t millis_since(kemu::base::SteadyTime start, kemu::base::SteadyTime now) {
    if (now <= start) return 0;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace app::battle

void ClientApp::ensure_battle_prefs() {
    if (!character || battle.prefs_owner == character) return;
    std::tie(battle.filters, battle.hide_filters) = hb::parse_battle_prefs(char_blob_load("battle").value_or(""));
    battle.prefs_owner = character;
}

void ClientApp::edit_battle_prefs(const std::function<void(app::battle::State&)>& change) {
    ensure_battle_prefs();
    change(battle);
    if (auto saved = char_blob_save("battle", hb::battle_prefs_blob(battle.filters, battle.hide_filters)); !saved) {
        spdlog::error("battle list: saving the prefs failed e={}", saved.error().message());
    }
}

void ClientApp::set_battle_sort(hb::BattleSort sort) {
    edit_battle_prefs([&](app::battle::State& s) { s.filters.sort = sort; });
}

void ClientApp::set_battle_order(std::uint8_t order) {
    edit_battle_prefs([&](app::battle::State& s) { s.filters.order = order == 1 ? 1 : 0; });
}

std::optional<app::battle::ListSource> ClientApp::battle_list_source() {
    // The frame's copy when a frame was built, else the latest world update (a key fired before any frame).
    const auto& game = scene.game ? scene.game : this->game;
    if (!in_world || !game || !game->world || game->world->tile_count() == 0) return std::nullopt;
    const auto now = clock.now();
    if (!battle.clock_start) battle.clock_start = now;
    return app::battle::ListSource{game, battle.filters, app::battle::millis_since(*battle.clock_start, now)};
}

std::vector<hb::BattleEntry> ClientApp::battle_list_from(const app::battle::ListSource& source) {
    // The steps of hb::battle_list_aged, each done again only when what it reads changed.
    const auto& game = *source.game;
    if (!battle.gathered_from || battle.gathered_from->game != source.game ||
        battle.gathered_from->filters != source.filters) {
        battle.gathered = hb::gather_entries(*game.world, game.world->centre, game.player_id, source.filters);
        battle.gathered_from = app::battle::ListSource{source.game, source.filters, 0};
        battle.sorted_ages.clear();
        battle.sorted.clear();
    }
    hb::update_ages(battle.ages, battle.gathered, source.now_ms);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ages;
    ages.reserve(battle.gathered.size());
    constexpr auto unknown = std::numeric_limits<std::uint64_t>::max();
    for (const auto& e : battle.gathered) {
        const auto seen = battle.ages.seen.find(e.id);
        const auto number = battle.ages.sequence.find(e.id);
        ages.emplace_back(seen == battle.ages.seen.end() ? unknown : seen->second.first,
                          number == battle.ages.sequence.end() ? unknown : number->second);
    }
    if (battle.sorts == 0 || ages != battle.sorted_ages) {
        battle.sorted = battle.gathered;
        hb::sort_entries(battle.sorted, source.filters, battle.ages);
        if (battle.sorted.size() > hb::max_entries) battle.sorted.resize(hb::max_entries);
        battle.sorted_ages = std::move(ages);
        ++battle.sorts;
    }
    return battle.sorted;
}

std::vector<hb::BattleEntry> ClientApp::battle_list_now() {
    const auto source = battle_list_source();
    return source ? battle_list_from(*source) : std::vector<hb::BattleEntry>{};
}

void ClientApp::refresh_battle_list() {
    ensure_battle_prefs();
    // The frame asks more than once (each UI pass brings the roots up to date); only a new source gathers again.
    auto source = battle_list_source();
    if (!source || source != battle.entries_source) {
        battle.entries = source ? battle_list_from(*source) : std::vector<hb::BattleEntry>{};
        battle.entries_source = std::move(source);
    }
    // The stored scroll offset stays inside the rows.
    const auto kind = dock::DockKind::panel(dock::battle_panel);
    const auto index = dock_index_of(kind);
    const auto frame = dock_item_frame(kind);
    if (!index || !frame) return;
    float& scroll = dock.items[*index].scroll;
    const float top = hb::max_scroll(battle.entries.size(), frame->frame.h / dock_ui_scale(), battle.hide_filters);
    scroll = std::max(0.0f, std::min(scroll, top));
}

std::vector<std::uint32_t> ClientApp::battle_monster_ids() {
    ensure_battle_prefs();
    std::vector<std::uint32_t> ids;
    for (const auto& e : battle_list_now()) {
        if (hb::is_monster(e.id)) ids.push_back(e.id);
    }
    return ids;
}

bool ClientApp::greet_npc(std::uint32_t creature) {
    if (!hb::is_npc(creature)) return false;
    const auto* game = scene.game.get();
    if (game == nullptr || !game->world || game->world->tile_count() == 0) return true;
    const auto player = game->world->centre;
    const auto at = game->world->find_tile([&](kemu::game::world::Position p, const kemu::game::world::TileView& tile) {
        if (p.z != player.z) return false;
        return std::ranges::any_of(tile, [&](const kemu::game::world::Thing& t) {
            const auto* c = std::get_if<kemu::game::world::Creature>(&t);
            return c != nullptr && c->id == creature;
        });
    });
    if (!at || std::abs(int{at->x} - int{player.x}) > 3 || std::abs(int{at->y} - int{player.y}) > 3) return true;
    chat.open_channel_tab(9, "NPCs");
    send_game_command(net::cmd::SayChannelTo{9, "hi", creature});
    return true;
}

void ClientApp::apply_battle_message(const ui_host::PanelMsg& msg) {
    using Kind = ui_host::PanelMsg::Kind;
    switch (msg.kind) {
        case Kind::ToggleBattleFilter:
            edit_battle_prefs([&](app::battle::State& s) {
                if (msg.value < hb::FILTERS.size()) {
                    auto& field = s.filters.*hb::FILTERS[msg.value].field;
                    field = field ? 0 : 1;
                } else {
                    s.hide_filters = !s.hide_filters;
                }
            });
            return;
        case Kind::ToggleBattleSortDirection: set_battle_order(battle.filters.order == 1 ? 0 : 1); return;
        case Kind::OpenBattleSortMenu: open_battle_sort_menu(); return;
        default: return;
    }
}

std::uint64_t ClientApp::battle_content_key() const {
    return battle.entries.size() | std::uint64_t{static_cast<std::uint8_t>(battle.filters.sort)} << 8 |
           std::uint64_t{battle.hide_filters} << 16;
}

kemu::ui::tree::Element ClientApp::battle_body(const hud::dock_panel::PanelKey& key) const {
    hb::BattleBody body;
    body.width = key.frame.w;
    body.height = key.frame.h;
    body.scroll = key.scroll;
    body.count = battle.entries.size();
    body.hide_filters = battle.hide_filters;
    body.filter_shown = [](kemu::ui::AppRef a, std::size_t i) {
        return a.get<ClientApp>().battle.filters.*hb::FILTERS[i].field == 0;
    };
    body.rows = [](kemu::ui::AppRef a, std::size_t i) -> std::optional<hb::RowSnapshot> {
        const auto& app = a.get<ClientApp>();
        if (i >= app.battle.entries.size()) return std::nullopt;
        const auto& e = app.battle.entries[i];
        const std::uint8_t mark = app.attack_target == e.id ? 1 : app.follow_target == e.id ? 2 : 0;
        return hb::RowSnapshot{e.name, e.distance, e.health, e.skull, e.shield, mark};
    };
    return hb::battle_root(body);
}

void ClientApp::open_battle_sort_menu() {
    const auto sort = with_ui([](ClientApp&, kemu::ui::tree::Ui& tree) { return tree.rect("hud/battle/sort"); });
    if (!sort || !*sort) return;
    const auto& r = **sort;
    open_context_menu_rows(windows::context_menu::battle_sort_menu_entries(), r.x, r.y + r.h);
}

void ClientApp::decorate_battle_frame(hud::dock_panel::DockPanel& frame) const {
    namespace ku = kemu::ui;
    frame.count = [](ku::AppRef a) { return std::to_string(a.get<ClientApp>().battle.entries.size()); };
    frame.count_tone = 2;
    ui_host::PanelMsg msg;
    msg.kind = ui_host::PanelMsg::Kind::OpenBattleSortMenu;
    const auto& names = hb::SORTS[static_cast<std::size_t>(battle.filters.sort)];
    frame.title_button = ku::widgets::title_button::TitleButton::make(
                             "sort", ku::widgets::title_button::TitleGlyph::Extra,
                             ku::strings::Text::fmt(177, {{"key", names.tooltip}}))
                             .on_click(ui_host::UiMsg{msg});
}

void ClientApp::refresh_battle_hits(const kemu::ui::tree::Ui& tree) {
    const auto before = std::exchange(battle_row_hits, {});
    if (!tree.is_open("hud/battle")) return;
    std::vector<std::uint32_t> ids;
    for (const auto& e : battle.entries) ids.push_back(e.id);
    battle_row_hits = hud::dock_panel::row_hits(tree, "hud/battle/body/rows", ids);
    // Logged when the rows move or change, never per frame.
    if (battle_row_hits != before && !battle_row_hits.empty()) {
        std::string ids;
        for (const auto& [rect, id] : battle_row_hits) ids += fmt::format("{}{:#x}", ids.empty() ? "" : ",", id);
        const auto& r = battle_row_hits.front().first;
        spdlog::info("battle list: rows laid out count={} first={},{},{},{} creatures={}", battle_row_hits.size(), r.x,
                     r.y, r.w, r.h, ids);
    }
}

}  // namespace vandel
