/*
 * Judges an event by its kind alone, so the result of a newer login looks just as stale as that of
 * the cancelled one.
 */
#include "client/net/event.hpp"

namespace vandel::net {

bool is_stale_after_cancel(const NetEvent& event) {
    return std::holds_alternative<ev::CharacterList>(event) || std::holds_alternative<ev::LoginFailed>(event) ||
           std::holds_alternative<ev::EnteredWorld>(event) || std::holds_alternative<ev::World>(event) ||
           std::holds_alternative<ev::ParseError>(event) || std::holds_alternative<ev::WaitingList>(event);
}

}  // namespace vandel::net
