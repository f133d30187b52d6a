#include <utility>

#include "game/game_state.hpp"

namespace kemu::game {

namespace {

// A news field moves to the snapshot, which holds a copy of it, and the state's is left empty, absent
// or false. News is usually empty, and then both already agree: nothing is moved.
template <typename T>
bool is_blank(const T& field) {
    // Asked directly where the type can say: comparing with a fresh empty optional draws GCC's false
    // maybe-uninitialised report on its payload.
    if constexpr (requires { field.has_value(); }) {
        return !field.has_value();
    } else if constexpr (requires { field.empty(); }) {
        return field.empty();
    } else {
        return field == T{};
    }
}

template <typename T>
void hand_over(T& from, T& to) {
    if (is_blank(from)) return;
    to = std::move(from);
    from = T{};
}

// The news fields: each snapshot moves them out, leaving the state's field empty, absent or false.
// A field missing here would be copied instead, and reach the UI thread again with every snapshot.
void move_news(GameState& from, GameState& to) {
    hand_over(from.ambient_events, to.ambient_events);
    hand_over(from.creature_timers, to.creature_timers);
    hand_over(from.walk_cancelled, to.walk_cancelled);
    hand_over(from.target_cancelled, to.target_cancelled);
    hand_over(from.text_messages, to.text_messages);
    hand_over(from.cyclopedia_messages, to.cyclopedia_messages);
    hand_over(from.talk_lines, to.talk_lines);
    hand_over(from.channel_list, to.channel_list);
    hand_over(from.opened_channels, to.opened_channels);
    hand_over(from.opened_private_channels, to.opened_private_channels);
    hand_over(from.own_private_channel, to.own_private_channel);
    hand_over(from.closed_channels, to.closed_channels);
    hand_over(from.removed_reports, to.removed_reports);
    hand_over(from.cancelled_reports, to.cancelled_reports);
    hand_over(from.report_locked, to.report_locked);
    hand_over(from.quest_log, to.quest_log);
    hand_over(from.quest_line, to.quest_line);
    hand_over(from.text_window, to.text_window);
    hand_over(from.list_window, to.list_window);
    hand_over(from.modal_dialog, to.modal_dialog);
    hand_over(from.outfit_window, to.outfit_window);
    hand_over(from.death, to.death);
    hand_over(from.notice_text, to.notice_text);
    hand_over(from.fight_modes, to.fight_modes);
    hand_over(from.extended_texts, to.extended_texts);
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
