#include <utility>

#include "game/game_state.hpp"

namespace kemu::game {

namespace {

// The news fields: each snapshot moves them out, leaving the state's field empty, absent or false.
// A field missing here would be copied instead, and reach the UI thread again with every snapshot.
void move_news(GameState& from, GameState& to) {
    to.ambient_events = std::exchange(from.ambient_events, {});
    to.creature_timers = std::exchange(from.creature_timers, {});
    to.walk_cancelled = std::exchange(from.walk_cancelled, std::nullopt);
    to.target_cancelled = std::exchange(from.target_cancelled, false);
    to.text_messages = std::exchange(from.text_messages, {});
    to.cyclopedia_messages = std::exchange(from.cyclopedia_messages, {});
    to.talk_lines = std::exchange(from.talk_lines, {});
    to.channel_list = std::exchange(from.channel_list, {});
    to.opened_channels = std::exchange(from.opened_channels, {});
    to.opened_private_channels = std::exchange(from.opened_private_channels, {});
    to.own_private_channel = std::exchange(from.own_private_channel, std::nullopt);
    to.closed_channels = std::exchange(from.closed_channels, {});
    to.removed_reports = std::exchange(from.removed_reports, {});
    to.cancelled_reports = std::exchange(from.cancelled_reports, {});
    to.report_locked = std::exchange(from.report_locked, false);
    to.quest_log = std::exchange(from.quest_log, std::nullopt);
    to.quest_line = std::exchange(from.quest_line, std::nullopt);
    to.text_window = std::exchange(from.text_window, {});
    to.list_window = std::exchange(from.list_window, {});
    to.modal_dialog = std::exchange(from.modal_dialog, {});
    to.outfit_window = std::exchange(from.outfit_window, {});
    to.death = std::exchange(from.death, std::nullopt);
    to.notice_text = std::exchange(from.notice_text, std::nullopt);
    to.fight_modes = std::exchange(from.fight_modes, std::nullopt);
    to.extended_texts = std::exchange(from.extended_texts, {});
}

}  // namespace

GameState GameState::take_snapshot() {
    // 1. Copy the state, news included: news is usually empty, and copying an empty list costs
    //    nothing, while a state built to hold the news would cost every field. The map is shared chunk
    //    by chunk rather than copied: the copy costs one pointer per chunk, and this state clones a
    //    chunk before it next changes it.
    std::optional<world::WorldMap> own_world = std::exchange(world, std::nullopt);
    GameState snapshot = *this;
    if (own_world) snapshot.world = own_world->share();
    world = std::move(own_world);
    // 2. Hand the news to the snapshot, replacing its copies.
    move_news(*this, snapshot);
    return snapshot;
}

}  // namespace kemu::game
