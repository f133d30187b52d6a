#include "testserver/trade.hpp"

#include <stdexcept>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/small_world.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using mapwire::WireItem;

// Irvela's offer: stackables, a charged rune and a fluid carry their counts; the rest come one each.
const std::vector<WireItem>& trader_offer() {
    static const std::vector<WireItem> offer{
        {ids::apple, 5},        {ids::arrow, 30}, {ids::small_stone, 12},    {ids::ruby, 3},
        {ids::bread, 2},        {ids::healing_rune, 3}, {ids::vial, 7},      {ids::bag, std::nullopt},
        {ids::rope, std::nullopt}, {ids::shovel, std::nullopt},
    };
    return offer;
}

Bytes side_message(std::uint8_t opcode, const std::string& name, const std::vector<WireItem>& items) {
    base::ByteWriter out;
    out.u8(opcode);
    if (!out.string_u16(name)) throw std::length_error("trade name too long");
    out.u8(static_cast<std::uint8_t>(items.size()));
    for (const WireItem& i : items) mapwire::write_thing(out, i);
    return out.take();
}

}  // namespace

Bytes Trader::offers(const std::string& player, const WireItem& offered, mapwire::WirePosition at, std::uint8_t stack) {
    m_trade = Running{offered, at, stack};
    Bytes frame = side_message(0x7D, player, {offered});
    const Bytes counter = side_message(0x7E, SmallWorld::trader_name, trader_offer());
    frame.insert(frame.end(), counter.begin(), counter.end());
    return frame;
}

std::vector<Bytes> Trader::answer(const Bytes& message, std::optional<HandOver>& handed) {
    handed.reset();
    if (message.empty() || !m_trade) return {};
    switch (message[0]) {
        case 0x7E: {
            // The side (1: Irvela's offer), then the item's index.
            if (message.size() != 3) return {};
            const std::size_t index = message[2];
            if (message[1] == 0) {
                if (index != 0) return {};
                return {text_message(0x13, "You see " + describe(m_trade->offered) + ".")};
            }
            if (index >= trader_offer().size()) return {};
            return {text_message(0x13, "You see " + describe(trader_offer()[index]) + ".")};
        }
        case 0x7F: {
            // Irvela accepts as well: her items for the player's.
            HandOver h{m_trade->at, m_trade->stack, {}};
            h.received = trader_offer();
            handed = std::move(h);
            m_trade.reset();
            return {text_message(0x16, "Trade completed."), Bytes{0x7F}};
        }
        case 0x80: m_trade.reset(); return {Bytes{0x7F}, text_message(0x14, "Trade cancelled.")};
        default: return {};
    }
}

}  // namespace kemu::testserver

namespace kemu::testserver {

std::vector<Bytes> SmallWorld::trade_answer(const Bytes& message) {
    std::optional<Trader::HandOver> handed;
    std::vector<Bytes> out = m_trader.answer(message, handed);
    // The player's item leaves its square and Irvela's items are put down there (a square holds ten things); the
    // client is shown the square whole.
    if (handed) {
        if (mapwire::WireSquare* things = square(handed->at);
            things != nullptr && handed->stack < things->size() && std::holds_alternative<mapwire::WireItem>((*things)[handed->stack])) {
            std::vector<Bytes> told;
            take_from_square(handed->at, handed->stack, 0xFF, told);  // all of it
            for (const mapwire::WireItem& i : handed->received) {
                if (square(handed->at)->size() < 10) add_to_square(handed->at, make_item(i.id, i.count.value_or(0)), told);
            }
            out.insert(out.begin(), mapwire::square_message(handed->at, *square(handed->at)));
        }
    }
    if (out.empty()) return {};
    Bytes frame;
    for (const Bytes& m : out) frame.insert(frame.end(), m.begin(), m.end());
    return {frame};
}

}  // namespace kemu::testserver
