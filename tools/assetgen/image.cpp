/*
 * Paints shapes into a row-by-row buffer of four bytes per pixel: red, green, blue, alpha. The
 * shape methods decide which pixels they cover and pass them to set, which drops positions outside
 * the canvas and stores full alpha. Later shapes therefore overwrite earlier ones, with no
 * blending. The brightness passes, grain and outline, read pixels back, scale them and store them
 * again, so they affect only what has been painted before the call. Grain takes its variation from
 * the position hash, and finished pictures leave through the copying methods.
 */
#include "assetgen/image.hpp"

#include <algorithm>
#include <cmath>

namespace kemu::assetgen {

namespace {
// Clamping comes first because casting a float outside 0 to 255 to a byte is undefined. The cast
// then drops the fraction: 300 becomes 255 and 55.9 becomes 55.
std::uint8_t clamp_channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }
}  // namespace

Rgb Rgb::scaled(float f) const {
    Rgb c;
    c.r = clamp_channel(r * f);
    c.g = clamp_channel(g * f);
    c.b = clamp_channel(b * f);
    return c;
}

Rgb Rgb::mixed(Rgb o, float t) const {
    Rgb c;
    // The bytes are promoted to int, so the difference may be negative: from 200 towards 100 at t
    // = 0.25 gives 175.
    c.r = clamp_channel(r + (o.r - r) * t);
    c.g = clamp_channel(g + (o.g - g) * t);
    c.b = clamp_channel(b + (o.b - b) * t);
    return c;
}

std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    // Each input has its own multiplier, so swapping a and b normally changes the result. The
    // products wrap modulo 2^32, which unsigned arithmetic allows.
    std::uint32_t h = seed * 0x9E3779B9u ^ a * 0x85EBCA6Bu ^ b * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float noise01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    // Keeps the top 24 bits, which a float holds exactly. The largest result is (2^24 - 1) / 2^24;
    // converting all 32 bits could round up to 1.0.
    return static_cast<float>(hash3(a, b, seed) >> 8) / static_cast<float>(1u << 24);
}

Image::Image(int width, int height)
    : m_width(width), m_height(height), m_rgba(static_cast<std::size_t>(width) * height * 4, 0) {}

// Positions outside the canvas count as transparent, and outline relies on this to treat shapes
// cut off by the border as having an edge there.
bool Image::opaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    return m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4 + 3] != 0;
}

// Black is also the answer for transparent and outside pixels, so callers need opaque to tell them
// from painted black.
Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {m_rgba[i], m_rgba[i + 1], m_rgba[i + 2]};
}

void Image::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    m_rgba[i] = c.r, m_rgba[i + 1] = c.g, m_rgba[i + 2] = c.b, m_rgba[i + 3] = 255;
}

void Image::clear(int x, int y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    // The colour is zeroed along with alpha, so a cleared pixel is identical to one never painted.
    m_rgba[i] = m_rgba[i + 1] = m_rgba[i + 2] = m_rgba[i + 3] = 0;
}

void Image::fill(Rgb c) { rect(0, 0, m_width, m_height, c); }

void Image::rect(int x, int y, int w, int h, Rgb c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) set(xx, yy, c);
}

void Image::ellipse(float cx, float cy, float rx, float ry, Rgb c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // Tests the pixel's centre, hence the 0.5. With cx = 16 and rx = 2, column 14 gives
            // -0.75 and can be covered, while column 13 gives -1.25 and cannot.
            const float dx = (x + 0.5f - cx) / rx;
            const float dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
        }
    }
}

void Image::ring(float cx, float cy, float r, float thickness, Rgb c) {
    for (int y = static_cast<int>(std::floor(cy - r - 1)); y <= static_cast<int>(std::ceil(cy + r + 1)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - r - 1)); x <= static_cast<int>(std::ceil(cx + r + 1)); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // r is the outer radius and the thickness grows inwards: r = 10 with thickness 2
            // covers distances 8 to 10.
            if (d <= r && d >= r - thickness) set(x, y, c);
        }
    }
}

void Image::line(float x0, float y0, float x1, float y1, float thickness, Rgb c) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    // About two samples per pixel of length leave no gaps. The minimum of one step keeps the
    // division below valid and lets a zero-length line still draw its point.
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float x = x0 + (x1 - x0) * t;
        const float y = y0 + (y1 - y0) * t;
        // Thin lines plot the pixel containing each sample, as a disc of radius 0.5 can fall
        // between pixel centres and cover none.
        if (thickness <= 1.0f) {
            set(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
        } else {
            disc(x, y, thickness / 2, c);
        }
    }
}

void Image::triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgb c) {
    const int minx = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    const int maxx = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    const int miny = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    const int maxy = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    const auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const float area = edge(x0, y0, x1, y1, x2, y2);
    // Corners on one line enclose nothing, and the weights below divide by this value.
    if (area == 0) return;
    for (int y = miny; y <= maxy; ++y) {
        for (int x = minx; x <= maxx; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The area carries the sign of the corner order, so dividing by it makes all three
            // weights non-negative inside the triangle for either winding.
            const float w0 = edge(x1, y1, x2, y2, px, py) / area;
            const float w1 = edge(x2, y2, x0, y0, px, py) / area;
            const float w2 = edge(x0, y0, x1, y1, px, py) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) set(x, y, c);
        }
    }
}

void Image::grain(int x, int y, int w, int h, float amount, std::uint32_t seed) {
    for (int yy = std::max(0, y); yy < std::min(m_height, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(m_width, x + w); ++xx) {
            // Storing a transparent pixel again would turn it opaque black.
            if (!opaque(xx, yy)) continue;
            // Maps the noise to [-1, 1) before scaling: noise 0.75 with amount 0.2 gives a factor
            // of 1.1. One factor serves all three channels, which keeps the hue roughly steady.
            const float f = 1.0f + (noise01(static_cast<std::uint32_t>(xx), static_cast<std::uint32_t>(yy), seed) * 2 - 1) * amount;
            set(xx, yy, at(xx, yy).scaled(f));
        }
    }
}

void Image::outline(float darken) {
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!opaque(x, y)) continue;
            // Only the four direct neighbours count, so a pixel touching transparency just at a
            // corner keeps its colour.
            if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)) {
                edge.emplace_back(x, y);
            }
        }
    }
    // Opacity stays as it was, so a second call darkens the same pixels again: 200 becomes 110,
    // then 60 at the default factor.
    for (auto [x, y] : edge) set(x, y, at(x, y).scaled(darken));
}

void Image::blit(const Image& src, int x, int y) {
    for (int yy = 0; yy < src.height(); ++yy)
        for (int xx = 0; xx < src.width(); ++xx)
            if (src.opaque(xx, yy)) set(x + xx, y + yy, src.at(xx, yy));
}

Image Image::flipped() const {
    Image out(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (opaque(x, y)) out.set(m_width - 1 - x, y, at(x, y));
    return out;
}

// x and y are in pixels, not cell numbers. Parts beyond the canvas stay transparent: at x = 32 on
// a canvas 48 wide, columns 16 to 31 of the cell remain zero.
std::vector<std::uint8_t> Image::cell(int x, int y) const {
    std::vector<std::uint8_t> out(32 * 32 * 4, 0);
    for (int yy = 0; yy < 32; ++yy) {
        for (int xx = 0; xx < 32; ++xx) {
            const int sx = x + xx, sy = y + yy;
            if (sx < 0 || sy < 0 || sx >= m_width || sy >= m_height) continue;
            const std::size_t si = (static_cast<std::size_t>(sy) * m_width + sx) * 4;
            const std::size_t di = (static_cast<std::size_t>(yy) * 32 + xx) * 4;
            std::copy_n(m_rgba.begin() + static_cast<std::ptrdiff_t>(si), 4, out.begin() + static_cast<std::ptrdiff_t>(di));
        }
    }
    return out;
}

}  // namespace kemu::assetgen
