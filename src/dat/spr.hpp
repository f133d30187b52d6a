#pragma once
// The sprite file: every 32 x 32 picture the type file refers to, kept whole (mapped from the file) with its
// address table validated once at load, and decoded one sprite at a time on request. Used on the UI thread.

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

#include "base/byte_buffer.hpp"
#include "dat/file_bytes.hpp"

namespace kemu::dat::spr {

inline constexpr std::size_t sprite_side = 32;
inline constexpr std::size_t sprite_bytes = sprite_side * sprite_side * 4;

// 32 rows of 32 pixels, top row first, R G B A; transparent pixels are all zero, coloured ones opaque.
using SpritePixels = std::array<std::uint8_t, sprite_bytes>;

struct SprError {
    struct Io {
        std::string message;
        bool operator==(const Io&) const = default;
    };
    struct UnexpectedEnd {
        std::size_t offset = 0;
        bool operator==(const UnexpectedEnd&) const = default;
    };
    struct AddressOutOfBounds {
        std::uint16_t id = 0;
        std::uint32_t address = 0;
        std::size_t limit = 0;
        bool operator==(const AddressOutOfBounds&) const = default;
    };
    struct RleOverrun {
        std::uint16_t id = 0;
        bool operator==(const RleOverrun&) const = default;
    };
    std::variant<Io, UnexpectedEnd, AddressOutOfBounds, RleOverrun> value;
    bool operator==(const SprError&) const = default;
};

std::string to_string(const SprError& error);

struct Sprites {
    // Position i holds the address of sprite id i + 1; 0 means that sprite is empty.
    std::vector<std::uint32_t> offsets;
    // The whole file, unchanged: only the sprites decoded so far have been read from it.
    FileBytes data;
    // Stored as read; never checked.
    std::uint32_t signature = 0;

    // Decodes one sprite. Id 0, an id past the table and an empty address give nothing, which is not an
    // error. Allocates nothing; an error concerns this sprite only.
    std::expected<std::optional<SpritePixels>, SprError> sprite(std::uint16_t id) const;
};

// "things/800/Velka.spr" under the assets directory.
std::filesystem::path default_spr_path();

std::expected<Sprites, SprError> load_spr(const std::filesystem::path& path);

// Reads the header and the address table and checks every address; keeps the bytes.
std::expected<Sprites, SprError> parse_spr(FileBytes bytes);
std::expected<Sprites, SprError> parse_spr(base::ByteBuffer bytes);
// The same over bytes held elsewhere, which are copied.
std::expected<Sprites, SprError> parse_spr(std::span<const std::uint8_t> bytes);

// The outfit palette: 133 entries in 7 rows of 19 columns; an index of 133 or more is read as 0.
std::array<std::uint8_t, 3> outfit_color(std::uint8_t index);

// Tints a decoded outfit sprite through its colour mask (the sprite of the layer after the base layer):
// yellow mask pixels take the head colour, red the body, green the legs and blue the feet.
SpritePixels colorize_outfit(const SpritePixels& base, const SpritePixels& mask, std::uint8_t head,
                             std::uint8_t body, std::uint8_t legs, std::uint8_t feet);

}  // namespace kemu::dat::spr
