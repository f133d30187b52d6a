/*
 * Keeps the shop and the player trade in GameState's trade part in step with their messages. apply
 * checks the opcode range and apply_read stores what read_shop, read_goods or parse_trade_side
 * returns, or clears it on a closing message. Each opening message replaces the earlier value
 * whole; nothing is merged.
 */
#include "game/opcodes/trade_shop.hpp"

#include "base/try.hpp"
#include "game/opcodes/things.hpp"

namespace kemu::game::opcodes::trade_shop {

namespace {

using protocol::InputMessage;
using protocol::Result;

Result<ShopState> read_shop(InputMessage& m) {
    ShopState shop;
    // A count of 0 gives a shop without items, which is still stored and so differs from a closed
    // shop.
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        ShopItem row;
        row.item_id = KEMU_TRY(m.get_u16());
        row.sub_type = KEMU_TRY(m.get_u8());  // always there, whatever the item's type
        row.name = KEMU_TRY(m.get_string());
        row.weight = KEMU_TRY(m.get_u32());
        row.buy_price = KEMU_TRY(m.get_u32());
        row.sell_price = KEMU_TRY(m.get_u32());
        shop.items.push_back(std::move(row));
    }
    return shop;
}

Result<ShopGoods> read_goods(InputMessage& m) {
    ShopGoods goods;
    goods.money = KEMU_TRY(m.get_u32());
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint16_t id = KEMU_TRY(m.get_u16());
        goods.items.emplace_back(id, KEMU_TRY(m.get_u8()));
    }
    return goods;
}

Result<void> apply_read(std::uint8_t opcode, InputMessage& m, const dat::Things& things, GameState& state) {
    switch (opcode) {
        // The read on the right runs before edit() on the left, so a failed read keeps the
        // previous shop. The other assignments here work the same way.
        case 0x7A: state.trade.edit().shop = KEMU_TRY(read_shop(m)); break;
        case 0x7B: state.trade.edit().shop_goods = KEMU_TRY(read_goods(m)); break;
        // Closing drops the goods along with the shop, so neither outlives the other.
        case 0x7C:
            state.trade.edit().shop.reset();
            state.trade.edit().shop_goods.reset();
            break;
        // Both sides have the same layout; only the opcode tells the own offer from the counter
        // offer.
        case 0x7D: state.trade.edit().own_trade = KEMU_TRY(parse_trade_side(m, things)); break;
        case 0x7E: state.trade.edit().counter_trade = KEMU_TRY(parse_trade_side(m, things)); break;
        case 0x7F:
            state.trade.edit().own_trade.reset();
            state.trade.edit().counter_trade.reset();
            break;
        default: break;
    }
    return {};
}

}  // namespace

Result<TradeSide> parse_trade_side(InputMessage& m, const dat::Things& things) {
    TradeSide side;
    side.name = KEMU_TRY(m.get_string());
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint16_t id = KEMU_TRY(m.get_u16());
        // Unlike a shop row, an item here has a count byte only if its type carries one; otherwise
        // it is listed with 0.
        const world::Item item = KEMU_TRY(parse_item(m, id, things));
        side.items.emplace_back(item.id, item.count);
    }
    return side;
}

DecodeResult apply(std::uint8_t opcode, InputMessage& message, const dat::Things& things, CreatureNames&,
                   GameState& state) {
    if (opcode < 0x7A || opcode > 0x7F) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(apply_read(opcode, message, things, state), GameError::from_protocol);
    return {};
}

}  // namespace kemu::game::opcodes::trade_shop
