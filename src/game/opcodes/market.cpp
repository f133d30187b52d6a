#include "game/opcodes/market.hpp"

#include <algorithm>

#include "base/try.hpp"

namespace kemu::game::opcodes::market {

namespace {

using protocol::InputMessage;
using protocol::Result;

constexpr std::uint16_t own_offers_selector = 0xFFFE;
constexpr std::uint16_t history_selector = 0xFFFF;
constexpr std::uint32_t max_reserved_offers = 4096;
constexpr std::size_t description_count = 15;

// Reads a u32 count and that many offers with `read_entry`, all of the given kind.
template <typename ReadEntry>
Result<std::vector<MarketOffer>> read_list(InputMessage& m, std::uint8_t kind, ReadEntry read_entry) {
    const std::uint32_t n = KEMU_TRY(m.get_u32());
    std::vector<MarketOffer> offers;
    offers.reserve(std::min(n, max_reserved_offers));
    for (std::uint32_t i = 0; i < n; ++i) {
        MarketOffer offer = KEMU_TRY(read_entry(m));
        offer.kind = kind;
        offers.push_back(std::move(offer));
    }
    return offers;
}

// The fields that own offers and history entries share, in wire order.
Result<MarketOffer> read_own_entry(InputMessage& m) {
    MarketOffer offer;
    offer.time = KEMU_TRY(m.get_u32());
    offer.counter = KEMU_TRY(m.get_u16());
    offer.item_id = KEMU_TRY(m.get_u16());
    offer.amount = KEMU_TRY(m.get_u16());
    offer.price = KEMU_TRY(m.get_u64());
    return offer;
}

// The long form carries the balance and the depot; the short one only a u16 that is not used. Which
// one came is told by the bytes left after the first byte, up to the end of the frame: three or more
// mean the long form, so a short form with any message behind it in the frame is read as long.
Result<MarketState> read_market(InputMessage& m) {
    MarketState market;
    market.active_offers = KEMU_TRY(m.get_u8());
    if (m.remaining() >= 3) {
        market.balance = KEMU_TRY(m.get_u64());
        const std::uint16_t n = KEMU_TRY(m.get_u16());
        for (std::uint16_t i = 0; i < n; ++i) {
            const std::uint16_t id = KEMU_TRY(m.get_u16());
            market.depot_items.emplace_back(id, KEMU_TRY(m.get_u16()));
        }
    } else {
        KEMU_TRY(m.get_u16());
    }
    return market;
}

Result<MarketDetail> read_detail(InputMessage& m) {
    MarketDetail detail;
    detail.item_id = KEMU_TRY(m.get_u16());
    for (std::uint8_t index = 1; index <= description_count; ++index) {
        // A zero length is an absent description: consumed, not kept.
        if (KEMU_TRY(m.peek_u16()) == 0) {
            KEMU_TRY(m.get_u16());
            continue;
        }
        detail.descriptions.emplace_back(index, KEMU_TRY(m.get_string()));
    }
    detail.buy_statistics = KEMU_TRY(read_market_detail(m));
    detail.sell_statistics = KEMU_TRY(read_market_detail(m));
    return detail;
}

// Each list replaces its stored one as soon as it is read; with no market open both are read and
// dropped.
Result<void> read_offer_lists(InputMessage& m, GameState& state) {
    const std::uint16_t selector = KEMU_TRY(m.get_u16());
    std::vector<MarketOffer>* buy = nullptr;
    std::vector<MarketOffer>* sell = nullptr;
    std::vector<MarketOffer> dropped;
    MarketState* market = state.trade->market ? &*state.trade.edit().market : nullptr;
    if (market != nullptr) {
        if (selector == own_offers_selector) {
            buy = &market->own_buy_offers;
            sell = &market->own_sell_offers;
        } else if (selector == history_selector) {
            buy = &market->history_buy;
            sell = &market->history_sell;
        } else {
            market->browsed_item = selector;
            buy = &market->buy_offers;
            sell = &market->sell_offers;
        }
    }
    const auto read = [&](std::uint8_t kind) -> Result<std::vector<MarketOffer>> {
        if (selector == own_offers_selector) return read_market_own_offers(m, kind);
        if (selector == history_selector) return read_market_history(m, kind);
        return read_market_offers(m, kind, selector);
    };
    (buy != nullptr ? *buy : dropped) = KEMU_TRY(read(0));
    (sell != nullptr ? *sell : dropped) = KEMU_TRY(read(1));
    return {};
}

Result<void> apply_read(std::uint8_t opcode, InputMessage& m, GameState& state) {
    switch (opcode) {
        case 0xF6: state.trade.edit().market = KEMU_TRY(read_market(m)); return {};
        case 0xF7: state.trade.edit().market.reset(); return {};
        case 0xF8: {
            MarketDetail detail = KEMU_TRY(read_detail(m));
            if (state.trade->market) state.trade.edit().market->detail = std::move(detail);
            return {};
        }
        case 0xF9: return read_offer_lists(m, state);
        default: return {};
    }
}

}  // namespace

Result<std::vector<MarketOffer>> read_market_offers(InputMessage& m, std::uint8_t kind, std::uint16_t item_id) {
    return read_list(m, kind, [item_id](InputMessage& in) -> Result<MarketOffer> {
        MarketOffer offer;
        offer.item_id = item_id;
        offer.time = KEMU_TRY(in.get_u32());
        offer.counter = KEMU_TRY(in.get_u16());
        offer.amount = KEMU_TRY(in.get_u16());
        offer.price = KEMU_TRY(in.get_u64());
        offer.player = KEMU_TRY(in.get_string());
        return offer;
    });
}

Result<std::vector<MarketOffer>> read_market_own_offers(InputMessage& m, std::uint8_t kind) {
    return read_list(m, kind, read_own_entry);
}

Result<std::vector<MarketOffer>> read_market_history(InputMessage& m, std::uint8_t kind) {
    return read_list(m, kind, [](InputMessage& in) -> Result<MarketOffer> {
        MarketOffer offer = KEMU_TRY(read_own_entry(in));
        const std::uint8_t offer_state = KEMU_TRY(in.get_u8());
        offer.state = offer_state < 4 ? offer_state : 0;
        return offer;
    });
}

Result<std::vector<MarketStatistics>> read_market_detail(InputMessage& m) {
    std::vector<MarketStatistics> statistics;
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        MarketStatistics s;
        s.transactions = KEMU_TRY(m.get_u32());
        s.total = KEMU_TRY(m.get_u64());
        s.highest = KEMU_TRY(m.get_u64());
        s.lowest = KEMU_TRY(m.get_u64());
        statistics.push_back(s);
    }
    return statistics;
}

DecodeResult apply(std::uint8_t opcode, InputMessage& message, const dat::Things&, CreatureNames&,
                   GameState& state) {
    if (opcode < 0xF6 || opcode > 0xF9) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(apply_read(opcode, message, state), GameError::from_protocol);
    // What the market says, but for its closing, answers what the player asked of it.
    if (opcode != 0xF7) ++state.market_answers;
    return {};
}

}  // namespace kemu::game::opcodes::market
