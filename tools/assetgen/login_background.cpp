// The login screen's picture: a castle on a hill under a moonlit dusk sky, mountains behind, a path in front.

#include <cmath>

#include "assetgen/art_canvas.hpp"

namespace kemu::assetgen::art {

namespace {

constexpr int W = 1024;
constexpr int H = 640;
constexpr float horizon = 0.64f * H;

// A ridge line: layered sines plus a little hash jitter, so the skyline looks irregular but is fixed.
float ridge(float x, float base, float amplitude, float frequency, std::uint32_t seed) {
    const float s = std::sin(x * frequency + static_cast<float>(seed)) * 0.6f +
                    std::sin(x * frequency * 2.3f + static_cast<float>(seed) * 1.7f) * 0.3f +
                    std::sin(x * frequency * 5.1f + static_cast<float>(seed) * 0.3f) * 0.1f;
    return base - amplitude * (0.5f + 0.5f * s);
}

void hills(Canvas& c, float base, float amplitude, float frequency, std::uint32_t seed, Rgba colour) {
    std::vector<std::pair<float, float>> pts;
    pts.emplace_back(0.0f, static_cast<float>(H));
    for (int x = 0; x <= W; x += 8) {
        const float fx = static_cast<float>(x);
        pts.emplace_back(fx, ridge(fx, base, amplitude, frequency, seed));
    }
    pts.emplace_back(static_cast<float>(W), static_cast<float>(H));
    c.polygon(pts, colour);
}

void castle(Canvas& c, float x, float ground, Rgba stone, Rgba roof) {
    // Curtain wall with crenellations.
    c.rect(x - 110, ground - 70, 220, 70, stone);
    for (int i = 0; i < 11; ++i) c.rect(x - 110 + static_cast<float>(i) * 20, ground - 80, 11, 10, stone);
    // The keep.
    c.rect(x - 35, ground - 170, 70, 100, stone);
    for (int i = 0; i < 4; ++i) c.rect(x - 35 + static_cast<float>(i) * 19, ground - 182, 12, 12, stone);
    // Corner towers with pointed roofs.
    for (float tx : {x - 125.0f, x + 95.0f}) {
        c.rect(tx, ground - 130, 30, 130, stone);
        c.polygon({{tx - 6, ground - 128}, {tx + 15, ground - 185}, {tx + 36, ground - 128}}, roof);
    }
    c.polygon({{x - 42, ground - 168}, {x, ground - 232}, {x + 42, ground - 168}}, roof);
    // A flag on the keep.
    c.line(x, ground - 232, x, ground - 262, 2, stone);
    c.polygon({{x + 1, ground - 262}, {x + 24, ground - 255}, {x + 1, ground - 248}}, rgb(170, 40, 40));
    // Gate and lit windows.
    c.ellipse(x, ground - 28, 16, 18, rgb(12, 10, 14));
    c.rect(x - 16, ground - 28, 32, 28, rgb(12, 10, 14));
    const Rgba lamp = rgb(255, 200, 110);
    for (auto [wx, wy] : {std::pair{x - 15.0f, ground - 140.0f}, {x + 9.0f, ground - 140.0f}, {x - 3.0f, ground - 110.0f},
                          {x - 116.0f, ground - 100.0f}, {x + 104.0f, ground - 100.0f}, {x - 70.0f, ground - 45.0f},
                          {x + 60.0f, ground - 45.0f}}) {
        c.rect(wx, wy, 6, 11, lamp);
        c.disc(wx + 3, wy + 5, 9, Rgba{255, 190, 100, 0.12f});
    }
}

void tree(Canvas& c, float x, float ground, float size, Rgba colour) {
    c.rect(x - size * 0.08f, ground - size * 0.5f, size * 0.16f, size * 0.5f, colour);
    c.disc(x, ground - size * 0.75f, size * 0.32f, colour);
    c.disc(x - size * 0.25f, ground - size * 0.55f, size * 0.24f, colour);
    c.disc(x + size * 0.25f, ground - size * 0.58f, size * 0.25f, colour);
}

}  // namespace

std::expected<void, std::string> write_login_background(const std::filesystem::path& root) {
    Canvas c(W, H);
    // Sky: night blue overhead to a warm glow at the horizon.
    const Rgba top = rgb(14, 18, 48);
    const Rgba middle = rgb(72, 52, 110);
    const Rgba glow = rgb(236, 132, 78);
    c.shade([&](float, float y) {
        const float t = y / horizon;
        return t < 0.6f ? mix(top, middle, t / 0.6f) : mix(middle, glow, (t - 0.6f) / 0.4f);
    });
    // Stars, fading towards the horizon.
    for (int i = 0; i < 260; ++i) {
        const float sx = hash01(static_cast<std::uint32_t>(i), 1, 7) * W;
        const float sy = hash01(static_cast<std::uint32_t>(i), 2, 7) * horizon * 0.7f;
        const float bright = hash01(static_cast<std::uint32_t>(i), 3, 7);
        c.disc(sx, sy, 0.6f + bright * 0.9f, Rgba{255, 250, 235, (1.0f - sy / (horizon * 0.7f)) * (0.4f + 0.6f * bright)});
    }
    // The moon with its halo.
    c.disc(800, 120, 110, Rgba{255, 240, 210, 0.06f});
    c.disc(800, 120, 70, Rgba{255, 240, 210, 0.08f});
    c.disc(800, 120, 40, rgb(246, 238, 214));
    c.disc(788, 112, 7, Rgba{200, 190, 170, 0.5f});
    c.disc(812, 132, 5, Rgba{200, 190, 170, 0.4f});
    // Mountains far and near.
    hills(c, horizon + 10, 190, 0.012f, 3, rgb(74, 62, 108));
    hills(c, horizon + 40, 120, 0.007f, 11, rgb(46, 44, 78));
    // The castle's hill, the castle, and the ground in front.
    c.ellipse(330, horizon + 90, 330, 120, rgb(28, 40, 42));
    castle(c, 330, horizon - 15, rgb(34, 32, 44), rgb(52, 30, 40));
    hills(c, H - 120.0f, 50, 0.005f, 5, rgb(22, 34, 28));
    // A winding path up to the gate.
    std::vector<std::pair<float, float>> path;
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        path.emplace_back(330 + std::sin(t * 5.0f) * 120 * t - 14 - 40 * t, horizon - 15 + t * (H - horizon + 15));
    }
    for (int i = 20; i >= 0; --i) {
        const float t = static_cast<float>(i) / 20.0f;
        path.emplace_back(330 + std::sin(t * 5.0f) * 120 * t + 14 + 40 * t, horizon - 15 + t * (H - horizon + 15));
    }
    c.polygon(path, rgb(92, 78, 60));
    // Trees framing the picture.
    tree(c, 60, H - 30.0f, 200, rgb(12, 20, 16));
    tree(c, 960, H - 20.0f, 240, rgb(12, 20, 16));
    tree(c, 880, H - 60.0f, 140, rgb(16, 26, 20));
    return c.save_png(root / "login-bg.png");
}

}  // namespace kemu::assetgen::art
