#pragma once
// The client's picture of the game world: positions, the things on a square, tiles and the map of
// known tiles around the player.
//
// The map is stored in square chunks held by shared pointers so that a snapshot for the UI thread
// copies one pointer per chunk instead of every thing on every square. A chunk that a copy may also
// see is never changed in place: the first change after a copy clones that one chunk. That is what
// lets the network thread keep changing its map while the UI thread reads an older copy, without a lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <utility>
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

// One square's things; index 0 is the bottom of the stack and the index is the server's stack index.
using Tile = std::vector<Thing>;

// Where a thing goes in its tile's stack: 0 grounds and borders, 1 items drawn at the bottom or on
// top, 2 creatures and creature turns, 3 every other item (and items without a type).
std::uint8_t stack_class(const Thing& thing, const dat::Things& things);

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
// The squares described around the centre on every floor of its range.
bool in_aware_area(Position centre, Position p);

// The known squares and the map's centre. A position without a tile is unknown; a kept tile is never
// empty. Copies share unchanged chunks (see the file comment); a copy behaves as an independent value.
class WorldMap {
public:
    WorldMap() = default;
    explicit WorldMap(Position centre) : centre(centre) {}
    WorldMap(const WorldMap& other);
    WorldMap& operator=(const WorldMap& other);
    WorldMap(WorldMap&&) noexcept = default;
    WorldMap& operator=(WorldMap&&) noexcept = default;

    // The player's position as the map messages last set it.
    Position centre;

    const Tile* tile(Position p) const;
    // Stores the tile (replacing the old one), or removes the square's tile when given nothing or an
    // empty tile.
    void insert_tile(Position p, std::optional<Tile> tile);
    // Lets `edit` change the square's tile in place, creating it empty first when absent; a tile left
    // empty is removed afterwards.
    void edit_tile(Position p, const std::function<void(Tile&)>& edit);
    // Every tile for which `wanted` holds is handed to `edit`, in iteration order; only the chunks of
    // those tiles are unshared. Tiles left empty are removed.
    void edit_tiles_if(const std::function<bool(Position, const Tile&)>& wanted,
                       const std::function<void(Position, Tile&)>& edit);
    // In the map's iteration order, which is stable: by floor, then by 8 x 8 chunk (column, then row),
    // then by square inside the chunk (x, then y).
    void for_each_tile(const std::function<void(Position, const Tile&)>& visit) const;
    std::size_t tile_count() const;
    // The first tile in iteration order for which `wanted` holds.
    std::optional<Position> find_tile(const std::function<bool(Position, const Tile&)>& wanted) const;

    // Inserts at min(index, length), creating the tile when absent.
    void add_thing(Position p, std::size_t index, Thing thing);
    // Inserts above every thing of a lower stack class and below those of its own class and higher.
    void insert_ordered(Position p, Thing thing, const dat::Things& things);
    // Nothing when the square has no tile or the index is past its end; an emptied tile is removed.
    std::optional<Thing> remove_thing(Position p, std::size_t index);
    // The first copy of the creature on the square turns; failing that, the first on the map.
    void turn_creature(Position p, std::uint32_t creature_id, std::uint8_t direction);
    // Whether any tile holds the creature; costs a lookup, not a search.
    bool has_creature(std::uint32_t creature_id) const { return m_creatures.contains(creature_id); }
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

    // A copy that shares every chunk with this map; from now on neither side changes those chunks in
    // place. Costs one pointer per chunk, whatever the chunks hold.
    WorldMap share();

    bool operator==(const WorldMap& other) const;

    static constexpr int chunk_side = 8;

private:
    struct Chunk;
    struct Slot {
        std::uint64_t key = 0;
        std::shared_ptr<Chunk> chunk;
        // This map alone holds the chunk and may change it in place.
        bool owned = false;
    };

    const Slot* find_slot(std::uint64_t key) const;
    // The slot's chunk made private to this map (cloned when shared); the slot is created when absent.
    Chunk& writable_chunk(std::uint64_t key);
    void drop_if_empty(std::uint64_t key);
    // The first creature with the id, in iteration order, handed to `edit`.
    void edit_first_creature(std::uint32_t creature_id, const std::function<void(Creature&)>& edit);
    // The squares holding a creature that `wanted` accepts, in iteration order; only chunks holding
    // creatures are looked at. Stops after the first when `first_only`.
    std::vector<Position> squares_with_creatures(const std::function<bool(const Creature&)>& wanted, bool first_only) const;
    // Keeps the creature counts of the map and of the chunk as a tile's things come (+1) or go (-1).
    void count_creatures(Chunk& chunk, const Tile& tile, int sign);

    // Sorted by key, so that iteration order is stable and lookups are a binary search.
    std::vector<Slot> m_slots;
    // Copies of each creature id on the map, kept by every change, so that looking for a creature that
    // is not there (most creatures a description names) costs a lookup instead of a search.
    std::unordered_map<std::uint32_t, std::uint32_t> m_creatures;
};

}  // namespace kemu::game::world
