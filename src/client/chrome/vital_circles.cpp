/*
 * Works out one frame of the two arcs as a list of tinted quads, leaving the drawing to the
 * caller. CircleLook::from_settings turns settings into opacity, size, reach and colours, and
 * health_mana_circles joins these with the player's stats and the tile size. Each quad pairs a
 * screen rectangle with the matching piece of the mask in design units, so it does not depend on
 * the scale that circle_mask_scale picks for the masks.
 */
#include "client/chrome/vital_circles.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "client/settings/settings.hpp"
#include "game/game_state.hpp"

namespace vandel::chrome {

Rgb8 health_colour(std::uint32_t percent) {
    // The tests run from the highest limit down, so their order matters. The limits are exclusive
    // except the last: 60 gives {161, 161, 0}, and 4 still gives {145, 15, 15}.
    if (percent > 92) return {0, 188, 0};
    if (percent > 60) return {80, 161, 80};
    if (percent > 30) return {161, 161, 0};
    if (percent > 8) return {191, 10, 10};
    if (percent >= 4) return {145, 15, 15};
    return {133, 12, 12};
}

std::uint32_t percent_of(std::uint32_t current, std::uint32_t maximum) {
    const std::uint64_t top = std::max(current, maximum);
    // Widened to 64 bits so that the product with 100 cannot overflow. The division rounds down,
    // so 1 of 200 is 0 percent, and two zeros give 0.
    return top == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{current} * 100 / top);
}

namespace {

using kemu::graphics::Color;
using kemu::graphics::Rect;

// The part of `r` inside `clip`; none when nothing is left.
std::optional<Rect> clipped(const Rect& r, const Rect& clip) {
    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    const float x1 = std::min(r.x + r.w, clip.x + clip.w), y1 = std::min(r.y + r.h, clip.y + clip.h);
    // The negated comparisons also turn away NaN, besides rectangles that merely touch the clip.
    if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Color tint(const Rgb8& rgb, float alpha) { return Color::from_srgb8(rgb[0], rgb[1], rgb[2], alpha); }

}  // namespace

std::optional<Rgb8> circle_colour(std::uint8_t index) {
    static constexpr std::array<Rgb8, 8> colours = {{{0, 188, 0},
                                                     {255, 255, 0},
                                                     {255, 128, 0},
                                                     {255, 0, 0},
                                                     {255, 255, 255},
                                                     {0, 255, 255},
                                                     {0, 0, 255},
                                                     {160, 32, 240}}};
    // from_settings relies on the empty result: health then follows its percentage and mana falls
    // back to blue.
    if (index < 1 || index > 8) return std::nullopt;
    return colours[index - 1];
}

CircleLook CircleLook::from_settings(const ::vandel::settings::Settings& s) {
    CircleLook look;
    look.opacity = static_cast<float>(std::clamp<int>(s.health_mana_circle_opacity, 10, 100)) / 100.0f;
    const int step = s.health_mana_circle_size;
    // Two slopes meet at step 10, which is size 1: step 0 gives 0.1, step 5 gives 0.55, and step
    // 20 or more gives 2.
    look.size = step >= 10 ? 1.0f + static_cast<float>(std::min(step, 20) - 10) * 0.1f
                           : 1.0f + static_cast<float>(step - 10) * 0.09f;
    // 0 % puts arcs of the design size just touching, 100 % at the larger of that and 1.5; arcs so large
    // that they would touch are pushed out.
    const float t1 = vandel::chrome::vital_arc::circle_touch_factor(1.0f);
    const float ts = vandel::chrome::vital_arc::circle_touch_factor(look.size);
    const float p = static_cast<float>(std::min<int>(s.health_mana_circle_reach, 100)) / 100.0f;
    // At size 1 t1 is about 0.21, so a setting of 50 gives about 0.86. `ts` is applied last
    // because it depends on the chosen size and has to hold for any percentage.
    look.reach = std::max(std::max(t1, 1.5f) * p + t1 * (1.0f - p), ts);
    if (const auto fixed = circle_colour(s.health_circle_color)) {
        look.health_fixed = true;
        look.health_rgb = *fixed;
    }
    look.mana_rgb = circle_colour(s.mana_circle_color).value_or(Rgb8{0, 0, 255});
    return look;
}

std::vector<ArcQuad> health_mana_circles(const Rect& view, const kemu::game::PlayerStats& stats,
                                         const CircleLook& look, float tile_px) {
    const float z = tile_px / 32.0f;
    // Screen pixels per design unit; dividing by it takes screen lengths back to mask coordinates.
    const float m = look.size * z;
    const float height = 208.0f * m, width = 63.0f * m;
    const float cx = view.x + view.w / 2;
    // The arcs centre half a tile above the view's middle.
    const float cy = view.y + view.h / 2 - 16.0f * z;
    const float top = std::ceil(cy - height / 2);

    struct Side {
        std::uint8_t arc;
        float left;
        std::uint32_t percent;
        Rgb8 fill;
        float fill_alpha;
    };
    const std::uint32_t health = percent_of(stats.hp, stats.max_hp);
    // 169 and 130 run from the centre to each arc's own middle, and 31.5 is half its width.
    // Rounding goes outwards so it cannot bring the arcs closer: with cx 400, a 32-pixel tile,
    // size 1 and reach 1, the left edges are 199 and 499. circle_touch_factor is built on the same
    // two offsets, so change them together.
    const Side sides[2] = {
        {ArcQuad::Health, std::floor(cx - 169.0f * z * look.reach - 31.5f * m), health,
         look.health_fixed ? look.health_rgb : health_colour(health), 0.5f},
        {ArcQuad::Mana, std::ceil(cx + 130.0f * z * look.reach - 31.5f * m), percent_of(stats.mana, stats.max_mana),
         look.mana_rgb, 0.4f},
    };

    std::vector<ArcQuad> quads;
    for (const Side& side : sides) {
        const auto box = clipped({side.left, top, width, height}, view);
        if (!box) continue;  // the whole arc lies outside the view
        // The clipped box is mapped back into the mask, so an arc cut by the view is cropped and
        // not squeezed.
        const Rect source{(box->x - side.left) / m, (box->y - top) / m, box->w / m, box->h / m};
        quads.push_back({*box, source, tint({0, 0, 0}, 0.4f * look.opacity), side.arc, ArcQuad::Background});
        // The fill rises from the bottom: whole design rows from the top stay empty.
        const auto empty = std::floor((1.0f - static_cast<float>(side.percent) / 100.0f) * 208.0f);
        // At 50 percent 104 rows stay empty; at 1 percent 205 do, leaving three filled.
        const float fill_top = top + m * empty;
        const auto fill = clipped({side.left, fill_top, width, m * (208.0f - empty)}, view);
        if (side.percent > 0 && fill) {
            // The source starts at the first filled row, plus whatever the view cuts off the top
            // of the fill.
            const Rect fill_source{(fill->x - side.left) / m, empty + (fill->y - fill_top) / m, fill->w / m,
                                   fill->h / m};
            quads.push_back({*fill, fill_source, tint(side.fill, side.fill_alpha * look.opacity), side.arc,
                             ArcQuad::Fill});
        }
        quads.push_back({*box, source, tint({0, 0, 0}, look.opacity), side.arc, ArcQuad::Frame});
    }
    return quads;
}

float circle_mask_scale(float tile_px, float size, std::uint32_t max_image_side) {
    // Rounds up to whole eighths, so a mask is not enlarged unless a cap below applies: a 34-pixel
    // tile at size 1 wants 8.5 and gets 9, a scale of 1.125.
    const float wanted = std::ceil(tile_px / 32.0f * size * 8.0f);
    // Four masks side by side, each 63 s + 4 wide, and one 208 s + 4 high must fit the largest image side.
    const double across = std::max<std::int64_t>(std::int64_t{max_image_side} / 4 - 4, 0) / 63.0;
    const double down = std::max<std::int64_t>(std::int64_t{max_image_side} - 4, 0) / 208.0;
    // For an image side of 512, (128 - 4) / 63 is about 1.97, which rounds down to 15 eighths, or
    // 1.875.
    const auto largest = static_cast<float>(std::floor(std::min(across, down) * 8.0));
    // The limit has its own floor of 0.125, so even a tiny image side yields a usable scale above
    // zero.
    return std::min({std::max(wanted, 1.0f) * 0.125f, std::max(largest * 0.125f, 0.125f), 4.0f});
}

}  // namespace vandel::chrome
