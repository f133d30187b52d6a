// Entering the game world: the character's identity is adopted and everything that belongs to it is
// loaded in a fixed order (interface, minimap, hotkeys, action bars, dock, map marks, records); then the
// server hears the combat modes and the reconnect setting. A re-entry after a reconnect loads nothing
// again: it re-opens the channels whose tabs are open and sends the modes.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/assets_dir.hpp"
#include "base/text.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/persist/action_bar.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/hotkeys.hpp"
#include "client/persist/minimap_saver.hpp"
#include "client/persist/paths.hpp"
#include "client/spells/table.hpp"

namespace vandel {

using kemu::base::trim;

namespace {

// A per-character file's copy in the assets directory of an older installation.
persist::fs::path legacy_copy(std::string_view folder, const persist::CharacterKey& who, std::string_view extension) {
    return kemu::base::assets_dir() / folder / persist::sanitize_path_segment(who.world) /
           persist::sanitize_path_segment(who.character, extension);
}

}  // namespace

void ClientApp::on_entered_world(std::uint32_t id, bool reports_bugs, bool is_gm) {
    auto& minimap = feature<app::minimap::MinimapFeature>();
    auto& chat_feature = feature<app::chat::ChatFeature>();
    // 1-3. The session goes into the game.
    spdlog::info("net: entered world player_id={} can_report_bugs={} is_gm={}", id, reports_bugs, is_gm);
    player_id = id;
    in_world = true;
    milestones.reset();
    feature<app::login::LoginFeature>().form.connecting = false;
    feature<app::login::LoginFeature>().form.error.reset();
    const bool reconnected = std::exchange(reconnect_attempt, std::nullopt).has_value();
    connection_failing = false;
    dead = false;
    set_screen(Screen::InGame);
    can_report_bugs = reports_bugs;
    last_ping.reset();
    attack_target.reset();
    follow_target.reset();

    // 4-13. A first entry adopts the character and loads its files; a re-entry keeps what it has.
    if (auto entered = std::exchange(pending_identity, std::nullopt)) {
        character = std::move(*entered);
        const auto& who = *character;
        const auto now = clock.now();

        // 6. The character's interface layout.
        enter_character_interface();

        // 7. The minimap; its next hand-off is at least a minute away.
        const auto map_path = persist::minimap_path_for(who.world, who.character);
        persist::migrate_from_assets(legacy_copy("minimap", who, ".bin"), map_path);
        minimap.map = persist::load_minimap_from(map_path);
        minimap.path = map_path;
        minimap.changed = false;
        frame_loop.last_minimap_handoff = now;

        // 8-9. Hotkeys and action bars.
        load_hotkeys_and_bars();

        // 10-11. The dock and the map marks.
        feature<app::dock::DockFeature>().restore_dock(who);
        minimap.load_map_marks();

        // 12. Bar 0's cells start without cooldowns.
        feature<app::hotkeys::HotkeysFeature>().state.cooldown_until[0].clear();

        // 13. Records.
        const auto ignore = char_blob_load("ignore");
        std::size_t ignore_lines = 0;
        chat_feature.panel.ignore = chat::ignore::IgnoreList::loaded(ignore, who.character, &ignore_lines);
        if (ignore) char_blob_decoded("ignore", *ignore, ignore_lines > 0);
        reopen_saved_channels();
        const auto modes = char_blob_load("combat_modes");
        std::size_t mode_lines = 0;
        combat_modes = modes ? app::world_merge::parse_combat_modes(*modes, &mode_lines) : app::world_merge::CombatModes{};
        if (modes) char_blob_decoded("combat_modes", *modes, mode_lines > 0);
        const auto chat = char_blob_load("chat_on");
        chat_feature.console.chat_on = chat && trim(*chat) == "1";
        // The switch writes "1" or "0".
        if (chat) char_blob_decoded("chat_on", *chat, trim(*chat) == "1" || trim(*chat) == "0");
        if (!chat_feature.console.chat_on) chat_feature.state.input.clear_and_close();
        character_name = who.character;
    }

    // 14. After a reconnect the channels whose tabs are open are asked for again, quietly.
    if (reconnected) {
        const auto reopen = chat_feature.panel.reopenable_channels();
        if (chat_feature.panel.own_channel_name)
            chat_feature.panel.close_channel_tab(chat_feature.panel.own_channel_id);
        if (net) {
            chat_feature.panel.reopen_pending = reopen;
            for (const auto channel : reopen) net->send(net::cmd::OpenChannel{channel});
        }
    }

    // 15. The combat record decides what the first world update does; the server hears the modes.
    combat_reconcile = char_blob_load("combat_modes") ? app::world_merge::CombatReconcile::RecordLoaded
                                                      : app::world_merge::CombatReconcile::RecordMissing;
    save_combat_modes();
    if (net) {
        net->send(net::cmd::FightModes{combat_modes.fight, combat_modes.chase, combat_modes.secure});
        net->send(net::cmd::SetAutoReconnect{settings.auto_reconnect});
    }
}

void ClientApp::load_hotkeys_and_bars() {
    auto& hotkeys = feature<app::hotkeys::HotkeysFeature>();
    const auto& who = *character;
    auto& state = hotkeys.state;

    // 1. The hotkey-manager lines; an unreadable file is never saved over this session.
    const auto keys_path = persist::hotkeys_path_for(who.world, who.character);
    persist::migrate_from_assets(legacy_copy("hotkeys", who, ".txt"), keys_path);
    auto keys = persist::load_hotkeys_from(keys_path);
    state.hotkeys = std::move(keys.config);
    state.hotkeys_path = keys.unreadable ? std::nullopt : std::optional(keys_path);
    state.unsaved_notice_shown.clear();

    // 2. Bar 0; an unreadable file leaves an empty bar that is never saved over, and no migration runs.
    const auto bar_path = persist::action_bar_path_for(who.world, who.character);
    auto bar = persist::load_action_bar_from(bar_path, spells::table());
    state.bar0 = std::move(bar.bar);
    state.bar0_path = bar.unreadable ? std::nullopt : std::optional(bar_path);
    if (bar.unreadable) return;

    // 3. Bars 1 to 8, then bar 0's one-time migrations. Bar 0 is saved first: the hotkeys file loses the
    //    lines that moved only once bar 0 holds them on disk; otherwise both stay as they were.
    ensure_action_bars();
    const auto other = actionbar::other_keys(state.bars);
    const auto hotkeys_before = state.hotkeys;
    const auto bar_before = state.bar0;
    const bool moved = actionbar::move_manager_fkeys_to_cells(state.bar0, state.hotkeys, other);
    const bool filled = actionbar::fill_default_cell_keys(state.bar0, state.hotkeys, other);
    if (moved || filled) {
        const bool saved = persist::save_action_bar_to(state.bar0, *state.bar0_path).has_value();
        if (!saved) {
            state.bar0 = bar_before;
            state.hotkeys = hotkeys_before;
        } else if (moved && state.hotkeys_path) {
            (void)persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys);
        }
    }

    // 4. The lines left go into free cells of shown bars, one by one. A line leaves the list only when
    //    its bar was saved with it; a bar that cannot be saved this session takes none.
    bool moved_any = false;
    while (!state.hotkeys.lines.empty()) {
        std::optional<app::hotkeys::CellRef> free;
        for (std::size_t n = 0; n < app::hotkeys::kBars && !free; ++n) {
            if (!hotkeys.bar_shown(n) || !hotkeys.bar_saveable(n)) continue;
            const auto& cfg = state.bar(n);
            for (std::size_t cell = 0; cell < actionbar::kCells; ++cell) {
                if (!cfg.cells[cell] && !cfg.keys[cell]) {
                    free = app::hotkeys::CellRef{n, cell};
                    break;
                }
            }
        }
        if (!free) break;
        const auto& line = state.hotkeys.lines.front();
        const auto before = state.bar(free->bar);
        auto cfg = before;
        cfg.keys[free->cell] = line.combo;
        cfg.put_payload(free->cell, actionbar::binding_from_hotkey(line));
        if (!set_action_bar_cfg(free->bar, std::move(cfg))) {
            // Not on disk: the bar returns to what its file holds and the line stays where it is.
            state.bar(free->bar) = before;
            break;
        }
        state.hotkeys.lines.erase(state.hotkeys.lines.begin());
        moved_any = true;
    }
    if (moved_any && state.hotkeys_path) (void)persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys);
}

void ClientApp::reopen_saved_channels() {
    auto& chat = feature<app::chat::ChatFeature>();
    const auto record = char_blob_load("open_channels");
    if (!record) return;
    std::vector<std::string_view> lines;
    for (std::string_view rest = *record; !rest.empty();) {
        const auto end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    const bool usable = std::ranges::any_of(lines, [](std::string_view line) {
        return trim(line) == "loot_closed" || kemu::base::parse_unsigned<std::uint16_t>(line);
    });
    char_blob_decoded("open_channels", *record, usable);
    for (const auto line : lines) {
        if (trim(line) == "loot_closed") {
            chat.panel.loot_shown = false;
            if (chat.panel.active.kind == 2) chat.panel.set_active({0, 0});
        }
    }
    if (!net) return;
    for (const auto line : lines) {
        if (const auto channel = kemu::base::parse_unsigned<std::uint16_t>(line)) net->send(net::cmd::OpenChannel{*channel});
    }
}

void ClientApp::save_open_channels() {
    std::string text;
    for (const auto tab : feature<app::chat::ChatFeature>().panel.reopenable_channels())
        text += fmt::format("{}\n", tab);
    if (!feature<app::chat::ChatFeature>().panel.loot_shown) text += "loot_closed\n";
    // A failure is logged by the record layer; leaving goes on.
    (void)char_blob_save("open_channels", text);
}

}  // namespace vandel
