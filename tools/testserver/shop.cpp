/*
 * Runs the small world's shop, which trades a fixed list of wares against the player's carried
 * gold, goods and free capacity. open() starts a trade, answer() then reads the client's requests
 * and hands them to buy() or sell(), and SmallWorld::shop_answer joins the replies into one frame.
 * Both check everything before they change anything, so a refused trade leaves gold, goods and
 * capacity alone.
 */
#include "testserver/shop.hpp"

#include <algorithm>
#include <stdexcept>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/small_world.hpp"
#include "testserver/world_keep.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;

// In hundredths of an ounce, so 18 ounces. The backpack's row and the backpacks added by buy()
// both use it and so weigh the same.
constexpr std::uint32_t backpack_weight = 1800;
// The most free capacity the stats can tell, in hundredths: 65,535 whole ounces and a fraction.
constexpr std::uint64_t most_capacity = 0xFFFF * 100 + 99;

void shop_text(base::ByteWriter& out, const std::string& text) {
    if (!out.string_u16(text)) throw std::length_error("shop text too long");
}

// Little-endian: the bytes 0x34 0x12 read as 0x1234. The caller makes sure that at + 1 lies inside
// the message.
std::uint16_t read_u16(const Bytes& m, std::size_t at) { return static_cast<std::uint16_t>(m[at] | m[at + 1] << 8); }

}  // namespace

// The three vials share an id and differ by sub type, so a ware is looked up by both. A price of 0
// closes that side of the trade: the small stone can be sold to the shop but not bought.
Merchant::Merchant(Purse& purse, Belongings& belongings)
    : m_wares{{ids::short_sword, 0, "short sword", 3500, 30, 10, false},
              {ids::wooden_shield, 0, "wooden shield", 4000, 25, 8, false},
              {ids::leather_armor, 0, "leather armor", 12000, 60, 15, false},
              {ids::backpack, 0, "backpack", backpack_weight, 20, 5, false},
              {ids::bag, 0, "bag", 800, 8, 2, false},
              {ids::apple, 0, "apple", 150, 3, 1, true},
              {ids::arrow, 0, "arrow", 70, 2, 1, true},
              {ids::small_stone, 0, "small stone", 100, 0, 1, true},
              {ids::vial, 0, "empty vial", 180, 2, 1, false},
              {ids::vial, 7, "vial of mana", 180, 50, 10, false},
              {ids::vial, 10, "vial of life", 180, 60, 0, false},
              {ids::flask, 1, "flask of water", 300, 8, 0, false},
              {ids::rope, 0, "rope", 1800, 50, 8, false}},
      m_purse(purse),
      m_belongings(belongings) {}

void Merchant::furnish(Belongings& belongings) {
    belongings.shop_goods = {{ids::small_stone, 255}, {ids::vial, 2}, {ids::rope, 1}};
    belongings.free_capacity = 470 * 100;
}

std::uint16_t Merchant::capacity() const {
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(m_belongings.free_capacity / 100, 0xFFFF));
}

Bytes Merchant::open() {
    m_open = true;
    base::ByteWriter out;
    out.u8(0x7A);
    out.u8(static_cast<std::uint8_t>(m_wares.size()));
    for (const Ware& w : m_wares) {
        out.u16(w.id);
        out.u8(w.sub_type);
        shop_text(out, w.name);
        out.u32(w.weight);
        out.u32(w.buy);
        out.u32(w.sell);
    }
    Bytes frame = out.take();
    const Bytes goods = goods_message();
    frame.insert(frame.end(), goods.begin(), goods.end());
    return frame;
}

std::vector<Bytes> Merchant::answer(const Bytes& message, bool& stats_changed) {
    stats_changed = false;
    if (message.empty() || !m_open) return {};
    const std::uint8_t opcode = message[0];
    // Closing is handled before the length check because it needs nothing but its opcode.
    if (opcode == 0x7C) {
        m_open = false;
        return {};
    }
    if (message.size() < 4) return {};
    const Ware* w = ware(read_u16(message, 1), message[3]);
    if (w == nullptr) return {text_message(0x14, "Sorry, not possible.")};
    if (opcode == 0x79) return {text_message(0x13, "You see " + w->name + ".")};
    // Seven bytes: opcode, two of id, sub type, amount, one that is not read here, and the
    // backpack flag.
    if (opcode == 0x7A && message.size() == 7) {
        auto out = buy(*w, message[4], message[6] != 0);
        // A refusal is one message and a completed trade two, the text and the goods, so the count
        // tells whether the stats changed. buy() and sell() must keep to this.
        stats_changed = out.size() > 1;
        return out;
    }
    if (opcode == 0x7B && message.size() == 6) {
        auto out = sell(*w, message[4]);
        stats_changed = out.size() > 1;
        return out;
    }
    return {};
}

std::vector<Bytes> Merchant::buy(const Ware& w, std::uint8_t amount, bool with_backpack) {
    if (w.buy == 0 || amount == 0) return {text_message(0x14, "This is not for sale.")};
    // One backpack holds a stack, or twenty pieces of anything else.
    const std::uint32_t backpacks = with_backpack ? (w.stackable ? 1u : (amount + 19u) / 20u) : 0u;
    // The lookup finds its ware as long as the list holds a backpack of sub type 0.
    const Ware& backpack = *ware(ids::backpack, 0);
    // Twenty-one empty vials with backpacks need (21 + 19) / 20 = 2 of them: 42 + 40 = 82 gold and
    // 3,780 + 3,600 = 7,380 hundredths of an ounce.
    const std::uint64_t cost = std::uint64_t{w.buy} * amount + std::uint64_t{backpack.buy} * backpacks;
    const std::uint64_t weight = std::uint64_t{w.weight} * amount + std::uint64_t{backpack_weight} * backpacks;
    if (cost > m_purse.carried) return {text_message(0x14, "You do not have enough money.")};
    std::uint32_t& capacity = m_belongings.free_capacity;
    if (weight > capacity) return {text_message(0x14, "You do not have enough capacity.")};
    // This cannot fail, since the cost was compared with the carried coins above.
    m_purse.pay_carried(cost);
    capacity = static_cast<std::uint32_t>(capacity - weight);
    add_owned(w.id, amount);
    if (backpacks > 0) add_owned(ids::backpack, static_cast<int>(backpacks));
    return {text_message(0x16, "You bought " + std::to_string(amount) + " x " + w.name + " for " + std::to_string(cost) +
                                   " gold."),
            goods_message()};
}

std::vector<Bytes> Merchant::sell(const Ware& w, std::uint8_t amount) {
    // Asking to sell 5 with 2 owned sells 2, and an amount of 0 is refused like owning none.
    const std::uint8_t n = std::min(amount, owned(w.id));
    if (w.sell == 0) return {text_message(0x14, "The shop does not want this item.")};
    if (n == 0) return {text_message(0x14, "You do not have this object.")};
    m_purse.carried += std::uint64_t{w.sell} * n;
    std::uint32_t& capacity = m_belongings.free_capacity;
    // Added up in 64 bits and then capped, so the capacity stays within what the stats can tell.
    capacity = static_cast<std::uint32_t>(std::min(most_capacity, std::uint64_t{capacity} + std::uint64_t{w.weight} * n));
    add_owned(w.id, -n);
    return {text_message(0x16, "You sold " + std::to_string(n) + " x " + w.name + " for " + std::to_string(w.sell * n) +
                                   " gold."),
            goods_message()};
}

const Merchant::Ware* Merchant::ware(std::uint16_t id, std::uint8_t sub_type) const {
    const auto it = std::ranges::find_if(m_wares, [&](const Ware& w) { return w.id == id && w.sub_type == sub_type; });
    return it == m_wares.end() ? nullptr : &*it;
}

Bytes Merchant::goods_message() const {
    base::ByteWriter out;
    out.u8(0x7B);
    out.u32(static_cast<std::uint32_t>(std::min<std::uint64_t>(m_purse.carried, 0xFFFF'FFFF)));
    out.u8(static_cast<std::uint8_t>(m_belongings.shop_goods.size()));
    for (const auto& [id, count] : m_belongings.shop_goods) {
        out.u16(id);
        out.u8(count);
    }
    return out.take();
}

std::uint8_t Merchant::owned(std::uint16_t id) const {
    const auto it = std::ranges::find_if(m_belongings.shop_goods, [&](const auto& g) { return g.first == id; });
    return it == m_belongings.shop_goods.end() ? 0 : it->second;
}

void Merchant::add_owned(std::uint16_t id, int delta) {
    auto it = std::ranges::find_if(m_belongings.shop_goods, [&](const auto& g) { return g.first == id; });
    // A new id starts at 0 at the end of the list, and an entry that ends at 0 is taken out below,
    // so no empty entries stay among the goods.
    if (it == m_belongings.shop_goods.end()) it = m_belongings.shop_goods.insert(m_belongings.shop_goods.end(), {id, 0});
    it->second = static_cast<std::uint8_t>(std::clamp(it->second + delta, 0, 255));
    if (it->second == 0) m_belongings.shop_goods.erase(it);
}

}  // namespace kemu::testserver

namespace kemu::testserver {

std::vector<Bytes> SmallWorld::shop_answer(const Bytes& message) {
    bool stats_changed = false;
    std::vector<Bytes> out = m_merchant.answer(message, stats_changed);
    if (stats_changed) out.push_back(stats_message());
    // With nothing to say no frame is sent, rather than an empty one.
    if (out.empty()) return {};
    Bytes frame;
    for (const Bytes& m : out) frame.insert(frame.end(), m.begin(), m.end());
    return {frame};
}

}  // namespace kemu::testserver
