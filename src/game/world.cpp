#include "game/world.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

// The sanitizer's header comes with the compiler's runtime, which clang ships apart (the fuzzing build installs
// it; a compiler that only checks the code may lack it): without it the pool's marks are left out.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include "dat/things.hpp"

namespace kemu::game::world {

std::string to_string(const Position& p) {
    return fmt::format("Position {{ x: {}, y: {}, z: {} }}", p.x, p.y, p.z);
}

namespace {

constexpr int chunk_shift = 3;
static_assert((1 << chunk_shift) == WorldMap::chunk_side);
constexpr std::uint16_t in_chunk_mask = WorldMap::chunk_side - 1;
using Kind = StackEntry::Kind;

// Floor first, then chunk column, then chunk row: the order of iteration.
std::uint64_t chunk_key(Position p) {
    return (std::uint64_t{p.z} << 32) | (std::uint64_t(p.x >> chunk_shift) << 16) | std::uint64_t(p.y >> chunk_shift);
}

void retain(StackEntry e) {
    if (!e.is_item()) e.record()->references.fetch_add(1, std::memory_order_relaxed);
}

// Drops one of the object's references; true when it was the last. A holder that finds itself the only
// one lets go without an atomic write: nobody can take a reference without holding one, and those who
// held one have let go, which the acquire load orders before whatever the caller does next.
template <typename T>
bool let_go(T& counted) {
    if (counted.references.load(std::memory_order_acquire) == 1) return true;
    return counted.references.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

void release(StackEntry e) {
    if (e.is_item()) return;
    ThingRecord* record = e.record();
    if (let_go(*record)) delete record;
}

// The thing of an entry whose reference the caller holds, which this consumes.
Thing take_thing(StackEntry e) {
    if (e.is_item()) return e.item();
    ThingRecord* record = e.record();
    if (record->references.load(std::memory_order_acquire) == 1) {
        Thing thing = std::move(record->thing);
        delete record;
        return thing;
    }
    Thing thing = record->thing;
    release(e);
    return thing;
}

// The entry's record made private to the one holder of `e`: the same record when nobody else holds
// it, else a copy (the shared one is never written).
StackEntry own_record(StackEntry e) {
    ThingRecord* record = e.record();
    if (record->references.load(std::memory_order_acquire) == 1) return e;
    auto* copy = new ThingRecord{{1}, record->thing};
    release(e);
    return StackEntry::of_record(copy, e.kind());
}

// Where a thing stands in its tile's stack: 0 grounds and borders, 1 items drawn at the bottom or on top,
// 2 creatures and creature turns, 3 every other item (and items without a type).
constexpr std::uint8_t creature_class = 2;

std::uint8_t item_class(std::uint16_t id, const dat::Things& things) {
    const dat::ThingType* type = things.get(dat::ThingCategory::Item, id);
    if (type == nullptr) return 3;
    if (type->has_flag(dat::flag::ground) || type->has_flag(dat::flag::border)) return 0;
    if (type->has_flag(dat::flag::on_bottom) || type->has_flag(dat::flag::on_top)) return 1;
    return 3;
}

std::uint8_t entry_class(StackEntry e, const dat::Things& things) {
    return e.is_item() ? item_class(e.item().id, things) : creature_class;
}

bool same_thing(StackEntry a, const Thing& b) {
    if (!a.is_item()) return a.record()->thing == b;
    const auto* item = std::get_if<Item>(&b);
    return item != nullptr && *item == a.item();
}

// The items' flyweights: one block of 256 counts per item id, each made when first asked for and kept
// for the life of the program, so that a reference to one never dangles.
struct ItemCounts {
    std::array<std::atomic<const Thing*>, 256> by_count{};
};
std::array<std::atomic<ItemCounts*>, 0x10000> item_things_by_id{};

// Stores `fresh` in `slot` unless another thread was first; the stored value either way.
template <typename T>
T* publish(std::atomic<T*>& slot, T* fresh) {
    T* expected = nullptr;
    if (slot.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
        return fresh;
    delete fresh;
    return expected;
}

// The blocks of records this thread let go, for the next records it makes. Trivially destructible, so that
// it stays usable while the thread's other objects (a map among them) are destroyed; `FreeRecordsOwner` gives
// the blocks back when the thread ends, and from then on every block goes straight to the allocator.
struct FreeRecords {
    static constexpr std::size_t kept = 256;
    std::array<void*, kept> blocks;
    std::size_t count;
    bool closed;
};
constinit thread_local FreeRecords free_records{};

struct FreeRecordsOwner {
    bool armed = true;
    ~FreeRecordsOwner() {
        FreeRecords& f = free_records;
        while (f.count != 0) ::operator delete(f.blocks[--f.count]);
        f.closed = true;
    }
};
thread_local FreeRecordsOwner free_records_owner;

}  // namespace

void* ThingRecord::operator new(std::size_t size) {
    FreeRecords& f = free_records;
    if (size != sizeof(ThingRecord) || f.count == 0) return ::operator new(size);
    void* block = f.blocks[--f.count];
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(ThingRecord));
    return block;
}

void ThingRecord::operator delete(void* block, std::size_t size) noexcept {
    FreeRecords& f = free_records;
    // The owner is made with the first block kept, so that the thread's end gives the blocks back.
    if (size != sizeof(ThingRecord) || f.closed || f.count == FreeRecords::kept || !free_records_owner.armed) {
        // The unsized global form: the sized one is declared only where sized deallocation is on, which clang 16
        // leaves off.
        ::operator delete(block);
        return;
    }
    // A record used after it was let go is still caught by the address sanitizer.
    ASAN_POISON_MEMORY_REGION(block, sizeof(ThingRecord));
    f.blocks[f.count++] = block;
}

StackEntry make_entry(Thing&& thing) {
    if (const auto* item = std::get_if<Item>(&thing)) return StackEntry::of_item(*item);
    const Kind kind = std::holds_alternative<Creature>(thing) ? Kind::Creature : Kind::Turn;
    return StackEntry::of_record(new ThingRecord{{1}, std::move(thing)}, kind);
}

void release_entry(StackEntry entry) { release(entry); }

const Thing& item_thing(Item item) {
    ItemCounts* counts = item_things_by_id[item.id].load(std::memory_order_acquire);
    if (counts == nullptr) counts = publish(item_things_by_id[item.id], new ItemCounts);
    const Thing* thing = counts->by_count[item.count].load(std::memory_order_acquire);
    if (thing == nullptr) thing = publish(counts->by_count[item.count], static_cast<const Thing*>(new Thing(item)));
    return *thing;
}

const Thing& TileView::at(std::size_t i) const {
    if (i >= m_size) throw std::out_of_range("TileView::at");
    return data()[i].thing();
}

Tile TileView::to_tile() const {
    Tile tile;
    tile.reserve(m_size);
    for (StackEntry e : entries()) tile.push_back(e.is_item() ? Thing(e.item()) : e.record()->thing);
    return tile;
}

bool TileView::operator==(const TileView& other) const {
    if (m_size != other.m_size) return false;
    const StackEntry* ours = data();
    const StackEntry* theirs = other.data();
    for (std::size_t i = 0; i < m_size; ++i) {
        const StackEntry a = ours[i];
        const StackEntry b = theirs[i];
        if (a == b) continue;
        if (a.is_item() || b.is_item() || !(a.record()->thing == b.record()->thing)) return false;
    }
    return true;
}

bool operator==(const TileView& view, const Tile& tile) {
    if (view.size() != tile.size()) return false;
    const StackEntry* entries = view.data();
    for (std::size_t i = 0; i < tile.size(); ++i) {
        if (!same_thing(entries[i], tile[i])) return false;
    }
    return true;
}

// The records are nearly always creatures, whose squares the chunk marks: those squares are looked at
// first, and the others only while a record is still missing (a creature turn on a square without a
// creature), so that copying or dropping a chunk does not read every entry it holds.
template <typename F>
void WorldMap::Chunk::for_each_record(F f) const {
    std::size_t left = records;
    const auto visit_square = [&](std::size_t i) {
        const TileView& square = squares[i];
        const StackEntry* entry = data() + square.first();
        for (std::size_t k = 0; k < square.size() && left != 0; ++k) {
            if (entry[k].is_item()) continue;
            f(entry[k]);
            --left;
        }
    };
    for (std::uint64_t bits = creature_squares; bits != 0 && left != 0; bits &= bits - 1)
        visit_square(static_cast<std::size_t>(std::countr_zero(bits)));
    for (std::size_t i = 0; i < squares.size() && left != 0; ++i)
        if ((creature_squares >> i & 1) == 0 && !squares[i].empty()) visit_square(i);
}

WorldMap::Chunk::Chunk(const Chunk& other)
    : creature_squares(other.creature_squares), tiles(other.tiles), records(other.records), last(other.last), references(1) {
    // The views name squares and indices, not addresses: they hold in the copy as they are. A clone is
    // made to be changed at once: room for a few more entries spares moving the array on its first insert.
    static_assert(std::is_trivially_copyable_v<TileView>);
    static_assert(std::is_standard_layout_v<Chunk> && offsetof(Chunk, squares) == 0, "a view finds its chunk from square 0");
    // The allocator's per-thread cache takes blocks of up to 1,032 bytes.
    static_assert(sizeof(Chunk) <= 1032, "a chunk stays inside the allocator's fast path");
    std::memcpy(squares.data(), other.squares.data(), sizeof squares);
    if (other.spilled != nullptr) reserve(std::size_t{other.used} + 8);
    used = other.used;
    std::copy_n(other.data(), used, data());
    for_each_record(retain);
}

WorldMap::Chunk::~Chunk() {
    for_each_record(release);
    delete[] spilled;
}

// Inline: a description asks it for every square, and nearly always there is room.
inline void WorldMap::Chunk::reserve(std::size_t needed) {
    if (needed > capacity) [[unlikely]] grow(needed);
}

void WorldMap::Chunk::grow(std::size_t needed) {
    if (needed > max_entries) throw std::length_error("WorldMap::Chunk: too many things in one chunk");
    const std::size_t grown = std::min(max_entries, std::max(needed, 2 * std::size_t{capacity}));
    auto* moved = new StackEntry[grown];
    std::copy_n(data(), used, moved);
    delete[] spilled;
    spilled = moved;
    capacity = static_cast<std::uint32_t>(grown);
}

namespace {

bool holds_creature(std::span<const StackEntry> entries) {
    return std::ranges::any_of(entries, [](StackEntry e) { return e.is_creature(); });
}

}  // namespace

// Inline: a description appends every square it fills.
inline void WorldMap::Chunk::append(std::size_t i, std::span<const StackEntry> insert) {
    assert(std::ptrdiff_t(i) > last && !insert.empty());
    reserve(std::size_t{used} + insert.size());
    StackEntry* e = data() + used;
    for (StackEntry entry : insert) *e++ = entry;
    squares[i] = TileView(i, used, insert.size());
    used = static_cast<std::uint32_t>(used + insert.size());
    last = static_cast<std::int16_t>(i);
    if (holds_creature(insert)) creature_squares |= std::uint64_t{1} << i;
}

void WorldMap::Chunk::splice(std::size_t i, std::size_t at, std::size_t erase, std::span<const StackEntry> insert) {
    if (std::ptrdiff_t(i) > last && !insert.empty()) {
        append(i, insert);
        return;
    }
    const std::uint64_t bit = std::uint64_t{1} << i;
    // 1. Where the square's run starts: its own entries, else just after the last square before it.
    std::size_t start = used;
    if (!squares[i].empty()) {
        start = squares[i].first();
    } else if (std::ptrdiff_t(i) <= last) {
        start = 0;
        for (std::size_t k = i; k-- > 0;) {
            if (squares[k].empty()) continue;
            start = squares[k].first() + squares[k].size();
            break;
        }
    }
    // 2. The entries: the tail after the erased ones moves by the difference, then the inserted ones go in.
    const std::ptrdiff_t delta = std::ptrdiff_t(insert.size()) - std::ptrdiff_t(erase);
    if (delta > 0) reserve(used + std::size_t(delta));
    StackEntry* e = data();
    const std::size_t pos = start + at;
    if (delta > 0) std::copy_backward(e + pos + erase, e + used, e + used + delta);
    if (delta < 0) std::copy(e + pos + erase, e + used, e + pos + insert.size());
    std::copy(insert.begin(), insert.end(), e + pos);
    used = static_cast<std::uint32_t>(std::ptrdiff_t(used) + delta);
    // 3. The views: the square's own, and every later square's first entry shifted by the difference.
    const std::size_t size = squares[i].size() + insert.size() - erase;
    if (delta != 0) {
        for (std::size_t k = i + 1; k < static_cast<std::size_t>(last + 1); ++k) squares[k].shift(delta);
    }
    squares[i] = size == 0 ? TileView() : TileView(i, start, size);
    // 4. The last square holding entries, and whether this one still holds a creature.
    if (size != 0 && std::ptrdiff_t(i) > last) last = static_cast<std::int16_t>(i);
    while (last >= 0 && squares[std::size_t(last)].empty()) --last;
    if ((creature_squares & bit) != 0 || holds_creature(insert)) {
        creature_squares &= ~bit;
        if (holds_creature(squares[i].entries())) creature_squares |= bit;
    }
}

Position WorldMap::square_position(std::uint64_t key, std::size_t index) {
    const auto z = static_cast<std::uint8_t>(key >> 32);
    const auto cx = static_cast<std::uint16_t>((key >> 16) & 0xFFFF);
    const auto cy = static_cast<std::uint16_t>(key & 0xFFFF);
    return {static_cast<std::uint16_t>((cx << chunk_shift) | (index / WorldMap::chunk_side)),
            static_cast<std::uint16_t>((cy << chunk_shift) | (index % WorldMap::chunk_side)), z};
}

// One block: this header, then `slot_capacity` slots, then `creature_capacity` creature counts. A
// clone is one allocation and one copy, whatever the map holds, plus a reference to each chunk.
struct alignas(std::uint64_t) WorldMap::Table {
    std::atomic<std::uint32_t> references{1};
    std::uint32_t slot_count = 0;
    std::uint32_t slot_capacity = 0;
    std::uint32_t creature_count = 0;
    std::uint32_t creature_capacity = 0;
    // The chunk columns and rows every slot lies within (from the key: x >> 3, y >> 3), so that `prune`
    // sees at once when no square lies far from the centre. Empty (lo > hi) without slots.
    struct Bounds {
        std::uint16_t column_lo = 0xFFFF;
        std::uint16_t column_hi = 0;
        std::uint16_t row_lo = 0xFFFF;
        std::uint16_t row_hi = 0;

        void cover(std::uint64_t key) {
            const auto column = static_cast<std::uint16_t>(key >> 16);
            const auto row = static_cast<std::uint16_t>(key);
            column_lo = std::min(column_lo, column);
            column_hi = std::max(column_hi, column);
            row_lo = std::min(row_lo, row);
            row_hi = std::max(row_hi, row);
        }
    };
    Bounds bounds;

    Slot* slot_data() { return reinterpret_cast<Slot*>(this + 1); }
    const Slot* slot_data() const { return reinterpret_cast<const Slot*>(this + 1); }
    CreatureCount* creature_data() { return reinterpret_cast<CreatureCount*>(slot_data() + slot_capacity); }
    const CreatureCount* creature_data() const {
        return reinterpret_cast<const CreatureCount*>(slot_data() + slot_capacity);
    }
    std::span<Slot> slots() { return {slot_data(), slot_count}; }
    std::span<CreatureCount> creatures() { return {creature_data(), creature_count}; }
    static_assert(sizeof(Slot) % alignof(CreatureCount) == 0, "the counts after the slots stay aligned");

    // A table with room for the given counts, holding a copy of `from`'s slots and counts (when
    // given) without taking references to its chunks.
    static Table* make(std::size_t slot_capacity, std::size_t creature_capacity, const Table* from) {
        if (slot_capacity > UINT32_MAX || creature_capacity > UINT32_MAX) throw std::length_error("WorldMap: table too large");
        void* block = ::operator new(sizeof(Table) + slot_capacity * sizeof(Slot) + creature_capacity * sizeof(CreatureCount));
        auto* table = new (block) Table;
        table->slot_capacity = static_cast<std::uint32_t>(slot_capacity);
        table->creature_capacity = static_cast<std::uint32_t>(creature_capacity);
        if (from != nullptr) {
            table->slot_count = from->slot_count;
            table->creature_count = from->creature_count;
            table->bounds = from->bounds;
            std::memcpy(static_cast<void*>(table->slot_data()), from->slot_data(), from->slot_count * sizeof(Slot));
            std::memcpy(static_cast<void*>(table->creature_data()), from->creature_data(),
                        from->creature_count * sizeof(CreatureCount));
        }
        return table;
    }

    // Frees the block alone: its chunks' references were dropped or passed on.
    static void free(Table* table) {
        table->~Table();
        ::operator delete(table);
    }

    // The clone takes a reference to each chunk of its source, with room for a few more slots and counts,
    // which spares regrowing it on the change that follows.
    static Table* clone(const Table& from) {
        Table* table = make(from.slot_count + 2, from.creature_count + 4, &from);
        for (const Slot& slot : table->slots()) slot.chunk->references.fetch_add(1, std::memory_order_relaxed);
        return table;
    }

    // Drops a reference; the last one deletes the chunk (on whichever thread lets go last).
    static void release_chunk(Chunk* chunk) {
        if (let_go(*chunk)) delete chunk;
    }

    static void release(Table* table) {
        if (table == nullptr || !let_go(*table)) return;
        for (const Slot& slot : table->slots()) release_chunk(slot.chunk);
        free(table);
    }

    // Room for one more slot (or creature count) in a table its map alone holds: regrown when full,
    // moved whole with its chunks' references.
    static void make_room(Table*& table, bool slot) {
        const bool full = slot ? table->slot_count == table->slot_capacity : table->creature_count == table->creature_capacity;
        if (!full) return;
        const auto grown = [](std::size_t capacity) { return std::max<std::size_t>(8, 2 * capacity); };
        Table* moved = make(slot ? grown(table->slot_capacity) : table->slot_capacity,
                            slot ? table->creature_capacity : grown(table->creature_capacity), table);
        free(table);
        table = moved;
    }
};

namespace {

// Whether a counted object has no other holder, so that its one holder may change it in place. The
// other holders may have been on other threads: what they did before letting go (their reads)
// happens before the caller's writes.
template <typename T>
bool held_alone(const T& counted) {
    return counted.references.load(std::memory_order_acquire) == 1;
}

}  // namespace

WorldMap::WorldMap(const WorldMap& other)
    : centre(other.centre), m_table(other.m_table), m_hint(other.m_hint), m_floors(other.m_floors) {
    if (m_table != nullptr) m_table->references.fetch_add(1, std::memory_order_relaxed);
}

WorldMap& WorldMap::operator=(const WorldMap& other) {
    if (this != &other) *this = WorldMap(other);
    return *this;
}

WorldMap::WorldMap(WorldMap&& other) noexcept
    : centre(other.centre), m_table(std::exchange(other.m_table, nullptr)), m_hint(std::exchange(other.m_hint, 0)),
      m_floors(std::exchange(other.m_floors, 0)) {}

WorldMap& WorldMap::operator=(WorldMap&& other) noexcept {
    if (this == &other) return *this;
    Table::release(m_table);
    centre = other.centre;
    m_table = std::exchange(other.m_table, nullptr);
    m_hint = std::exchange(other.m_hint, 0);
    m_floors = std::exchange(other.m_floors, 0);
    return *this;
}

WorldMap::~WorldMap() { Table::release(m_table); }

std::span<const WorldMap::Slot> WorldMap::slots() const {
    if (m_table == nullptr) return {};
    return {m_table->slot_data(), m_table->slot_count};
}

std::span<const WorldMap::CreatureCount> WorldMap::creature_counts() const {
    if (m_table == nullptr) return {};
    return {m_table->creature_data(), m_table->creature_count};
}

WorldMap::Table& WorldMap::own_table() {
    if (m_table == nullptr) {
        m_table = Table::make(8, 8, nullptr);
    } else if (!held_alone(*m_table)) {
        // A clone shares every chunk with the table it copies: neither changes them in place from now on.
        Table::release(std::exchange(m_table, Table::clone(*m_table)));
    }
    return *m_table;
}

namespace {

// The slot with the key among the few around the hint, where a description's next square usually
// lies: the next chunk down the column, or back up at the top of the next column.
template <typename Slots>
auto near_hint(Slots& slots, std::size_t hint, std::uint64_t key) -> decltype(slots.begin()) {
    for (const std::ptrdiff_t d : {1, -1, 2, -2}) {
        const std::ptrdiff_t at = std::ptrdiff_t(hint) + d;
        if (at >= 0 && at < std::ptrdiff_t(slots.size()) && slots[std::size_t(at)].key == key) return slots.begin() + at;
    }
    return slots.end();
}

// The slot with the key, else where it would be inserted: at the hint (inline: it is nearly always
// there), near it, then by binary search.
template <typename Slots>
auto lower_slot_away_from_hint(Slots& slots, std::size_t hint, std::uint64_t key) -> decltype(slots.begin()) {
    if (const auto near = near_hint(slots, hint, key); near != slots.end()) return near;
    return std::lower_bound(slots.begin(), slots.end(), key, [](const auto& s, std::uint64_t k) { return s.key < k; });
}

template <typename Slots>
[[gnu::always_inline]] inline auto lower_slot(Slots& slots, std::size_t hint, std::uint64_t key) -> decltype(slots.begin()) {
    if (hint < slots.size() && slots[hint].key == key) [[likely]] return slots.begin() + std::ptrdiff_t(hint);
    return lower_slot_away_from_hint(slots, hint, key);
}

}  // namespace

const WorldMap::Slot* WorldMap::find_slot(std::uint64_t key) const {
    const std::span<const Slot> all = slots();
    const auto it = lower_slot(all, m_hint, key);
    return it != all.end() && it->key == key ? &*it : nullptr;
}

WorldMap::Chunk& WorldMap::writable_chunk(std::uint64_t key) {
    own_table();
    std::span<Slot> all = m_table->slots();
    auto it = lower_slot(all, m_hint, key);
    if (it == all.end() || it->key != key) {
        const auto at = static_cast<std::size_t>(it - all.begin());
        Table::make_room(m_table, true);
        Slot* slots = m_table->slot_data();
        std::memmove(static_cast<void*>(slots + at + 1), slots + at, (m_table->slot_count - at) * sizeof(Slot));
        slots[at] = Slot{key, new Chunk};
        ++m_table->slot_count;
        m_table->bounds.cover(key);
        m_floors = static_cast<std::uint16_t>(m_floors | (1u << ((key >> 32) & 15)));
        m_hint = at;
        return *slots[at].chunk;
    }
    if (!held_alone(*it->chunk)) {
        Chunk* clone = new Chunk(*it->chunk);
        Table::release_chunk(std::exchange(it->chunk, clone));
    }
    m_hint = static_cast<std::size_t>(it - all.begin());
    return *it->chunk;
}

WorldMap::SquareRef WorldMap::writable_square(Position p) { return {&writable_chunk(chunk_key(p)), square_in_chunk(p)}; }

void WorldMap::drop_if_empty(std::uint64_t key) {
    const Slot* slot = find_slot(key);
    if (slot == nullptr || slot->chunk->tiles != 0) return;
    own_table();
    const std::span<Slot> all = m_table->slots();
    const auto it = lower_slot(all, m_hint, key);
    Table::release_chunk(it->chunk);
    std::copy(it + 1, all.end(), it);
    --m_table->slot_count;
    update_bounds();
}

void WorldMap::update_bounds() {
    m_floors = 0;
    Table::Bounds& bounds = m_table->bounds;
    bounds = {};
    for (const Slot& slot : m_table->slots()) {
        m_floors = static_cast<std::uint16_t>(m_floors | (1u << ((slot.key >> 32) & 15)));
        bounds.cover(slot.key);
    }
}

const TileView* WorldMap::tile(Position p) const {
    const Slot* slot = find_slot(chunk_key(p));
    if (slot == nullptr) return nullptr;
    const TileView& t = slot->chunk->squares[square_in_chunk(p)];
    return t.empty() ? nullptr : &t;
}

const TileView* WorldMap::chunk_squares(Position p) {
    const std::span<const Slot> all = slots();
    const std::uint64_t key = chunk_key(p);
    const auto it = lower_slot(all, m_hint, key);
    if (it == all.end() || it->key != key) return nullptr;
    m_hint = static_cast<std::size_t>(it - all.begin());
    return it->chunk->squares.data();
}

const TileView* WorldMap::replace_square(Position p, std::span<const StackEntry> entries) {
    // A square described again as it is (walking through known squares, mostly) changes nothing, and a
    // chunk shared with a snapshot stays shared. Fresh records never equal the old ones, so only
    // squares of items are found equal here.
    const std::uint64_t key = chunk_key(p);
    const std::size_t index = square_in_chunk(p);
    Chunk* own = nullptr;  // the chunk, when this map may already change it in place
    const std::span<const Slot> all = slots();
    if (const auto it = lower_slot(all, m_hint, key); it != all.end() && it->key == key) {
        // The next square of a description usually lies in this chunk too.
        m_hint = static_cast<std::size_t>(it - all.begin());
        const TileView& old = it->chunk->squares[index];
        if (!old.empty() && std::ranges::equal(old.entries(), entries)) {
            for (StackEntry e : entries) release(e);
            return it->chunk->squares.data();
        }
        if (held_alone(*m_table) && held_alone(*it->chunk)) own = it->chunk;
    }
    Chunk& c = own != nullptr ? *own : writable_chunk(key);
    const std::size_t old_size = c.squares[index].size();
    count_creatures(c, c.squares[index].entries(), -1);
    for (StackEntry e : c.squares[index].entries()) release(e);
    c.splice(index, 0, old_size, entries);
    count_creatures(c, entries, +1);
    if (old_size != 0 && entries.empty()) --c.tiles;
    if (old_size == 0 && !entries.empty()) ++c.tiles;
    if (!entries.empty()) return c.squares.data();
    drop_if_empty(key);
    const Slot* slot = find_slot(key);
    return slot != nullptr ? slot->chunk->squares.data() : nullptr;
}

void WorldMap::insert_tile(Position p, std::optional<Tile> tile) {
    if (!tile || tile->empty()) {
        remove_tile(p);
        return;
    }
    set_tile(p, *tile);
}

void WorldMap::set_tile(Position p, std::span<Thing> things) {
    if (things.empty()) {
        remove_tile(p);
        return;
    }
    // The common stacks are built on the stack; only a tall one needs a buffer of its own.
    constexpr std::size_t local_size = 16;
    std::array<StackEntry, local_size> local;
    std::vector<StackEntry> tall;
    std::span<StackEntry> entries(local.data(), things.size());
    if (things.size() > local_size) {
        tall.resize(things.size());
        entries = tall;
    }
    for (std::size_t i = 0; i < things.size(); ++i) entries[i] = make_entry(std::move(things[i]));
    replace_square(p, entries);
}

const TileView* WorldMap::adopt_square(const Position& p, std::span<const StackEntry> entries) {
    if (entries.empty()) {
        remove_tile(p);
        return chunk_squares(p);
    }
    // A description filling a map this copy alone holds: the square lies in the chunk of the one
    // before and past its last filled square, so its entries are appended and nothing else is looked at.
    if (m_table != nullptr && m_hint < m_table->slot_count) {
        const Slot& slot = m_table->slot_data()[m_hint];
        const std::size_t index = square_in_chunk(p);
        if (slot.key == chunk_key(p) && std::ptrdiff_t(index) > slot.chunk->last && held_alone(*m_table) &&
            held_alone(*slot.chunk)) {
            Chunk& c = *slot.chunk;
            c.append(index, entries);
            count_creatures(c, entries, +1);
            ++c.tiles;
            return c.squares.data();
        }
    }
    return replace_square(p, entries);
}

void WorldMap::remove_tile(Position p) {
    if (tile(p) == nullptr) return;  // nothing to remove: keep the chunk shared
    replace_square(p, {});
}

bool WorldMap::remove_column(std::uint16_t x, std::uint16_t y_first, std::uint16_t y_last, std::uint8_t z) {
    if (!is_map_floor(z) || (m_floors & (1u << z)) == 0) return false;
    bool removed = false;
    for (std::uint32_t y = y_first; y <= y_last;) {
        const std::uint32_t chunk_last = std::min<std::uint32_t>(y | in_chunk_mask, y_last);
        const Slot* slot = find_slot(chunk_key({x, static_cast<std::uint16_t>(y), z}));
        // Only the squares holding a tile are changed; looking at the others costs no lookup of their own.
        for (std::uint32_t in = y; slot != nullptr && in <= chunk_last; ++in) {
            const Position p{x, static_cast<std::uint16_t>(in), z};
            if (slot->chunk->squares[square_in_chunk(p)].empty()) continue;
            replace_square(p, {});
            removed = true;
            slot = find_slot(chunk_key(p));  // the chunk may have been cloned or dropped
        }
        y = chunk_last + 1;
    }
    return removed;
}

void WorldMap::edit_tile(Position p, const std::function<void(Tile&)>& edit) {
    const TileView* current = tile(p);
    const bool had = current != nullptr;
    Tile t = had ? current->to_tile() : Tile{};
    edit(t);
    if (t.empty()) {
        if (had) replace_square(p, {});
        return;
    }
    set_tile(p, t);
}

FloorRange floor_range(std::uint8_t centre_floor) {
    if (centre_floor <= 7) return {0, 7};
    return {centre_floor - 2, std::min(centre_floor + 2, int{last_floor})};
}

std::optional<Cell> screen_tile_at(Position centre, Position p) {
    const int d = int{p.z} - int{centre.z};
    const int column = int{p.x} - int{centre.x} + d + 8;
    const int row = int{p.y} - int{centre.y} + d + 6;
    if (column < 0 || column >= view_columns || row < 0 || row >= view_rows) return std::nullopt;
    return Cell{column, row};
}

std::size_t WorldMap::tile_count() const {
    std::size_t n = 0;
    for (const Slot& slot : slots()) n += slot.chunk->tiles;
    return n;
}

bool WorldMap::has_creature(std::uint32_t creature_id) const {
    const std::span<const CreatureCount> counts = creature_counts();
    const auto it = std::ranges::lower_bound(counts, creature_id, {}, &CreatureCount::id);
    return it != counts.end() && it->id == creature_id;
}

void WorldMap::count_copy(std::uint32_t id, int sign) {
    // Only ever called after the table was made this map's own.
    std::span<CreatureCount> counts = m_table->creatures();
    auto it = std::ranges::lower_bound(counts, id, {}, &CreatureCount::id);
    if (sign > 0 && it != counts.end() && it->id == id) {
        ++it->copies;
    } else if (sign > 0) {
        const auto at = static_cast<std::size_t>(it - counts.begin());
        Table::make_room(m_table, false);
        CreatureCount* data = m_table->creature_data();
        std::memmove(static_cast<void*>(data + at + 1), data + at, (m_table->creature_count - at) * sizeof(CreatureCount));
        data[at] = {id, 1, {0, 0, 0xFF}};
        ++m_table->creature_count;
    } else {
        assert(it != counts.end() && it->id == id);
        if (--it->copies == 0) {
            std::copy(it + 1, counts.end(), it);
            --m_table->creature_count;
        }
    }
}

void WorldMap::count_creature(Chunk& chunk, StackEntry entry, int sign, Copies copies) {
    if (entry.is_item()) return;
    chunk.records = static_cast<std::uint16_t>(chunk.records + sign);
    // The chunk was made writable first, which made the table this map's own.
    if (entry.is_creature() && copies == Copies::change) count_copy(entry.creature().id, sign);
}

// Inline: most entries are items, which count nothing, and cost no call.
inline void WorldMap::count_creatures(Chunk& chunk, std::span<const StackEntry> entries, int sign) {
    for (StackEntry e : entries)
        if (!e.is_item()) [[unlikely]] count_creature(chunk, e, sign);
}

void WorldMap::insert_entry(Position p, std::size_t index, StackEntry entry, Copies copies) {
    const SquareRef at = writable_square(p);
    Chunk& c = *at.chunk;
    const std::size_t size = c.squares[at.index].size();
    c.splice(at.index, std::min(index, size), 0, {&entry, 1});
    count_creature(c, entry, +1, copies);
    if (entry.is_creature()) note_square(entry.creature().id, p);
    if (size == 0) ++c.tiles;
}

StackEntry WorldMap::erase_entry(SquareRef at, std::size_t index, Copies copies) {
    Chunk& c = *at.chunk;
    const StackEntry e = c.squares[at.index].entries()[index];
    count_creature(c, e, -1, copies);
    c.splice(at.index, index, 1, {});
    if (c.squares[at.index].empty()) --c.tiles;
    return e;
}

void WorldMap::add_thing(Position p, std::size_t index, Thing thing) { insert_entry(p, index, make_entry(std::move(thing))); }

namespace {

// How many of the square's things lie below `cls` in stack class order.
std::size_t count_lower(const TileView* tile, std::uint8_t cls, const dat::Things& things) {
    if (tile == nullptr) return 0;
    return static_cast<std::size_t>(
        std::ranges::count_if(tile->entries(), [&](StackEntry e) { return entry_class(e, things) < cls; }));
}

}  // namespace

std::optional<Thing> WorldMap::remove_thing(Position p, std::size_t index) {
    const TileView* existing = tile(p);
    if (existing == nullptr || index >= existing->size()) return std::nullopt;
    const StackEntry e = erase_entry(writable_square(p), index);
    drop_if_empty(chunk_key(p));
    return take_thing(e);
}

bool WorldMap::move_creature(Position from, std::size_t index, Position to, std::optional<std::uint8_t> direction,
                             const dat::Things& things) {
    const TileView* existing = tile(from);
    if (existing == nullptr || index >= existing->size() || !existing->entries()[index].is_creature()) return false;
    // The creature goes from one square to the other: the map's count of it stays as it is.
    StackEntry e = erase_entry(writable_square(from), index, Copies::stay);
    drop_if_empty(chunk_key(from));
    if (direction && e.creature().direction != *direction) {
        e = own_record(e);
        std::get<Creature>(e.record()->thing).direction = *direction;
    }
    insert_entry(to, count_lower(tile(to), creature_class, things), e, Copies::stay);
    return true;
}

void WorldMap::edit_creature_at(Position p, std::size_t index, const std::function<void(Creature&)>& edit) {
    const SquareRef at = writable_square(p);
    Chunk& c = *at.chunk;
    const TileView& square = c.squares[at.index];
    StackEntry& e = c.data()[square.first() + index];
    e = own_record(e);
    edit(std::get<Creature>(e.record()->thing));
}

std::vector<Position> WorldMap::squares_with_creatures(const std::function<bool(const Creature&)>& wanted,
                                                       bool first_only) const {
    std::vector<Position> found;
    for (const Slot& slot : slots()) {
        for (std::uint64_t holding = slot.chunk->creature_squares; holding != 0; holding &= holding - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(holding));
            const bool holds = std::ranges::any_of(slot.chunk->squares[i].entries(), [&](StackEntry e) {
                return e.is_creature() && wanted(e.creature());
            });
            if (!holds) continue;
            found.push_back(square_position(slot.key, i));
            if (first_only) return found;
        }
    }
    return found;
}

namespace {

std::optional<std::size_t> first_creature_index(const TileView* tile, std::uint32_t creature_id) {
    if (tile == nullptr) return std::nullopt;
    const auto entries = tile->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].is_creature() && entries[i].creature().id == creature_id) return i;
    }
    return std::nullopt;
}

}  // namespace

void WorldMap::note_square(std::uint32_t creature_id, Position p) {
    std::span<CreatureCount> counts = m_table->creatures();
    const auto it = std::ranges::lower_bound(counts, creature_id, {}, &CreatureCount::id);
    if (it != counts.end() && it->id == creature_id) it->seen = p;
}

std::optional<WorldMap::CopyAt> WorldMap::sole_copy(std::uint32_t creature_id) {
    const std::span<const CreatureCount> counts = creature_counts();
    const auto it = std::ranges::lower_bound(counts, creature_id, {}, &CreatureCount::id);
    if (it == counts.end() || it->id != creature_id || it->copies != 1) return std::nullopt;
    if (const auto index = first_creature_index(tile(it->seen), creature_id)) return CopyAt{it->seen, *index};
    const auto at = squares_with_creatures([&](const Creature& c) { return c.id == creature_id; }, true);
    if (at.empty()) return std::nullopt;
    own_table();
    note_square(creature_id, at.front());
    return CopyAt{at.front(), *first_creature_index(tile(at.front()), creature_id)};
}

void WorldMap::turn_creature(Position p, std::uint32_t creature_id, std::uint8_t direction) {
    if (!has_creature(creature_id)) return;
    const auto turn = [&](Creature& c) { c.direction = direction; };
    if (const auto index = first_creature_index(tile(p), creature_id)) {
        if (tile(p)->entries()[*index].creature().direction != direction) edit_creature_at(p, *index, turn);
        return;
    }
    edit_first_creature(creature_id, turn);
}

void WorldMap::edit_first_creature(std::uint32_t creature_id, const std::function<void(Creature&)>& edit) {
    if (const auto copy = sole_copy(creature_id)) {
        edit_creature_at(copy->square, copy->index, edit);
        return;
    }
    if (!has_creature(creature_id)) return;
    const auto at = squares_with_creatures([&](const Creature& c) { return c.id == creature_id; }, true);
    if (at.empty()) return;
    edit_creature_at(at.front(), *first_creature_index(tile(at.front()), creature_id), edit);
}

void WorldMap::set_creature_light(std::uint32_t creature_id, Light light) {
    edit_first_creature(creature_id, [&](Creature& c) { c.light = light; });
}

void WorldMap::set_creature_speed(std::uint32_t creature_id, std::uint16_t speed) {
    edit_first_creature(creature_id, [&](Creature& c) { c.speed = speed; });
}

void WorldMap::set_creature_skull(std::uint32_t creature_id, std::uint8_t skull) {
    edit_first_creature(creature_id, [&](Creature& c) { c.skull = skull; });
}

void WorldMap::set_creature_shield(std::uint32_t creature_id, std::uint8_t shield) {
    edit_first_creature(creature_id, [&](Creature& c) { c.shield = shield; });
}

void WorldMap::edit_creatures(std::uint32_t creature_id, const std::function<void(Creature&)>& edit) {
    if (const auto copy = sole_copy(creature_id)) {
        edit_creature_at(copy->square, copy->index, edit);
        return;
    }
    if (!has_creature(creature_id)) return;
    for (Position p : squares_with_creatures([&](const Creature& c) { return c.id == creature_id; }, false)) {
        const auto entries = tile(p)->entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (tile(p)->entries()[i].is_creature() && tile(p)->entries()[i].creature().id == creature_id)
                edit_creature_at(p, i, edit);
        }
    }
}

void WorldMap::remove_creature(std::uint32_t creature_id) {
    const auto remove_at = [&](Position p) {
        const SquareRef at = writable_square(p);
        for (std::size_t i = at.chunk->squares[at.index].size(); i-- > 0;) {
            const StackEntry e = at.chunk->squares[at.index].entries()[i];
            if (e.is_creature() && e.creature().id == creature_id) release(erase_entry(at, i));
        }
        drop_if_empty(chunk_key(p));
    };
    if (const auto copy = sole_copy(creature_id)) {
        remove_at(copy->square);
        return;
    }
    if (!has_creature(creature_id)) return;
    for (Position p : squares_with_creatures([&](const Creature& c) { return c.id == creature_id; }, false)) {
        remove_at(p);
    }
}

void WorldMap::remove_unaware_creatures(Position centre) {
    if (creature_counts().empty()) return;
    const FloorRange floors = floor_range(centre.z);
    // 1. The squares outside the aware area that hold a creature, found without copying anything. Per
    //    chunk, the aware area is a range of its columns and one of its rows; a chunk wholly inside
    //    (near the player) costs nothing, and in the others only the squares outside are looked at.
    std::vector<Position> unaware;
    for (const Slot& slot : slots()) {
        const Chunk& chunk = *slot.chunk;
        if (chunk.creature_squares == 0) continue;
        const int z = static_cast<int>(slot.key >> 32);
        // The view cell of the chunk's first square; the cells 0..17 x 0..13 of the floor range are aware.
        const bool on_range = z >= floors.lo && z <= floors.hi;
        const int d = z - int{centre.z};
        const int column0 = (static_cast<int>((slot.key >> 16) & 0xFFFF) << chunk_shift) - int{centre.x} + d + 8;
        const int row0 = (static_cast<int>(slot.key & 0xFFFF) << chunk_shift) - int{centre.y} + d + 6;
        const auto aware = [&](int column, int row) {
            return on_range && column >= 0 && column < view_columns && row >= 0 && row < view_rows;
        };
        if (aware(column0, row0) && aware(column0 + chunk_side - 1, row0 + chunk_side - 1)) continue;
        // The aware run of the chunk's columns and of its rows (empty when it lies outside), as a mask
        // of the chunk's squares (bit column * 8 + row); off the floor range every square is outside.
        const int aware_column_lo = std::max(0, -column0), aware_column_hi = std::min(chunk_side, view_columns - column0) - 1;
        const int aware_row_lo = std::max(0, -row0), aware_row_hi = std::min(chunk_side, view_rows - row0) - 1;
        std::uint64_t aware_squares = 0;
        if (on_range && aware_row_lo <= aware_row_hi && aware_column_lo <= aware_column_hi) {
            // Each column is a byte of the mask: the rows' byte in every byte, then the aware columns' bytes.
            const std::uint64_t rows = ((std::uint64_t{1} << (aware_row_hi - aware_row_lo + 1)) - 1) << aware_row_lo;
            const std::uint64_t up_to_hi =
                aware_column_hi == chunk_side - 1 ? ~std::uint64_t{0} : (std::uint64_t{1} << ((aware_column_hi + 1) * chunk_side)) - 1;
            const std::uint64_t from_lo = ~((std::uint64_t{1} << (aware_column_lo * chunk_side)) - 1);
            aware_squares = rows * 0x0101010101010101 & up_to_hi & from_lo;
        }
        // The squares outside that hold a creature, in square order.
        for (std::uint64_t outside = ~aware_squares & chunk.creature_squares; outside != 0; outside &= outside - 1)
            unaware.push_back(square_position(slot.key, static_cast<std::size_t>(std::countr_zero(outside))));
    }
    // 2. Their creatures go; items and turns stay.
    for (Position p : unaware) {
        const SquareRef at = writable_square(p);
        for (std::size_t i = at.chunk->squares[at.index].size(); i-- > 0;) {
            if (at.chunk->squares[at.index].entries()[i].is_creature()) release(erase_entry(at, i));
        }
        drop_if_empty(chunk_key(p));
    }
}

void WorldMap::prune() {
    const FloorRange floors = floor_range(centre.z);
    const auto far = [&](std::uint16_t a, std::uint16_t b) { return (a > b ? a - b : b - a) > 32; };
    // 1. Chunks wholly off the floor range or far away go at once, with the count of their creatures.
    const auto span_far = [](int lo, int c) { return c - 32 > lo + chunk_side - 1 || c + 32 < lo; };
    const auto span_near = [](int lo, int c) { return lo >= c - 32 && lo + chunk_side - 1 <= c + 32; };
    const auto gone = [&](const Slot& slot) {
        const int z = static_cast<int>(slot.key >> 32);
        const int x0 = static_cast<int>((slot.key >> 16) & 0xFFFF) << chunk_shift;
        const int y0 = static_cast<int>(slot.key & 0xFFFF) << chunk_shift;
        return z < floors.lo || z > floors.hi || span_far(x0, centre.x) || span_far(y0, centre.y);
    };
    // Nothing lies far when every chunk the map holds lies near, on a floor of the range: the usual case,
    // seen without looking at any chunk.
    if (m_table == nullptr) return;
    const Table::Bounds& bounds = m_table->bounds;
    const unsigned range_floors = floors.lo > floors.hi ? 0u : ((2u << floors.hi) - 1) & ~((1u << floors.lo) - 1);
    if ((m_floors & ~range_floors) == 0 && bounds.column_lo <= bounds.column_hi &&
        span_near(bounds.column_lo << chunk_shift, centre.x) && span_near(bounds.column_hi << chunk_shift, centre.x) &&
        span_near(bounds.row_lo << chunk_shift, centre.y) && span_near(bounds.row_hi << chunk_shift, centre.y))
        return;
    // Looked at first, so that a table shared with a snapshot is cloned only when something goes.
    if (std::ranges::any_of(slots(), gone)) {
        own_table();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_table->slot_count; ++i) {
            const Slot slot = m_table->slot_data()[i];
            if (!gone(slot)) {
                m_table->slot_data()[kept++] = slot;
                continue;
            }
            // Only the map's counts change: the chunk itself goes, and may be shared, so it stays unwritten.
            for (std::uint64_t holding = slot.chunk->creature_squares; holding != 0; holding &= holding - 1) {
                for (StackEntry e : slot.chunk->squares[std::size_t(std::countr_zero(holding))].entries())
                    if (e.is_creature()) count_copy(e.creature().id, -1);
            }
            Table::release_chunk(slot.chunk);
        }
        m_table->slot_count = static_cast<std::uint32_t>(kept);
        update_bounds();
    }
    // 2. Chunks across the edge are looked at square by square.
    std::vector<Position> straddling;
    for (const Slot& slot : slots()) {
        const int x0 = static_cast<int>((slot.key >> 16) & 0xFFFF) << chunk_shift;
        const int y0 = static_cast<int>(slot.key & 0xFFFF) << chunk_shift;
        if (span_near(x0, centre.x) && span_near(y0, centre.y)) continue;
        for (std::size_t i = 0; i < slot.chunk->squares.size(); ++i) {
            if (slot.chunk->squares[i].empty()) continue;
            const Position p = square_position(slot.key, i);
            if (far(p.x, centre.x) || far(p.y, centre.y)) straddling.push_back(p);
        }
    }
    for (Position p : straddling) remove_tile(p);
}

bool WorldMap::operator==(const WorldMap& other) const {
    if (centre != other.centre) return false;
    if (m_table == other.m_table) return true;
    const std::span<const Slot> ours = slots();
    const std::span<const Slot> theirs = other.slots();
    if (ours.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const Slot& a = ours[i];
        const Slot& b = theirs[i];
        if (a.key != b.key) return false;
        if (a.chunk != b.chunk && a.chunk->squares != b.chunk->squares) return false;
    }
    return true;
}

}  // namespace kemu::game::world
