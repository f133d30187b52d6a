#pragma once
// The client's picture of the game world: positions, the things on a square, tiles and the map of
// known tiles around the player.
//
// The map is stored in square chunks with counted references, listed in a table that is itself
// counted and shared, so that a snapshot for the UI thread copies one pointer instead of every thing on
// every square. A table or a chunk that a copy may also see is never changed in place: the first change
// after a copy clones the table (one block: a key and a pointer per chunk, and the creature counts) and
// the one chunk it changes. That is what lets the network thread keep changing its map while the UI
// thread reads an older copy, without a lock.
//
// A chunk keeps its squares compact: every entry of every stack is 8 bytes (an item is its id and count;
// a creature a reference to its record, kept once beside the map), all in one array per chunk, so a
// square costs no allocation of its own and cloning a chunk copies only its entries.

#include <array>
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace kemu::dat {
struct Things;
}

namespace kemu::game::world {

struct Position {
    std::uint16_t x = 0;  // west to east
    std::uint16_t y = 0;  // north to south
    std::uint8_t z = 0;   // floor: 0..7 above ground (7 is ground level), 8..15 underground
    bool operator==(const Position&) const = default;
};

// The deepest floor. The map keeps no square on a floor past it, and nothing else that remembers
// squares (the minimap's file) can hold one.
inline constexpr std::uint8_t last_floor = 15;
constexpr bool is_map_floor(int z) { return z >= 0 && z <= last_floor; }

struct PositionHash {
    std::size_t operator()(const Position& p) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{p.z} << 32) | (std::uint64_t{p.x} << 16) | p.y);
    }
};

// The form used in log fields: "Position { x: 100, y: 200, z: 7 }".
std::string to_string(const Position& p);

struct Light {
    std::uint8_t level = 0;
    std::uint8_t colour = 0;  // 8-bit colour index
    bool operator==(const Light&) const = default;
};

// A creature's look. With look type 0 the creature shows the item `look_item` and has no colours.
struct Outfit {
    std::uint16_t look_type = 0;
    std::uint16_t look_item = 0;
    std::uint8_t head = 0;
    std::uint8_t body = 0;
    std::uint8_t legs = 0;
    std::uint8_t feet = 0;
    std::uint8_t addons = 0;
    // Stored as received; nothing in the client reads them yet.
    std::uint16_t extra_looks[3] = {0, 0, 0};
    std::string look_text;
    bool operator==(const Outfit&) const = default;
};

struct Item {
    std::uint16_t id = 0;
    std::uint8_t count = 0;  // stack count or sub-type; 0 when the item's type carries none
    bool operator==(const Item&) const = default;
};

struct Creature {
    std::uint32_t id = 0;
    std::string name;
    std::uint8_t health = 0;     // percent
    std::uint8_t direction = 0;  // 0 north, 1 east, 2 south, 3 west, 4..7 the diagonals
    Outfit outfit;
    Light light;
    std::uint16_t speed = 0;
    std::uint8_t skull = 0;
    std::uint8_t shield = 0;
    bool operator==(const Creature&) const = default;
};

// Takes a stack place like a creature but is never drawn or counted as one.
struct CreatureTurn {
    std::uint32_t id = 0;
    std::uint8_t direction = 0;
    bool operator==(const CreatureTurn&) const = default;
};

using Thing = std::variant<Item, Creature, CreatureTurn>;

// One square's things as a value, to build, compare and edit; index 0 is the bottom of the stack and
// the index is the server's stack index. The map keeps squares in the compact form below instead.
using Tile = std::vector<Thing>;

// A creature or creature turn as the map keeps it: once, however many copies of the map (the network
// thread's and the snapshots it handed out) hold it. Counted references; never changed while shared.
struct ThingRecord {
    std::atomic<std::uint32_t> references{1};
    Thing thing;

    // Records come and go with every creature that appears and leaves: a thread keeps the blocks of the
    // records it let go (a few hundred at most) for the next ones it makes, instead of a trip through the
    // allocator each. Any thread; a block may be let go on another thread than the one that made it.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
};

// The one `Thing` shared by every item of this id and count (a flyweight): the map stores an item as
// its id and count, and hands this out when a caller looks at it as a `Thing`. Any thread.
const Thing& item_thing(Item item);

// One entry of a square's stack as the map keeps it, 8 bytes: an item is its id and count; a creature
// or a creature turn is a reference to its record. The entry itself owns nothing: the chunk that
// holds it owns one reference per record entry.
class StackEntry {
public:
    enum class Kind : std::uint8_t { Item = 1, Creature = 2, Turn = 3 };

    StackEntry() = default;
    static StackEntry of_item(Item item) {
        return StackEntry((std::uintptr_t{item.id} << 16) | (std::uintptr_t{item.count} << 8) |
                          std::uintptr_t(Kind::Item));
    }
    static StackEntry of_record(ThingRecord* record, Kind kind) {
        return StackEntry(reinterpret_cast<std::uintptr_t>(record) | std::uintptr_t(kind));
    }

    Kind kind() const { return static_cast<Kind>(m_bits & kind_mask); }
    bool is_item() const { return kind() == Kind::Item; }
    bool is_creature() const { return kind() == Kind::Creature; }
    Item item() const { return {static_cast<std::uint16_t>(m_bits >> 16), static_cast<std::uint8_t>(m_bits >> 8)}; }
    ThingRecord* record() const { return reinterpret_cast<ThingRecord*>(m_bits & ~kind_mask); }
    // The creature of a creature entry.
    const Creature& creature() const { return *std::get_if<Creature>(&record()->thing); }
    const Thing& thing() const { return is_item() ? item_thing(item()) : record()->thing; }

    // The same item, or the same record.
    bool operator==(const StackEntry&) const = default;

private:
    static constexpr std::uintptr_t kind_mask = 3;
    static_assert(alignof(ThingRecord) > kind_mask, "the kind lives in the low bits of a record's address");
    explicit StackEntry(std::uintptr_t bits) : m_bits(bits) {}
    std::uintptr_t m_bits;  // left unset by the default constructor: arrays of entries are filled after
};

// The entry for a thing: an item in place, a creature or turn in a record of its own whose one
// reference passes to the caller, who hands it to the map (`WorldMap::adopt_square`) or releases it.
StackEntry make_entry(Thing&& thing);
// Drops the caller's reference of an entry (nothing for an item).
void release_entry(StackEntry entry);

// A square's stack as the map keeps it: a view of its entries inside the map, valid until the map next
// changes. It reads like a `Tile`: index, iterate and compare, each thing seen as a `Thing`.
//
// A view lives inside its chunk and holds where its entries lie there (its square and its first entry),
// not their address, so that a chunk is copied whole without re-pointing its views. It is therefore
// only ever used in place: callers hold it by reference or pointer, and only the map copies it.
class TileView {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Thing;
        using difference_type = std::ptrdiff_t;
        using pointer = const Thing*;
        using reference = const Thing&;

        iterator() = default;
        explicit iterator(const StackEntry* at) : m_at(at) {}
        const Thing& operator*() const { return m_at->thing(); }
        const Thing* operator->() const { return &m_at->thing(); }
        const Thing& operator[](difference_type n) const { return m_at[n].thing(); }
        iterator& operator++() { ++m_at; return *this; }
        iterator operator++(int) { return iterator(m_at++); }
        iterator& operator--() { --m_at; return *this; }
        iterator operator--(int) { return iterator(m_at--); }
        iterator& operator+=(difference_type n) { m_at += n; return *this; }
        iterator& operator-=(difference_type n) { m_at -= n; return *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(iterator a, iterator b) { return a.m_at - b.m_at; }
        friend auto operator<=>(iterator a, iterator b) = default;
        // The entry under the iterator.
        const StackEntry& entry() const { return *m_at; }

    private:
        const StackEntry* m_at = nullptr;
    };
    using const_iterator = iterator;
    using value_type = Thing;
    using size_type = std::size_t;

    // `TileView()` is an empty square. (Left unset when default-initialised: a chunk's copy writes its
    // views over whole instead of clearing them first.)
    TileView() = default;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    iterator begin() const { return iterator(data()); }
    iterator end() const { return iterator(data() + m_size); }
    std::reverse_iterator<iterator> rbegin() const { return std::reverse_iterator<iterator>(end()); }
    std::reverse_iterator<iterator> rend() const { return std::reverse_iterator<iterator>(begin()); }
    const Thing& operator[](std::size_t i) const { return data()[i].thing(); }
    // Throws std::out_of_range past the end, as a vector does.
    const Thing& at(std::size_t i) const;
    const Thing& front() const { return data()[0].thing(); }
    const Thing& back() const { return data()[m_size - 1].thing(); }
    std::span<const StackEntry> entries() const { return {data(), m_size}; }
    // The things as a value (a copy, so that code written for a `Tile` also takes a square).
    Tile to_tile() const;
    operator Tile() const { return to_tile(); }

    // Thing by thing, as tiles compare.
    bool operator==(const TileView& other) const;
    friend bool operator==(const TileView& view, const Tile& tile);

private:
    friend class WorldMap;
    // Copied only as part of its chunk: anywhere else the copy would find some other chunk's entries.
    TileView(const TileView&) = default;
    TileView& operator=(const TileView&) = default;
    TileView(std::size_t square, std::size_t first, std::size_t size)
        : m_at(static_cast<std::uint32_t>(first << 6 | square)), m_size(static_cast<std::uint32_t>(size)) {}

    // Moves the first entry by `delta` when the square has entries; without a branch, so that a
    // chunk's views all move in one quick pass.
    void shift(std::ptrdiff_t delta) { m_at += (m_size != 0 ? static_cast<std::uint32_t>(delta) : 0u) << 6; }

    std::size_t square() const { return m_at & 63; }
    std::size_t first() const { return m_at >> 6; }
    // The first entry, found through the chunk this view lies in; null for an empty square.
    inline const StackEntry* data() const;

    std::uint32_t m_at;  // the first entry's index in the chunk << 6 | the square's index
    std::uint32_t m_size;
};

// The floors described around a centre floor: 0..7 above ground, else cz - 2 ..= min(cz + 2, 15).
// `lo` exceeds `hi` for a centre floor past 17, which has no floor range.
struct FloorRange {
    int lo = 0;
    int hi = 0;
};
FloorRange floor_range(std::uint8_t centre_floor);

// The 18 x 14 grid of known cells, the centre at (8, 6); each floor above the centre's lies one cell
// south-east further per floor, each floor below one north-west.
inline constexpr int view_columns = 18;
inline constexpr int view_rows = 14;
struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};
std::optional<Cell> screen_tile_at(Position centre, Position p);

// The known squares and the map's centre. A position without a tile is unknown; a kept tile is never
// empty. Copies share unchanged chunks (see the file comment); a copy behaves as an independent value.
//
// The visitors of `for_each_tile` and `find_tile` take each square as a
// `const TileView&`; one written for a `const Tile&` gets the square as a value instead (a copy each).
class WorldMap {
public:
    WorldMap() = default;
    explicit WorldMap(Position centre) : centre(centre) {}
    // A copy shares the table of chunks until either side changes it (see the file comment).
    WorldMap(const WorldMap& other);
    WorldMap& operator=(const WorldMap& other);
    WorldMap(WorldMap&& other) noexcept;
    WorldMap& operator=(WorldMap&& other) noexcept;
    ~WorldMap();

    // The player's position as the map messages last set it.
    Position centre;

    // The square's stack, or null when the square has no tile; valid until the map next changes.
    const TileView* tile(Position p) const;
    // The squares of the 8 x 8 chunk holding `p`, indexed by `square_in_chunk`, or null when none of
    // them holds a tile; valid until the map next changes. For a reader going square after square
    // through a description, which looks each chunk up once: the lookup starts where the last change
    // or lookup left off, and leaves off at this chunk.
    const TileView* chunk_squares(Position p);
    // Whether any square of floor z has a tile (cheap: a bit per floor).
    bool has_floor(std::uint8_t z) const { return is_map_floor(z) && (m_floors >> z & 1) != 0; }
    static std::size_t square_in_chunk(Position p) {
        return std::size_t(p.x % chunk_side) * chunk_side + std::size_t(p.y % chunk_side);
    }
    // Stores the tile (replacing the old one), or removes the square's tile when given nothing or an
    // empty tile.
    void insert_tile(Position p, std::optional<Tile> tile);
    // The same, taking the things out of `things` (which are left moved-from): the decoders' way,
    // without a tile of their own per square.
    void set_tile(Position p, std::span<Thing> things);
    // The same for entries made by `make_entry`, whose references pass to the map: a description's
    // squares go in without a `Thing` per item.
    // Returns the squares of its chunk as `chunk_squares` does. (The position by reference: a
    // description makes one per square, field by field.)
    const TileView* adopt_square(const Position& p, std::span<const StackEntry> entries);
    // Removes the square's tile; nothing happens when there is none.
    void remove_tile(Position p);
    // Removes the tiles of the squares (x, y_first ..= y_last, z): one lookup per chunk, not per square.
    // True when a tile was removed.
    bool remove_column(std::uint16_t x, std::uint16_t y_first, std::uint16_t y_last, std::uint8_t z);
    // Lets `edit` change the square's things as a value, starting empty when the square has no tile,
    // and stores the result; a tile left empty is removed afterwards.
    void edit_tile(Position p, const std::function<void(Tile&)>& edit);
    // In the map's iteration order, which is stable: by floor, then by 8 x 8 chunk (column, then row),
    // then by square inside the chunk (x, then y).
    template <typename Visit>
    void for_each_tile(Visit&& visit) const;
    std::size_t tile_count() const;
    // The first tile in iteration order for which `wanted` holds.
    template <typename Wanted>
    std::optional<Position> find_tile(Wanted&& wanted) const;

    // Inserts at min(index, length), creating the tile when absent.
    void add_thing(Position p, std::size_t index, Thing thing);
    // Nothing when the square has no tile or the index is past its end; an emptied tile is removed.
    std::optional<Thing> remove_thing(Position p, std::size_t index);
    // Moves the creature at (from, index) to `to`, facing `direction` when given: it goes above the
    // grounds, borders and items drawn at the bottom or on top there, below the creatures and other items
    // (items without a type count as other items). Its record moves along, nothing is copied. False, and
    // no change, when no creature is there.
    bool move_creature(Position from, std::size_t index, Position to, std::optional<std::uint8_t> direction,
                       const dat::Things& things);
    // The first copy of the creature on the square turns; failing that, the first on the map.
    void turn_creature(Position p, std::uint32_t creature_id, std::uint8_t direction);
    // Whether any tile holds the creature; costs a lookup, not a search.
    bool has_creature(std::uint32_t creature_id) const;
    // Every copy, on every tile.
    void remove_creature(std::uint32_t creature_id);
    // These change only the first copy of the creature in iteration order.
    void set_creature_light(std::uint32_t creature_id, Light light);
    void set_creature_speed(std::uint32_t creature_id, std::uint16_t speed);
    void set_creature_skull(std::uint32_t creature_id, std::uint8_t skull);
    void set_creature_shield(std::uint32_t creature_id, std::uint8_t shield);
    // Every copy, on every tile (health and outfit reach all copies).
    void edit_creatures(std::uint32_t creature_id, const std::function<void(Creature&)>& edit);
    // Takes the creatures off every tile outside the aware area of the centre; items stay.
    void remove_unaware_creatures(Position centre);
    // Drops tiles more than 32 squares from the map's centre in x or y, or off its floor range.
    void prune();

    bool operator==(const WorldMap& other) const;

    static constexpr int chunk_side = 8;

private:
    friend class TileView;
    struct Chunk;
    // A table's entry for one chunk, which holds one reference to it. A chunk held by one table alone
    // (and that table by one map alone) may be changed in place.
    struct Slot {
        std::uint64_t key = 0;
        Chunk* chunk = nullptr;
    };
    // How many copies of a creature id the map holds, and the square where one was last put (a hint, looked
    // at before it is trusted: descriptions and removals leave it as it was). An update to a creature the map
    // holds once goes straight to its square instead of looking through every creature on the map.
    struct CreatureCount {
        std::uint32_t id = 0;
        std::uint32_t copies = 0;
        Position seen{0, 0, 0xFF};  // off every floor until the creature is put somewhere
    };
    // What copies of a map share until one of them changes it: the slots and the creature counts, in
    // one block (see world.cpp).
    struct Table;
    // Where a square lives: its chunk (made private to this map) and its index there.
    struct SquareRef {
        Chunk* chunk = nullptr;
        std::size_t index = 0;
    };

    // Sorted by key, so that iteration order is stable and lookups are a binary search.
    std::span<const Slot> slots() const;
    // Copies of each creature id on the map, sorted by id, kept by every change, so that looking for a
    // creature that is not there (most creatures a description names) costs a lookup, not a search.
    std::span<const CreatureCount> creature_counts() const;
    // The table made private to this map (cloned when shared, created when absent).
    Table& own_table();
    const Slot* find_slot(std::uint64_t key) const;
    static Position square_position(std::uint64_t key, std::size_t index);
    // The slot's chunk made private to this map (cloned when shared); the slot is created when absent.
    Chunk& writable_chunk(std::uint64_t key);
    SquareRef writable_square(Position p);
    // Stores `entries` (whose references pass to the map) as the square's stack, dropping the old one.
    // Returns the squares of its chunk as `chunk_squares` does.
    const TileView* replace_square(Position p, std::span<const StackEntry> entries);
    // Whether an entry coming or going changes how many copies of its creature the map counts: not
    // for a creature moving from square to square.
    enum class Copies : bool { change, stay };
    void insert_entry(Position p, std::size_t index, StackEntry entry, Copies copies = Copies::change);
    // Takes the entry out of the square; its reference passes to the caller.
    StackEntry erase_entry(SquareRef at, std::size_t index, Copies copies = Copies::change);
    void drop_if_empty(std::uint64_t key);
    // The square and stack index of the creature's one copy: its hint when that still holds, else found by
    // looking (and remembered). Nothing when the map holds no copy of it or several.
    struct CopyAt {
        Position square;
        std::size_t index = 0;
    };
    std::optional<CopyAt> sole_copy(std::uint32_t creature_id);
    // Remembers where a copy of the creature was put; the table is this map's own.
    void note_square(std::uint32_t creature_id, Position p);
    // The creature of the square's entry, made private to this map, handed to `edit`.
    void edit_creature_at(Position p, std::size_t index, const std::function<void(Creature&)>& edit);
    // The first creature with the id, in iteration order, handed to `edit`.
    void edit_first_creature(std::uint32_t creature_id, const std::function<void(Creature&)>& edit);
    // The squares holding a creature that `wanted` accepts, in iteration order; only chunks holding
    // creatures are looked at. Stops after the first when `first_only`.
    std::vector<Position> squares_with_creatures(const std::function<bool(const Creature&)>& wanted, bool first_only) const;
    // Keeps the creature counts of the map and of the chunk as entries come (+1) or go (-1).
    void count_creature(Chunk& chunk, StackEntry entry, int sign, Copies copies = Copies::change);
    void count_creatures(Chunk& chunk, std::span<const StackEntry> entries, int sign);

    // One more or one fewer copy of the creature id in the counts of the map's own table.
    void count_copy(std::uint32_t id, int sign);

    // Null for a map that never held a tile: an empty map allocates nothing. Counted: each map holding
    // it holds one reference.
    Table* m_table = nullptr;
    // The slot the last change went to: a description writes square after square of one chunk.
    std::size_t m_hint = 0;
    // Bit z set when floor z has a chunk: most floors of a description are empty, and clearing the
    // empty squares of a floor without chunks costs nothing.
    std::uint16_t m_floors = 0;
    // After slots went: the floors with chunks, and the table's bounds of its slots.
    void update_bounds();
};

// 8 x 8 squares, column-major (x outer, y inner). Every entry of every square lies in one array, square
// after square; each square's view names its run there. The array starts inside the chunk and moves to
// the heap only when it outgrows that room, so a chunk of a usual size is one block just under a
// kilobyte (the allocator's fast path takes it), and a clone is a copy of that block.
struct WorldMap::Chunk {
    // As many entries as keep the chunk inside the allocator's per-thread cache (see world.cpp).
    static constexpr std::size_t held_entries = 60;
    // The most entries a chunk holds: a view keeps its first entry's index in 26 bits.
    static constexpr std::size_t max_entries = std::size_t{1} << 26;

    std::array<TileView, chunk_side * chunk_side> squares;  // first, so that a view finds its chunk
    StackEntry* spilled = nullptr;  // the entries once they outgrow `held`; null while they fit there
    std::uint32_t used = 0;         // entries in use; each record entry holds one reference to its record
    std::uint32_t capacity = held_entries;
    // Bit i set when square i holds a creature: finding creatures (to drop those out of view, to
    // change one) looks only at those squares.
    std::uint64_t creature_squares = 0;
    std::uint16_t tiles = 0;
    // Record entries (creatures and turns): a chunk without any is copied and dropped without
    // touching a reference count.
    std::uint16_t records = 0;
    // The last square holding entries (-1 for none): a description appends square after square, and
    // squares past this one have no views to move.
    std::int16_t last = -1;
    // One per table listing the chunk.
    std::atomic<std::uint32_t> references{1};
    std::array<StackEntry, held_entries> held;

    Chunk() : squares{} {}
    // Copies the entries, taking a reference to every record; the copy is referenced once.
    Chunk(const Chunk& other);
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk();

    StackEntry* data() { return spilled != nullptr ? spilled : held.data(); }
    const StackEntry* data() const { return spilled != nullptr ? spilled : held.data(); }

    // Replaces `erase` entries at `at` of square `i` with `insert`, keeping every square's view on its
    // entries. References travel with the entries: the caller has taken those of the erased ones and
    // gives those of the inserted ones.
    void splice(std::size_t i, std::size_t at, std::size_t erase, std::span<const StackEntry> insert);
    // Fills square i, which lies past the last square holding entries (how a description fills a
    // chunk): its entries go at the end, and no other square moves. The references travel as in `splice`.
    void append(std::size_t i, std::span<const StackEntry> insert);

private:
    // Calls `f` on each creature or turn entry (each holds a reference to its record).
    template <typename F>
    void for_each_record(F f) const;
    // Room for `needed` entries, moving them to a larger heap array (`grow`) when they do not fit.
    void reserve(std::size_t needed);
    void grow(std::size_t needed);
};

const StackEntry* TileView::data() const {
    if (m_size == 0) return nullptr;
    // The views are the chunk's first member: the view of square 0 lies where the chunk begins.
    const auto* chunk = reinterpret_cast<const WorldMap::Chunk*>(this - square());
    return chunk->data() + first();
}

namespace detail {

// Hands a square to a visitor written for a view, or for a value.
template <typename F, typename... Before>
decltype(auto) visit_tile(F& f, Position p, const TileView& t, Before&&... before) {
    if constexpr (std::is_invocable_v<F&, Before..., Position, const TileView&>)
        return f(std::forward<Before>(before)..., p, t);
    else
        return f(std::forward<Before>(before)..., p, t.to_tile());
}

}  // namespace detail

template <typename Visit>
void WorldMap::for_each_tile(Visit&& visit) const {
    for (const Slot& slot : slots()) {
        for (std::size_t i = 0; i < slot.chunk->squares.size(); ++i) {
            const TileView& t = slot.chunk->squares[i];
            if (!t.empty()) detail::visit_tile(visit, square_position(slot.key, i), t);
        }
    }
}

template <typename Wanted>
std::optional<Position> WorldMap::find_tile(Wanted&& wanted) const {
    for (const Slot& slot : slots()) {
        for (std::size_t i = 0; i < slot.chunk->squares.size(); ++i) {
            const TileView& t = slot.chunk->squares[i];
            if (t.empty()) continue;
            const Position p = square_position(slot.key, i);
            if (detail::visit_tile(wanted, p, t)) return p;
        }
    }
    return std::nullopt;
}

}  // namespace kemu::game::world
