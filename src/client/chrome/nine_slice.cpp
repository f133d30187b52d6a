// The nine-slice painter: art pixels drawn 1:1, corners kept, edges and centre repeated, runs of equal pixels
// merged into one fill each.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numeric.hpp"
#include "client/chrome/chrome.hpp"
#include "graphics/renderer.hpp"

namespace vandel::chrome {
namespace {

// Whole pixels, saturated to 32 bits so that differences of two snapped edges never overflow.
std::int64_t snap(float v) { return kemu::base::saturating_cast<std::int32_t>(std::ceil(v - 0.5f)); }

// Destination column (or row) c of `count` to the art column of an art `size` wide with border `b`.
std::uint32_t art_index(std::int64_t c, std::int64_t count, std::uint32_t size, std::uint32_t b) {
    if (c < b) return static_cast<std::uint32_t>(c);
    if (c + b < count) return b + static_cast<std::uint32_t>((c - b) % (size - 2 * b));
    return static_cast<std::uint32_t>(c + size - count);
}

// A linear channel back to an 8-bit sRGB value, kept as a float.
float encode_srgb(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    const float e = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    return e * 255.0f;
}

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

using Tint = std::optional<std::pair<Rect, Color>>;

struct Fill {
    Rect rect;
    Color colour;
};

// The fills of the art over the rect, in the order they are drawn, for a target `width` x `height` px.
void nine_slice_fills(std::vector<Fill>& out, const PixelArt& art, const Rect& rect, std::uint32_t border,
                      const Tint& tint, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t w = art.width;
    const std::uint32_t h = art.height;
    // 1. The edges must leave a middle to repeat.
    if (border >= w / 2 + (w % 2) || border >= h / 2 + (h % 2) || w <= 2 * border || h <= 2 * border) return;

    // 2. The art as a dense grid.
    std::vector<Rgba> grid(static_cast<std::size_t>(w) * h);
    for (const ArtPixel& p : art.pixels) {
        if (p.x >= w || p.y >= h) continue;
        grid[static_cast<std::size_t>(p.y) * w + p.x] = {p.r, p.g, p.b, p.a};
    }

    // 3. Destination pixels.
    const std::int64_t x0 = snap(rect.x);
    const std::int64_t y0 = snap(rect.y);
    const std::int64_t cols = std::max<std::int64_t>(0, snap(rect.x + rect.w) - x0);
    const std::int64_t rows = std::max<std::int64_t>(0, snap(rect.y + rect.h) - y0);
    if (cols == 0 || rows == 0) return;

    // 5. The tint rectangle relative to the destination, and its colour as 8-bit sRGB values.
    std::int64_t tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
    float tint_srgb[3] = {0, 0, 0};
    if (tint) {
        const Rect& t = tint->first;
        tx0 = snap(t.x) - x0;
        tx1 = snap(t.x + t.w) - x0;
        ty0 = snap(t.y) - y0;
        ty1 = snap(t.y + t.h) - y0;
        tint_srgb[0] = encode_srgb(tint->second.r);
        tint_srgb[1] = encode_srgb(tint->second.g);
        tint_srgb[2] = encode_srgb(tint->second.b);
    }

    // Only pixels inside the frame are queued: what lies outside is never seen, and a runaway rectangle
    // must not cost a pass over millions of pixels. The art is still laid out over the whole rectangle.
    const std::int64_t c_begin = std::clamp<std::int64_t>(-x0, 0, cols);
    const std::int64_t c_end = std::clamp<std::int64_t>(static_cast<std::int64_t>(width) - x0, c_begin, cols);
    const std::int64_t r_begin = std::clamp<std::int64_t>(-y0, 0, rows);
    const std::int64_t r_end = std::clamp<std::int64_t>(static_cast<std::int64_t>(height) - y0, r_begin, rows);
    std::vector<std::uint32_t> art_cols(static_cast<std::size_t>(c_end - c_begin));
    for (std::int64_t c = c_begin; c < c_end; ++c) {
        art_cols[static_cast<std::size_t>(c - c_begin)] = art_index(c, cols, w, border);
    }
    auto art_at = [&](std::uint32_t art_row, std::int64_t c) {
        return grid[static_cast<std::size_t>(art_row) * w + art_cols[static_cast<std::size_t>(c - c_begin)]];
    };

    // 6-7. Cut each row into runs of equal art pixel and tint status, one fill per visible run.
    for (std::int64_t r = r_begin; r < r_end; ++r) {
        const std::uint32_t art_row = art_index(r, rows, h, border);
        const bool row_in_tint = tint && ty0 <= r && r < ty1;
        std::int64_t start = c_begin;
        while (start < c_end) {
            const Rgba px = art_at(art_row, start);
            const bool inside = row_in_tint && tx0 <= start && start < tx1;
            std::int64_t end = start + 1;
            while (end < c_end) {
                const Rgba next = art_at(art_row, end);
                const bool next_inside = row_in_tint && tx0 <= end && end < tx1;
                if (!(next == px) || next_inside != inside) break;
                ++end;
            }
            if (px.a != 0) {
                const float a = static_cast<float>(px.a) / 255.0f;
                Color colour;
                if (inside) {
                    auto mix = [&](float tint_channel, std::uint8_t art_channel) {
                        const float v = std::round(tint_channel * (1.0f - a) + static_cast<float>(art_channel) * a);
                        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
                    };
                    colour = Color::from_srgb8(mix(tint_srgb[0], px.r), mix(tint_srgb[1], px.g),
                                               mix(tint_srgb[2], px.b), 1.0f);
                } else {
                    const float alpha = px.a == 255 ? 1.0f : 1.0f - std::pow(1.0f - a, 2.2f);
                    colour = Color::from_srgb8(px.r, px.g, px.b, alpha);
                }
                out.push_back({{static_cast<float>(x0 + start), static_cast<float>(y0 + r),
                                static_cast<float>(end - start), 1.0f},
                               colour});
            }
            start = end;
        }
    }
}

// The fills of a recent call and what they were made from. The same bars are drawn every frame and their
// fills change only with the bar (its place, its fill, the art): a call like a recent one queues the kept fills.
struct KeptNineSlice {
    std::uint32_t art_width = 0;
    std::uint32_t art_height = 0;
    std::vector<ArtPixel> art_pixels;
    Rect rect;
    std::uint32_t border = 0;
    Tint tint;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Fill> fills;

    bool made_from(const PixelArt& art, const Rect& r, std::uint32_t b, const Tint& t, std::uint32_t target_w,
                   std::uint32_t target_h) const {
        return rect == r && border == b && tint == t && width == target_w && height == target_h &&
               art_width == art.width && art_height == art.height && art_pixels == art.pixels;
    }
};

// As many as the bars one frame draws (the top bar's and the vitals panel's), used in turn.
constexpr std::size_t kept_nine_slices = 8;

}  // namespace

void draw_nine_slice_repeated(Renderer& renderer, const PixelArt& art, const Rect& rect, std::uint32_t border,
                              std::optional<std::pair<Rect, Color>> tint) {
    thread_local std::array<KeptNineSlice, kept_nine_slices> kept;
    thread_local std::size_t next = 0;
    const std::uint32_t width = renderer.width(), height = renderer.height();
    auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptNineSlice& k) {
        return k.made_from(art, rect, border, tint, width, height);
    });
    if (found == kept.end()) {
        found = kept.begin() + static_cast<std::ptrdiff_t>(next);
        next = (next + 1) % kept.size();
        found->fills.clear();
        nine_slice_fills(found->fills, art, rect, border, tint, width, height);
        found->art_width = art.width;
        found->art_height = art.height;
        found->art_pixels = art.pixels;
        found->rect = rect;
        found->border = border;
        found->tint = tint;
        found->width = width;
        found->height = height;
    }
    for (const Fill& f : found->fills) renderer.queue_fill(f.rect, f.colour);
}

}  // namespace vandel::chrome
