#pragma once
// What the small world keeps for the characters that enter it: each character's purse and belongings (what it
// wears, with what its containers hold; its Store Inbox; what lies on the squares it changed; its goods in
// Marla's shop and its depot of the market; its VIP list), and the market's offers. A run of the server keeps them across the
// character's sessions, and so the house changes each character made (its ledger, not written to the file). Given a file, the keep also outlasts the run: it starts from the file and, after every
// answer that changed it, replaces the file whole (written aside owner-only, forced to disk, renamed over it),
// so that a restart finds the purse and the goods as the last answer left them, never one without the other.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "testserver/houses.hpp"
#include "testserver/items.hpp"
#include "testserver/market.hpp"
#include "testserver/purse.hpp"
#include "testserver/rule_violations.hpp"

namespace kemu::testserver {

struct Belongings {
    using Square = std::tuple<int, int, int>;
    // Equipment slots 1 to 10 at 0 to 9.
    std::array<std::optional<Item>, 10> worn;
    // What the store delivered, shown in a window of its own.
    std::shared_ptr<Contents> inbox;
    // The pouch the quick-loot list names for gold, opened from the loot panel's gold category.
    std::shared_ptr<Contents> gold_pouch;
    // The items of each square the character changed, and of each square whose containers hold something,
    // bottom first; the world's other squares stay as the world builds them.
    std::map<Square, std::vector<Item>> squares;
    // What Marla's shop counts as the character's goods, and its free capacity in hundredths of an ounce (the
    // wares' own unit: an even purchase and sale of pieces that weigh a fraction leave it as it was).
    std::vector<std::pair<std::uint16_t, std::uint8_t>> shop_goods;
    std::uint32_t free_capacity = 0;
    // The market's depot: what the character may offer for sale and where what it buys there arrives.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> depot;
    // The ids of the players on the character's VIP list, in the order they were added.
    std::vector<std::uint32_t> vips;
};

// The sessions of one run may play at once: each holds the mutex while it answers.
struct WorldKeep {
    // A keep for the run alone.
    WorldKeep() = default;
    // A keep in `file`, read from it when it exists. A file that cannot be read or decoded is kept: it is moved
    // aside to a ".bad" sibling and the keep starts afresh, or, when it cannot be moved, the keep starts afresh
    // and never writes over it.
    explicit WorldKeep(std::filesystem::path file);

    std::mutex mutex;
    std::map<std::string, Purse> purses;
    // By character; a character without an entry has not entered the world yet.
    std::map<std::string, Belongings> belongings;
    MarketBook market;
    // By character: the house changes the desk made, for this run of the server only.
    std::map<std::string, HouseLedger> house_ledgers;
    // The rule-violation reports waiting for a gamemaster, for this run of the server only.
    ReportBook reports;

    // Writes the keep to its file when it has one and what it holds changed since it was last read or written.
    // The caller holds the mutex. A write that fails is said on stderr and tried again at the next save.
    void save();

private:
    std::optional<std::filesystem::path> m_file;
    std::string m_written;
};

}  // namespace kemu::testserver
