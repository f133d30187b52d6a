/*
 * Answers house requests from a fixed table of houses combined with what the character has bid.
 * HouseDesk::answer parses a message and branches on its kind: catalogue and listing, one house's
 * state, a preview, a quote or a mutation. A bid takes two steps, as quote gives out an id for
 * eligible terms and mutate accepts only an id given for that house. The purse holds the bids and
 * the ledger the receipts by request id; both come from the caller, while revisions, quotes and
 * the snapshot counter belong to the desk. Each state sent is worked out afresh from these.
 */
#include "testserver/houses.hpp"

#include "testserver/cyclopedia.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "assetgen/ids.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using nlohmann::json;


// These are constant facts that a bid does not change. The character's own bid lives in the purse
// and is laid over the auction price by auction_of whenever an answer is built.
struct House {
    std::uint32_t id;
    std::string_view name;
    std::uint32_t town_id;
    std::string_view town;
    std::uint64_t rent;
    std::uint32_t size, beds;
    bool guildhall;
    std::uint16_t x, y;
    // The owner's id and name (0: nobody), and a running auction's standing price (0: none).
    std::uint32_t owner_id;
    std::string_view owner;
    std::uint64_t auction_price;
};
// The loops in answer send rows 0 to 2 and 3 to 5, so the number of houses and those loops have to
// change together.
constexpr std::array<House, 6> houses{{
    {1, "Stone Cottage", 1, "Meadowbrook", 1200, 42, 2, false, 96, 102, 0, "", 0},
    {2, "Harbour Street 4", 1, "Meadowbrook", 2500, 64, 3, false, 120, 80, 0, "", 8000},
    {3, "Mill Lane 1", 1, "Meadowbrook", 900, 30, 1, false, 110, 96, 7, "Marla", 0},
    {4, "Old Guild Hall", 2, "Stonebridge", 9000, 220, 10, true, 140, 60, 0, "", 0},
    {5, "Bridge View", 2, "Stonebridge", 1800, 48, 2, false, 132, 70, 0, "", 3000},
    {6, "Quarry Hut", 2, "Stonebridge", 400, 16, 1, false, 150, 90, 0, "", 0},
}};

// The pointer leads into the constant table and stays valid. Ids start at 1, so the 0 that answer
// uses for a missing id finds nothing.
const House* find(std::uint32_t id) {
    for (const auto& h : houses) {
        if (h.id == id) return &h;
    }
    return nullptr;
}

// Holds just what is the same for every character; owner, auction and revision travel in list_row.
// The preview version must equal the one preview_answers compares with, or the client's copy would
// never count as current.
json catalog_row(const House& h) {
    return {{"id", h.id}, {"name", h.name}, {"town_id", h.town_id}, {"town", h.town}, {"rent", std::to_string(h.rent)},
            {"size", h.size}, {"guildhall", h.guildhall}, {"beds", h.beds}, {"bed_reason", nullptr},
            {"preview_version", h.id == HouseDesk::previewed_house ? "p1" : ""},
            {"preview_available", h.id == HouseDesk::previewed_house},
            {"preview_reason", h.id == HouseDesk::previewed_house ? json(nullptr) : json("no_preview")},
            {"entry", {h.x, h.y, 7}}};
}

json identity(std::uint32_t id, std::string_view name) { return {{"id", id}, {"name", name}}; }

// The character leads the auction with the maximum `leading` when it is not 0, at one gold over the desk's own
// bidder (or at the minimum of 1 gold when there was none); else the desk's own bidder leads, if any.
json auction_of(const House& h, const HouseDesk::Auction& times, std::uint64_t leading = 0, const json& character = nullptr) {
    if (leading) {
        // The character pays one gold more than the other bidder, but never above its own maximum.
        // Against 8000, a maximum of 10000 stands at 8001. On a house without an auction price, a
        // maximum of 5000 stands at 1.
        const std::uint64_t standing = h.auction_price ? std::min(h.auction_price + 1, leading) : 1;
        return {{"leader", character}, {"standing_price", std::to_string(standing)}, {"duration_hours", 24},
                {"started_at", std::to_string(times.started_at)}, {"deadline", std::to_string(times.deadline)}};
    }
    // Without a price and without a bid of the character there is no auction, and the field is
    // sent as null.
    if (!h.auction_price) return nullptr;
    return {{"leader", identity(9, "Bram")}, {"standing_price", std::to_string(h.auction_price)}, {"duration_hours", 24},
            {"started_at", std::to_string(times.started_at)}, {"deadline", std::to_string(times.deadline)}};
}

// The row depends on who asks, because the auction shows the asking character as leader when its
// purse has a bid on this house.
json list_row(const House& h, const HouseDesk::Auction& times, std::uint64_t revision, std::uint64_t leading,
              const json& character) {
    return {{"id", h.id}, {"generation", "1"}, {"revision", std::to_string(revision)},
            {"owner", h.owner_id ? identity(h.owner_id, h.owner) : json(nullptr)},
            {"auction", auction_of(h, times, leading, character)}, {"operation_status", nullptr}};
}

// The reason is dropped when the action is enabled, so a caller can name the refusal in either
// case, as the bid permission in state_of does.
json permission(bool enabled, std::string_view reason) {
    return {{"enabled", enabled}, {"reason", enabled ? json(nullptr) : json(reason)}};
}

// The maximum of the character's leading bid on the house, 0 when it leads none.
std::uint64_t leading_of(const Purse& purse, std::uint32_t house_id) {
    const auto it = purse.bids.find(house_id);
    return it == purse.bids.end() ? 0 : it->second;
}

// The character owns nothing, holds the gold of its purse (each of its leading bids holds its maximum back, in an
// escrow of its own) and may bid on any house nobody owns.
json state_of(const House& h, const HouseDesk::Auction& times, std::uint64_t revision, const Purse& purse,
              const json& character) {
    const std::uint64_t leading = leading_of(purse, h.id);
    const bool free = h.owner_id == 0;
    // The escrows cover the character's bids on all houses, not just on this one, since the gold
    // totals beside them do so too. The purse keeps one bid per house, so the house id also serves
    // as the escrow's id.
    json escrows = json::array();
    for (const auto& [house_id, maximum] : purse.bids) {
        escrows.push_back({{"id", std::to_string(house_id)}, {"house_id", house_id}, {"amount", std::to_string(maximum)},
                           {"status", "reserved"}, {"reason", "bid"}});
    }
    // The total is the sum of the two amounts sent before it: 7000 spendable and 3000 reserved
    // give 10000. Amounts are sent as decimal text, because a JSON reader that keeps numbers as
    // doubles loses exactness above 2^53.
    return {{"t", "house_state"}, {"house_id", h.id}, {"generation", "1"}, {"revision", std::to_string(revision)},
            {"owner", free ? json(nullptr) : identity(h.owner_id, h.owner)}, {"auction", auction_of(h, times, leading, character)},
            {"own", {{"spendable_gold", std::to_string(purse.spendable())}, {"reserved_gold", std::to_string(purse.held())},
                     {"total_gold", std::to_string(purse.spendable() + purse.held())},
                     {"leading_maximum", leading ? json(std::to_string(leading)) : json(nullptr)}, {"escrows", escrows},
                     {"operations", json::array()}, {"capacity", {0, 0, 0, 0, 1, 1}}}},
            {"actions", {{"bid", permission(free, "house_owned")}, {"propose_transfer", permission(false, "not_owner")},
                         {"accept_transfer", permission(false, "no_transfer")},
                         {"reject_transfer", permission(false, "no_transfer")},
                         {"cancel_transfer", permission(false, "no_transfer")}, {"leave", permission(false, "not_owner")},
                         {"keep", permission(false, "not_owner")}}},
            {"notice", nullptr}};
}

// The stone house of the small world seen from above: stone walls around a stone floor, a bed and a table.
std::vector<Bytes> preview_answers(const std::string& asked) {
    // The area spans x 92 to 99 and y 97 to 102, which makes 8 * 6 = 48 tiles, all on floor 7. The
    // table's position further down is absolute, so it has to move along when the area does.
    constexpr std::uint16_t min_x = 92, min_y = 97, width = 8, height = 6;
    if (asked == "p1") {
        return {cyclopedia_answer({{"t", "house_preview"}, {"same", true}, {"house_id", HouseDesk::previewed_house}, {"v", "p1"}})};
    }
    json tiles = json::array();
    for (std::uint16_t y = min_y; y < min_y + height; ++y) {
        for (std::uint16_t x = min_x; x < min_x + width; ++x) {
            json top = json::array();
            const bool west = x == min_x, east = x == min_x + width - 1, north = y == min_y, south = y == min_y + height - 1;
            // Corners are tested first, because a corner tile also lies on a north or south wall
            // and would otherwise get a straight piece.
            if ((west || east) && (north || south)) {
                top.push_back({ids::wall(ids::WallMaterial::Stone, ids::WallPiece::Corner), 1});
            } else if (north || south) {
                top.push_back({ids::wall(ids::WallMaterial::Stone, ids::WallPiece::Horizontal), 1});
            } else if (west || east) {
                top.push_back({ids::wall(ids::WallMaterial::Stone, ids::WallPiece::Vertical), 1});
            } else if (x == 94 && y == 100) {
                top.push_back({ids::small_table, 1});
            }
            // Every tile of the rectangle is sent, also those with nothing on the floor, so that
            // the number of tiles agrees with the tile_count given below.
            tiles.push_back({x, y, 7, {ids::stone_floor, 1}, top, json::array()});
        }
    }
    const json floors = json::array({{{"z", 7}, {"min_x", min_x}, {"min_y", min_y}, {"width", width}, {"height", height},
                                      {"tile_count", width * height}}});
    std::vector<Bytes> out;
    // 48 tiles make two chunks of 24. The second chunk runs to the end of the list, so with an odd
    // number it would take the extra tile. Both chunks repeat the floors and the total.
    const std::size_t half = tiles.size() / 2;
    for (std::size_t part = 0; part < 2; ++part) {
        json chunk_tiles = json::array();
        for (std::size_t i = part * half; i < (part ? tiles.size() : half); ++i) chunk_tiles.push_back(tiles[i]);
        out.push_back(cyclopedia_answer({{"t", "house_preview"}, {"house_id", HouseDesk::previewed_house}, {"v", "p1"},
                                      {"part", part}, {"parts", 2}, {"total_tiles", tiles.size()}, {"floors", floors},
                                      {"tiles", chunk_tiles}}));
    }
    return out;
}

}  // namespace

std::size_t HouseDesk::house_count() { return houses.size(); }

// Counts from the Unix epoch, which began at midnight UTC. auctions_from relies on this when it
// rounds down to a whole day.
std::int64_t HouseDesk::seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Takes the time as an argument instead of reading the clock, so the result depends on nothing
// else and can be checked for any moment.
HouseDesk::Auction HouseDesk::auctions_from(std::int64_t now) {
    // Auctions end at the 08:00 server save (UTC) that comes at least 12 hours after now; they began an hour ago.
    constexpr std::int64_t day = 86400, save_at = 8 * 3600;
    // Starts at 08:00 of the current day, which may be past or too near, and the loop then adds
    // whole days. From 10:00 the deadline is 08:00 the next day, 22 hours on. From 20:00 it is the
    // same, as exactly 12 hours is enough. From 21:00 that would be just 11 hours, so it becomes
    // the day after, 35 hours on.
    std::int64_t deadline = (now / day) * day + save_at;
    while (deadline < now + 12 * 3600) deadline += day;
    return {now - 3600, deadline};
}

// No value means that the message is not for this desk, and that includes broken JSON and kinds
// that do not start with "house". An empty vector means that the request was taken but has no
// answer, as with a quote for an unknown house or a withheld result.
std::optional<std::vector<Bytes>> HouseDesk::answer(const Bytes& message, std::uint32_t player_id,
                                                  const std::string& player, Purse& purse, HouseLedger& ledger) {
    if (!is_cyclopedia_request(message)) return std::nullopt;
    const std::size_t length = message[2] | message[3] << 8;
    if (message.size() - 4 < length) return std::nullopt;
    const json request = json::parse(message.begin() + 4, message.begin() + 4 + static_cast<std::ptrdiff_t>(length),
                                     nullptr, false);
    if (!request.is_object() || !request.contains("t") || !request["t"].is_string()) return std::nullopt;
    const std::string kind = request["t"];
    if (!kind.starts_with("house")) return std::nullopt;
    const std::string asked = request.contains("v") && request["v"].is_string() ? request["v"].get<std::string>() : "";
    // A missing, negative or non-numeric id becomes 0, which no house has. The error answers then
    // send null as the house id instead of 0.
    const auto house_id = request.contains("house_id") && request["house_id"].is_number_unsigned()
                              ? request["house_id"].get<std::uint32_t>()
                              : 0u;
    std::vector<Bytes> out;
    if (kind == "houses") {
        // The catalogue in two chunks (or unchanged), then the listing in two chunks of a new snapshot.
        if (asked == catalog_version) {
            out.push_back(cyclopedia_answer({{"t", "house_catalog"}, {"same", true}, {"v", catalog_version}}));
        } else {
            for (std::size_t part = 0; part < 2; ++part) {
                json rows = json::array();
                for (std::size_t i = part * 3; i < part * 3 + 3; ++i) rows.push_back(catalog_row(houses[i]));
                out.push_back(cyclopedia_answer({{"t", "house_catalog"}, {"v", catalog_version}, {"part", part}, {"parts", 2},
                                              {"total", houses.size()}, {"rows", rows}}));
            }
        }
        // Raised once before the loop, so both chunks carry the same snapshot number and can be
        // matched, while the next request gets a new one. The listing is sent even when the
        // catalogue was confirmed as unchanged.
        ++m_snapshot;
        for (std::size_t part = 0; part < 2; ++part) {
            json rows = json::array();
            for (std::size_t i = part * 3; i < part * 3 + 3; ++i) {
                const House& h = houses[i];
                rows.push_back(list_row(h, m_auction, revision(h.id), leading_of(purse, h.id), identity(player_id, player)));
            }
            out.push_back(cyclopedia_answer({{"t", "house_list_state"}, {"snapshot", std::to_string(m_snapshot)},
                                          {"part", part}, {"parts", 2}, {"total", houses.size()}, {"rows", rows}}));
        }
    } else if (kind == "house_state") {
        if (const auto* h = find(house_id)) {
            out.push_back(cyclopedia_answer(state_of(*h, m_auction, revision(house_id), purse, identity(player_id, player))));
        } else {
            out.push_back(cyclopedia_answer({{"t", "house_error"}, {"house_id", house_id ? json(house_id) : json(nullptr)},
                                          {"code", "unknown_house"}, {"message", "There is no such house."}}));
        }
    } else if (kind == "house_preview" && house_id == previewed_house) {
        return preview_answers(asked);
    } else if (kind == "house_preview") {
        // A house without a preview shows none: a floor of its entrance with no tiles on it, or, when the client
        // holds that already, the word that it is current.
        const auto* h = find(house_id);
        if (!h) {
            out.push_back(cyclopedia_answer({{"t", "house_error"}, {"house_id", house_id ? json(house_id) : json(nullptr)},
                                          {"code", "unknown_house"}, {"message", "There is no such house."}}));
        } else if (request.contains("v") && request["v"].is_string() && asked.empty()) {
            out.push_back(cyclopedia_answer({{"t", "house_preview"}, {"same", true}, {"house_id", h->id}, {"v", ""}}));
        } else {
            const json floors = json::array({{{"z", 7}, {"min_x", h->x}, {"min_y", h->y}, {"width", 1}, {"height", 1},
                                              {"tile_count", 0}}});
            out.push_back(cyclopedia_answer({{"t", "house_preview"}, {"house_id", h->id}, {"v", ""}, {"part", 0}, {"parts", 1},
                                          {"total_tiles", 0}, {"floors", floors}, {"tiles", json::array()}}));
        }
    } else if (kind == "house_quote" || kind == "house_mutate") {
        // The text is handed on exactly as received, so that the mutation log keeps what the
        // client sent. quote and mutate parse it again, which works because it has already been
        // parsed as an object above.
        const std::string text(message.begin() + 4, message.begin() + 4 + static_cast<std::ptrdiff_t>(length));
        if (kind == "house_quote") {
            // quote uses the house without checking that it exists, so this test has to come
            // first.
            if (find(house_id)) out.push_back(quote(house_id, text, purse));
        } else {
            // Logged before it is carried out, so repeated, refused and withheld mutations are in
            // the list as well.
            mutations.push_back(text);
            if (auto result = mutate(text, player_id, player, purse, ledger)) out.push_back(std::move(*result));
        }
    }
    return out;
}

// A house starts at revision 1, which is stored when it is first asked for; later calls return the
// stored number. Because asking may add an entry, the method cannot be const.
std::uint64_t HouseDesk::revision(std::uint32_t house_id) {
    return m_revision.try_emplace(house_id, 1).first->second;
}

// Terms for a bid: eligible when it beats the standing price and the gold covers it with the first rent (the
// gold the character's own bid on the house holds back counts: the new bid takes its place).
Bytes HouseDesk::quote(std::uint32_t house_id, const std::string& text, const Purse& purse) {
    const House& h = *find(house_id);
    const json request = json::parse(text);
    const std::int64_t now = seconds_now();
    const json action = request.value("action", json::object());
    // An action other than a bid gets a maximum of 0. That never beats the standing price, which
    // is at least 0, so it is refused as ineligible unless the house is owned.
    const std::uint64_t maximum = action.value("op", "") == "bid" ? std::stoull(action.value("maximum", "0")) : 0;
    const std::string generation = request.value("expected_generation", ""), revision_text = request.value("expected_revision", "");
    std::optional<std::string> reason;
    // The first reason that applies is the one told. For Bridge View, at 3000 with a rent of 1800,
    // a maximum of 3000 is ineligible, and 3001 needs 4801 gold. With 2000 spendable and an own
    // bid of 3000 on it, 5000 counts, so raising to 3100 is eligible at 4900.
    if (h.owner_id) {
        reason = "house_owned";
    } else if (maximum <= h.auction_price) {
        reason = "ineligible";
    } else if (maximum + h.rent > purse.spendable() + leading_of(purse, h.id)) {
        reason = "insufficient_funds";
    }
    json q{{"t", "house_quote"}, {"house_id", h.id}, {"generation", generation}, {"revision", revision_text},
           {"action", action}, {"eligible", !reason}, {"reason", reason ? json(*reason) : json(nullptr)},
           {"cost", {{"maximum", std::to_string(maximum)}, {"reserved_delta", std::to_string(maximum)},
                     {"first_rent", std::to_string(h.rent)}, {"spendable_gold", std::to_string(purse.spendable())},
                     {"transfer_amount", nullptr}}},
           {"server_now", std::to_string(now)}, {"quote_expires_at", std::to_string(now + 60)}, {"duration_hours", nullptr},
           {"estimated_deadline", nullptr}, {"deadline", std::to_string(m_auction.deadline)}, {"recipient", nullptr}};
    if (!reason) {
        // Refused terms get no id, so mutate has nothing to accept for them. The id is stored with
        // its house, which ties the terms to that one house.
        const std::string id = "q-" + std::to_string(m_next_quote++);
        m_quotes[id] = h.id;
        q["quote_id"] = id;
    } else {
        q["quote_id"] = nullptr;
    }
    return cyclopedia_answer(q);
}

// A mutation on the desk's terms, carried out once per request id; nothing to send while the result is withheld.
std::optional<Bytes> HouseDesk::mutate(const std::string& text, std::uint32_t player_id, const std::string& player,
                                       Purse& purse, HouseLedger& ledger) {
    const json request = json::parse(text);
    const json character = identity(player_id, player);
    const std::string request_id = request.value("request_id", "");
    json result{{"t", "house_result"}, {"request_id", request_id}, {"generation", "1"}};
    // Reads the revision and the purse at the moment it is called, so it has to run after the bid
    // has been placed. The state's own "t" is removed because it sits inside a result that has one
    // already.
    const auto finish = [&](const House& h) {
        result["revision"] = std::to_string(revision(h.id));
        result["state"] = state_of(h, m_auction, revision(h.id), purse, character);
        result["state"].erase("t");
        return cyclopedia_answer(result);
    };
    // 1. A request id seen before: its first code again, as a replay of what was done then.
    if (const auto done = ledger.receipts.find(request_id); done != ledger.receipts.end()) {
        // A repeated refusal keeps its first message, and a repeated success says that the change
        // was made before. The code is the first one in both cases, but the state sent along is
        // the current one.
        const bool made = done->second.code == "ok";
        result.update({{"status", "replayed"}, {"code", done->second.code},
                       {"message", made ? std::string("This change was made before.") : done->second.message}});
        return finish(*find(done->second.house_id));
    }
    // 2. A change on terms the desk gave.
    const std::uint32_t house_id = request.value("house_id", 0u);
    const House* h = find(house_id);
    const auto quoted = m_quotes.find(request.value("quote_id", ""));
    // The terms must be known to this desk and given for this very house. This exit writes no
    // receipt, so the same request id can still be used with valid terms. Receipts are looked up
    // before this, so a retry is answered even when its quote is not known here.
    if (!h || quoted == m_quotes.end() || quoted->second != house_id) {
        return cyclopedia_answer({{"t", "house_error"}, {"house_id", h ? json(house_id) : json(nullptr)},
                               {"code", "unknown_quote"}, {"message", "These terms are not known."}});
    }
    // This house can be quoted as eligible, yet a bid on it is refused here every time, so the
    // client can be shown an auction that ends between quote and bid. The test comes before
    // hold_bid, so no gold is held.
    if (h->name == "Bridge View") {
        result.update({{"status", "rejected"}, {"code", "auction_expired"}, {"message", "The auction has just ended."}});
    } else if (!purse.hold_bid(house_id, std::stoull(request.value("action", json::object()).value("maximum", "0")))) {
        // hold_bid is called in the condition itself: when it returns false the bid is refused,
        // and otherwise the gold is already held when the branch below runs.
        result.update({{"status", "rejected"}, {"code", "insufficient_funds"}, {"message", "You do not have enough gold."}});
    } else {
        ++m_revision[house_id];
        result.update({{"status", "committed"}, {"code", "ok"}, {"message", "Your bid is placed."}});
    }
    // Refusals get a receipt too, so repeating the request id gives the same refusal even if the
    // purse has more gold by then. It must be written before the withholding below, or a retry
    // would be carried out as a new bid.
    ledger.receipts[request_id] = {house_id, result["code"].get<std::string>(), result["message"].get<std::string>()};
    Bytes answer = finish(*h);
    // Only the answer is dropped; the bid and its receipt stand. The retry with the same request
    // id takes the replay branch, which returns before this point, so it is answered and does not
    // use up another withholding.
    if (ledger.withhold > 0) {
        --ledger.withhold;
        return std::nullopt;
    }
    return answer;
}

}  // namespace kemu::testserver
