#include "testserver/trade.hpp"

#include <stdexcept>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/small_world.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using mapwire::WireItem;

struct Offered {
    WireItem item;
    const char* name;
};

// Irvela's offer: stackables, a charged rune and a fluid carry their counts; the rest come one each.
const std::vector<Offered>& trader_offer() {
    static const std::vector<Offered> offer{
        {{ids::apple, 5}, "5 apples"},         {{ids::arrow, 30}, "30 arrows"},
        {{ids::small_stone, 12}, "12 small stones"}, {{ids::ruby, 3}, "3 rubies"},
        {{ids::bread, 2}, "2 breads"},         {{ids::healing_rune, 3}, "a healing rune with 3 charges"},
        {{ids::vial, 7}, "a vial of mana"},    {{ids::bag, std::nullopt}, "a bag"},
        {{ids::rope, std::nullopt}, "a rope"}, {{ids::shovel, std::nullopt}, "a shovel"},
    };
    return offer;
}

std::string thing_name(const WireItem& item) {
    if (item.id == ids::gold_coin) return std::to_string(item.count.value_or(1)) + " gold coins";
    for (const Offered& o : trader_offer()) {
        if (o.item.id == item.id) return o.name;
    }
    return "an item";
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
    std::vector<WireItem> hers;
    for (const Offered& o : trader_offer()) hers.push_back(o.item);
    Bytes frame = side_message(0x7D, player, {offered});
    const Bytes counter = side_message(0x7E, SmallWorld::trader_name, hers);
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
                return {text_message(0x13, "You see " + thing_name(m_trade->offered) + ".")};
            }
            if (index >= trader_offer().size()) return {};
            return {text_message(0x13, "You see " + std::string(trader_offer()[index].name) + ".")};
        }
        case 0x7F: {
            // Irvela accepts as well: her items for the player's.
            HandOver h{m_trade->at, m_trade->stack, {}};
            for (const Offered& o : trader_offer()) h.received.push_back(o.item);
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
    // The player's item leaves its square and Irvela's items are put down there (a square holds ten things).
    if (handed) {
        if (mapwire::WireSquare* things = square(handed->at); things != nullptr && handed->stack < things->size()) {
            things->erase(things->begin() + handed->stack);
            for (const mapwire::WireItem& i : handed->received) {
                if (things->size() < 10) things->push_back(i);
            }
            out.insert(out.begin(), mapwire::square_message(handed->at, *things));
        }
    }
    if (out.empty()) return {};
    Bytes frame;
    for (const Bytes& m : out) frame.insert(frame.end(), m.begin(), m.end());
    return {frame};
}

}  // namespace kemu::testserver
