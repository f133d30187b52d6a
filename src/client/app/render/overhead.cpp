#include "client/app/render/overhead.hpp"
#include "client/app/render/overhead_colours.hpp"

#include <algorithm>

#include "ui/scale.hpp"

namespace vandel::app::render {

using frame::OverlayTarget;
using kemu::graphics::FontStyle;

namespace {

Color srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha) { return Color::from_srgb8(r, g, b, alpha); }

Color with_alpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

// A dark skull colour brightened until its strongest channel reaches 0.5, so the name stays readable.
Color lightened(Color c) {
    const float m = std::max({c.r, c.g, c.b});
    if (m > 0.0f && m < 0.5f) {
        const float k = 0.5f / m;
        c.r = std::min(c.r * k, 1.0f);
        c.g = std::min(c.g * k, 1.0f);
        c.b = std::min(c.b * k, 1.0f);
    }
    return c;
}

// Shows art cell `code` under `key`, uploading it first; false when there is no picture to show.
bool show_art(OverlayTarget& target, ArtCells art, std::uint8_t code, std::uint64_t key, const Rect& dest,
              float alpha) {
    if (code >= art.size() || !art[code]) return false;
    if (!target.has_sprite(key) && !target.upload_sprite(key, *art[code])) return false;
    target.show_world_sprite(key, dest, alpha);
    return true;
}

}  // namespace

Color health_colour(std::uint8_t p, float alpha) {
    if (p > 92) return srgb(0, 188, 0, alpha);
    if (p > 60) return srgb(80, 161, 80, alpha);
    if (p > 30) return srgb(161, 161, 0, alpha);
    if (p > 8) return srgb(191, 10, 10, alpha);
    if (p >= 4) return srgb(145, 15, 15, alpha);
    return srgb(133, 12, 12, alpha);
}

namespace {

// The colour of skull codes 1 to 5, from the one table the world pass shares.
std::optional<Color> skull_colour(std::uint8_t skull) {
    const auto glyph = skull_glyph(skull);
    if (!glyph) return std::nullopt;
    return srgb(glyph->colour.r, glyph->colour.g, glyph->colour.b, 1);
}

// Steps 1, 4 and 5 of the drawing: the anchor, then the name's and the bars' places kept inside the view.
struct Places {
    float ax, ay, sx;  // the anchor above the outfit and the square's origin
    float s, nw;       // the name's size and width
    float nx, ny, bx, by;
};

Places places(const frame::OverlayTarget& target, const frame::CreatureOverhead& e, const OverheadOptions& o, float T) {
    Places p{};
    // 1. Anchor: the middle above the outfit; the square's origin for the marks around it.
    p.ax = e.x + T / 2 - (e.width - 1) * T / 2 - e.elevation;
    p.ay = e.y - (e.displacement_y + e.elevation);
    p.sx = e.x - e.displacement_x - e.elevation;
    // 4. Where name and bars go.
    p.s = kemu::ui::scale::TextSize{12}.px() * o.text_scale.value_or(1.0f);
    p.nw = target.measure_text_styled(FontStyle::Regular, e.name, p.s);
    p.nx = p.ax - p.nw / 2;
    p.bx = p.ax - 13.5f;
    p.by = p.ay - T / 16;
    // The name stands its own height above the bar: 12 px at the smallest text size, more at a larger one,
    // where a name 12 px up would run over the bar.
    p.ny = p.by - p.s;
    // 5. Kept inside the view. A name pushed to the view's top keeps the bar its height below it (the player's
    //    12 px more), and a bar on the bottom keeps the name as far above it.
    if (o.view) {
        const Rect& v = *o.view;
        const float R = v.x + v.w, B = v.y + v.h, G = o.is_player ? p.s + 12 : p.s;
        p.bx = std::max(v.x, std::min(p.bx, R - 27));
        p.ny = std::max(v.y, std::min(p.ny, B - p.s));
        p.nx = std::max(v.x, std::min(p.nx, R - p.nw));
        p.by = p.ny == v.y ? v.y + G : std::max(v.y, std::min(p.by, B - 4));
        if (p.by + 4 == B) p.ny = p.by - G;
    }
    return p;
}

bool touching(const Rect& a, float y, const Rect& b) {
    return a.x < b.x + b.w + name_gap && b.x < a.x + a.w + name_gap && y < b.y + b.h && b.y < y + a.h;
}

}  // namespace

std::optional<Rect> name_box(const frame::OverlayTarget& target, const frame::CreatureOverhead& e,
                             const OverheadOptions& o, float tile) {
    if (!o.show_name || e.health_percent == 0) return std::nullopt;
    const Places p = places(target, e, o, tile);
    return Rect{p.nx, p.ny, p.nw, p.s};
}

std::vector<float> name_lifts(std::span<const std::optional<Rect>> boxes, const std::optional<Rect>& view) {
    std::vector<float> lifts(boxes.size(), 0.0f);
    std::vector<Rect> placed;
    placed.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i]) continue;
        const Rect& box = *boxes[i];
        // Each step clears one name it touches; a box can touch each placed name only once per direction.
        const auto settle = [&](bool up) {
            float y = box.y;
            for (std::size_t step = 0; step <= placed.size(); ++step) {
                const auto hit = std::ranges::find_if(placed, [&](const Rect& p) { return touching(box, y, p); });
                if (hit == placed.end()) return std::optional<float>(y);
                y = up ? hit->y - box.h : hit->y + hit->h;
            }
            return std::optional<float>();
        };
        auto y = settle(true);
        if (!y || (view && *y < view->y)) y = settle(false);
        const float top = y.value_or(box.y);
        lifts[i] = box.y - top;
        placed.push_back({box.x, top, box.w, box.h});
    }
    return lifts;
}

std::array<SkullPart, 6> skull_parts(float x, float y, float k) {
    return {{{{x, y, k, 0.72f * k}, true},
             {{x + 0.22f * k, y + 0.72f * k, 0.56f * k, 0.28f * k}, true},
             {{x + 0.1f * k, y + 0.22f * k, 0.3f * k, 0.3f * k}, false},
             {{x + 0.6f * k, y + 0.22f * k, 0.3f * k, 0.3f * k}, false},
             {{x + 0.43f * k, y + 0.52f * k, 0.14f * k, 0.16f * k}, false},
             {{x + 0.47f * k, y + 0.72f * k, 0.06f * k, 0.28f * k}, false}}};
}

void draw_skull(OverlayTarget& target, const Color& c, bool world, float x, float y, float k) {
    const Color black{0, 0, 0, c.a};
    for (const auto& part : skull_parts(x, y, k)) {
        world ? target.queue_world_fill(part.rect, part.coloured ? c : black)
              : target.queue_fill(part.rect, part.coloured ? c : black);
    }
}

void draw_creature_overhead_with(OverlayTarget& target, const frame::CreatureOverhead& e,
                                 const OverheadOptions& o, ArtCells skull_art, ArtCells shield_art, float T) {
    const float a = std::clamp(e.opacity, 0.0f, 1.0f);
    const Places p = places(target, e, o, T);
    const float ay = p.ay, sx = p.sx, s = p.s, nx = p.nx, bx = p.bx, by = p.by;
    const float ny = p.ny - o.name_lift;

    // 2. Squares around the creature.
    if (o.show_squares) {
        if (o.square) {
            const float t = T / 32;
            target.stroke_world_rect({sx + 2 * t, ay + 2 * t, T - 4 * t, T - 4 * t}, Color::from_text8(*o.square, a),
                                     2 * t);
        }
        const Rect square{sx, ay, T, T};
        if (o.attack_target == e.id) {
            target.stroke_world_rect(square, srgb(255, 0, 0, a), 2);
        } else if (o.follow_target == e.id) {
            target.stroke_world_rect(square, srgb(0, 255, 0, a), 2);
        } else if (o.hovered == e.id) {
            target.stroke_world_rect(square, srgb(255, 255, 255, 0.8f * a), 1);
        }
    }
    // 3. The dead show nothing more.
    if (e.health_percent == 0) return;

    // 6. Bars: health, mana, progress, one 27 x 4 row each.
    if (o.show_health_bar) {
        auto fill = [&](const Rect& r, const Color& c) {
            o.on_top ? target.queue_fill(r, c) : target.queue_world_fill(r, c);
        };
        const Color black{0, 0, 0, a};
        float row = by;
        fill({bx, row, 27, 4}, black);
        fill({bx + 1, row + 1, std::min<float>(e.health_percent, 100) / 100 * 25, 2}, health_colour(e.health_percent, a));
        if (o.show_mana_bar && e.has_mana) {
            row += 4;
            fill({bx, row, 27, 4}, black);
            fill({bx + 1, row + 1, std::min<float>(e.mana_percent, 100) / 100 * 25, 2}, srgb(0, 0, 255, a));
        }
        if (e.mark_state != 2) {
            row += 4;
            const float w = std::clamp(e.mark_progress, 0.0f, 1.0f) * 25;
            fill({bx, row, 27, 4}, black);
            fill({(e.mark_state & 1) != 0 ? bx + 1 : bx + 26 - w, row + 1, w, 2}, srgb(224, 192, 48, a));
        }
    }

    // 7. The name, outlined.
    if (o.show_name) {
        Color colour = health_colour(e.health_percent, a);
        if (o.covered) {
            colour = srgb(96, 96, 96, a);
        } else if (const auto skull = skull_colour(e.skull)) {
            colour = with_alpha(lightened(*skull), a);
        }
        target.queue_world_outlined_text(e.name, colour, Color{0, 0, 0, a}, FontStyle::Regular, nx, ny, s);
    }

    // 8. Marks.
    if (!o.show_marks) return;
    if (e.skull >= 1 && e.skull <= 6) {
        const Rect dest{bx + 25.5f, by + 5, 11, 11};
        if (!show_art(target, skull_art, e.skull, skull_key_base + e.skull, dest, a)) {
            if (const auto skull = skull_colour(e.skull)) {
                draw_skull(target, with_alpha(*skull, a), true, dest.x, dest.y, 11);
            }
        }
    }
    if (e.shield >= 1 && e.shield <= 11 && !o.hide_shield) {
        const Rect dest{bx + 13.5f, by + 5, 11, 11};
        if (!show_art(target, shield_art, e.shield, shield_key_base + e.shield, dest, a)) {
            const bool yellow = e.shield == 4 || e.shield == 6 || e.shield == 8;
            const Color fill = yellow ? srgb(230, 200, 46, a) : srgb(60, 116, 224, a);
            target.queue_world_fill(dest, fill);
            const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
            const Color letter = luminance > 0.35f ? srgb(16, 16, 16, a) : srgb(240, 240, 240, a);
            const float lw = target.measure_text_styled(FontStyle::Regular, "P", 8);
            target.queue_world_text("P", letter, dest.x + (11 - lw) / 2, dest.y, 8);
        }
    }
    if (e.emblem >= 3 && e.emblem <= 5) {
        static constexpr int widths[11] = {1, 3, 5, 7, 9, 11, 9, 7, 5, 3, 1};
        const Color c = e.emblem == 3 ? srgb(48, 160, 224, a) : e.emblem == 4 ? srgb(224, 48, 48, a)
                                                                              : srgb(224, 192, 48, a);
        for (int i = 0; i < 11; ++i) {
            const float w = static_cast<float>(widths[i]);
            target.queue_world_fill({bx + 31 - w / 2, by + 16 + static_cast<float>(i), w, 1}, c);
        }
    }
}

}  // namespace vandel::app::render
