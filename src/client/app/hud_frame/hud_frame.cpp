/*
 * Paints the fixed surroundings of the map view straight through the renderer. draw_hud is the
 * entry: it gathers the action bars as holes, has strip_pieces cut the four border strips around
 * them with subtract_rect, and fills what remains. The shadow, the top strip, the column frames
 * and the slot hints are queued after that, all from the layout and style handed in, with no state
 * of its own.
 */
#include "client/app/hud_frame/hud_frame.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "client/chrome/chrome.hpp"
#include "game/game_state.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/renderer.hpp"
#include "ui/format.hpp"
#include "ui/tokens.hpp"

namespace vandel::app::hud_frame {

namespace {

using kemu::graphics::Color;

// max and min that keep the first value when the second is NaN.
float keep_max(float a, float b) { return b > a ? b : a; }
float keep_min(float a, float b) { return b < a ? b : a; }

void draw_level_strip(kemu::graphics::Renderer& renderer, const kemu::game::GameState& game, const Rect& r,
                      const kemu::graphics::PanelStyle& style) {
    renderer.draw_panel_frame(r, style, "");
    const Color text = srgb(204, 198, 182);
    // Without stats the strip is still drawn, showing level 0 and an empty amount.
    const std::uint32_t level = game.stats ? game.stats->level : 0;
    const std::uint32_t percent = game.stats ? game.stats->level_percent : 0;
    const std::uint64_t experience = game.stats ? game.stats->experience : 0;
    renderer.queue_text(fmt::format("LVL {}", level), text, r.x + 6.0f,
                        r.y + std::max(0.0f, (r.h - renderer.text_line_height(10.0f)) / 2.0f), 10.0f);
    const std::string label = fmt::format("{}  ({}%)", kemu::ui::format::amount(experience), percent);
    // The bar starts 64 px in, past the level text, and its width of r.w - 72 leaves 8 px free on
    // the right.
    chrome::draw_bar(renderer, {r.x + 64.0f, r.y + 4.0f, r.w - 72.0f, r.h - 8.0f}, srgb(200, 58, 58), label, text,
                     kemu::graphics::bar_fill_fraction(percent, 100));
}

}  // namespace

std::vector<Rect> subtract_rect(const Rect& a, const Rect& b) {
    const float lx = keep_max(a.x, b.x), ly = keep_max(a.y, b.y);
    const float hx = keep_min(a.x + a.w, b.x + b.w), hy = keep_min(a.y + a.h, b.y + b.h);
    // The overlap is lx..hx by ly..hy; when it has no extent on either axis nothing is cut.
    if (hx <= lx || hy <= ly) return {a};
    std::vector<Rect> out;
    // Top and bottom take the full width, left and right only the height of the overlap, so the
    // pieces never cover each other. Cutting {20, 10, 30, 20} out of {0, 0, 100, 50} gives {0, 0,
    // 100, 10}, {0, 30, 100, 20}, {0, 10, 20, 20} and {50, 10, 50, 20}.
    for (const Rect& piece : {Rect{a.x, a.y, a.w, ly - a.y}, Rect{a.x, hy, a.w, a.y + a.h - hy},
                              Rect{a.x, ly, lx - a.x, hy - ly}, Rect{hx, ly, a.x + a.w - hx, hy - ly}}) {
        if (piece.w > 0 && piece.h > 0) out.push_back(piece);
    }
    return out;
}

std::vector<Rect> strip_pieces(const Rect& map, std::span<const Rect> holes, float w, float h) {
    std::vector<Rect> out;
    // The side strips run the full window height and own the corners; the top and bottom ones span
    // just the map's width, so no two strips overlap.
    const Rect strips[] = {{0, 0, map.x, h},
                           {map.x + map.w, 0, w - (map.x + map.w), h},
                           {map.x, 0, map.w, map.y},
                           {map.x, map.y + map.h, map.w, h - (map.y + map.h)}};
    for (const Rect& strip : strips) {
        // Written as a negated comparison so that a NaN size is skipped as well as a zero or
        // negative one.
        if (!(strip.w > 0) || !(strip.h > 0)) continue;
        std::vector<Rect> pieces{strip};
        for (const Rect& hole : holes) {
            std::vector<Rect> next;
            // Each hole cuts the pieces the previous holes left, so overlapping holes are handled
            // and a strip covered entirely ends with no pieces.
            for (const Rect& piece : pieces) std::ranges::copy(subtract_rect(piece, hole), std::back_inserter(next));
            pieces = std::move(next);
        }
        std::ranges::copy(pieces, std::back_inserter(out));
    }
    return out;
}

kemu::graphics::PanelStyle frame_style(const kemu::ui::tokens::PanelStyle& s) {
    // Filled by position: the order here must follow the field order of the renderer's struct.
    return {s.fill, s.bevel_light, s.bevel_dark, s.text, s.line, s.text_dim};
}

void draw_hud(kemu::graphics::Renderer& renderer, const kemu::game::GameState& game, const HudFrameInput& in) {
    const Rect& map = in.map;
    const auto style = frame_style(in.style);

    // 1. The strips around the map view, split around the action bars instead of drawn under them.
    std::vector<Rect> holes;
    for (const auto& bar : in.layout.bars) {
        if (bar) holes.push_back(*bar);
    }
    const Color strip = srgb(10, 10, 12);
    for (const Rect& piece : strip_pieces(map, holes, in.width, in.height)) renderer.queue_fill(piece, strip);

    // 2. The inner shadow: ten 1 px rings fading inwards.
    for (int i = 0; i < 10; ++i) {
        const float f = static_cast<float>(i);
        // The alpha falls from 0.45 on the outermost ring to 0.045 on the tenth.
        const Color shade{0, 0, 0, 0.45f * (1.0f - f / 10.0f)};
        renderer.queue_fill({map.x, map.y + f, map.w, 1}, shade);
        renderer.queue_fill({map.x, map.y + map.h - 1 - f, map.w, 1}, shade);
        renderer.queue_fill({map.x + f, map.y, 1, map.h}, shade);
        renderer.queue_fill({map.x + map.w - 1 - f, map.y, 1, map.h}, shade);
    }

    // 3. The top strip.
    if (in.topbar) {
        app::hud_frame::draw_topbar(renderer, game, style, in.layout.top_bar, *in.topbar, in.condition_icons);
    } else {
        draw_level_strip(renderer, game, in.layout.top_bar, style);
    }

    // 4. Frames of the outer columns; column 0 of each side is framed by its panels.
    for (std::uint64_t i = 1; i < in.layout.left_cols; ++i) renderer.draw_panel_frame(in.layout.left_column(i), style, "");
    // Starting at 1 also means that a side with no columns or a single one draws nothing here.
    for (std::uint64_t i = 1; i < in.layout.right_cols; ++i) renderer.draw_panel_frame(in.layout.right_column(i), style, "");

    // 5. Empty Big Slots say what they take.
    for (const auto& slot : in.big_slots) {
        if (!slot) continue;
        const Rect& r = *slot;
        renderer.draw_panel_frame(r, style, "Big Slot");
        // The first hint starts 12 px above the middle and the second 4 px below it: a slot 200
        // high at y 0 gets them at 88 and 104.
        float y = r.y + r.h / 2.0f - 12.0f;
        for (const std::string_view hint : {"Drag the Map View here", "or up to 3 backpacks"}) {
            renderer.queue_text(hint, in.style.text, r.x + (r.w - renderer.measure_text(hint, 12.0f)) / 2.0f, y, 12.0f);
            y += 16.0f;
        }
    }
}

}  // namespace vandel::app::hud_frame
