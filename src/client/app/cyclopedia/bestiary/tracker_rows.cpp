/*
 * Draws one tracker row in two stages that share only a 32-bit code. The row widget paints the
 * fills, texts and bar itself and leaves the outfit and the tick to host cells; the painter's host
 * splits each code into a letter in the top byte and a row index in the low 24 bits. The painter's
 * `rows` must therefore be the same list, in the same order, that the widgets took their indices
 * from.
 */
#include "client/app/cyclopedia/bestiary/tracker_rows.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/chrome/item_sprites.hpp"
#include "client/chrome/pixel_icon.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/sprite_cells.hpp"
#include "ui/tokens.hpp"
#include "ui/widgets/label.hpp"

namespace vandel::app::cyclopedia::bestiary {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using kw::label::Tone;

// The completion mark, 12 x 9: a tick in the theme's completion green, with a dark edge below it so that it
// reads on the hover fill as on the panel.
ku::art::PixelArt make_done_icon() {
    static constexpr std::string_view rows[] = {
        "..........#.",
        ".........##o",
        "........##o.",
        ".#.....##o..",
        ".##...##o...",
        "..##.##o....",
        "...###o.....",
        "....#o......",
        ".....o......",
    };
    const auto green = kw::label::tone_colour(ku::tokens::client_theme(), Tone::Green);
    ku::art::PixelArt art;
    art.width = 12;
    art.height = 9;
    for (std::size_t y = 0; y < std::size(rows); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            if (c == '.') continue;
            // Every mark but '.' starts as the translucent dark edge; '#' then replaces it with
            // opaque green. The top row yields a green pixel at x 10 and no edge.
            ku::art::ArtPixel pixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 8, 8, 10, 200};
            if (c == '#') pixel = {pixel.x, pixel.y, green.r, green.g, green.b, 255};
            art.pixels.push_back(pixel);
        }
    }
    return art;
}

}  // namespace

const ku::art::PixelArt& done_icon() {
    // Built on the first call and kept, so the reference stays valid and the green is the one read
    // then.
    static const ku::art::PixelArt icon = make_done_icon();
    return icon;
}

// A frame of 200 gives 196, then 187; a frame of 10 gives 6, then -3, raised to 0.
float row_width(float frame_width) { return std::max(0.0f, std::max(0.0f, frame_width - 4) - 9); }

std::uint8_t TrackerRowWidget::hit() const { return ku::input::PassThrough; }

void TrackerRowWidget::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    const auto colour = [&](Tone t) { return kw::label::tone_colour(cx.theme, t); };
    // 1. The hover fill.
    if (cx.interaction.hovered) cx.fill(r, cx.theme[55]);
    // 2. The outfit.
    cx.host(outfit_code + static_cast<std::uint32_t>(index & 0xFFFFFF), {r.x + 4, r.y + 2, 32, 32});
    // 3.-5. The name, cut to fit, and the count at the right.
    const std::string count = fmt::format("{} / {}", row.kills, row.next);
    // A row 187 wide at x 0 leaves the name 42 to 181, so 139 pixels; below 48 the difference
    // turns negative and is raised to 0.
    const float right = r.x + r.w - 6, left = r.x + 42;
    const ku::scale::TextSize size{10};
    const auto name = cx.metrics.truncate(row.name, size, std::max(0.0f, right - left));
    cx.text_str(name.text, size, false, colour(Tone::Bright), left, r.y + 3);
    const float count_w = cx.metrics.measure(count, size.px());
    cx.text_str(count, size, false, colour(row.done ? Tone::Green : Tone::Muted), right - count_w, r.y + 15);
    // 6. The completion icon.
    if (row.done) cx.host(done_icon_code, {left, r.y + 16, 12, 9});
    // 7. The bar: ring and background, then the fill.
    const kemu::graphics::Rect bar{left, r.y + 28, std::max(0.0f, r.w - 48), 6};
    cx.ring(bar, cx.theme[5]);
    cx.fill(bar, cx.theme[4]);
    // Progress is held within 0 to 1, so the fill cannot leave the bar, and rounded to whole
    // pixels: half of 139 is 69.5, drawn as 70.
    const float fill = std::round(bar.w * std::min(std::max(row.progress, 0.0f), 1.0f));
    if (fill > 0) cx.fill({bar.x, bar.y, fill, bar.h}, colour(row.done ? Tone::Green : Tone::Gold));
}

void TrackerPainter::item(ku::paint::Canvas& canvas, std::uint64_t item_ref, const kemu::graphics::Rect& rect) {
    if (!things || !sprites) return;
    chrome::ClientSprites(*things, *sprites, chrome::torch_none).item(canvas, item_ref, rect);
}

void TrackerPainter::host(ku::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) {
    // 0x51000003 splits into the outfit letter 0x51000000 and index 3.
    const std::uint32_t letter = code & 0xFF000000, index = code & 0x00FFFFFF;
    // Handled before the checks below because the tick needs neither sprites nor a row.
    // `done_icon` is the painter's own pointer here, not the function above.
    if (letter == done_icon_code) {
        chrome::draw_pixel_icon(canvas, done_icon, rect);
        return;
    }
    if (letter != outfit_code || !things || !sprites || index >= rows.size()) return;
    auto* renderer = canvas.renderer();
    if (!renderer) return;
    frame::RendererTarget target(*renderer);
    frame::draw_outfit_preview(target, *things, *sprites, rows[index].look, rows[index].colours, 0, 2, rect);
}

}  // namespace vandel::app::cyclopedia::bestiary
