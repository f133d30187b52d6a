/*
 * Lists member paths of GameState once in an X-macro, which differing_fields expands into one
 * comparison per path, collecting the names of those that differ. The decode helpers compare whole
 * states with == and call it only to word a failed expectation. PrintTo keeps gtest's own report
 * of such a state to a few words.
 */
#pragma once
// Names the fields in which two game states differ, so that a failed comparison says where.

#include <ostream>
#include <string>

#include "game/game_state.hpp"

namespace kemu::game::testing {

// Each entry is pasted after `a.` and `b.`, so a path may go through `->`. A field that ==
// compares but this list lacks fails the test with no name given.
#define KEMU_GAME_STATE_FIELDS(X) \
    X(player_id) \
    X(session_end_text) \
    X(notice_text) \
    X(enter_burst_complete) \
    X(first_live_opcode) \
    X(remaining_bytes) \
    X(extended_texts) \
    X(cyclopedia_messages) \
    X(stats) \
    X(skills) \
    X(icons) \
    X(belongings->inventory) \
    X(world_light) \
    X(fight_modes) \
    X(death) \
    X(frags) \
    X(pouch_protection) \
    X(pouch_protection_slots) \
    X(belongings->torch_color) \
    X(belongings->owned_items) \
    X(quick_loot) \
    X(outfit_window) \
    X(social->vip) \
    X(social->parties) \
    X(party_revision) \
    X(social->party_nav) \
    X(social->emblems) \
    X(creature_timers) \
    X(world) \
    X(previous_position) \
    X(marks->creature_lights) \
    X(marks->creature_speeds) \
    X(marks->creature_squares) \
    X(marks->far_lights) \
    X(ambient_events) \
    X(target_cancelled) \
    X(walk_cancelled) \
    X(talk_lines) \
    X(text_messages) \
    X(channel_list) \
    X(opened_channels) \
    X(opened_private_channels) \
    X(closed_channels) \
    X(own_private_channel) \
    X(reports->rule_violation_reports) \
    X(reports->rule_violation_channel) \
    X(pending_reports) \
    X(removed_reports) \
    X(cancelled_reports) \
    X(report_locked) \
    X(quest_log) \
    X(quest_line) \
    X(windows->containers) \
    X(windows->container_closes) \
    X(text_window) \
    X(list_window) \
    X(modal_dialog) \
    X(trade->own_trade) \
    X(trade->counter_trade) \
    X(trade->shop) \
    X(trade->shop_goods) \
    X(trade->market) \
    X(market_answers)

inline std::string differing_fields(const GameState& a, const GameState& b) {
    std::string out;
// `#f` turns the path into text as written, so a difference reads like "trade->market ".
#define KEMU_COMPARE_FIELD(f) \
    if (!(a.f == b.f)) out += #f " ";
    KEMU_GAME_STATE_FIELDS(KEMU_COMPARE_FIELD)
#undef KEMU_COMPARE_FIELD
    return out;
}

}  // namespace kemu::game::testing

// gtest prints this instead of a byte dump of the whole record.
namespace kemu::game {
// Argument-dependent lookup finds this overload, so it must stay in GameState's own namespace, not
// in testing.
inline void PrintTo(const GameState&, std::ostream* os) { *os << "(a game state)"; }
}  // namespace kemu::game
