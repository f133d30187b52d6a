#pragma once
// A canvas for the PNG art (login background, icons, HUD pieces): straight-alpha RGBA in floats, shapes drawn
// with anti-aliased edges and composited "over" what is already there. Unlike sprites, art may hold partial
// alpha. Everything is deterministic, so the generator writes the same bytes on every run.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kemu::assetgen::art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  // 0..255 for colour, 0..1 for alpha
};

constexpr Rgba rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), a};
}
Rgba mix(Rgba x, Rgba y, float t);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Composites colour c with coverage in 0..1 over the pixel; outside the canvas nothing happens.
    void blend(int x, int y, Rgba c, float coverage = 1.0f);
    // Every pixel from a function of its centre (x + 0.5, y + 0.5), composited over.
    void shade(const std::function<Rgba(float x, float y)>& f);
    // A shape given by a signed distance (negative inside), with a one-pixel soft edge, inside a bounding box.
    void shape(const std::function<float(float x, float y)>& distance, Rgba c, int x0, int y0, int x1, int y1);

    void rect(float x, float y, float w, float h, Rgba c);
    void disc(float cx, float cy, float r, Rgba c);
    void ellipse(float cx, float cy, float rx, float ry, Rgba c);
    void polygon(const std::vector<std::pair<float, float>>& points, Rgba c);
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    // Darkens the transparent pixels that touch opaque ones into a soft outline of the given colour.
    void outline(Rgba c);

    std::expected<void, std::string> save_png(const std::filesystem::path& path) const;

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;  // starts fully transparent
};

// The deterministic hash the art uses for stars and texture.
float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

// Small pictograms for icons: a shape around (cx, cy) with radius r in one colour, outlined.
enum class Motif {
    Disc, Star, Diamond, Drop, Flame, Bolt, Ring, Cross, Plus, Minus, Heart, Shield, Crescent,
    ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Square, Bubbles, Swords, Lock, Question,
};
inline constexpr std::size_t motif_count = static_cast<std::size_t>(Motif::Question) + 1;
void draw_motif(Canvas& c, Motif m, float cx, float cy, float r, Rgba colour);
// The motif and the colour of the index-th picture of a set, so a set's pictures differ from each other.
Motif motif_for(std::size_t index);
Rgba palette(std::size_t index);
// A dark square plate with a coloured rim that icons sit on.
void icon_badge(Canvas& c, float x, float y, float side, Rgba rim);

// The art writers of this module.
std::expected<void, std::string> write_login_background(const std::filesystem::path& root);
std::expected<void, std::string> write_skull_icons(const std::filesystem::path& root);
std::expected<void, std::string> write_shield_icons(const std::filesystem::path& root);
std::expected<void, std::string> write_progressbar(const std::filesystem::path& root);
std::expected<void, std::string> write_condition_icons(const std::filesystem::path& root);
std::expected<void, std::string> write_combat_mode_art(const std::filesystem::path& root);
std::expected<void, std::string> write_vip_icons(const std::filesystem::path& root);
std::expected<void, std::string> write_map_mark_icons(const std::filesystem::path& root);
std::expected<void, std::string> write_window_buttons(const std::filesystem::path& root);
std::expected<void, std::string> write_title_buttons(const std::filesystem::path& root);
std::expected<void, std::string> write_cyclopedia_art(const std::filesystem::path& root);
std::expected<void, std::string> write_pager_arrows(const std::filesystem::path& root);

}  // namespace kemu::assetgen::art
