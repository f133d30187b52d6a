/*
 * Moves a character's gold between its coins, its bank and the bids that hold some of it back.
 * Each payment is checked before any amount changes, so a refusal leaves the purse as it was.
 */
#include "testserver/purse.hpp"

#include <algorithm>

namespace kemu::testserver {

std::uint64_t Purse::held() const {
    std::uint64_t sum = 0;
    for (const auto& [house, maximum] : bids) sum += maximum;
    return sum;
}

bool Purse::pay(std::uint64_t amount) {
    if (amount > spendable()) return false;
    const std::uint64_t from_bank = std::min(bank, amount);
    bank -= from_bank;
    carried -= amount - from_bank;
    return true;
}

bool Purse::pay_carried(std::uint64_t amount) {
    if (amount > carried) return false;
    carried -= amount;
    return true;
}

bool Purse::hold_bid(std::uint32_t house, std::uint64_t maximum) {
    const auto it = bids.find(house);
    const std::uint64_t before = it == bids.end() ? 0 : it->second;
    // Only the difference is paid: raising a bid from 300 to 500 takes 200.
    if (maximum > before && !pay(maximum - before)) return false;
    if (maximum < before) bank += before - maximum;
    if (maximum == 0) {
        bids.erase(house);
    } else {
        bids[house] = maximum;
    }
    return true;
}

}  // namespace kemu::testserver
