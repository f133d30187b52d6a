#pragma once
// Irvela's side of a player trade in the small world: once the player offers her something within reach (on a
// square beside the player, worn, or in a container the player reaches) she answers with both offers (hers ten
// items, stackables, a fluid and a charged rune among them), tells what an offered item is when it is inspected,
// accepts when the player accepts (the items change hands and the trade ends), and ends the trade with a word when
// the player rejects it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testserver/map_wire.hpp"
#include "testserver/script.hpp"

namespace kemu::testserver {

class Trader {
public:
    // What an accepted trade moves: the player's item, offered from `at` (and `stack`) as the client names it,
    // leaves there; Irvela's items take its place.
    struct HandOver {
        mapwire::WirePosition at;
        std::uint8_t stack = 0;
        mapwire::WireItem offered;
        std::vector<mapwire::WireItem> received;
    };

    // Both offers (0x7D the player's, 0x7E Irvela's) for the item the player offered from `at`.
    Bytes offers(const std::string& player, const mapwire::WireItem& offered, mapwire::WirePosition at, std::uint8_t stack);
    // Inspect (0x7E), accept (0x7F) and reject (0x80).
    static bool handles(std::uint8_t opcode) { return opcode >= 0x7E && opcode <= 0x80; }
    // The answer's messages; `handed` is set when the items changed hands.
    std::vector<Bytes> answer(const Bytes& message, std::optional<HandOver>& handed);
    bool running() const { return m_trade.has_value(); }

private:
    struct Running {
        mapwire::WireItem offered;
        mapwire::WirePosition at;
        std::uint8_t stack = 0;
    };
    std::optional<Running> m_trade;
};

}  // namespace kemu::testserver
