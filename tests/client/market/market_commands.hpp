/*
 * Turns one network command into a line of text by testing the variant for each market command in
 * turn, with the command's general name as the fallback.
 */
#pragma once
// The market's commands as short texts, so that tests compare what went out in one line.

#include <string>
#include <variant>

#include <fmt/format.h>

#include "client/net/command.hpp"

namespace vandel::testing {

inline std::string market_command_text(const net::NetCommand& command) {
    using namespace net::cmd;
    if (std::holds_alternative<MarketLeave>(command)) return "leave";
    if (const auto* c = std::get_if<MarketBrowse>(&command)) return fmt::format("browse {}", c->item);
    if (const auto* c = std::get_if<MarketCancelOffer>(&command)) return fmt::format("cancel {}-{}", c->offer_time, c->counter);
    // Accepting 25 pieces of the offer with time 100 and counter 1 gives "accept 100-1 x25".
    if (const auto* c = std::get_if<MarketAcceptOffer>(&command)) {
        return fmt::format("accept {}-{} x{}", c->offer_time, c->counter, c->amount);
    }
    if (const auto* c = std::get_if<MarketCreateOffer>(&command)) {
        return fmt::format("create kind={} item={} amount={} price={} anonymous={}", c->kind, c->item, c->amount,
                           c->piece_price, c->anonymous);
    }
    // Other commands still yield a text, so a test expecting nothing sent also fails on a stray
    // command from outside the market.
    return std::string(net::command_name(command));
}

}  // namespace vandel::testing
