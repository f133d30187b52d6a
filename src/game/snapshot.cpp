#include <utility>

#include "game/game_state.hpp"

namespace kemu::game {

namespace {

// The news after it moved to a snapshot, made empty, absent or false again: a moved-from list is
// already empty, a moved-from optional still holds (an emptied value). Field by field, because a
// fresh record assigned over it costs as much again as the move; a field missing here would reach
// the UI thread again with the next snapshot.
void clear_moved_news(SessionNews& n) {
    n.notice_text.reset();
    n.extended_texts.clear();
    n.cyclopedia_messages.clear();
    n.fight_modes.reset();
    n.death.reset();
    n.outfit_window.clear();
    n.creature_timers.clear();
    n.ambient_events.clear();
    n.market_answers = 0;
    n.target_cancelled = false;
    n.walk_cancelled.reset();
    n.talk_lines.clear();
    n.text_messages.clear();
    n.channel_list.clear();
    n.opened_channels.clear();
    n.opened_private_channels.clear();
    n.closed_channels.clear();
    n.own_private_channel.reset();
    n.removed_reports.clear();
    n.cancelled_reports.clear();
    n.report_locked = false;
    n.quest_log.reset();
    n.quest_line.reset();
    n.text_window.clear();
    n.list_window.clear();
    n.modal_dialog.clear();
}

}  // namespace

GameState GameState::take_snapshot() {
    // The state is copied: the map and the groups cost a pointer each (the state clones what it changes
    // next, see world.hpp and shared_group.hpp). The news moves over whole, and the state's starts
    // empty again; nothing of it is copied.
    SessionNews& news = *this;
    GameState snapshot(*this, std::move(news));
    clear_moved_news(news);
    return snapshot;
}

}  // namespace kemu::game
