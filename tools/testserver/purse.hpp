#pragma once
// A character's gold in the small world: the coins it carries, what its bank holds and what its leading house
// bids hold back. The shop takes and pays carried coins, the market trades through the bank, a house bid holds its
// maximum back and a charm bought for gold is paid from the bank first: one purse, read and changed by all of
// them, so that gold spent in one place is gone in the others. Kept by the world for a whole run of the server.

#include <cstdint>
#include <map>

namespace kemu::testserver {

struct Purse {
    // A character's gold as it first enters the world.
    static constexpr std::uint64_t start_carried = 500, start_bank = 50000;

    std::uint64_t carried = start_carried;
    std::uint64_t bank = start_bank;
    std::map<std::uint32_t, std::uint64_t> bids;  // house id -> the maximum of the character's leading bid on it

    // What the character can spend: carried and bank together.
    std::uint64_t spendable() const { return carried + bank; }
    // The gold the leading bids hold back.
    std::uint64_t held() const;
    // Pays from the bank first, then from the coins carried; nothing is paid when both together hold less.
    bool pay(std::uint64_t amount);
    // Pays from the coins carried alone; nothing is paid when they are fewer.
    bool pay_carried(std::uint64_t amount);
    // The character's bid on a house becomes `maximum` (0: none): the gold it holds back follows, taken from or
    // given back to the bank. False, and nothing changed, when the gold does not cover a higher bid.
    bool hold_bid(std::uint32_t house, std::uint64_t maximum);
};

}  // namespace kemu::testserver
