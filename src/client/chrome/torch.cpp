/*
 * Turns a flame style into a recoloured torch sprite. A colour name or a light colour becomes one
 * packed 32-bit value, and draw_torch_sprite unpacks it into a sprite key made of mode, parameters
 * and sprite id. Only when the target lacks that key is the sprite decoded, its flame pixels
 * recoloured and the result uploaded. Time enters only through the rainbow step, so the cycle uses
 * twelve keys for each sprite.
 */
#include "client/chrome/torch.hpp"

#include <algorithm>
#include <cmath>

#include "client/frame/sprite_cells.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"

namespace vandel::chrome {

namespace {

// `i` is the byte offset of a pixel's red, and the caller keeps i + 3 in range. The test reads
// channels that recolouring overwrites, so it has to come before the writes.
bool flame_pixel(const kemu::dat::spr::SpritePixels& p, std::size_t i) {
    return p[i + 3] != 0 && p[i] >= 240 && p[i + 2] < 21;
}

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::trunc(std::clamp(v, 0.0f, 255.0f))); }

struct PlainFlame {
    std::string_view name;
    std::array<std::uint8_t, 3> rgb;
};
constexpr std::array<PlainFlame, 5> plain_flames{{
    {"red", {255, 60, 40}},
    {"blue", {70, 130, 255}},
    {"green", {70, 235, 90}},
    {"black", {100, 76, 136}},
    {"yellow", {255, 235, 70}},
}};

}  // namespace

std::optional<std::array<std::uint8_t, 3>> plain_flame_rgb(std::string_view name) {
    for (const auto& flame : plain_flames) {
        if (flame.name == name) return flame.rgb;
    }
    return std::nullopt;
}

std::uint32_t torch_flame(std::string_view name, double seconds) {
    if (name == "off") return torch_off;
    if (name == "rainbow") {
        // Taken modulo 12 in floating point, so no clock reading can overflow the step.
        const double t = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
        // At 0.3 s the quotient is 2.5 and the step 2; the cycle starts again after 1.44 s.
        return rainbow_torch(static_cast<std::uint8_t>(std::fmod(std::floor(t / 0.12), 12.0)));
    }
    constexpr std::string_view random_prefix = "random,";
    // "random,red" goes on as "red". The rainbow test has already passed by now, so
    // "random,rainbow" ends as torch_none.
    if (name.size() > random_prefix.size() && name.starts_with(random_prefix)) name.remove_prefix(random_prefix.size());
    if (const auto rgb = plain_flame_rgb(name)) return plain_torch((*rgb)[0], (*rgb)[1], (*rgb)[2]);
    return torch_none;
}

std::uint32_t light_flame(std::uint8_t light_colour, double seconds) {
    switch (light_colour) {
        case 5: return torch_flame("blue", seconds);
        case 30: return torch_flame("green", seconds);
        case 86: return torch_flame("black", seconds);
        case 180: return torch_flame("red", seconds);
        case 210: return torch_flame("yellow", seconds);
        case 254: return torch_flame("rainbow", seconds);
        default: return torch_none;
    }
}

std::uint32_t player_light_flame(const kemu::game::GameState& game, double seconds) {
    if (!game.world) return torch_none;
    const auto* tile = game.world->tile(game.world->centre);
    if (tile == nullptr) return torch_none;
    for (const auto& thing : *tile) {
        const auto* c = std::get_if<kemu::game::world::Creature>(&thing);
        // Other creatures can stand on the same square, so the id decides, and the search ends at
        // the player even when its light level is 0.
        if (c != nullptr && c->id == game.player_id) return c->light.level > 0 ? light_flame(c->light.colour, seconds) : torch_none;
    }
    return torch_none;
}

void recolor_flame(kemu::dat::spr::SpritePixels& pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (!flame_pixel(pixels, i)) continue;
        // The factor runs from 0.5 at green 0 to about 1.3 at green 255, and must be taken before
        // green is overwritten. A pixel with green 0 under the "red" flame (255, 60, 40) becomes
        // 127, 30, 20.
        const float f = static_cast<float>(pixels[i + 1]) / 255.0f * 0.8f + 0.5f;
        pixels[i] = channel(f * r);
        pixels[i + 1] = channel(f * g);
        pixels[i + 2] = channel(f * b);
    }
}

void recolor_flame_rainbow(kemu::dat::spr::SpritePixels& pixels, std::uint8_t step) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (!flame_pixel(pixels, i)) continue;
        // Counts on rows of 32 pixels. Pixels with equal row + column share a hue, which repeats
        // every 20 diagonals.
        const std::size_t index = i / 4, row = index / 32, column = index % 32;
        float hue = static_cast<float>(row + column) / 20.0f + static_cast<float>(step) / 12.0f;
        // Keeps the fraction only, so k stays below 6 and the default case stands for sector 5.
        hue -= std::floor(hue);
        const float k = hue * 6.0f;
        // x is the channel that rises or falls within a sector while the others stay at 1 and 0: k
        // = 1.5 gives x = 0.5 and the colour (0.5, 1, 0).
        const float x = 1.0f - std::fabs(std::fmod(k, 2.0f) - 1.0f);
        float rgb[3];
        switch (static_cast<int>(k)) {
            case 0: rgb[0] = 1, rgb[1] = x, rgb[2] = 0; break;
            case 1: rgb[0] = x, rgb[1] = 1, rgb[2] = 0; break;
            case 2: rgb[0] = 0, rgb[1] = 1, rgb[2] = x; break;
            case 3: rgb[0] = 0, rgb[1] = x, rgb[2] = 1; break;
            case 4: rgb[0] = x, rgb[1] = 0, rgb[2] = 1; break;
            default: rgb[0] = 1, rgb[1] = 0, rgb[2] = x; break;
        }
        // Read before the loop below replaces green. The lift reaches 1.6, so full channels stay
        // at 255 through the clamp while partial ones grow paler.
        const float lift = 1.0f + 0.6f * static_cast<float>(pixels[i + 1]) / 255.0f;
        for (int c = 0; c < 3; ++c) pixels[i + c] = channel(rgb[c] * 255.0f * lift);
    }
}

void draw_torch_sprite(frame::SpriteTarget& target, const kemu::dat::Things& things,
                       const kemu::dat::spr::Sprites& sprites, std::uint64_t reference, std::uint32_t torch,
                       const kemu::graphics::Rect& rect) {
    const std::uint8_t mode = torch & 0xFF;
    // The off mode swaps the item type before the lookup, so the reference plays no part in it.
    const std::uint16_t id = mode == torch_off ? unlit_torch_type : static_cast<std::uint16_t>(reference & 0xFFFF);
    const auto* type = things.get(kemu::dat::ThingCategory::Item, id);
    if (!type) return;
    const auto sprite = item_sprite::stack_sprite_id(*type, 1);
    if (!sprite) return;
    const std::uint8_t b1 = (torch >> 8) & 0xFF, b2 = (torch >> 16) & 0xFF, b3 = (torch >> 24) & 0xFF;
    // Torches whose pixels stay as decoded are held under the bare sprite id. The recoloured ones
    // put their parameters from bit 24 up, so sprite ids must stay below that bit for the keys to
    // remain distinct.
    std::uint64_t key = *sprite;
    if (mode == torch_rainbow) {
        key = 0x7D00000000000000ull | std::uint64_t{b1} << 24 | *sprite;
    } else if (mode == torch_plain) {
        key = 0x7E00000000000000ull | std::uint64_t{b1} << 40 | std::uint64_t{b2} << 32 | std::uint64_t{b3} << 24 |
              *sprite;
    }
    if (!target.has_sprite(key)) {
        auto pixels = sprites.sprite(*sprite);
        if (!pixels || !*pixels) return;
        if (mode == torch_rainbow) recolor_flame_rainbow(**pixels, b1);
        if (mode == torch_plain) recolor_flame(**pixels, b1, b2, b3);
        if (!target.upload_sprite(key, **pixels)) return;
    }
    target.show_hud_sprite(key, rect, 1.0f);
}

}  // namespace vandel::chrome
