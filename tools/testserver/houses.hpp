#pragma once
// The small world's house desk: it answers the client's house requests on the cyclopedia channel (0x32, 54,
// u16 length, JSON). "houses" gets the catalogue in two chunks (or its "same" confirmation when the client
// holds the current version) and the listing in two chunks; "house_state" the state of one house as it concerns
// the character; "house_preview" the house's tile preview in two chunks (or "same"), and for a house without a
// preview an empty one (a floor without tiles) at once, so that the client never waits for it. Runs on the server's
// thread. A "house_quote" for a bid gets the desk's terms (eligible when the bid beats the standing price and
// the gold of the character's purse covers it with the first rent, else refused with a reason); a "house_mutate"
// on those terms gets a committed result, which holds the bid's maximum back from the purse, except on "Bridge
// View", whose auction has just ended and which gets a rejected one. A request id the desk has carried out before,
// in this session or an earlier one of the run (the character's ledger, which the world keeps), gets a "replayed"
// result with the first answer's code and the house's state as it is now, and changes nothing. A test can have
// the next result withheld (the change is made, its answer is not sent), so that the client's retry can be
// tried. A bid the desk took leads its house's auction at one gold over the bid it beat, in the house's state and
// in the listing alike; the auctions' dates and the quotes' times follow the real clock.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testserver/purse.hpp"
#include "testserver/script.hpp"

namespace kemu::testserver {

// What the desk did with each request id of a character's "house_mutate" requests, for the whole run.
struct HouseLedger {
    struct Receipt {
        std::uint32_t house_id = 0;
        std::string code, message;
    };
    std::map<std::string, Receipt> receipts;  // request id -> its first answer
    // How many of the next results are withheld.
    unsigned withhold = 0;
};

class HouseDesk {
public:
    // The catalogue's version, how many houses it lists, and the house whose preview the desk has.
    static constexpr const char* catalog_version = "houses-1";
    static std::size_t house_count();
    static constexpr std::uint32_t previewed_house = 1;

    // When the running auctions began and when they end, in server seconds since 1970.
    struct Auction {
        std::int64_t started_at = 0;
        std::int64_t deadline = 0;
    };
    // The server's clock in whole seconds since 1970, and the auctions' times as they stand at `now`.
    static std::int64_t seconds_now();
    static Auction auctions_from(std::int64_t now);

    // The answers to one client message of the character (id, name, purse, ledger), or none when it is not a
    // house request.
    std::optional<std::vector<Bytes>> answer(const Bytes& message, std::uint32_t player_id, const std::string& player,
                                             Purse& purse, HouseLedger& ledger);

    // The "house_mutate" request texts received, in order.
    std::vector<std::string> mutations;

private:
    // The revision of a house's state; the answers to a "house_quote" and a "house_mutate" request (its text).
    std::uint64_t revision(std::uint32_t house_id);
    Bytes quote(std::uint32_t house_id, const std::string& request, const Purse& purse);
    std::optional<Bytes> mutate(const std::string& request, std::uint32_t player_id, const std::string& player,
                                Purse& purse, HouseLedger& ledger);

    // Taken from the real clock when the desk opens, so that its dates are never in the past.
    Auction m_auction = auctions_from(seconds_now());
    std::uint64_t m_snapshot = 0;
    // Per house id: the revision of its state (the character's leading bids are its purse's).
    std::map<std::uint32_t, std::uint64_t> m_revision;
    std::map<std::string, std::uint32_t> m_quotes;  // quote id -> house id
    unsigned m_next_quote = 1;
};

}  // namespace kemu::testserver
