#pragma once
// Marla's shop in the small world: the list she opens to "trade" (weapons, containers, food, ammunition and
// fluids of several kinds, among them the backpack), the player's money (the coins of the character's purse),
// free capacity and goods (a stack of 255 small stones, two vials and a rope), and her answers to a look at a
// row, a purchase (with backpacks when asked), a sale and the shop's closing. Purchases and sales change the
// purse, the goods and the free capacity (kept with the character's belongings), which the world's stats then
// carry.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testserver/purse.hpp"
#include "testserver/script.hpp"

namespace kemu::testserver {

struct Belongings;

class Merchant {
public:
    struct Ware {
        std::uint16_t id = 0;
        std::uint8_t sub_type = 0;
        std::string name;
        std::uint32_t weight = 0;  // hundredths of an ounce
        std::uint32_t buy = 0, sell = 0;
        bool stackable = false;
    };

    // Trades with the coins the character carries and the goods it has.
    Merchant(Purse& purse, Belongings& belongings);
    // The goods and the free capacity of a character new to the world.
    static void furnish(Belongings& belongings);
    // The shop's list (0x7A) and the player's goods (0x7B), as one frame.
    Bytes open();
    // Whether the message is one of the shop's: look (0x79), buy (0x7A), sell (0x7B) or close (0x7C).
    static bool handles(std::uint8_t opcode) { return opcode >= 0x79 && opcode <= 0x7C; }
    // The answer's messages; a purchase or a sale ends with the goods, and `stats_changed` is set.
    std::vector<Bytes> answer(const Bytes& message, bool& stats_changed);
    // The player's free capacity, whole ounces as the stats tell it (the keep holds the hundredths).
    std::uint16_t capacity() const;

private:
    const Ware* ware(std::uint16_t id, std::uint8_t sub_type) const;
    Bytes goods_message() const;
    std::uint8_t owned(std::uint16_t id) const;
    void add_owned(std::uint16_t id, int delta);
    std::vector<Bytes> buy(const Ware& w, std::uint8_t amount, bool with_backpack);
    std::vector<Bytes> sell(const Ware& w, std::uint8_t amount);

    std::vector<Ware> m_wares;
    Purse& m_purse;
    Belongings& m_belongings;
    bool m_open = false;
};

}  // namespace kemu::testserver
