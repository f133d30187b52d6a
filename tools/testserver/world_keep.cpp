/*
 * Turns a WorldKeep into one JSON document and back, and ties that document to a file. Each writer
 * ending in `_json` has a reader that takes the same shape and throws on a value that does not
 * fit. The constructor alone catches those throws, so one bad value anywhere sets the whole file
 * aside instead of loading part of it. Between the constructor and save(), m_file says whether the
 * keep may write at all, and m_written holds the text last read or written. House ledgers and
 * reports are not part of the document.
 */
#include "testserver/world_keep.hpp"

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/files.hpp"

namespace kemu::testserver {

namespace {

using nlohmann::json;

// An item is [id, count], a container [id, count, [its items]].
json item_json(const Item& item) {
    json out = json::array({item.id, item.count});
    // An empty container still gets its list, [id, count, []], while an item without contents
    // stays a pair.
    if (item.contents) {
        json inside = json::array();
        for (const Item& i : item.contents->items) inside.push_back(item_json(i));
        out.push_back(std::move(inside));
    }
    return out;
}

json items_json(const std::vector<Item>& items) {
    json out = json::array();
    for (const Item& i : items) out.push_back(item_json(i));
    return out;
}

// A number of the file as the field's type: a whole number in the type's range, else the file is refused (a
// number past the range, a fraction or an exponent would otherwise be cast without a word).
template <class T>
T whole(const json& j, const char* field) {
    // The parser stores a number without a minus sign as unsigned and one with it as signed, so
    // each branch reads its own widest type. The std::cmp_ functions compare by value across
    // signedness: -1 read for a uint16_t is below 0 and does not pass as 65535. A uint8_t count of
    // 300 fails the first range test and falls through to the throw.
    if (j.is_number_unsigned()) {
        if (const auto v = j.get<std::uint64_t>(); std::cmp_less_equal(v, std::numeric_limits<T>::max())) {
            return static_cast<T>(v);
        }
    } else if (j.is_number_integer()) {
        if (const auto v = j.get<std::int64_t>();
            std::cmp_greater_equal(v, std::numeric_limits<T>::min()) && std::cmp_less_equal(v, std::numeric_limits<T>::max())) {
            return static_cast<T>(v);
        }
    }
    // A number is quoted as it stands, as in "an item's count is 300, not a whole number from 0 to
    // 255"; another value is named by its type alone, as in "a string".
    const std::string what = j.is_number() ? j.dump() : std::string("a ") + j.type_name();
    throw std::out_of_range(std::string(field) + " is " + what + ", not a whole number from " +
                            std::to_string(std::numeric_limits<T>::min()) + " to " +
                            std::to_string(std::numeric_limits<T>::max()));
}

// How deep containers may lie in one another in the file; the world itself never holds that many.
constexpr std::size_t max_container_depth = 100;

// `depth`: how many containers hold the item.
Item item_from(const json& j, std::size_t depth = 0) {
    // make_item decides whether the item is a container, not the file: a third element on an item
    // that gets no contents is ignored.
    Item item = make_item(whole<std::uint16_t>(j.at(0), "an item's id"), whole<std::uint8_t>(j.at(1), "an item's count"));
    if (!item.contents) return item;
    // The writer gives every container its list, so one this deep would be written back as a file the next
    // start refuses: it is refused here too, with its list or without.
    if (depth == max_container_depth) {
        // The outermost container has depth 0, so 100 nested containers load and the 101st, at
        // depth 100, throws. A plain item inside the hundredth has already returned above.
        throw std::out_of_range("containers lie more than " + std::to_string(max_container_depth) + " deep");
    }
    if (j.size() > 2) {
        for (const json& inside : j.at(2)) item.contents->items.push_back(item_from(inside, depth + 1));
    }
    return item;
}

std::vector<Item> items_from(const json& j) {
    std::vector<Item> out;
    for (const json& i : j) out.push_back(item_from(i));
    return out;
}

json offer_json(const MarketBook::Offer& o) {
    return {{"time", o.time},   {"counter", o.counter}, {"item", o.item},   {"amount", o.amount}, {"price", o.price},
            {"player", o.player}, {"kind", o.kind},     {"state", o.state}, {"owner", o.owner}};
}

MarketBook::Offer offer_from(const json& j) {
    // The keys are looked up by name but the braces fill the offer by position, so this order must
    // follow the order of Offer's members.
    return {whole<std::uint32_t>(j.at("time"), "an offer's time"),
            whole<std::uint16_t>(j.at("counter"), "an offer's counter"),
            whole<std::uint16_t>(j.at("item"), "an offer's item"),
            whole<std::uint16_t>(j.at("amount"), "an offer's amount"),
            whole<std::uint64_t>(j.at("price"), "an offer's price"),
            j.at("player").get<std::string>(),
            whole<std::uint8_t>(j.at("kind"), "an offer's kind"),
            whole<std::uint8_t>(j.at("state"), "an offer's state"),
            j.at("owner").get<std::string>()};
}

json offers_json(const std::vector<MarketBook::Offer>& offers) {
    json out = json::array();
    for (const auto& o : offers) out.push_back(offer_json(o));
    return out;
}

std::vector<MarketBook::Offer> offers_from(const json& j) {
    std::vector<MarketBook::Offer> out;
    for (const json& o : j) out.push_back(offer_from(o));
    return out;
}

json belongings_json(const Belongings& b) {
    json worn = json::array();
    for (std::size_t slot = 0; slot < b.worn.size(); ++slot) {
        // Slots are written by their number from 1, and empty ones are left out: worn[0] appears
        // as [1, item].
        if (b.worn[slot]) worn.push_back(json::array({slot + 1, item_json(*b.worn[slot])}));
    }
    json squares = json::array();
    // A square whose items are all gone is written with an empty list, so its entry survives a
    // reload and stays distinct from a square without an entry.
    for (const auto& [at, items] : b.squares) {
        squares.push_back(json::array({std::get<0>(at), std::get<1>(at), std::get<2>(at), items_json(items)}));
    }
    return {{"worn", worn},
            {"inbox", b.inbox ? items_json(b.inbox->items) : json::array()},
            {"gold_pouch", b.gold_pouch ? items_json(b.gold_pouch->items) : json::array()},
            {"squares", squares},
            {"shop_goods", b.shop_goods},
            {"free_capacity", b.free_capacity},
            {"depot", b.depot},
            {"vips", b.vips}};
}

// Keys that may be absent get a fallback; the others throw when missing. An old capacity of 400
// becomes 40000 hundredths, and the largest, 65535, becomes 6553500, well within a uint32_t.
Belongings belongings_from(const json& j) {
    Belongings b;
    for (const json& worn : j.at("worn")) {
        const auto slot = whole<std::size_t>(worn.at(0), "an equipment slot");
        // Slot 0 has to be refused before the subtraction below, which would wrap around and index
        // far outside the array.
        if (slot < 1 || slot > b.worn.size()) throw std::out_of_range("equipment slot");
        b.worn[slot - 1] = item_from(worn.at(1));
    }
    b.inbox = std::make_shared<Contents>(Contents{items_from(j.at("inbox"))});
    // Worlds kept before the pouch came carry none: an empty one.
    b.gold_pouch = std::make_shared<Contents>(Contents{j.contains("gold_pouch") ? items_from(j.at("gold_pouch")) : std::vector<Item>{}});
    for (const json& square : j.at("squares")) {
        b.squares[{whole<int>(square.at(0), "a square's x"), whole<int>(square.at(1), "a square's y"),
                   whole<int>(square.at(2), "a square's floor")}] = items_from(square.at(3));
    }
    for (const json& goods : j.at("shop_goods")) {
        b.shop_goods.emplace_back(whole<std::uint16_t>(goods.at(0), "a good's item"),
                                  whole<std::uint8_t>(goods.at(1), "a good's count"));
    }
    // Worlds kept before the hundredths carry the capacity in whole ounces.
    b.free_capacity = j.contains("free_capacity")
                          ? whole<std::uint32_t>(j.at("free_capacity"), "the free capacity")
                          : std::uint32_t{whole<std::uint16_t>(j.at("capacity"), "the capacity")} * 100;
    for (const json& stored : j.at("depot")) {
        b.depot.emplace_back(whole<std::uint16_t>(stored.at(0), "a depot item"),
                             whole<std::uint16_t>(stored.at(1), "a depot amount"));
    }
    // And before the VIP list, none.
    if (j.contains("vips")) {
        for (const json& vip : j.at("vips")) b.vips.push_back(whole<std::uint32_t>(vip, "a VIP's id"));
    }
    return b;
}

// Both loops write under the same name, so a character's purse and belongings meet in one entry,
// and either may be missing. The library keeps object keys sorted, so equal keeps give equal text,
// which save() relies on.
json keep_json(const WorldKeep& keep) {
    json characters = json::object();
    for (const auto& [name, purse] : keep.purses) {
        json bids = json::array();
        // Bids are pairs in a list because a JSON object's keys can only be strings and a house is
        // a number.
        for (const auto& [house, maximum] : purse.bids) bids.push_back(json::array({house, maximum}));
        characters[name]["purse"] = {{"carried", purse.carried}, {"bank", purse.bank}, {"bids", bids}};
    }
    for (const auto& [name, b] : keep.belongings) characters[name]["belongings"] = belongings_json(b);
    json history = json::object();
    for (const auto& [name, offers] : keep.market.history) history[name] = offers_json(offers);
    return {{"characters", characters},
            {"market", {{"offers", offers_json(keep.market.offers)}, {"history", history},
                        {"next_counter", keep.market.next_counter}}}};
}

// Fills the keep in place, so a throw leaves it half read and the caller has to clear it.
void read_keep(WorldKeep& keep, const json& j) {
    for (const auto& [name, character] : j.at("characters").items()) {
        if (character.contains("purse")) {
            const json& p = character.at("purse");
            Purse& purse = keep.purses[name];
            purse.carried = whole<std::uint64_t>(p.at("carried"), "carried");
            purse.bank = whole<std::uint64_t>(p.at("bank"), "bank");
            for (const json& bid : p.at("bids")) {
                purse.bids[whole<std::uint32_t>(bid.at(0), "a bid's house")] = whole<std::uint64_t>(bid.at(1), "a bid");
            }
        }
        if (character.contains("belongings")) keep.belongings[name] = belongings_from(character.at("belongings"));
    }
    const json& market = j.at("market");
    keep.market.offers = offers_from(market.at("offers"));
    // The offers are replaced whole, but the history is filled name by name, so it is emptied
    // first to hold the file's names alone.
    keep.market.history.clear();
    for (const auto& [name, offers] : market.at("history").items()) keep.market.history[name] = offers_from(offers);
    keep.market.next_counter = whole<std::uint16_t>(market.at("next_counter"), "the market's next counter");
}

}  // namespace

WorldKeep::WorldKeep(std::filesystem::path file) : m_file(std::move(file)) {
    const auto text = base::read_regular_file(*m_file);
    if (!text) {
        std::fprintf(stderr, "testserver: the world's file cannot be read, it is left as it is: %s (%s)\n",
                     m_file->c_str(), text.error().message().c_str());
        // Without a path save() returns at once, which keeps the unreadable file from being
        // replaced.
        m_file.reset();
        return;
    }
    if (!*text) return;  // a first run
    // Two handlers are needed: the library's exceptions cover bad syntax, missing keys and wrong
    // types, and its own out_of_range does not derive from std::out_of_range, which the range,
    // slot and depth checks here throw.
    try {
        read_keep(*this, json::parse(**text));
        // This is the file's own text, not a fresh dump, so a file with other spacing is rewritten
        // at the first save even if no value changed.
        m_written = **text;
        return;
    } catch (const json::exception& e) {
        std::fprintf(stderr, "testserver: the world's file cannot be decoded: %s (%s)\n", m_file->c_str(), e.what());
    } catch (const std::out_of_range& e) {
        std::fprintf(stderr, "testserver: the world's file cannot be decoded: %s (%s)\n", m_file->c_str(), e.what());
    }
    // What was read in part goes; the file itself is kept aside, or never written over.
    purses.clear();
    belongings.clear();
    market = MarketBook();
    std::error_code moved;
    // After a successful move m_file still names the old path and m_written is empty, so the next
    // save creates a new file there.
    std::filesystem::rename(*m_file, m_file->string() + ".bad", moved);
    if (moved) {
        std::fprintf(stderr, "testserver: it could not be moved aside either; this run keeps the world to itself\n");
        m_file.reset();
    }
}

void WorldKeep::save() {
    if (!m_file) return;
    std::string text = keep_json(*this).dump();
    if (text == m_written) return;
    const std::filesystem::path tmp = m_file->string() + ".tmp";
    // The temporary file lies beside the target, so the rename stays within one directory and
    // swaps in the complete text; a failed write skips the rename and leaves the old file alone.
    std::error_code failed = base::write_owner_only(tmp, text);
    if (!failed) std::filesystem::rename(tmp, *m_file, failed);
    if (failed) {
        std::fprintf(stderr, "testserver: the world could not be written to %s (%s)\n", m_file->c_str(),
                     failed.message().c_str());
        // m_written keeps its old value here, so the next save still sees a difference and tries
        // again.
        return;
    }
    // The rename is a change to the directory, so the directory is synced as well, for the new
    // name to outlast a crash.
    base::sync_directory(m_file->parent_path());
    m_written = std::move(text);
}

}  // namespace kemu::testserver
