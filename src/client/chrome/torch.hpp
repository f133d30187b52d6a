#pragma once
// Torches drawn with their flame recoloured: the flame style of a frame is one 32-bit value, whose low byte
// picks the mode and whose other bytes carry its parameters. Each recoloured picture is uploaded once under a
// key of its own. UI thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dat/spr.hpp"
#include "graphics/color.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::game {
struct GameState;
}
namespace vandel::frame {
class SpriteTarget;
}

namespace vandel::chrome {

// Flame modes, the low byte of a torch value.
inline constexpr std::uint8_t torch_plain = 0;    // one colour: red, green, blue in bytes 1, 2, 3
inline constexpr std::uint8_t torch_rainbow = 1;  // a colour cycle: its step (0-11) in byte 1
inline constexpr std::uint8_t torch_off = 2;      // the unlit torch
inline constexpr std::uint8_t torch_none = 255;   // no styling: torches are plain items

// The unlit torch drawn in the off mode.
inline constexpr std::uint16_t unlit_torch_type = 440;

constexpr std::uint32_t plain_torch(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return torch_plain | std::uint32_t{r} << 8 | std::uint32_t{g} << 16 | std::uint32_t{b} << 24;
}
constexpr std::uint32_t rainbow_torch(std::uint8_t step) { return torch_rainbow | std::uint32_t{step} << 8; }

// The colour of a plain flame by its exact lower-case name: red, blue, green, black, yellow.
std::optional<std::array<std::uint8_t, 3>> plain_flame_rgb(std::string_view name);
// The flame of a frame for the torch colour the server named, `seconds` after the client's clock origin:
// "off", "rainbow" (a new step every 0.12 s, twelve steps), a plain colour, or "random," followed by one;
// anything else leaves torches plain.
std::uint32_t torch_flame(std::string_view name, double seconds);

// The flame the player's own light gives the torches it carries: light colours 5, 30, 86, 180 and 210 are
// the blue, green, black, red and yellow flames, 254 the colour cycle; any other colour leaves them plain.
std::uint32_t light_flame(std::uint8_t light_colour, double seconds);
// The flame of the player's light as the player's creature on its own square carries it; plain without a
// world, without the creature there or without light.
std::uint32_t player_light_flame(const kemu::game::GameState& game, double seconds);

// Flame pixels (alpha not 0, red 240 or more, blue below 21) take the colour, lit by their own green.
void recolor_flame(kemu::dat::spr::SpritePixels& pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Flame pixels take a hue that runs diagonally across the sprite and turns with the step.
void recolor_flame_rainbow(kemu::dat::spr::SpritePixels& pixels, std::uint8_t step);

// Draws the torch item of a packed item reference with the flame of `torch` into `rect` at full alpha;
// nothing when the type is absent, has no sprite for a count of 1, or the sprite cannot be decoded.
void draw_torch_sprite(frame::SpriteTarget& target, const kemu::dat::Things& things,
                       const kemu::dat::spr::Sprites& sprites, std::uint64_t reference, std::uint32_t torch,
                       const kemu::graphics::Rect& rect);

}  // namespace vandel::chrome
