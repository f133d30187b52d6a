/*
 * Turns drawing calls in logical px into fills and texts in physical px, and sends them through a
 * canvas to the renderer or to bare queues. Frames and rules reduce to fill or line, which refuse
 * empty rectangles, snap the edges and fade the alpha. Sparse art is cut into runs of equal
 * pixels, one fill per run; the nine-slice snaps its own edges instead. Scale, fade and layer are
 * read at each call, so set them before drawing.
 */
#include "ui/paint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/numeric.hpp"
#include "graphics/renderer.hpp"
#include "ui/layout.hpp"
#include "ui/strings.hpp"

namespace kemu::ui::paint {

void RendererCanvas::fill(const Rect& area, const graphics::Color& color) { m_renderer.queue_fill(area, color); }
void RendererCanvas::text(std::string_view text, graphics::FontStyle style, const graphics::Color& color, float x,
                          float y, float size) {
    m_renderer.queue_text_styled(text, style, color, x, y, size);
}
void RendererCanvas::outlined_text(std::string_view text, graphics::FontStyle style, const graphics::Color& color,
                                   const graphics::Color& outline, float x, float y, float size) {
    m_renderer.queue_outlined_text(text, style, color, outline, x, y, size);
}
void RendererCanvas::push_clip(const Rect& r) { m_renderer.push_clip(r); }
void RendererCanvas::pop_clip() { m_renderer.pop_clip(); }
graphics::Layer RendererCanvas::layer() const { return m_renderer.layer; }
void RendererCanvas::set_layer(graphics::Layer layer) { m_renderer.layer = layer; }

// The queues are told the layer on each call, so two canvases over the same queues can paint in
// different layers.
void QueueCanvas::fill(const Rect& area, const graphics::Color& color) { m_queues.fill(m_layer, area, color); }
void QueueCanvas::text(std::string_view text, graphics::FontStyle style, const graphics::Color& color, float x,
                       float y, float size) {
    m_queues.text(m_layer, text, style, color, x, y, size);
}
void QueueCanvas::outlined_text(std::string_view text, graphics::FontStyle style, const graphics::Color& color,
                                const graphics::Color& outline, float x, float y, float size) {
    m_queues.outlined_text(m_layer, text, style, color, outline, x, y, size);
}

namespace {

// Halves away from zero, then clamped to a byte.
std::uint8_t round_byte(float v) { return base::saturating_cast<std::uint8_t>(std::round(v)); }

using Rgba = std::array<std::uint8_t, 4>;

}  // namespace

// NaN is tested first because std::clamp would return it unchanged. The value replaces the old
// fade and is not multiplied into it.
void PaintCx::set_fade(float f) { fade = std::isnan(f) ? 1.0f : std::clamp(f, 0.0f, 1.0f); }

graphics::Color PaintCx::faded(Srgb8 c) const {
    // At fade 0.5 an alpha of 255 becomes 127.5, rounded to 128.
    const std::uint8_t a = fade >= 1 ? c.a : round_byte(fade * static_cast<float>(c.a));
    return graphics::Color::from_srgb8(c.r, c.g, c.b, static_cast<float>(a) / 255.0f);
}

// For rectangles already in physical px: the size is tested after snapping, since a thin run can
// shrink to zero there.
void PaintCx::fill_physical(const Rect& snapped, Srgb8 c) {
    if (snapped.w > 0 && snapped.h > 0) canvas.fill(snapped, faded(c));
}

void PaintCx::fill(const Rect& r, Srgb8 c) {
    if (!(r.w > 0) || !(r.h > 0)) return;  // also refuses NaN sizes
    canvas.fill(layout::physical(r, scale), faded(c));
}

void PaintCx::line(const Rect& r, Srgb8 c) {
    if (!(r.w > 0) || !(r.h > 0)) return;
    canvas.line(layout::physical(r, scale), faded(c));
}

void PaintCx::rule(Srgb8 c, float x, float y, float length) {
    if (length > 0) line({x, y, length, 1}, c);
}

void PaintCx::rule_v(Srgb8 c, float x, float y, float length) {
    if (length > 0) line({x, y, 1, length}, c);
}

void PaintCx::ring(const Rect& r, Srgb8 c) {
    // The top and bottom strips own the corners and the sides fill only the height between, so a
    // translucent colour is not laid on twice. For {10, 10, 20, 5} the strips start at x 9 and are
    // 22 wide; the sides stand at x 9 and 30.
    if (r.w + 2 > 0) {
        fill({r.x - 1, r.y - 1, r.w + 2, 1}, c);
        fill({r.x - 1, r.y + r.h, r.w + 2, 1}, c);
    }
    if (r.h > 0) {
        fill({r.x - 1, r.y, 1, r.h}, c);
        fill({r.x + r.w, r.y, 1, r.h}, c);
    }
}

// The right and bottom strips come last and cover the top-right and bottom-left corners, so those
// take the second colour. inset paints the other way round and gives them to a.
void PaintCx::bevel(const Rect& r, bool pressed, Srgb8 light, Srgb8 dark, float t) {
    const Srgb8 first = pressed ? dark : light;
    const Srgb8 second = pressed ? light : dark;
    if (!(t > 0)) return;
    if (r.w > 0) fill({r.x, r.y, r.w, t}, first);
    if (r.h > 0) {
        fill({r.x, r.y, t, r.h}, first);
        fill({r.x + r.w - t, r.y, t, r.h}, second);
    }
    if (r.w > 0) fill({r.x, r.y + r.h - t, r.w, t}, second);
}

void PaintCx::inset(const Rect& r, Srgb8 a, Srgb8 b, float t) {
    if (!(t > 0)) return;
    if (r.h > 0) fill({r.x + r.w - t, r.y, t, r.h}, b);
    if (r.w > 0) {
        fill({r.x, r.y + r.h - t, r.w, t}, b);
        fill({r.x, r.y, r.w, t}, a);
    }
    if (r.h > 0) fill({r.x, r.y, t, r.h}, a);
}

// Positions are floored without the 0.001 that rectangles get, and the font size stays fractional:
// x 10.5 at scale 1.25 is 13.125, so the text starts at 13.
void PaintCx::queue_text(std::string_view s, scale::TextSize size, bool bold, Srgb8 c, float x, float y) {
    canvas.text(s, bold ? graphics::FontStyle::Bold : graphics::FontStyle::Regular, faded(c), std::floor(x * scale),
                std::floor(y * scale), scale * size.px());
}

void PaintCx::text(const strings::Text& t, scale::TextSize size, bool bold, Srgb8 c, float x, float y) {
    const strings::Resolved resolved = t.resolve();
    text_str(resolved.view(), size, bold, c, x, y);
}

void PaintCx::text_str(std::string_view s, scale::TextSize size, bool bold, Srgb8 c, float x, float y) {
    if (s.empty()) return;
    queue_text(s, size, bold, c, x, y);
}

void PaintCx::outlined_text(std::string_view s, scale::TextSize size, bool bold, Srgb8 c, float x, float y,
                            Srgb8 outline) {
    if (s.empty()) return;
    canvas.outlined_text(s, bold ? graphics::FontStyle::Bold : graphics::FontStyle::Regular, faded(c), faded(outline),
                         std::floor(x * scale), std::floor(y * scale), scale * size.px());
}

// Calls emit(first pixel, run length, cell size) for every run of equal adjacent pixels on a row.
template <class Emit>
void PaintCx::art_runs(const art::PixelArt& a, const Rect& r, Emit&& emit) const {
    if (a.width == 0) return;
    const auto whole = base::saturating_cast<std::uint32_t>(r.w);
    // Art shrinks to the rectangle's width but is not enlarged: 32 columns give cells of 0.5 in a
    // width of 16 and cells of 1 in a width of 64. The height plays no part.
    const float c = whole < a.width ? r.w / static_cast<float>(a.width) : 1.0f;
    const auto& px = a.pixels;
    for (std::size_t i = 0; i < px.size();) {
        std::size_t j = i + 1;
        // Only neighbours in the list are compared, so long runs need pixels sorted by row, then
        // column; another order just makes more fills.
        while (j < px.size() && px[j].y == px[i].y && px[j].x == px[j - 1].x + 1 && px[j].r == px[i].r &&
               px[j].g == px[i].g && px[j].b == px[i].b && px[j].a == px[i].a) {
            ++j;
        }
        emit(px[i], static_cast<float>(j - i), c);
        i = j;
    }
}

void PaintCx::art_rows(const art::PixelArt& a, const Rect& r, std::uint8_t first, std::uint16_t count) {
    // Summed in 32 bits: in 16, a first of 1 with a count of 0xFFFF would wrap to 0 and draw
    // nothing.
    const std::uint32_t sum = std::uint32_t{first} + count;
    const std::uint32_t end = sum > 0xFFFF ? 0xFFFF : sum;
    art_runs(a, r, [&](const art::ArtPixel& p, float m, float c) {
        if (p.y < first || p.y >= end || !(c > 0) || !(m * c > 0)) return;
        fill({r.x + p.x * c, r.y + static_cast<float>(p.y - first) * c, m * c, c}, {p.r, p.g, p.b, p.a});
    });
}

void PaintCx::mask(const art::PixelArt& a, const Rect& r, Srgb8 colour) {
    art_runs(a, r, [&](const art::ArtPixel& p, float m, float c) {
        if (!(c > 0) || !(m * c > 0)) return;
        // The art supplies only its alpha: 128 under a colour alpha of 128 gives 16384 / 255 = 64.
        const auto alpha = static_cast<std::uint8_t>(std::uint32_t{p.a} * colour.a / 255);
        fill({r.x + p.x * c, r.y + p.y * c, m * c, c}, {colour.r, colour.g, colour.b, alpha});
    });
}

void PaintCx::art_nine_slice(const art::PixelArt& a, const Rect& r, std::uint32_t k,
                             std::optional<std::pair<Rect, Srgb8>> tint) {
    // Leaves at least one middle row and column; the tiling in source takes a remainder by side -
    // 2 * kk, which must be above zero.
    if (!(a.width > 2 * k) || !(a.height > 2 * k)) return;
    // A dense copy of the sparse pixels, so that any source pixel is one index away.
    std::vector<Rgba> dense(std::size_t{a.width} * a.height, Rgba{0, 0, 0, 0});
    for (const art::ArtPixel& p : a.pixels) dense[std::size_t{p.y} * a.width + p.x] = {p.r, p.g, p.b, p.a};
    const auto to_int = [](float v) { return base::saturating_cast<std::int64_t>(std::round(v)); };
    const std::int64_t rx = to_int(r.x), ry = to_int(r.y);
    const std::int64_t W = std::max<std::int64_t>(0, to_int(r.w)), H = std::max<std::int64_t>(0, to_int(r.h));
    const std::int64_t kk = k;
    // Maps a target column or row to a source one. For a side of 10, corners of 3 and a target of
    // 20: 2 stays 2, 8 gives 3 + 5 % 4 = 4, and 17 gives 17 + 10 - 20 = 7, the first of the far
    // corner.
    const auto source = [kk](std::int64_t t, std::int64_t target, std::int64_t side) {
        if (t < kk) return t;
        if (t + kk < target) return kk + (t - kk) % (side - 2 * kk);
        return t + (side - target);
    };
    std::int64_t tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
    if (tint) {
        tx0 = to_int(tint->first.x) - rx;
        tx1 = tx0 + to_int(tint->first.w);
        ty0 = to_int(tint->first.y) - ry;
        ty1 = ty0 + to_int(tint->first.h);
    }
    const auto inside = [&](std::int64_t q, std::int64_t row) {
        return tint && tx0 <= q && q < tx1 && ty0 <= row && row < ty1;
    };
    // Neighbouring runs take their shared edge from the same number and so meet without gap or
    // overlap. At scale 1.5 the edges 1, 2, 3 land on 1, 3, 4: cells 2 and 1 px wide.
    const auto edge = [&](std::int64_t v) { return std::floor(static_cast<float>(v) * scale + 0.001f); };
    for (std::int64_t row = 0; row < H; ++row) {
        const std::int64_t sy = source(row, H, a.height);
        if (sy < 0 || sy >= a.height) continue;
        for (std::int64_t q = 0; q < W;) {
            const auto pixel = [&](std::int64_t col) -> const Rgba* {
                const std::int64_t sx = source(col, W, a.width);
                if (sx < 0 || sx >= a.width) return nullptr;
                return &dense[static_cast<std::size_t>(sy) * a.width + static_cast<std::size_t>(sx)];
            };
            const Rgba* s = pixel(q);
            const bool in = inside(q, row);
            // A run also ends at the tint's border, where the same source pixel gets another
            // colour. Starting at q + 1 moves the loop on even past a null pixel.
            std::int64_t q1 = q + 1;
            while (q1 < W && s && pixel(q1) && *pixel(q1) == *s && inside(q1, row) == in) ++q1;
            if (s && (*s)[3] != 0) {
                const float A = static_cast<float>((*s)[3]) / 255.0f;
                Srgb8 c;
                if (in) {
                    const Srgb8 tc = tint->second;
                    const auto mix = [&](std::uint8_t t, std::uint8_t v) {
                        return round_byte((1 - A) * static_cast<float>(t) + A * static_cast<float>(v));
                    };
                    // Already blended, hence opaque. Fully transparent art pixels are skipped, so
                    // the tint colour shows there only if it was painted before.
                    c = {mix(tc.r, (*s)[0]), mix(tc.g, (*s)[1]), mix(tc.b, (*s)[2]), 255};
                } else {
                    // Outside the tint a 2.2 power curve raises partial alpha: 128 gives about
                    // 200.
                    const std::uint8_t alpha =
                        (*s)[3] == 255 ? 255 : round_byte(255.0f * (1.0f - std::pow(1.0f - A, 2.2f)));
                    c = {(*s)[0], (*s)[1], (*s)[2], alpha};
                }
                const float left = edge(rx + q), right = edge(rx + q1);
                const float top = edge(ry + row), bottom = edge(ry + row + 1);
                fill_physical({left, top, right - left, bottom - top}, c);
            }
            q = q1;
        }
    }
}

void PaintCx::item(std::uint64_t ref, const Rect& r) {
    // Read before bits 48 to 55 are cleared, so a mark set by the caller survives while the other
    // seven bits are dropped. The painter learns that fade is below 1, not its value.
    const bool faded_flag = (ref & CONTEXT_FADED_BIT) != 0 || fade < 1;
    ref &= ~(std::uint64_t{0xFF} << 48);
    if (faded_flag) ref |= CONTEXT_FADED_BIT;
    sprites.item(canvas, ref, layout::physical(r, scale));
}

// Unlike item, this passes on no sign of the fade.
void PaintCx::host(std::uint32_t code, const Rect& r) { sprites.host(canvas, code, layout::physical(r, scale)); }

}  // namespace kemu::ui::paint
