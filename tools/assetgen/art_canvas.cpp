/*
 * Rasterises shapes described by signed distances onto a grid of float pixels and writes the
 * result as an 8-bit RGBA PNG. The rectangle, ellipse, polygon and line methods hand a distance
 * function and a padded bounding box to shape, which turns distance into edge coverage and passes
 * it to blend, where colours are composited. Drawing order therefore matters: later calls cover
 * earlier ones, and outline works on the alpha left by whatever was drawn before it. Colours stay
 * unrounded until save_png converts them to bytes.
 */
#include "assetgen/art_canvas.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace kemu::assetgen::art {

Rgba mix(Rgba x, Rgba y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Unsigned arithmetic wraps, so the result depends on nothing but the three inputs. Dropping the
// low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 then gives a value from 0 up
// to but not including 1.
float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

// Straight-alpha "over": colours are weighted by their alpha and divided by the combined alpha
// again. Half coverage of an opaque colour on an empty pixel stores that colour unchanged with
// alpha 0.5, while 200 at alpha 0.5 over an opaque 100 gives 150.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Rgba& d = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    const float out = a + d.a * (1.0f - a);
    if (out <= 0.0f) return;
    d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out;
    d.a = out;
}

void Canvas::shade(const std::function<Rgba(float, float)>& f) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) blend(x, y, f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
}

void Canvas::shape(const std::function<float(float, float)>& distance, Rgba c, int x0, int y0, int x1, int y1) {
    // The box is clipped to the canvas and its far sides are exclusive. It must leave room for the
    // soft edge, since pixels outside it are not visited.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width), y1 = std::min(y1, m_height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A centre half a pixel inside gets full coverage, one on the edge gets 0.5, and one
            // half a pixel outside gets none.
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void Canvas::rect(float x, float y, float w, float h, Rgba c) {
    shape(
        [=](float px, float py) {
            // With whole-number sides the edges stay crisp: for x = 2 and w = 4 the centre 2.5
            // gives -0.5, full coverage, and 1.5 gives 0.5, none.
            const float dx = std::abs(px - (x + w / 2)) - w / 2;
            const float dy = std::abs(py - (y + h / 2)) - h / 2;
            return std::max(dx, dy);
        },
        c, static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
        static_cast<int>(std::ceil(x + w)) + 1, static_cast<int>(std::ceil(y + h)) + 1);
}

void Canvas::disc(float cx, float cy, float r, Rgba c) { ellipse(cx, cy, r, r, c); }

void Canvas::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    shape(
        [=](float px, float py) {
            const float nx = (px - cx) / rx;
            const float ny = (py - cy) / ry;
            // Exact for a circle, an approximation otherwise: scaling by the smaller radius makes
            // the soft edge wider along the longer axis. Both radii must be non-zero because they
            // are divisors.
            return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
        },
        c, static_cast<int>(cx - rx) - 2, static_cast<int>(cy - ry) - 2, static_cast<int>(cx + rx) + 2,
        static_cast<int>(cy + ry) + 2);
}

void Canvas::polygon(const std::vector<std::pair<float, float>>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float minx = pts[0].first, maxx = minx, miny = pts[0].second, maxy = miny;
    for (const auto& [px, py] : pts) {
        minx = std::min(minx, px), maxx = std::max(maxx, px);
        miny = std::min(miny, py), maxy = std::max(maxy, py);
    }
    shape(
        [&](float px, float py) {
            // Distance to the nearest edge, negative inside (even-odd rule).
            float best = 1e9f;
            bool inside = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto [xi, yi] = pts[i];
                const auto [xj, yj] = pts[j];
                // A horizontal edge fails the first test, so the division by yj - yi is not
                // reached with zero.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
                const float ex = xj - xi, ey = yj - yi;
                const float len2 = ex * ex + ey * ey;
                const float t = len2 > 0 ? std::clamp(((px - xi) * ex + (py - yi) * ey) / len2, 0.0f, 1.0f) : 0.0f;
                const float dx = px - (xi + t * ex), dy = py - (yi + t * ey);
                best = std::min(best, std::sqrt(dx * dx + dy * dy));
            }
            return inside ? -best : best;
        },
        c, static_cast<int>(minx) - 2, static_cast<int>(miny) - 2, static_cast<int>(maxx) + 2,
        static_cast<int>(maxy) + 2);
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    const float r = thickness / 2;
    shape(
        [=](float px, float py) {
            const float ex = x1 - x0, ey = y1 - y0;
            const float len2 = ex * ex + ey * ey;
            // Clamping t to the segment gives round ends; a zero-length line takes t = 0 and
            // becomes a dot.
            const float t = len2 > 0 ? std::clamp(((px - x0) * ex + (py - y0) * ey) / len2, 0.0f, 1.0f) : 0.0f;
            const float dx = px - (x0 + t * ex), dy = py - (y0 + t * ey);
            return std::sqrt(dx * dx + dy * dy) - r;
        },
        c, static_cast<int>(std::min(x0, x1) - r) - 2, static_cast<int>(std::min(y0, y1) - r) - 2,
        static_cast<int>(std::max(x0, x1) + r) + 2, static_cast<int>(std::max(y0, y1) + r) + 2);
}

void Canvas::outline(Rgba c) {
    // Neighbours are read from this copy. Reading m_pixels instead would let freshly outlined
    // pixels count as shape and spread the outline across the canvas.
    const std::vector<Rgba> before = m_pixels;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (before[static_cast<std::size_t>(y) * m_width + x].a >= 0.5f) continue;
            float near = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height) continue;
                    near = std::max(near, before[static_cast<std::size_t>(ny) * m_width + nx].a);
                }
            }
            if (near > 0) {
                Rgba under = c;
                under.a *= near;
                // Put the outline behind what is there.
                Rgba& d = m_pixels[static_cast<std::size_t>(y) * m_width + x];
                const Rgba top = d;
                // The pixel is emptied first because blend can only add on top. A soft edge of
                // alpha 0.4 beside an opaque pixel ends up as 40% shape over an opaque outline
                // colour.
                d = Rgba{0, 0, 0, 0};
                blend(x, y, under);
                blend(x, y, top);
            }
        }
    }
}

std::expected<void, std::string> Canvas::save_png(const std::filesystem::path& path) const {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return std::unexpected(path.string() + ": " + ec.message());
    std::vector<std::uint8_t> bytes(m_pixels.size() * 4);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const Rgba& p = m_pixels[i];
        // Matches the rounding of alpha: a pixel whose alpha byte becomes 0 also loses its colour,
        // so no hidden colour reaches the file.
        const bool clear = p.a * 255.0f < 0.5f;
        bytes[i * 4 + 0] = clear ? 0 : byte(p.r);
        bytes[i * 4 + 1] = clear ? 0 : byte(p.g);
        bytes[i * 4 + 2] = clear ? 0 : byte(p.b);
        bytes[i * 4 + 3] = byte(p.a * 255.0f);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        std::string message = path.string() + ": " + image.message;
        png_image_free(&image);
        return std::unexpected(message);
    }
    return {};
}

}  // namespace kemu::assetgen::art
