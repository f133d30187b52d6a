// The small world's items as the player meets them: a Look at a thing, a use of a container (or of the book and
// the letter), the container windows with their pages and their way up, and moving an item between the map, the
// equipment slots and the containers.

#include <algorithm>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "game/catalog.hpp"
#include "testserver/small_world.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using namespace mapwire;

// A window shows its container eight slots a page; slot 254 of a window is the container it lies in.
constexpr std::uint16_t page_size = 8;
// On a page, item slots run from 0 to 7, so this value cannot name an item in view; target_of
// tests for it before it adds the page's first slot.
constexpr std::uint8_t parent_slot = 254;
constexpr const char* not_possible = "Sorry, not possible.";
constexpr const char* too_far = "You are too far away.";

// Refusals go out as text type 0x14, while a Look's answer uses 0x13.
Bytes refusal(const char* text) { return text_message(0x14, text); }

// The two reads in one declaration run in order, x before y. A missing byte reads as 0; the
// callers here check the message's length first, so they do not meet that case.
WirePosition read_position(base::ByteReader& in) {
    const auto x = in.u16(), y = in.u16();
    const auto z = in.u8();
    return {x.value_or(0), y.value_or(0), z.value_or(0)};
}

// Whether `inner` is `outer` or lies somewhere inside it.
bool holds(const Contents& outer, const Contents* inner) {
    // Containers are compared by address, not by what they hold: two bags with equal items are
    // still two bags. The container itself counts as held, which is what keeps a bag from being
    // put into itself.
    if (&outer == inner) return true;
    return std::ranges::any_of(outer.items, [&](const Item& i) { return i.contents && holds(*i.contents, inner); });
}

// The container among `tree` and everything inside it that holds `contents` as one of its items.
std::shared_ptr<Contents> holder_in(const std::shared_ptr<Contents>& tree, const Contents* contents) {
    // The search goes depth first and looks only at items inside `tree`. When `contents` is the
    // tree's own root the answer is null, so an outermost container has no holder.
    if (!tree) return nullptr;
    for (const Item& i : tree->items) {
        if (!i.contents) continue;
        if (i.contents.get() == contents) return tree;
        if (auto found = holder_in(i.contents, contents)) return found;
    }
    return nullptr;
}

// The item among `items`, or inside them, whose contents are `contents`.
const Item* container_in(const std::vector<Item>& items, const Contents* contents) {
    // The result points into the vector searched, so it holds good only until that vector changes.
    for (const Item& i : items) {
        if (!i.contents) continue;
        if (i.contents.get() == contents) return &i;
        if (const Item* found = container_in(i.contents->items, contents)) return found;
    }
    return nullptr;
}

// The item whose contents are `contents`, wherever the character's things are: worn, on the map, in the gold
// pouch, in the Store Inbox, or inside any of them.
const Item* container_item(const Belongings& b, const Contents* contents) {
    // A worn item is itself a candidate, so it is compared before its contents are searched; the
    // slots are optional and may be empty.
    for (const auto& worn : b.worn) {
        if (!worn || !worn->contents) continue;
        if (worn->contents.get() == contents) return &*worn;
        if (const Item* found = container_in(worn->contents->items, contents)) return found;
    }
    for (const auto& [at, items] : b.squares) {
        if (const Item* found = container_in(items, contents)) return found;
    }
    if (b.gold_pouch) {
        if (const Item* found = container_in(b.gold_pouch->items, contents)) return found;
    }
    return b.inbox ? container_in(b.inbox->items, contents) : nullptr;
}

// An id the catalog has no name for is titled "container".
std::string container_name(std::uint16_t id) { return std::string(kemu::game::catalog::name(id).value_or("container")); }

// Joins the messages in their order, so a move's removal and its arrival travel as one piece.
Bytes one_frame(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

std::optional<SmallWorld::Place> SmallWorld::place_of(WirePosition at, std::uint8_t stack) const {
    // Any x but 0xFFFF is a real map square. With 0xFFFF, y names a window (bit 0x40 set, its id
    // in the low four bits) or an equipment slot.
    if (at.x != 0xFFFF) return Place{Place::Kind::Square, at, stack, 0, 0};
    if ((at.y & 0x40) != 0) {
        const auto id = static_cast<std::uint8_t>(at.y & 0x0F);
        const auto window = m_windows.find(id);
        // A window that is not open gives no place, so the later `m_windows.at(place.slot)` calls
        // find theirs as long as it stays open.
        if (window == m_windows.end()) return std::nullopt;
        // The client counts slots from the start of the page it sees. With y = 0x43 and z = 2,
        // while window 3 shows the page from slot 8, the place is slot 10 of the container.
        // Whether an item lies there is left to item_at.
        return Place{Place::Kind::Window, at, 0, id, std::size_t{window->second.first} + at.z};
    }
    if (at.y >= 1 && at.y <= 10) return Place{Place::Kind::Worn, at, 0, static_cast<std::uint8_t>(at.y), 0};
    return std::nullopt;
}

std::shared_ptr<Contents> SmallWorld::held_at(WirePosition p, std::uint8_t stack) const {
    const auto squares = m_squares.find({p.x, p.y, p.z});
    const auto held = m_held.find({p.x, p.y, p.z});
    if (squares == m_squares.end() || held == m_held.end() || stack >= squares->second.size()) return nullptr;
    // m_held has no stack indexes, only the contents in stack order, so the containers below the
    // wanted one are counted. With containers at stack indexes 1 and 3, index 3 counts one below
    // it and gets the second entry.
    std::size_t ordinal = 0;
    for (std::size_t i = 0; i < stack; ++i) {
        const auto* item = std::get_if<WireItem>(&squares->second[i]);
        ordinal += item != nullptr && facts(item->id).container;
    }
    const auto* item = std::get_if<WireItem>(&squares->second[stack]);
    // A thing that is no container, or a container with no entry of its own in m_held, has no
    // contents to give.
    if (item == nullptr || !facts(item->id).container || ordinal >= held->second.size()) return nullptr;
    return held->second[ordinal];
}

std::optional<Item> SmallWorld::item_at(const Place& place) const {
    switch (place.kind) {
        case Place::Kind::Square: {
            const auto it = m_squares.find({place.at.x, place.at.y, place.at.z});
            if (it == m_squares.end() || place.stack >= it->second.size()) return std::nullopt;
            const auto* item = std::get_if<WireItem>(&it->second[place.stack]);
            if (item == nullptr) return std::nullopt;
            // The answer is a copy, but its contents pointer is shared, so it still leads to the
            // container on the map. An item without a count reads as count 0.
            return Item{item->id, item->count.value_or(0), held_at(place.at, place.stack)};
        }
        // Slots count from 1 and the array from 0; place_of lets only 1 to 10 through. An empty
        // slot comes back as no item.
        case Place::Kind::Worn: return m_belongings.worn[place.slot - 1];
        case Place::Kind::Window: {
            const auto& items = m_windows.at(place.slot).contents->items;
            if (place.index >= items.size()) return std::nullopt;
            return items[place.index];
        }
    }
    return std::nullopt;
}

bool SmallWorld::beside(WirePosition p) const {
    // The player's own square and the diagonals count as beside. The coordinates widen to int
    // before the subtraction, so a negative difference does not wrap.
    return m_player.z == p.z && std::abs(m_player.x - p.x) <= 1 && std::abs(m_player.y - p.y) <= 1;
}

bool SmallWorld::reaches(const Contents* contents) const {
    // Only containers on the map can be out of reach, so they are the only ones searched, through
    // all their depth: a bag within a chest is as far away as the chest. What is not found there
    // is worn, in the inbox or in the pouch, and counts as reached.
    for (const auto& [at, held] : m_held) {
        for (const auto& c : held) {
            if (holds(*c, contents)) {
                return beside({static_cast<std::uint16_t>(std::get<0>(at)), static_cast<std::uint16_t>(std::get<1>(at)),
                               static_cast<std::uint8_t>(std::get<2>(at))});
            }
        }
    }
    return true;
}

bool SmallWorld::reaches(const Place& place) const {
    switch (place.kind) {
        case Place::Kind::Square: return beside(place.at);
        case Place::Kind::Worn: return true;
        // A slot in a window is as near as the container the window shows, wherever that lies.
        case Place::Kind::Window: return reaches(m_windows.at(place.slot).contents.get());
    }
    return false;
}

std::shared_ptr<Contents> SmallWorld::holder_of(const Contents* contents) const {
    // A worn item that is no container passes a null tree, which holder_in answers with null, so
    // it needs no test of its own here.
    for (const auto& worn : m_belongings.worn) {
        if (worn) {
            if (auto found = holder_in(worn->contents, contents)) return found;
        }
    }
    if (auto found = holder_in(m_belongings.inbox, contents)) return found;
    if (auto found = holder_in(m_belongings.gold_pouch, contents)) return found;
    for (const auto& [at, held] : m_held) {
        for (const auto& c : held) {
            if (auto found = holder_in(c, contents)) return found;
        }
    }
    return nullptr;
}

// Looks answer where the player looks: at a thing on the map, worn or in a container.
std::vector<Bytes> SmallWorld::look(const Bytes& message) {
    // 0x8C, position, u16 item id (0), u8 stack index.
    if (message.size() != 9) return {};
    // The opcode byte is skipped; five bytes of position, two of item id and one of stack index
    // make up the rest of the nine.
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const WirePosition at = read_position(in);
    (void)in.u16();
    const auto place = place_of(at, in.u8().value_or(0));
    if (!place) return {};
    std::string seen;
    // Squares are read directly instead of through item_at, since a Look may also fall on a
    // creature and item_at answers for items only.
    if (place->kind == Place::Kind::Square) {
        const WireSquare* things = square(at);
        if (things == nullptr || place->stack >= things->size()) return {};
        const WireThing& thing = (*things)[place->stack];
        if (const auto* item = std::get_if<WireItem>(&thing)) {
            seen = describe(*item);
        } else if (const auto* creature = std::get_if<WireCreature>(&thing)) {
            // The player's own creature is told by its id, giving "You see yourself."
            seen = creature->id == m_player_id ? "yourself" : creature->name;
        } else {
            return {};
        }
    } else if (const auto item = item_at(*place)) {
        // Here the item comes from an equipment slot or a window, and is turned into its wire form
        // because describe takes that.
        seen = describe(wire_item(*item));
    } else {
        return {};
    }
    return {text_message(0x13, "You see " + seen + ".")};
}

std::vector<Bytes> SmallWorld::use_item(const Bytes& message) {
    // 0x82, position, u16 item id, u8 stack index, u8 the window a container opens in.
    if (message.size() != 10) return {};
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const WirePosition at = read_position(in);
    const std::uint16_t id = in.u16().value_or(0);
    const std::uint8_t stack = in.u8().value_or(0);
    const std::uint8_t window = in.u8().value_or(0);
    const auto place = place_of(at, stack);
    if (!place) return {};
    // The book and the letter open as texts wherever they are; on the map they answer a use of their square,
    // whichever of its things the client named.
    std::optional<Item> used = item_at(*place);
    if (place->kind == Place::Kind::Square) {
        if (const WireSquare* things = square(at)) {
            for (const WireThing& t : *things) {
                const auto* i = std::get_if<WireItem>(&t);
                // This replaces whatever item the client named, so on such a square the text
                // opens. The loop runs to the end: with both a book and a letter there, the one
                // higher in the stack is used.
                if (i != nullptr && (i->id == ids::book || i->id == ids::letter)) used = Item{i->id, 0, nullptr};
            }
        }
    }
    const bool text = used && (used->id == ids::book || used->id == ids::letter);
    // Texts skip the checks on id and window, which they do not need. A container must be the item
    // the client named, and must open in window 0 to 15, because place_of later reads a window's
    // id from four bits.
    if (!used || (!text && (used->id != id || !used->contents || window >= 16))) return {};
    // Distance is judged only once there is something to use: a use of nothing stays unanswered,
    // while a use from afar gets a refusal.
    if (!reaches(*place)) return {refusal(too_far)};
    if (used->id == ids::book) {
        const std::string book = book_text;
        // The length limit is the book's own length; the letter below starts empty with a limit of
        // 512.
        return {text_window_message(0x0101, ids::book, static_cast<std::uint16_t>(book.size()), book)};
    }
    if (used->id == ids::letter) return {text_window_message(0x0201, ids::letter, 512, "")};
    // The window shares the container's contents instead of copying them, so later moves show in
    // it. It opens on the first page.
    return {open_window(window, {used->contents, wire_item(*used), container_name(used->id), 0})};
}

Bytes SmallWorld::window_message(std::uint8_t id) const {
    const Window& w = m_windows.at(id);
    const auto& items = w.contents->items;
    base::ByteWriter out;
    out.u8(0x6E);
    out.u8(id);
    write_thing(out, w.shown);
    if (!out.string_u16(w.name)) throw std::length_error("container name too long");
    out.u16(page_size);
    // This flag tells the client whether there is a container to go up to; holder_of finds none
    // for an outermost one.
    out.u8(holder_of(w.contents.get()) != nullptr ? 1 : 0);
    // Holding the start to the number of items keeps the subtraction below from wrapping. With 10
    // items and a page from slot 8, two items are written.
    const std::size_t first = std::min<std::size_t>(w.first, items.size());
    const std::size_t shown = std::min<std::size_t>(page_size, items.size() - first);
    out.u8(static_cast<std::uint8_t>(shown));
    for (std::size_t i = first; i < first + shown; ++i) write_thing(out, wire_item(items[i]));
    out.u16(w.first);
    // The total covers the whole container, not just the page, so the client can tell that there
    // are more pages.
    out.u32(static_cast<std::uint32_t>(items.size()));
    return out.take();
}

Bytes SmallWorld::open_window(std::uint8_t id, Window window) {
    // One container, one window: another window that shows these contents closes as they open in this one.
    Bytes out;
    for (auto other = m_windows.begin(); other != m_windows.end();) {
        // Window `id` itself is passed over even if it shows the same container: the assignment
        // after the loop replaces it, and no close message is needed for it.
        if (other->first == id || other->second.contents != window.contents) {
            ++other;
            continue;
        }
        out.insert(out.end(), {0x6F, other->first});
        // Erasing gives back the next entry, which keeps the loop going after the current one is
        // gone.
        other = m_windows.erase(other);
    }
    m_windows[id] = std::move(window);
    const Bytes shown = window_message(id);
    out.insert(out.end(), shown.begin(), shown.end());
    return out;
}

void SmallWorld::contents_changed(const Contents& contents, Change change, std::size_t index, std::vector<Bytes>& out) {
    // Callers change the contents first and report afterwards, so this is the new size. For a
    // removal, `index` is the slot the item had before it went.
    const std::size_t total = contents.items.size();
    for (auto& [id, w] : m_windows) {
        if (w.contents.get() != &contents) continue;
        // A page left empty shows the one before it.
        if (w.first > 0 && w.first >= total) {
            // Rounds down to the page of the last item: with 16 items left and a window on slot
            // 16, (16 - 1) / 8 * 8 gives 8. The whole page is sent, since the one on screen is
            // gone.
            w.first = static_cast<std::uint16_t>(total == 0 ? 0 : (total - 1) / page_size * page_size);
            out.push_back(window_message(id));
            continue;
        }
        // An example for a removal at slot 3 of the first page: if 7 items remain, nothing follows
        // into view and 0x72 is enough; if 8 remain, an item from the next page moves up and the
        // page is sent whole. An addition on a later page also shifts it and is sent whole.
        const std::size_t first = w.first, end = first + page_size;
        base::ByteWriter m;
        if (change == Change::Added && first == 0) {
            m.u8(0x70);
            m.u8(id);
            write_thing(m, wire_item(contents.items[0]));
        } else if (change == Change::Changed && index >= first && index < end) {
            m.u8(0x71);
            m.u8(id);
            m.u16(static_cast<std::uint16_t>(index));
            write_thing(m, wire_item(contents.items[index]));
        } else if (change == Change::Changed) {
            // A changed item on another page alters neither this page nor the count, so the window
            // is told nothing.
            continue;
        } else if (change == Change::Removed && (index >= end || (index >= first && total < end))) {
            // Nothing from a later page moves into view: the slot goes (or only the count falls).
            m.u8(0x72);
            m.u8(id);
            m.u16(static_cast<std::uint16_t>(index));
        } else {
            // The page shifts by a slot: it is shown again.
            out.push_back(window_message(id));
            continue;
        }
        out.push_back(m.take());
    }
}

void SmallWorld::close_out_of_reach(std::vector<Bytes>& out) {
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // Worn containers and those in the Store Inbox count as reached, so their windows stay. A
        // bag inside a chest on the map closes together with the chest.
        if (reaches(it->second.contents.get())) {
            ++it;
            continue;
        }
        out.push_back(Bytes{0x6F, it->first});
        it = m_windows.erase(it);
    }
}

std::vector<Bytes> SmallWorld::container_window(const Bytes& message) {
    if (message.size() < 2) return {};
    const std::uint8_t id = message[1];
    const auto window = m_windows.find(id);
    // A request for a window that is not open gets no answer.
    if (window == m_windows.end()) return {};
    switch (message[0]) {
        case 0x87: m_windows.erase(window); return {Bytes{0x6F, id}};
        case 0x88: {
            // The window shows the container its container lies in.
            auto up = holder_of(window->second.contents.get());
            // An outermost container has nothing above it, so its window stays as it is.
            if (!up) return {};
            // The inbox needs its own case: container_item searches only the items within it and
            // would find no item that stands for the inbox itself, so the shown item and title are
            // given here.
            if (up == m_belongings.inbox) {
                return {open_window(id, {up, WireItem{ids::wooden_chest, std::nullopt}, "Store Inbox", 0})};
            }
            // The holder is only contents; the item around them is looked up because the window
            // shows that item and takes its title from it.
            const Item* shown = container_item(m_belongings, up.get());
            if (!shown) return {};
            // The same window id is used, so the outer container takes the inner one's place. If
            // it was already open in another window, open_window closes that one.
            return {open_window(id, {up, wire_item(*shown), container_name(shown->id), 0})};
        }
        default: {
            // 0xCC, the window, u16 the first slot of the page asked for.
            if (message.size() != 4) return {};
            // The slot arrives low byte first.
            const auto asked = static_cast<std::uint16_t>(message[2] | message[3] << 8);
            const auto total = window->second.contents->items.size();
            // The slot asked for is held to the last item and then rounded down to the start of
            // its page. With 20 items, asking for 30 gives 19 / 8 * 8 = 16, and asking for 10
            // gives 8. An empty container stays at 0.
            window->second.first = static_cast<std::uint16_t>(
                std::min<std::size_t>(asked, total == 0 ? 0 : total - 1) / page_size * page_size);
            return {window_message(id)};
        }
    }
}

std::variant<SmallWorld::Target, const char*> SmallWorld::target_of(const Place& from, const Item& item,
                                                                      std::uint8_t count, WirePosition to) const {
    // Onto the map: a square the player sees on the own floor, where nothing stands in the way.
    if (to.x != 0xFFFF) {
        const auto it = m_squares.find({to.x, to.y, to.z});
        // The view reaches 8 squares to either side and 6 up and down, on the player's floor only.
        const bool seen = to.z == m_player.z && std::abs(to.x - m_player.x) <= 8 && std::abs(to.y - m_player.y) <= 6;
        if (!seen || it == m_squares.end() || it->second.empty()) return not_possible;
        // Only items are tested, so a creature on the square does not stop a drop.
        const bool blocked = std::ranges::any_of(it->second, [](const WireThing& t) {
            const auto* i = std::get_if<WireItem>(&t);
            return i != nullptr && blocks(i->id);
        });
        if (blocked) return not_possible;
        return Target{Target::Kind::Square, to, 0, nullptr, std::nullopt};
    }
    const ItemFacts moved = facts(item.id);
    // This comes after the map case on purpose: a thing that can be pushed but not picked up may
    // still go from square to square.
    if (!moved.pickupable) return not_possible;
    // Into a container: never into itself, and only while it has room.
    const auto into = [&](std::shared_ptr<Contents> contents, std::optional<std::size_t> merge) -> std::variant<Target, const char*> {
        // Contents are null when the parent slot is used on a window with nothing above it. A bag
        // dropped on its own slot is refused here too, since holds counts the container itself.
        if (!contents || (item.contents && holds(*item.contents, contents.get()))) return not_possible;
        if (!reaches(contents.get())) return too_far;
        // A whole item moved within one container gives up its slot before it takes the new one,
        // so even a full container can take it.
        const bool from_here = from.kind == Place::Kind::Window && m_windows.at(from.slot).contents == contents;
        if (merge) {
            const Item& there = contents->items[*merge];
            // Joining a stack needs no free slot, so it is decided before the room is checked. A
            // sum over max_stack is not split: the moved items go in front as a stack of their
            // own, if there is room.
            if (std::uint32_t{there.count} + count <= max_stack) return Target{Target::Kind::Into, {}, 0, contents, merge};
        }
        if (contents->items.size() >= container_slots && !from_here) return not_possible;
        return Target{Target::Kind::Into, {}, 0, std::move(contents), std::nullopt};
    };
    if ((to.y & 0x40) != 0) {
        const auto window = m_windows.find(static_cast<std::uint8_t>(to.y & 0x0F));
        if (window == m_windows.end()) return not_possible;
        const Window& w = window->second;
        if (to.z == parent_slot) return into(holder_of(w.contents.get()), std::nullopt);
        // Onto a container in it, onto the same stack, or else into the window's own container.
        const std::size_t index = std::size_t{w.first} + to.z;
        if (index < w.contents->items.size()) {
            const Item& there = w.contents->items[index];
            if (there.contents) return into(there.contents, std::nullopt);
            if (moved.stackable && there.id == item.id) return into(w.contents, index);
        }
        // An empty slot, or one with a different item, means the container as a whole; the slot
        // dropped on is not kept, as new items go in front.
        return into(w.contents, std::nullopt);
    }
    if (to.y < 1 || to.y > 10) return not_possible;
    const std::uint8_t slot = static_cast<std::uint8_t>(to.y);
    const auto& worn = m_belongings.worn[slot - 1];
    if (!worn) {
        // An empty slot takes only an item that fits it; for a filled one, what is worn there
        // decides.
        if (!fits_slot(item.id, slot)) return not_possible;
        return Target{Target::Kind::Worn, {}, slot, nullptr, std::nullopt};
    }
    // A worn container takes it in; a worn stack of the same takes what it has room for.
    if (worn->contents) return into(worn->contents, std::nullopt);
    if (moved.stackable && worn->id == item.id && std::uint32_t{worn->count} + count <= max_stack) {
        // For an equipment slot the merge value is only a mark that the stack is joined; put does
        // not read it as an index.
        return Target{Target::Kind::Worn, {}, slot, nullptr, 0};
    }
    return not_possible;
}

std::vector<Bytes> SmallWorld::move_item(const Bytes& message) {
    // 0x78, from position, u16 item id, u8 from stack index, to position, u8 count.
    if (message.size() != 15) return {};
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const WirePosition from_at = read_position(in);
    const std::uint16_t id = in.u16().value_or(0);
    const std::uint8_t stack = in.u8().value_or(0);
    const WirePosition to = read_position(in);
    const std::uint8_t asked = in.u8().value_or(0);

    // 1. What moves: the item named where the client names it, one the player may move and reaches.
    const auto from = place_of(from_at, stack);
    const auto item = from ? item_at(*from) : std::nullopt;
    // The id the client names must match what lies there now, so a client with an outdated view
    // does not move a different item.
    if (!item || item->id != id || !facts(id).moveable) return {refusal(not_possible)};
    if (!reaches(*from)) return {refusal(too_far)};
    const bool stackable = facts(id).stackable;
    if (stackable && asked == 0) return {refusal(not_possible)};
    // Asking for more than the stack has moves all of it: 50 asked of 20 moves 20. For an item
    // that does not stack, the asked count is ignored.
    const std::uint8_t count = stackable ? std::min(asked, item->count) : item->count;

    // 2. Where it goes, checked before anything changes.
    auto target = target_of(*from, *item, count, to);
    if (const auto* refused = std::get_if<const char*>(&target)) return {refusal(*refused)};
    Target& t = std::get<Target>(target);
    // Dropping an item back on its own square changes nothing and gets no answer.
    if (t.kind == Target::Kind::Square && from->kind == Place::Kind::Square && from_at.x == to.x && from_at.y == to.y &&
        from_at.z == to.z) {
        return {};
    }

    // 3. It leaves where it was, then arrives; a stack it leaves whole in the same container no longer counts
    //    before the one it joins.
    std::vector<Bytes> out;
    const bool whole = !stackable || count >= item->count;
    Item moved = take(*from, count, out);
    if (whole && t.merge && t.kind == Target::Kind::Into && from->kind == Place::Kind::Window &&
        m_windows.at(from->slot).contents == t.into && from->index < *t.merge) {
        // With the source at slot 1 and the stack it joins at slot 4, the removal has moved that
        // stack to slot 3. Without this step the count would be added to the wrong item.
        --*t.merge;
    }
    put(t, std::move(moved), out);
    return {one_frame(out)};
}

// Expects a place where item_at has just found an item; the slot, index and stack are not checked
// again here.
Item SmallWorld::take(const Place& place, std::uint8_t count, std::vector<Bytes>& out) {
    switch (place.kind) {
        case Place::Kind::Square: return take_from_square(place.at, place.stack, count, out);
        case Place::Kind::Worn: {
            auto& worn = m_belongings.worn[place.slot - 1];
            // The copy is taken before the slot is reduced or emptied, as it is what the caller
            // passes on.
            Item taken = *worn;
            base::ByteWriter m;
            if (facts(worn->id).stackable && count < worn->count) {
                worn->count = static_cast<std::uint8_t>(worn->count - count);
                taken.count = count;
                m.u8(0x78);
                m.u8(place.slot);
                write_thing(m, wire_item(*worn));
            } else {
                worn.reset();
                m.u8(0x79);
                m.u8(place.slot);
            }
            out.push_back(m.take());
            return taken;
        }
        case Place::Kind::Window: {
            auto& contents = *m_windows.at(place.slot).contents;
            Item& there = contents.items[place.index];
            if (facts(there.id).stackable && count < there.count) {
                there.count = static_cast<std::uint8_t>(there.count - count);
                contents_changed(contents, Change::Changed, place.index, out);
                // The part taken becomes an item of its own, while the rest keeps its slot.
                return make_item(there.id, count);
            }
            // `there` refers into the vector, so the item is moved out before the erase and the
            // reference is not used after it.
            Item taken = std::move(there);
            contents.items.erase(contents.items.begin() + static_cast<std::ptrdiff_t>(place.index));
            contents_changed(contents, Change::Removed, place.index, out);
            return taken;
        }
    }
    return {};
}

void SmallWorld::put(const Target& target, Item item, std::vector<Bytes>& out) {
    switch (target.kind) {
        case Target::Kind::Square: add_to_square(target.at, std::move(item), out); return;
        case Target::Kind::Worn: {
            auto& worn = m_belongings.worn[target.slot - 1];
            if (target.merge) {
                // target_of has already held this sum to max_stack.
                worn->count = static_cast<std::uint8_t>(worn->count + item.count);
            } else {
                worn = std::move(item);
            }
            base::ByteWriter m;
            m.u8(0x78);
            m.u8(target.slot);
            // A new item and a grown stack are told alike: the client gets the slot's full item
            // either way.
            write_thing(m, wire_item(*worn));
            out.push_back(m.take());
            return;
        }
        case Target::Kind::Into: {
            auto& items = target.into->items;
            if (target.merge) {
                items[*target.merge].count = static_cast<std::uint8_t>(items[*target.merge].count + item.count);
                contents_changed(*target.into, Change::Changed, *target.merge, out);
            } else {
                // New items go to the front, which is the slot 0 that contents_changed sends for
                // an addition.
                items.insert(items.begin(), std::move(item));
                contents_changed(*target.into, Change::Added, 0, out);
            }
            return;
        }
    }
}

// GCC 12 at -O3 reports the creature alternative of the thing inserted into a square as maybe used
// uninitialised once the variant's move is inlined; the thing inserted is always an item. Clang has no such warning.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void SmallWorld::add_to_square(WirePosition p, Item item, std::vector<Bytes>& out) {
    WireSquare& things = m_squares[{p.x, p.y, p.z}];
    // Counts creatures and the items of stack class below 3, which lie under the ordinary ones; in
    // an ordered stack that count is the index of the first ordinary item. A ground, a creature
    // and two ordinary items give 2.
    const auto index = static_cast<std::size_t>(std::ranges::count_if(things, [](const WireThing& t) {
        const auto* i = std::get_if<WireItem>(&t);
        return i == nullptr || facts(i->id).stack_class < 3;
    }));
    // Only the topmost ordinary item can be joined; the same item further down is left alone and a
    // new stack is laid on top.
    auto* top = index < things.size() ? std::get_if<WireItem>(&things[index]) : nullptr;
    if (top != nullptr && top->id == item.id && facts(item.id).stackable &&
        std::uint32_t{top->count.value_or(0)} + item.count <= max_stack) {
        top->count = static_cast<std::uint8_t>(top->count.value_or(0) + item.count);
        out.push_back(transform_thing_message(p, static_cast<std::uint8_t>(index), *top));
    } else {
        if (item.contents) {
            std::size_t ordinal = 0;
            for (std::size_t i = 0; i < index; ++i) {
                const auto* below = std::get_if<WireItem>(&things[i]);
                ordinal += below != nullptr && facts(below->id).container;
            }
            auto& held = m_held[{p.x, p.y, p.z}];
            // The contents go in at the number of containers below the new item, matching how
            // held_at counts. At any other position the containers on this square would show each
            // other's contents.
            held.insert(held.begin() + static_cast<std::ptrdiff_t>(std::min(ordinal, held.size())), item.contents);
        }
        things.insert(things.begin() + static_cast<std::ptrdiff_t>(index), wire_item(item));
        out.push_back(add_thing_message(p, static_cast<std::uint8_t>(index), wire_item(item)));
    }
    // Runs after both the square and m_held are up to date, because the record is built from the
    // two together.
    keep_square(p);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

Item SmallWorld::take_from_square(WirePosition p, std::uint8_t stack, std::uint8_t count, std::vector<Bytes>& out) {
    // The square must exist and `stack` must name an item on it, as item_at has checked; std::get
    // throws for a creature.
    WireSquare& things = *square(p);
    auto& there = std::get<WireItem>(things[stack]);
    // The contents are looked up while the item still lies in the stack, since held_at finds them
    // by its position.
    Item taken{there.id, there.count.value_or(0), held_at(p, stack)};
    if (facts(there.id).stackable && count < taken.count) {
        there.count = static_cast<std::uint8_t>(taken.count - count);
        taken.count = count;
        out.push_back(transform_thing_message(p, stack, there));
    } else {
        // The entry goes together with the item. Were it left behind, the containers above would
        // be matched with the wrong contents.
        if (taken.contents) std::erase(m_held[{p.x, p.y, p.z}], taken.contents);
        things.erase(things.begin() + stack);
        out.push_back(remove_thing_message(p, stack));
    }
    keep_square(p);
    return taken;
}

void SmallWorld::keep_square(WirePosition p) {
    std::vector<Item> items;
    for (std::uint8_t s = 0; s < square(p)->size(); ++s) {
        // `s` counts creatures as well, which is the stack index held_at expects, though only
        // items are recorded. The contents are shared with m_held, so later changes inside a
        // container reach the record without another call.
        if (const auto* i = std::get_if<WireItem>(&(*square(p))[s])) items.push_back({i->id, i->count.value_or(0), held_at(p, s)});
    }
    // The whole record is replaced, and a square with no items left keeps an empty list instead of
    // its old one.
    m_belongings.squares[{p.x, p.y, p.z}] = std::move(items);
}

}  // namespace kemu::testserver
