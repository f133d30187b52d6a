/*
 * Turns the party arrows into renderer calls, clipped to the map view. One centre point, derived
 * from the view and the tile size, anchors both passes: first every dart with its glow, placed by
 * angle on the ring, then every label, stacked by index below the centre. Nothing is kept between
 * calls; the pulse comes from the seconds passed in alone.
 */
#include "client/app/hud_frame/ring_arrows.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/frame/outlined_text.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::hud_frame {

using kemu::graphics::Color;
using kemu::graphics::Rect;

namespace {

// A square of side `side` centred on (x, y).
Rect centred(float x, float y, float side) { return {x - side / 2, y - side / 2, side, side}; }

}  // namespace

std::string ring_arrow_label(const app::party::NavArrow& arrow) {
    if (arrow.floor_diff > 0) return fmt::format("{} sqm +{}F", arrow.distance, arrow.floor_diff);
    // A negative difference brings its own minus sign, so distance 12 and floor -1 give "12 sqm
    // -1F"; only the positive case has to write its sign.
    if (arrow.floor_diff < 0) return fmt::format("{} sqm {}F", arrow.distance, arrow.floor_diff);
    return fmt::format("{} sqm", arrow.distance);
}

void draw_ring_arrows(kemu::graphics::Renderer& renderer, const Rect& map, float tile,
                      std::span<const app::party::RingArrow> arrows, double seconds) {
    // Returning before push_clip keeps the clip stack balanced, as the matching pop_clip stands at
    // the end.
    if (arrows.empty()) return;
    renderer.push_clip(map);
    const float s = tile;
    // The centre lies a quarter tile left of and above the view's middle: a 480 x 352 view at 0, 0
    // with 32 px tiles gives 232, 168.
    const float cx = map.x + map.w / 2 - s / 4, cy = map.y + map.h / 2 - s / 4;
    const float radius = 1.6f * s, cell = std::max(s / 32, 1.0f), dart = 0.6f * s;
    // Swings between 0.70 and 1.0, one cycle in about 2.5 seconds.
    const float pulse = 0.85f + 0.15f * static_cast<float>(std::sin(2.5 * seconds));
    // The clamp matters because the factor can exceed 1: a shade of 1 gives 1.15, and 255 times
    // that would not fit in eight bits.
    const auto channel = [](std::uint8_t c, float factor) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(c) * factor, 0.0f, 255.0f));
    };

    // 1. The darts: a three-step glow, then the dart's outline and shaded body cells.
    for (const auto& ring : arrows) {
        const auto [r, g, b] = app::party::arrow_colour(ring.arrow.colour);
        // Screen y grows downwards, so angle 0 lies to the right of the centre and a quarter turn
        // lies below it.
        const float px = cx + radius * std::cos(ring.angle), py = cy + radius * std::sin(ring.angle);
        renderer.queue_fill(centred(px, py, 1.1f * dart), Color::from_srgb8(r, g, b, 0.10f * pulse));
        renderer.queue_fill(centred(px, py, 0.8f * dart), Color::from_srgb8(r, g, b, 0.14f * pulse));
        renderer.queue_fill(centred(px, py, 0.5f * dart), Color::from_srgb8(r, g, b, 0.18f * pulse));
        for (const auto& pixel : app::party::dart_pixels(ring.angle, dart, cell)) {
            if (const auto* body = std::get_if<app::party::DartBody>(&pixel)) {
                const float f = 0.6f + 0.55f * body->shade;
                // The body's opacity stays at 0.95 or more, so the pulse shows mainly in the glow.
                renderer.queue_fill(centred(px + body->x, py + body->y, cell),
                                    Color::from_srgb8(channel(r, f), channel(g, f), channel(b, f), std::max(pulse, 0.95f)));
            } else {
                const auto& outline = std::get<app::party::DartOutline>(pixel);
                renderer.queue_fill(centred(px + outline.x, py + outline.y, cell), Color::from_srgb8(16, 12, 8, 0.9f));
            }
        }
    }

    // 2. The labels under the player, one line each in the arrow's colour.
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        const auto [r, g, b] = app::party::arrow_colour(arrows[i].arrow.colour);
        const std::string label = ring_arrow_label(arrows[i].arrow);
        const float x = std::floor(cx - renderer.measure_text(label, 11) / 2);
        // Lines are 13 px apart; flooring puts the text on whole pixels.
        const float y = std::floor(cy + 0.45f * s + 2 + 13.0f * static_cast<float>(i));
        frame::queue_outlined_text(renderer, label, Color::from_srgb8(r, g, b, 1.0f), x, y, 11);
    }
    renderer.pop_clip();
}

}  // namespace vandel::app::hud_frame
