#pragma once
// A small RGBA canvas with the drawing primitives the sprite painters use. Pixels are either fully
// transparent or fully opaque, as the sprite file can only hold those two.

#include <cstdint>
#include <vector>

namespace kemu::assetgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    constexpr Rgb() = default;
    constexpr Rgb(int r_, int g_, int b_)
        : r(static_cast<std::uint8_t>(r_)), g(static_cast<std::uint8_t>(g_)), b(static_cast<std::uint8_t>(b_)) {}

    // Scales each channel by f (clamped); f < 1 darkens, f > 1 lightens.
    Rgb scaled(float f) const;
    // Moves towards `other` by t in [0, 1].
    Rgb mixed(Rgb other, float t) const;
    bool operator==(const Rgb&) const = default;
};

// A deterministic hash of a position and a seed; the only source of variation in every picture, so the
// generator writes the same bytes on every run.
std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
// The hash mapped to [0, 1).
float noise01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

class Image {
public:
    Image(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool opaque(int x, int y) const;
    Rgb at(int x, int y) const;
    // Out-of-bounds writes are ignored, so painters can draw shapes that leave the canvas.
    void set(int x, int y, Rgb c);
    void clear(int x, int y);

    void fill(Rgb c);
    void rect(int x, int y, int w, int h, Rgb c);
    void ellipse(float cx, float cy, float rx, float ry, Rgb c);
    void disc(float cx, float cy, float r, Rgb c) { ellipse(cx, cy, r, r, c); }
    void ring(float cx, float cy, float r, float thickness, Rgb c);
    void line(float x0, float y0, float x1, float y1, float thickness, Rgb c);
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgb c);
    // Varies the brightness of every opaque pixel inside the rectangle by up to +-amount.
    void grain(int x, int y, int w, int h, float amount, std::uint32_t seed);
    // Darkens the opaque pixels that touch a transparent one, which makes small objects read clearly.
    void outline(float darken = 0.55f);
    // Copies the opaque pixels of `src` with its top-left corner at (x, y).
    void blit(const Image& src, int x, int y);
    // Mirrors left to right.
    Image flipped() const;

    // The RGBA bytes of the 32 x 32 cell whose top-left corner is (x, y).
    std::vector<std::uint8_t> cell(int x, int y) const;
    const std::vector<std::uint8_t>& rgba() const { return m_rgba; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
};

}  // namespace kemu::assetgen
