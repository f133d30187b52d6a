/*
 * Trades for one character against a shared book of offers, moving gold in the purse's bank and
 * goods in the depot. answer() picks a handler by opcode, and only after open() has marked the
 * market open. create, cancel and accept make their checks first, then change the bank, depot and
 * book together, and end in after_change(), which builds the messages afresh from that state. A
 * refusal is one line of text and changes nothing. The client names an offer by its time and
 * counter; whose offer it is depends on the owner field, not on the name shown.
 */
#include "testserver/market.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "base/bytes.hpp"
#include "testserver/small_world.hpp"
#include "testserver/world_keep.hpp"

namespace kemu::testserver {

namespace {

// These stand where an item id would, both in the client's 0xF5 request and in the 0xF9 reply, so
// no item with either id can be browsed.
constexpr std::uint16_t own_selector = 0xFFFE, history_selector = 0xFFFF;
constexpr std::uint32_t minute = 60, hour = 60 * minute, day = 24 * hour;

// Seconds since the system clock's epoch, in the u32 that offer times have on the wire.
std::uint32_t wall_seconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// Throws when the writer refuses the text, so that a message lacking one of its fields is not
// sent.
void put_market_text(base::ByteWriter& out, const std::string& text) {
    if (!out.string_u16(text)) throw std::length_error("market text too long");
}

// Saturates at the largest u64 instead of wrapping.
std::uint64_t total_of(std::uint16_t amount, std::uint64_t price) {
    // Dividing first finds the overflow before it happens: for 2 pieces at 2^63 each, the largest
    // u64 halved is 2^63 - 1, below the price, so the total saturates. The test for 0 comes first
    // because it guards the division.
    if (amount != 0 && price > std::numeric_limits<std::uint64_t>::max() / amount) return std::numeric_limits<std::uint64_t>::max();
    return price * amount;
}

// Several messages in one frame, so that the client takes them in one update.
Bytes one_frame(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

// These offers leave the owner empty, even where a name is shown, so own() does not match them for
// a named character and they can be accepted. All end times count from a single clock reading, and
// the counters run from 1 to 5.
MarketBook::MarketBook() {
    const std::uint32_t now = wall_seconds();
    const auto offer = [&](std::uint16_t item, std::uint8_t kind, std::string player, std::uint16_t amount,
                           std::uint64_t price, std::uint32_t ends_in) {
        offers.push_back({now + ends_in, next_counter++, item, amount, price, std::move(player), kind, 0, ""});
    };
    offer(SmallMarket::apple, 1, SmallWorld::trader_name, 25, 3, 2 * day + 5 * hour);
    offer(SmallMarket::apple, 1, "", 10, 2, 5 * hour + 20 * minute);
    offer(SmallMarket::apple, 0, "Hollis", 40, 1, day + 2 * hour);
    offer(SmallMarket::apple, 0, "", 5, 1, 30 * minute);
    offer(SmallMarket::short_sword, 1, "Hollis", 1, 35, 3 * day);
}

// The first call for a character creates the list and uses up a counter for its apple purchase;
// later calls only look it up. The entry needs the character as owner because player_lists()
// filters by it. The reference stays valid when other characters are added, as std::map does not
// move its elements.
std::vector<MarketBook::Offer>& MarketBook::history_of(const std::string& character) {
    const auto [it, first] = history.try_emplace(character);
    if (first) it->second.push_back({wall_seconds() - 7 * day, next_counter++, SmallMarket::apple, 5, 2, "", 0, 3, character});
    return it->second;
}

// Keeps references to the book, purse and belongings, which must outlive this object.
SmallMarket::SmallMarket(std::string player_name, MarketBook& book, Purse& purse, Belongings& belongings)
    : m_player(std::move(player_name)), m_book(book), m_purse(purse), m_belongings(belongings) {}

// Replaces the whole depot, so anything already in it is lost.
void SmallMarket::furnish(Belongings& belongings) { belongings.depot = {{apple, 300}, {short_sword, 1}}; }

// The division drops fractions before the clamp: 25 pieces at 3 make 75, then 0, then the minimum
// of 20; 100 pieces at 35 make 3500 and a fee of 35. Totals from 10,000,000 upwards, a saturated
// one included, cost 100,000.
std::uint64_t SmallMarket::fee(std::uint16_t amount, std::uint64_t price) {
    return std::clamp<std::uint64_t>(total_of(amount, price) / 100, 20, 100'000);
}

// An item without an entry counts as 0, which agrees with store() erasing entries that reach 0.
std::uint16_t SmallMarket::in_depot(std::uint16_t item) const {
    const auto it = std::ranges::find(m_belongings.depot, item, &std::pair<std::uint16_t, std::uint16_t>::first);
    return it == m_belongings.depot.end() ? 0 : it->second;
}

// Adds `change`, which may be negative, and keeps the result within 0..65535. A missing item first
// gets an entry of 0, and an entry that ends at 0 is removed, so market_message() lists only items
// that are there: 300 apples less 300 leave no entry.
void SmallMarket::store(std::uint16_t item, int change) {
    auto& depot = m_belongings.depot;
    auto it = std::ranges::find(depot, item, &std::pair<std::uint16_t, std::uint16_t>::first);
    if (it == depot.end()) it = depot.insert(depot.end(), {item, 0});
    it->second = static_cast<std::uint16_t>(std::clamp(it->second + change, 0, 0xFFFF));
    if (it->second == 0) depot.erase(it);
}

Bytes SmallMarket::open() {
    m_open = true;
    return market_message();
}

Bytes SmallMarket::market_message() const {
    base::ByteWriter out;
    out.u8(0xF6);
    // The number of active offers is counted from the book each time, so creating or cancelling
    // needs no counter of its own.
    out.u8(static_cast<std::uint8_t>(std::ranges::count_if(m_book.offers, [&](const Offer& o) { return own(o); })));
    out.u64(m_purse.bank);
    out.u16(static_cast<std::uint16_t>(m_belongings.depot.size()));
    for (const auto& [item, count] : m_belongings.depot) {
        out.u16(item);
        out.u16(count);
    }
    return out.take();
}

// The fifteen texts carry no field numbers; the client tells them apart by position, so each must
// be written, if only as an empty one.
Bytes SmallMarket::detail(std::uint16_t item) const {
    base::ByteWriter out;
    out.u8(0xF8);
    out.u16(item);
    for (std::uint8_t index = 1; index <= 15; ++index) {
        if (index == 1) {
            put_market_text(out, item == apple ? "Weight: 1.50 oz" : "Weight: 35.00 oz");
        } else if (index == 4 && item == short_sword) {
            put_market_text(out, "Attack: 11");
        } else {
            // A zero length is an empty text.
            out.u16(0);
        }
    }
    // One record each of buying and selling: transactions, total, highest, lowest.
    for (int side = 0; side < 2; ++side) {
        // The leading 1 is the number of records on this side. The fixed figures fit together: a
        // total of 42 over 14 transactions averages 3, between the highest 4 and the lowest 2.
        out.u8(1);
        out.u32(14);
        out.u64(42);
        out.u64(4);
        out.u64(2);
    }
    return out.take();
}

Bytes SmallMarket::item_lists(std::uint16_t item) const {
    base::ByteWriter out;
    out.u8(0xF9);
    out.u16(item);
    // Buy offers go out before sell offers. Each list starts with its length, so the matches are
    // gathered before anything of the list is written; the pointers hold because the book does not
    // change meanwhile.
    for (std::uint8_t kind = 0; kind < 2; ++kind) {
        std::vector<const Offer*> listed;
        for (const Offer& o : m_book.offers) {
            if (o.item == item && o.kind == kind) listed.push_back(&o);
        }
        out.u32(static_cast<std::uint32_t>(listed.size()));
        for (const Offer* o : listed) {
            // Time and counter together are what the client sends back to cancel or accept this
            // offer.
            out.u32(o->time);
            out.u16(o->counter);
            out.u16(o->amount);
            out.u64(o->price);
            put_market_text(out, o->player);
        }
    }
    return out.take();
}

Bytes SmallMarket::own_lists() const { return player_lists(own_selector, m_book.offers); }

// Although const, this can add to the book: history_of() creates the list of a character it has
// not met.
Bytes SmallMarket::history_lists() const { return player_lists(history_selector, m_book.history_of(m_player)); }

// Entries differ from those of item_lists(): they carry the item, since one list mixes items, and
// no player name.
Bytes SmallMarket::player_lists(std::uint16_t selector, const std::vector<Offer>& offers) const {
    base::ByteWriter out;
    out.u8(0xF9);
    out.u16(selector);
    for (std::uint8_t kind = 0; kind < 2; ++kind) {
        std::vector<const Offer*> listed;
        for (const Offer& o : offers) {
            if (own(o) && o.kind == kind) listed.push_back(&o);
        }
        out.u32(static_cast<std::uint32_t>(listed.size()));
        for (const Offer* o : listed) {
            out.u32(o->time);
            out.u16(o->counter);
            out.u16(o->item);
            out.u16(o->amount);
            out.u64(o->price);
            // History entries end with their state.
            if (selector == history_selector) out.u8(o->state);
        }
    }
    return out.take();
}

// The browsed item's detail and lists are included only once an item has been browsed; the own
// offers and the history always follow.
Bytes SmallMarket::after_change() const {
    std::vector<Bytes> parts{market_message()};
    if (m_browsed) {
        parts.push_back(detail(*m_browsed));
        parts.push_back(item_lists(*m_browsed));
    }
    parts.push_back(own_lists());
    parts.push_back(history_lists());
    return one_frame(parts);
}

std::vector<Bytes> SmallMarket::create(const Bytes& message) {
    // 0xF6, kind, u16 item, u16 amount, u64 piece price, anonymous.
    if (message.size() != 15) return {};
    // The size check covers opcode, kind, item, amount, price and flag (1 + 1 + 2 + 2 + 8 + 1 =
    // 15), so each read below has its bytes and can be dereferenced.
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const std::uint8_t kind = *in.u8();
    const std::uint16_t item = *in.u16();
    const std::uint16_t amount = *in.u16();
    const std::uint64_t price = *in.u64();
    const bool anonymous = *in.u8() != 0;
    if (kind > 1 || amount == 0 || price == 0) return {text_message(0x14, "Sorry, not possible.")};
    // The fee, and a buy offer's total that it holds back, come from the bank; a sell offer's goods from the depot.
    const std::uint64_t total = total_of(amount, price), charged = fee(amount, price);
    // Capping the total at the largest u64 less the fee keeps the sum from wrapping round to a
    // small cost. Buying 10 at 2 costs 20 + 20 = 40; selling the same costs only the fee of 20.
    const std::uint64_t cost = kind == 0 ? std::min(total, std::numeric_limits<std::uint64_t>::max() - charged) + charged : charged;
    if (cost > m_purse.bank) return {text_message(0x14, "You do not have enough gold.")};
    if (kind == 1 && in_depot(item) < amount) return {text_message(0x14, "You do not have enough of this item in your depot.")};
    // From here on nothing is refused, so gold and goods are not taken for an offer that is then
    // turned down.
    m_purse.bank -= cost;
    if (kind == 1) store(item, -amount);
    // An anonymous offer hides only the shown name; the owner is still recorded, so the player can
    // find and cancel it.
    m_book.offers.push_back({wall_seconds() + 30 * day, m_book.next_counter++, item, amount, price,
                             anonymous ? "" : m_player, kind, 0, m_player});
    return {after_change()};
}

std::vector<Bytes> SmallMarket::cancel(const Bytes& message) {
    // 0xF7, u32 time, u16 counter: only the player's own offers.
    if (message.size() != 7) return {};
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const std::uint32_t time = *in.u32();
    const std::uint16_t counter = *in.u16();
    const auto it =
        std::ranges::find_if(m_book.offers, [&](const Offer& o) { return own(o) && o.time == time && o.counter == counter; });
    if (it == m_book.offers.end()) return {text_message(0x14, "Sorry, not possible.")};
    // A copy, because the entry in the book is erased below while the history keeps the finished
    // offer.
    Offer done = *it;
    done.state = 1;
    // What the offer held goes back: the goods to the depot, the total to the bank; the fee stays spent.
    if (done.kind == 1) {
        store(done.item, done.amount);
    } else {
        // For 10 pieces at 2, 40 was charged and 20 comes back.
        m_purse.bank += total_of(done.amount, done.price);
    }
    m_book.history_of(m_player).push_back(done);
    m_book.offers.erase(it);
    return {after_change()};
}

std::vector<Bytes> SmallMarket::accept(const Bytes& message) {
    // 0xF8, u32 time, u16 counter, u16 amount: another player's offer, at most its amount.
    if (message.size() != 9) return {};
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const std::uint32_t time = *in.u32();
    const std::uint16_t counter = *in.u16();
    const std::uint16_t amount = *in.u16();
    const auto it =
        std::ranges::find_if(m_book.offers, [&](const Offer& o) { return !own(o) && o.time == time && o.counter == counter; });
    // The test for the end comes first, as the last one reads the offer.
    if (it == m_book.offers.end() || amount == 0 || amount > it->amount) {
        return {text_message(0x14, "Sorry, not possible.")};
    }
    const std::uint64_t gold = total_of(amount, it->price);
    // Taking a sell offer buys from it through the bank, taking a buy offer sells to it into the bank.
    const std::uint8_t kind = it->kind == 1 ? 0 : 1;
    if (kind == 0 && gold > m_purse.bank) return {text_message(0x14, "You do not have enough gold.")};
    if (kind == 1 && in_depot(it->item) < amount) {
        return {text_message(0x14, "You do not have enough of this item in your depot.")};
    }
    m_purse.bank = kind == 0 ? m_purse.bank - gold : m_purse.bank + gold;
    store(it->item, kind == 0 ? amount : -amount);
    // Recorded from the player's side, so the kind is the opposite of the offer's. This must come
    // before the erase below, which invalidates the iterator.
    m_book.history_of(m_player).push_back({wall_seconds(), it->counter, it->item, amount, it->price, "", kind, 3, m_player});
    // An offer taken in part stays in the book under the same time and counter with what is left:
    // 10 of 25 apples leave 15.
    it->amount = static_cast<std::uint16_t>(it->amount - amount);
    if (it->amount == 0) m_book.offers.erase(it);
    return {after_change()};
}

std::vector<Bytes> SmallMarket::answer(const Bytes& message) {
    if (!m_open || message.empty()) return {};
    switch (message[0]) {
        case 0xF4: m_open = false; return {};
        case 0xF5: {
            if (message.size() != 3) return {};
            // Low byte first: 0x66 0x08 is 0x0866, or 2150, the apple.
            const auto item = static_cast<std::uint16_t>(message[1] | message[2] << 8);
            // Both selectors return before m_browsed is set, so after_change() does not take one
            // for an item.
            if (item == own_selector) return {own_lists()};
            if (item == history_selector) return {history_lists()};
            m_browsed = item;
            return {one_frame({detail(item), item_lists(item)})};
        }
        case 0xF6: return create(message);
        case 0xF7: return cancel(message);
        case 0xF8: return accept(message);
        default: return {};
    }
}

}  // namespace kemu::testserver
