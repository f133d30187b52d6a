/*
 * Places and paints a small box of frag counts over the world view. frag_area picks the region the
 * box hangs in, draw_frags decides whether there is anything to show, and draw_frag_counter queues
 * the fill, then the bevel, then the text. Nothing is kept between calls.
 */
#include "client/app/hud_frame/frag_counter.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "graphics/renderer.hpp"

namespace vandel::app::hud_frame {

using kemu::graphics::Color;

Rect frag_area(const Rect& world, std::optional<float> last_label_y) {
    Rect area = world;
    if (!last_label_y) return area;
    // The box is drawn 6 px inside the area, so a label at y 40 gives top 44 and a box at 50, 10
    // px below the label's y.
    const float top = *last_label_y + 10.0f - 6.0f;
    if (top > area.y) {
        // Uses the old area.y, so it has to run before the next line; the bottom edge stays put
        // unless the height is clamped to 0.
        area.h = std::max(0.0f, area.h - (top - area.y));
        area.y = top;
    }
    return area;
}

void draw_frag_counter(kemu::graphics::Renderer& renderer, const Rect& area, const kemu::graphics::PanelStyle& style,
                       std::uint32_t day, std::uint32_t week, std::uint32_t month, std::uint32_t skull_seconds) {
    const float line = renderer.text_line_height(12) + 2.0f;
    const Rect box{area.x + 6.0f, area.y + 6.0f, 132.0f, (skull_seconds != 0 ? 2.0f * line : line) + 6.0f};
    renderer.queue_fill(box, Color::from_srgb8(16, 16, 19, 0.85f));
    // A one-pixel bevel in the panel's edge colours.
    renderer.queue_fill({box.x, box.y, box.w, 1}, style.light_edge);
    renderer.queue_fill({box.x, box.y, 1, box.h}, style.light_edge);
    renderer.queue_fill({box.x, box.y + box.h - 1, box.w, 1}, style.dark_edge);
    renderer.queue_fill({box.x + box.w - 1, box.y, 1, box.h}, style.dark_edge);
    renderer.queue_text(fmt::format("Frags  D:{} W:{} M:{}", day, week, month), Color{1, 1, 1, 1}, area.x + 12.0f,
                        area.y + 9.0f, 12);
    if (skull_seconds != 0) {
        // Minutes are not folded into hours: 3725 seconds show as 62:05.
        renderer.queue_text(fmt::format("White skull: {}:{:02}", skull_seconds / 60, skull_seconds % 60),
                            Color::from_srgb8(224, 80, 80, 1.0f), area.x + 12.0f, area.y + 9.0f + line, 12);
    }
}

void draw_frags(kemu::graphics::Renderer& renderer, const Rect& area, const kemu::graphics::PanelStyle& style,
                const std::optional<std::array<std::uint32_t, 4>>& frags) {
    // The seconds are tested too, so a running skull without frags still draws.
    if (!frags || std::ranges::all_of(*frags, [](std::uint32_t n) { return n == 0; })) return;
    const auto& [day, week, month, seconds] = *frags;
    draw_frag_counter(renderer, area, style, day, week, month, seconds);
}

}  // namespace vandel::app::hud_frame
