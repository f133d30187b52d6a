#pragma once
// What the network thread reports to the UI thread: 17 kinds, the variant's index is the kind.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/game_state.hpp"
#include "protocol/error.hpp"
#include "protocol/login.hpp"

namespace vandel::net {

namespace ev {

struct Connected {};
struct Disconnected {};
struct Message { std::vector<std::uint8_t> bytes; };
struct Error { kemu::protocol::ProtocolError error; };
struct CharacterList { kemu::protocol::login::CharacterList list; };
struct LoginFailed { std::string text; };
struct EnteredWorld { std::uint32_t player_id = 0; bool can_report_bugs = false; bool is_gm = false; };
// Boxed: a snapshot is large and events should stay small.
struct World { std::unique_ptr<kemu::game::GameState> snapshot; };
struct ParseError { std::string text; };
struct Ping { std::uint16_t ms = 0; };
struct Reconnecting { std::uint32_t attempt = 0; };
struct ReconnectFailed { std::string text; };
struct SessionEnded { std::string text; };
struct ConnectionFailing { bool failing = false; };
struct WaitingList { std::string text; std::uint8_t seconds = 0; };
struct Cancelled {};
struct LogoutRefused {};

}  // namespace ev

using NetEvent = std::variant<ev::Connected, ev::Disconnected, ev::Message, ev::Error, ev::CharacterList,
                              ev::LoginFailed, ev::EnteredWorld, ev::World, ev::ParseError, ev::Ping,
                              ev::Reconnecting, ev::ReconnectFailed, ev::SessionEnded, ev::ConnectionFailing,
                              ev::WaitingList, ev::Cancelled, ev::LogoutRefused>;

// While a cancelled login's results may still be on their way, these are dropped by the drain:
// character lists, login failures, world entries, world updates, parse errors and waiting lists.
bool is_stale_after_cancel(const NetEvent& event);

// The text the loop puts into SessionEnded when a live session's connection is lost.
inline constexpr const char* connection_lost_text =
    "Your connection has been lost.\nEither your network or the server went down.";

// The failure reported for entering the world while the type file is not loaded.
inline constexpr const char* no_type_table_text = "cannot enter the world: the type file is not loaded";

}  // namespace vandel::net
