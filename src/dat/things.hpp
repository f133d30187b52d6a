#pragma once
// The type file: every item, outfit, effect and missile the client can draw, with its flags, a few
// numeric properties and the sprite ids of each animation cell. Built once at start and then shared
// read-only by the UI thread and the network thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kemu::dat {

// Which of the four lists a thing belongs to; the value indexes `Things::lists`.
enum class ThingCategory : std::uint8_t { Item = 0, Outfit = 1, Effect = 2, Missile = 3 };

inline constexpr std::size_t thing_category_count = 4;

// The first id each category reads from the file; lower ids are placeholders.
constexpr std::uint16_t first_thing_id(ThingCategory category) {
    return category == ThingCategory::Item ? 100 : 1;
}

// The most sprite cells one type may declare.
inline constexpr std::size_t max_sprites_per_thing = 4096;

struct Light {
    std::uint16_t level = 0;
    std::uint16_t color = 0;
    bool operator==(const Light&) const = default;
};

struct Displacement {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    bool operator==(const Displacement&) const = default;
};

struct ThingType {
    std::uint16_t id = 0;
    ThingCategory category = ThingCategory::Item;
    // Filler below the first id: no flags, no properties, no sprites; lookups treat it as absent.
    bool placeholder = false;
    // Bit n is set when remapped flag n occurred; file byte 8 sets bit 39.
    std::uint64_t flags = 0;
    std::optional<std::uint16_t> ground_speed;
    std::optional<std::uint16_t> minimap_color;
    std::optional<std::uint16_t> elevation;
    std::optional<Light> light;
    std::optional<Displacement> displacement;
    std::optional<std::string> market_name;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    // An outfit keeps its colour mask in the layer after its base layer.
    std::uint8_t layers = 0;
    std::uint8_t pattern_x = 0;
    std::uint8_t pattern_y = 0;
    std::uint8_t pattern_z = 0;
    std::uint8_t phases = 0;
    // 1-based ids into the sprite file, 0 for an empty cell; width is the fastest-varying index.
    std::vector<std::uint16_t> sprites;

    bool has_flag(unsigned bit) const { return bit < 64 && ((flags >> bit) & 1u) != 0; }

    // Position of a cell in `sprites`; callers reduce the phase themselves and treat a position past
    // the list as nothing to draw.
    std::size_t sprite_index(std::size_t w, std::size_t h, std::size_t layer, std::size_t x, std::size_t y,
                             std::size_t z, std::size_t phase) const;

    // Field items that the type file leaves without a flag; path finding still treats them as fields.
    bool is_unflagged_field() const;

    bool operator==(const ThingType&) const = default;
};

// Flag bits other subsystems give a role to.
namespace flag {
inline constexpr unsigned ground = 0;
inline constexpr unsigned border = 1;
inline constexpr unsigned on_bottom = 2;
inline constexpr unsigned on_top = 3;
inline constexpr unsigned container = 4;
inline constexpr unsigned stackable = 5;
inline constexpr unsigned force_use = 6;
inline constexpr unsigned multi_use = 7;
inline constexpr unsigned writable = 8;
inline constexpr unsigned writable_once = 9;
inline constexpr unsigned fluid_container = 10;
inline constexpr unsigned splash = 11;
inline constexpr unsigned blocks_walking = 12;
inline constexpr unsigned not_moveable = 13;
inline constexpr unsigned blocks_missiles = 14;
inline constexpr unsigned blocks_path = 15;
inline constexpr unsigned pickupable = 16;
inline constexpr unsigned hangable = 17;
inline constexpr unsigned hook_south = 18;
inline constexpr unsigned hook_east = 19;
inline constexpr unsigned rotatable = 20;
inline constexpr unsigned light = 21;
inline constexpr unsigned dont_hide = 22;
inline constexpr unsigned translucent = 23;
inline constexpr unsigned displacement = 24;
inline constexpr unsigned elevation = 25;
inline constexpr unsigned lying_corpse = 26;
inline constexpr unsigned animate_always = 27;
inline constexpr unsigned minimap = 28;
inline constexpr unsigned lens_help = 29;
inline constexpr unsigned full_ground = 30;
inline constexpr unsigned ignore_look = 31;
inline constexpr unsigned cloth = 32;
inline constexpr unsigned market = 33;
inline constexpr unsigned usable = 34;
inline constexpr unsigned wrapable = 35;
inline constexpr unsigned unwrapable = 36;
inline constexpr unsigned top_effect = 37;
inline constexpr unsigned default_action = 38;
inline constexpr unsigned chargeable = 39;
}  // namespace flag

struct Things {
    // Indexed by ThingCategory; an entry's position is its id.
    std::array<std::vector<ThingType>, thing_category_count> lists;
    // Stored as read; never checked.
    std::uint32_t signature = 0;

    // The type with that id, or nothing for an id past the list or a placeholder. Inline: the map
    // decoders ask it for every item they read.
    const ThingType* get(ThingCategory category, std::uint16_t id) const {
        const auto& list = lists[static_cast<std::size_t>(category)];
        if (id >= list.size() || list[id].placeholder) return nullptr;
        return &list[id];
    }
};

struct DatError {
    struct Io {
        std::string message;
        bool operator==(const Io&) const = default;
    };
    // Where the value that does not fit begins.
    struct UnexpectedEnd {
        std::size_t offset = 0;
        bool operator==(const UnexpectedEnd&) const = default;
    };
    struct TooManySprites {
        std::uint16_t id = 0;
        std::size_t count = 0;
        bool operator==(const TooManySprites&) const = default;
    };
    struct TrailingBytes {
        std::size_t left = 0;
        bool operator==(const TrailingBytes&) const = default;
    };
    std::variant<Io, UnexpectedEnd, TooManySprites, TrailingBytes> value;
    bool operator==(const DatError&) const = default;
};

std::string to_string(const DatError& error);

// "things/800/Velka.dat" under the assets directory.
std::filesystem::path default_dat_path();

// Reads the whole file and parses it.
std::expected<Things, DatError> load_dat(const std::filesystem::path& path);

// One forward pass; any error discards everything read so far.
std::expected<Things, DatError> parse_dat(std::span<const std::uint8_t> bytes);

}  // namespace kemu::dat
