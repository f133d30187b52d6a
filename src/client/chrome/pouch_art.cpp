/*
 * Paints bag pictures in memory on first use and shows them as sprites. draw_pouch_art asks the
 * target for the picture's key, and on a miss pouch_cell paints the cell through draw_bag and the
 * result is uploaded. The pictures differ only in their two colours, as draw_bag fixes the shape.
 */
#include "client/chrome/pouch_art.hpp"

#include <array>
#include <cmath>

#include "client/frame/sprite_cells.hpp"

namespace vandel::chrome {

namespace {

constexpr int side = 32;

struct Look {
    std::array<std::uint8_t, 3> cloth;
    std::array<std::uint8_t, 3> badge;
};

// A drawstring bag: a round body, a gathered neck and a tie, with a badge in the category's colour.
std::vector<std::uint8_t> draw_bag(const Look& look) {
    std::vector<std::uint8_t> px(side * side * 4, 0);
    auto put = [&](int x, int y, std::array<std::uint8_t, 3> c, float shade) {
        if (x < 0 || y < 0 || x >= side || y >= side) return;
        auto* p = &px[static_cast<std::size_t>((y * side + x) * 4)];
        // Shade exceeds 1 in the upper body, so the product is capped before the narrowing cast.
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::min(255.0f, c[static_cast<std::size_t>(i)] * shade));
        p[3] = 255;
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (x + 0.5f - 16.0f) / 12.0f, dy = (y + 0.5f - 20.0f) / 10.0f;
            const float d = dx * dx + dy * dy;
            // A dark rim lies beyond d = 0.8; inside it the cloth darkens downwards, from 1.225 at
            // row 12 (dy = -0.75). The neck, tie and badge come later in the loop so that they
            // paint over the body.
            if (d <= 1.0f) put(x, y, look.cloth, d > 0.8f ? 0.55f : 1.0f - 0.3f * dy);
            const bool neck = y >= 7 && y < 11 && std::abs(x + 0.5f - 16.0f) < 5.0f - (y - 7) * 0.5f;
            if (neck) put(x, y, look.cloth, 0.8f);
            if (y == 10 && x >= 11 && x <= 20) put(x, y, {90, 60, 30}, 1.0f);
            const float bx = x + 0.5f - 16.0f, by = y + 0.5f - 21.0f;
            if (bx * bx + by * by <= 16.0f) put(x, y, look.badge, 1.0f);
        }
    }
    return px;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> pouch_cell(std::uint16_t index) {
    switch (index) {
        case 0: return draw_bag({{96, 80, 64}, {122, 162, 224}});
        case 1: return draw_bag({{96, 80, 64}, {200, 60, 60}});
        case 3: return draw_bag({{120, 96, 48}, {240, 200, 60}});
        default: return std::nullopt;
    }
}

bool draw_pouch_art(frame::SpriteTarget& target, std::uint16_t index, const kemu::graphics::Rect& rect, float alpha) {
    // Refuses the same indexes as pouch_cell does, before the target is asked; a new picture needs
    // both places changed.
    if (index == 2 || index > 3) return false;
    const auto key = pouch_sprite_key(index);
    if (!target.has_sprite(key)) {
        const auto cell = pouch_cell(index);
        if (!cell || !target.upload_sprite(key, *cell)) return false;
    }
    target.show_hud_sprite(key, rect, alpha);
    return true;
}

}  // namespace vandel::chrome
