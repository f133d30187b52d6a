#pragma once
// The small world's market: opened when the player asks Marla for it, with the bank of the character's purse as
// its balance and the character's depot; offers of other players for apples (named and anonymous, buying and
// selling) and a sword; the player's own offers and the history of finished ones. It answers browsing (0xF5 an
// item, the own offers, the history), creating (0xF6), cancelling (0xF7), accepting (0xF8) and leaving (0xF4);
// after each change it sends the market again with the lists the player looks at. Creating an offer costs the fee
// the client shows (1 % of its total, at least 20 and at most 100,000 gold, from the bank); a sell offer takes its
// goods out of the depot and a buy offer holds its total back from the bank, both given back when it is
// cancelled. Buying from an offer is paid from the bank into the depot, selling to one from the depot into the
// bank. The offers and the history are kept in a book with the character's purse and belongings
// (testserver/world_keep.hpp), so that a character who logs in again finds its offers where it left them.
// Offers end on the wall clock.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testserver/purse.hpp"
#include "testserver/script.hpp"

namespace kemu::testserver {

struct Belongings;

// Every offer of the market and each character's finished ones, for a run of the server.
struct MarketBook {
    struct Offer {
        std::uint32_t time = 0;  // the end of the auction in the book; the creation time otherwise
        std::uint16_t counter = 0;
        std::uint16_t item = 0;
        std::uint16_t amount = 0;
        std::uint64_t price = 0;
        std::string player;  // the name shown: empty when anonymous
        std::uint8_t kind = 0;  // 0 buy, 1 sell
        std::uint8_t state = 0;  // history: 1 cancelled, 3 accepted
        std::string owner;  // the character whose offer it is; empty for the other players the book starts with
    };
    // Starts with the other players' offers.
    MarketBook();

    std::vector<Offer> offers;
    std::map<std::string, std::vector<Offer>> history;  // by character
    std::uint16_t next_counter = 1;

    // A character's finished offers; a character new to the market bought five apples the week before.
    std::vector<Offer>& history_of(const std::string& character);
};

class SmallMarket {
public:
    SmallMarket(std::string player_name, MarketBook& book, Purse& purse, Belongings& belongings);
    // The depot of a character new to the world: a heap of apples (more than a count byte holds) and a sword.
    static void furnish(Belongings& belongings);
    // The fee of an offer of `amount` pieces at `price` each.
    static std::uint64_t fee(std::uint16_t amount, std::uint64_t price);

    static bool handles(std::uint8_t opcode) { return opcode >= 0xF4 && opcode <= 0xF8; }
    // 0xF6: the player's active offers, the balance and the depot.
    Bytes open();
    // The answer to one of the client's market messages, in one frame; nothing while the market is closed.
    std::vector<Bytes> answer(const Bytes& message);

    // The items of the book.
    static constexpr std::uint16_t apple = 2150, short_sword = 2900;

private:
    using Offer = MarketBook::Offer;
    bool own(const Offer& o) const { return o.owner == m_player; }
    Bytes market_message() const;
    Bytes detail(std::uint16_t item) const;
    Bytes item_lists(std::uint16_t item) const;
    Bytes own_lists() const;
    Bytes history_lists() const;
    // The player's offers of `offers` as the own-offer (0xFFFE) or history (0xFFFF) lists.
    Bytes player_lists(std::uint16_t selector, const std::vector<Offer>& offers) const;
    // The market again, with the browsed item's detail and book and the own offers.
    Bytes after_change() const;
    std::vector<Bytes> create(const Bytes& message);
    std::vector<Bytes> cancel(const Bytes& message);
    std::vector<Bytes> accept(const Bytes& message);
    // How many of `item` the depot holds, and a change of that number.
    std::uint16_t in_depot(std::uint16_t item) const;
    void store(std::uint16_t item, int change);

    std::string m_player;
    MarketBook& m_book;
    Purse& m_purse;
    Belongings& m_belongings;
    bool m_open = false;
    std::optional<std::uint16_t> m_browsed;
};

}  // namespace kemu::testserver
