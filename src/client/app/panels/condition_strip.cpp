/*
 * Lays out and draws the active conditions in two ways from the same bit set. For the panel,
 * condition_cell_rects places the cells, condition_text_at tests a point against those same cells,
 * and CondCell paints the art kept by condition_art. The direct way goes through draw_conditions,
 * which places its own smaller cells and draws sprites or letters. Row indices into condition_rows
 * tie cells, icons, texts and sprite keys together.
 */
#include "client/app/panels/condition_strip.hpp"

#include <cmath>

#include <fmt/format.h>

#include "client/chrome/art_file.hpp"
#include "client/chrome/chrome.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/input.hpp"
#include "ui/paint.hpp"

namespace vandel::app::panels {

namespace {

constexpr float panel_cell = 20, panel_pitch = 22, direct_cell = 14, direct_pitch = 16;

}  // namespace

Rect condition_strip(const Rect& frame) { return {frame.x + 8, frame.y + 172, frame.w - 16, 22}; }

std::vector<std::pair<std::size_t, Rect>> condition_cell_rects(const Rect& strip, std::uint16_t bits) {
    std::vector<std::pair<std::size_t, Rect>> cells;
    float x = strip.x + 1;
    const float limit = strip.x + strip.w - 1;
    for (std::size_t row = 0; row < condition_rows.size(); ++row) {
        if ((bits & condition_rows[row].mask) == 0) continue;
        // A cell ending exactly on the limit stays. With strip.x 0 and width 68 the limit is 67:
        // cells at 1, 23 and 45 fit, and a fourth at 67 would end at 87.
        if (x + panel_cell > limit) break;
        cells.emplace_back(row, Rect{x, strip.y + 1, panel_cell, panel_cell});
        x += panel_pitch;
    }
    return cells;
}

std::optional<std::string_view> condition_text_at(const Rect& frame, std::uint16_t bits, float x, float y) {
    for (const auto& [row, cell] : condition_cell_rects(condition_strip(frame), bits)) {
        if (within(x, cell.x, cell.w) && within(y, cell.y, cell.h)) return condition_rows[row].text;
    }
    return std::nullopt;
}

std::vector<std::pair<std::size_t, Rect>> direct_strip_cells(const Rect& rect, std::uint16_t bits) {
    std::vector<std::pair<std::size_t, Rect>> cells;
    float x = rect.x + 2;
    const float y = rect.y + (rect.h - direct_cell) / 2;
    const float limit = rect.x + rect.w;
    for (std::size_t row = 0; row < condition_rows.size(); ++row) {
        if ((bits & condition_rows[row].mask) == 0) continue;
        // Unlike the panel strip, the right edge has no margin: a width of 32 holds cells at 2 and
        // 18, the second ending at 32.
        if (x + direct_cell > limit) break;
        cells.emplace_back(row, Rect{x, y, direct_cell, direct_cell});
        x += direct_pitch;
    }
    return cells;
}

std::uint16_t condition_bits(const kemu::game::GameState& game) {
    return game.stats && game.icons ? *game.icons : 0;
}

void draw_conditions(kemu::graphics::Renderer& renderer, std::uint16_t bits, const Rect& rect,
                     const ConditionIcons& icons) {
    using kemu::graphics::Color;
    chrome::hud_sunken(renderer, rect, Color::from_srgb8(22, 22, 25, 1.0f));
    for (const auto& [row, cell] : direct_strip_cells(rect, bits)) {
        const auto key = condition_sprite_key(row);
        bool held = false;
        // The atlas is asked first, so an icon it already holds is not uploaded again each frame.
        // An empty icon goes to the letter without asking.
        if (icons[row]) held = renderer.has_sprite(key) || renderer.upload_sprite(key, *icons[row]).has_value();
        if (held) {
            renderer.show_hud_sprite(key, cell, 1.0f);
            continue;
        }
        const auto& [r, g, b] = condition_rows[row].colour;
        renderer.queue_fill(cell, Color::from_srgb8(r, g, b, 1.0f));
        const auto letter = condition_rows[row].letter;
        const float w = renderer.measure_text(letter, 8);
        renderer.queue_text(letter, Color::from_srgb8(204, 198, 182, 1.0f), cell.x + (direct_cell - w) / 2, cell.y + 3, 8);
    }
}

const ConditionArt& condition_art() {
    static const ConditionArt art = [] {
        ConditionArt out;
        for (std::size_t i = 0; i < condition_rows.size(); ++i) {
            out[i] = chrome::load_art_file(fmt::format("states/{}", condition_rows[i].icon_file));
        }
        return out;
    }();
    return art;
}

void CondCell::paint(kemu::ui::paint::PaintCx& cx, const Rect& r) {
    if (!art) return;
    const float w = static_cast<float>(art->width), h = static_cast<float>(art->height);
    // Rounding down keeps the offset whole: art 13 wide starts 3 px in, not 3.5, and art 23 wide
    // starts 2 px left of the cell.
    cx.art(*art, {r.x + std::floor((panel_cell - w) / 2), r.y + std::floor((panel_cell - h) / 2), w, h});
}

std::uint8_t CondCell::hit() const { return kemu::ui::input::PassThrough; }

}  // namespace vandel::app::panels
