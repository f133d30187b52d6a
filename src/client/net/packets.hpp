#pragma once
// The packet each game action (tags 10 to 82) becomes. Network thread.

#include <expected>
#include <optional>

#include "client/net/command.hpp"
#include "protocol/message.hpp"

namespace vandel::net {

// The packet body; nothing when the command carries a value its packet has no form for (a walk or
// turn direction out of range: never sent as some other direction); TooLarge for a text over 65535
// bytes. Session commands (tags 0 to 9) have no packet here.
std::expected<std::optional<kemu::protocol::Bytes>, kemu::protocol::ProtocolError> build_packet(
    const NetCommand& command);

}  // namespace vandel::net
