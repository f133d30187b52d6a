// The world-update merge: each snapshot the network thread sends is handed, kind of news by kind of
// news, to the features that own it, and then becomes the UI-side copy of the game state. UI thread only.

#include "client/app/world_merge/world_merge.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel::app::world_merge {

void apply_creature_timer(CreatureTimers& timers, const kemu::game::CreatureTimer& notice,
                          kemu::base::SteadyTime now) {
    if (notice.milliseconds == 0) {
        timers.erase(notice.creature_id);
        return;
    }
    timers[notice.creature_id] = render::TimedMark{now, notice.milliseconds, notice.flag};
}

void expire_creature_timers(CreatureTimers& timers, kemu::base::SteadyTime now) {
    std::erase_if(timers, [&](const auto& entry) {
        const auto& timer = entry.second;
        if (now < timer.start) return false;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - timer.start).count();
        return static_cast<std::uint64_t>(elapsed) >= timer.duration_ms;
    });
}

bool MilestoneLog::changed(Kind kind, std::string line) {
    if (m_last[kind] == line) return false;
    m_last[kind] = std::move(line);
    return true;
}

bool on_map(const kemu::game::world::WorldMap& map, std::uint32_t creature_id) { return map.has_creature(creature_id); }

void clear_one_shots(kemu::game::GameState& snapshot) {
    snapshot.walk_cancelled.reset();
    snapshot.target_cancelled = false;
    snapshot.outfit_window.clear();
    snapshot.notice_text.reset();
    snapshot.death.reset();
}

}  // namespace vandel::app::world_merge

namespace vandel {

namespace {

using chat_model::ScreenZone;
using kemu::graphics::Color;

}  // namespace

void ClientApp::on_world(std::unique_ptr<kemu::game::GameState> snapshot) {
    if (!snapshot) return;
    auto& next = *snapshot;
    const auto batch_now = batch_time.value_or(clock.now());

    // 1. Milestones.
    using Milestone = app::world_merge::MilestoneLog;
    const auto milestone = [this](Milestone::Kind kind, std::string line) {
        if (milestones.changed(kind, line)) spdlog::info("world: {}", line);
    };
    if (next.world) {
        const auto at = next.world->centre;
        milestone(Milestone::Position, fmt::format("player position x={} y={} z={}", at.x, at.y, at.z));
    }
    milestone(Milestone::Map, fmt::format("map non_empty_tiles={}", next.world ? next.world->tile_count() : 0));

    // 2. Combat modes: after entering with a saved record the client's choice wins once; otherwise the
    //    server's modes are taken.
    const auto reconcile = std::exchange(combat_reconcile, app::world_merge::CombatReconcile::Settled);
    if (next.fight_modes) {
        const app::world_merge::CombatModes server{next.fight_modes->a, next.fight_modes->b, next.fight_modes->c};
        const auto send_modes = [&] {
            if (net) net->send(net::cmd::FightModes{combat_modes.fight, combat_modes.chase, combat_modes.secure});
        };
        switch (reconcile) {
            case app::world_merge::CombatReconcile::RecordLoaded:
                if (server != combat_modes) {
                    save_combat_modes();
                    send_modes();
                }
                break;
            case app::world_merge::CombatReconcile::RecordMissing: {
                const bool differ = server != combat_modes;
                combat_modes = server;
                save_combat_modes();
                if (differ) send_modes();
                break;
            }
            case app::world_merge::CombatReconcile::Settled:
                combat_modes = server;
                save_combat_modes();
                break;
        }
    }

    // 3. More milestones.
    if (next.stats) {
        milestone(Milestone::Stats, fmt::format("stats level={} hp={} mana={}", next.stats->level, next.stats->hp, next.stats->mana));
    }
    milestone(Milestone::Misc, fmt::format("misc vip={} inventory={} containers={} text_messages={} creature_speeds={}",
                                           next.social->vip.size(), next.belongings->inventory.size(),
                                           next.windows->containers.size(), next.text_messages.size(),
                                           next.marks->creature_speeds.size()));
    if (next.enter_burst_complete) {
        spdlog::info("world: enter burst complete (stopped at first live opcode) opcode={:#04x} remaining_bytes={}",
                     next.first_live_opcode, next.remaining_bytes);
    }

    // 4. Walking glides, only with a map and a type table; then the squares seen join the minimap.
    if (things && next.world) {
        scene.walk.on_snapshot(*next.world, next, *things, batch_now, scene.predicted_step.has_value());
    }
    features.merge_world(next, app::MergeStage::Animation);

    // 5. The features' results the console refers to (the cyclopedia's, its charms' and houses'), before the
    //    console: an items list arriving with a loot line names the tracked drops that line reports.
    features.merge_world(next, app::MergeStage::BeforeConsole);

    // 6. The console takes the talk and texts; it keeps the tracked drops it saw for the game view.
    features.merge_world(next, app::MergeStage::Console);

    // 8. Announcements of something emerging go to the overlay and empty both centre places.
    features.merge_world(next, app::MergeStage::Announcements);

    // 9-10. On-screen messages, server texts first, then talk, the latest of a place winning; a tracked drop in
    //       the status line.
    features.merge_world(next, app::MergeStage::OnScreen);

    // 11-14. What the features take from the update once its messages stand on screen, in their order (a text
    //        window refused for want of room says so on the status line, over the update's own line): a
    //        refused VIP addition reopened, text windows and lists to edit, quest log and line, the outfit
    //        window, the server's modal dialogs.
    features.merge_world(next, app::MergeStage::AfterMessages);

    // 15. The minimap leaves the UI thread at most once a minute.
    features.merge_world(next, app::MergeStage::HandOff);

    // 16. Effects, missiles, texts and speech on the map, without the talk a feature hides (the ignore list's).
    if (things) {
        std::vector<kemu::game::ambient::AmbientEvent> events;
        events.reserve(next.ambient_events.size());
        for (const auto& event : next.ambient_events) {
            if (const auto* talk = std::get_if<kemu::game::ambient::Talk>(&event)) {
                if (features.hides_talk(talk->speaker, talk->speak_type, next.social->vip)) continue;
            }
            events.push_back(event);
        }
        scene.ambient.ingest(events, *things, clock.now());
    }

    // 17. Timed creature marks (the frame build draws them): each notice from its own instant, then the ones
    //     that ran out go.
    for (const auto& notice : next.creature_timers) app::world_merge::apply_creature_timer(scene.creature_marks, notice, clock.now());
    app::world_merge::expire_creature_timers(scene.creature_marks, clock.now());

    // 18. Client-side walking against the server's answer.
    features.merge_world(next, app::MergeStage::Walk);

    // 19. Targets the server cleared, or whose creature left the map.
    if (next.target_cancelled) {
        attack_target.reset();
        follow_target.reset();
    }
    if (next.world) {
        if (attack_target && !app::world_merge::on_map(*next.world, *attack_target)) attack_target.reset();
        if (follow_target && !app::world_merge::on_map(*next.world, *follow_target)) follow_target.reset();
    }

    // 20-21. The server's information text.
    if (next.notice_text) show_information(*next.notice_text);

    // 22. Death: walking stops, then what the features declared to stop with it (the auto-walk and what it was
    //     to use on arrival), and the death dialog gets its values.
    if (next.death && !dead) {
        scene.predicted_step.reset();
        scene.walk.motions.erase(player_id);
        death_steps.run();
        const auto now = clock.now();
        const auto& slot = screen_messages.at(ScreenZone::Zone1);
        if (!(slot && slot->showing(now))) {
            screen_messages.show(ScreenZone::Zone1,
                                 {"You are dead.", Color::from_srgb8(255, 255, 255, 1.0f), now, 3000});
        }
        dead = true;
        death_notice = next.death;
    }

    // 23. The snapshot, without what it announced once, is the UI-side copy.
    app::world_merge::clear_one_shots(next);
    game = std::shared_ptr<const kemu::game::GameState>(std::move(snapshot));
}

}  // namespace vandel
