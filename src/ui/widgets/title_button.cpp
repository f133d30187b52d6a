/*
 * Cuts button faces out of a shared PNG sheet and paints them, with a plain box as the fallback.
 * The decoding half runs from the file through `decode` and `cut` to a table of optional frames,
 * held behind a shared pointer to const. Each button made here keeps that pointer, which may be
 * null, and looks its frame up again at every paint by glyph and mouse state. A null pointer, an
 * undecodable sheet and a missing cell therefore all end in the same fallback branch of the
 * painting code.
 */
#include "ui/widgets/title_button.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/assets_dir.hpp"
#include "graphics/image.hpp"
#include "ui/text.hpp"
#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::title_button {
namespace {

// Theme tokens of the fallback face and the icons.
constexpr std::size_t FACE = 83, EDGE = 84, FACE_HOVER = 85, GLYPH = 91;
constexpr scale::TextSize FALLBACK_SIZE{10};
// Equal to `FRAME`, so a frame is drawn at its own size; `make` fixes the layout to the same side.
constexpr float SIDE = 13;

// Bright pixels fade from the face's base colour up to this grey.
constexpr float TOP_R = 140, TOP_G = 140, TOP_B = 144;
// The face colour a sheet without a pixel at (1, 1) is taken to have, and the brightest colour it is drawn with.
constexpr art::ArtPixel DEFAULT_BASE{0, 0, 62, 62, 62, 255};
constexpr int BRIGHTEST = 223;
constexpr std::uint8_t BRIGHT = 128;

// The slot differs from the enum value because the sheet has unused columns: `Extra` is column 6
// but slot 4. An unlisted glyph gives 7, one past the last slot, which `frame` turns into a null
// result.
std::size_t slot_of(TitleGlyph glyph) {
    const auto it = std::find(GLYPHS.begin(), GLYPHS.end(), glyph);
    return it == GLYPHS.end() ? GLYPHS.size() : static_cast<std::size_t>(it - GLYPHS.begin());
}

std::uint8_t channel(float base, float t, float top) {
    return static_cast<std::uint8_t>(std::clamp(std::round(base + t * (top - base)), 0.0f, 255.0f));
}

// One frame out of the decoded sheet, or none when the sheet does not hold the cell.
std::optional<art::PixelArt> cut(const graphics::RgbaImage& sheet, std::uint32_t column, std::uint32_t row,
                                 Seam seam) {
    const std::uint32_t x0 = column * CELL, y0 = row * CELL;
    // Each start is compared before it is subtracted, so the unsigned differences cannot wrap.
    // Column 8 starts at 112 and needs a sheet at least 126 wide; row 2 needs a height of 42.
    if (x0 > sheet.width || CELL > sheet.width - x0 || y0 > sheet.height || CELL > sheet.height - y0) {
        return std::nullopt;
    }
    // 1. The visible pixels of the cell, without the seam's column and row, moved up and left past it.
    art::PixelArt frame{FRAME, FRAME, {}};
    for (std::uint32_t y = 0; y < CELL; ++y) {
        if (y == seam.y) continue;
        for (std::uint32_t x = 0; x < CELL; ++x) {
            if (x == seam.x) continue;
            const std::uint8_t* p = &sheet.pixels[((std::size_t{y0} + y) * sheet.width + x0 + x) * 4];
            if (p[3] == 0) continue;
            // With a seam at 8, column 7 stays 7 and column 9 becomes 8; with a seam at 13 nothing
            // moves. Coordinates thus end at 12, inside the 13 x 13 frame.
            frame.pixels.push_back({static_cast<std::uint8_t>(x > seam.x ? x - 1 : x),
                                    static_cast<std::uint8_t>(y > seam.y ? y - 1 : y), p[0], p[1], p[2], p[3]});
        }
    }
    // 2. Bright pixels recoloured between the face's base colour and the top grey, by their brightness.
    art::ArtPixel base = DEFAULT_BASE;
    // Looked up after the seam shift, so (1, 1) is a frame position. `base` is a copy: the
    // recolouring below cannot change it halfway through.
    for (const art::ArtPixel& p : frame.pixels) {
        if (p.x == 1 && p.y == 1) base = p;
    }
    // At least 1, which keeps the division below valid when the base's red is 223 or more.
    const float span = static_cast<float>(std::max(BRIGHTEST - int{base.r}, 1));
    for (art::ArtPixel& p : frame.pixels) {
        const std::uint8_t m = std::max({p.r, p.g, p.b});
        // Darker pixels, such as outlines or a dark face, keep the sheet's colours.
        if (m < BRIGHT) continue;
        // With the default base of 62 the span is 161: a brightness of 223 gives t = 1 and the top
        // grey (140, 140, 144), while 128 gives t = 0.41 and (94, 94, 96).
        const float t = std::clamp((static_cast<float>(m) - static_cast<float>(base.r)) / span, 0.0f, 1.0f);
        p.r = channel(base.r, t, TOP_R);
        p.g = channel(base.g, t, TOP_G);
        p.b = channel(base.b, t, TOP_B);
    }
    // A cell that lies in the sheet but is fully transparent still yields a frame, only one
    // without pixels, so the fallback is not drawn for it.
    return frame;
}

}  // namespace

std::string_view fallback_text(TitleGlyph glyph) {
    switch (glyph) {
        case TitleGlyph::Collapse: return "-";
        case TitleGlyph::Expand: return "+";
        case TitleGlyph::Close: return "\u00d7";
        case TitleGlyph::Up: return "^";
        default: return {};
    }
}

TitleButtonArt TitleButtonArt::decode(std::span<const std::uint8_t> png) {
    TitleButtonArt out;
    auto sheet = graphics::decode_png(png);
    // Every frame stays absent here, so `load_art` still returns an object for a readable file
    // that is not a usable image.
    if (!sheet) return out;
    for (std::size_t k = 0; k < GLYPHS.size(); ++k) {
        for (std::uint32_t row = 0; row < 3; ++row) {
            // The frame is stored by slot `k` but cut at the glyph's enum value, its sheet column.
            // `GLYPHS` and `SEAMS` must keep the same order.
            out.frames[k][row] = cut(*sheet, static_cast<std::uint32_t>(GLYPHS[k]), row, SEAMS[k]);
        }
    }
    return out;
}

const art::PixelArt* TitleButtonArt::frame(TitleGlyph glyph, std::uint8_t row) const {
    const std::size_t k = slot_of(glyph);
    // The bounds are tested before the table is indexed. The pointer returned below refers into
    // this object and is valid only as long as it lives.
    if (k >= frames.size() || row >= 3 || !frames[k][row]) return nullptr;
    return &*frames[k][row];
}

std::shared_ptr<const TitleButtonArt> load_art(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return nullptr;
    return std::make_shared<const TitleButtonArt>(TitleButtonArt::decode(bytes));
}

std::shared_ptr<const TitleButtonArt> shared_art() {
    // Decoded once, behind the function-local static's one-time initialisation, then shared read-only.
    static const std::shared_ptr<const TitleButtonArt> art = load_art(base::asset_path("ui/miniwindow_buttons.png"));
    return art;
}

std::uint8_t TitleButtonWidget::bind(AppRef app) {
    // Without a binding, or when `eval` returns false, the current glyph stays.
    if (!glyph_prop || !glyph_prop->eval(app)) return bind::UNCHANGED;
    glyph = glyph_prop->get();
    return bind::REPAINT;
}

std::vector<tree::ShownPicture> TitleButtonWidget::pictures() const {
    if (icon || (art && art->frame(glyph, 0))) return {tree::ShownPicture::art(static_cast<std::uint32_t>(SIDE), static_cast<std::uint32_t>(SIDE))};
    return {};
}

void TitleButtonWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    // Pressed wins over hovered when both are set.
    const std::uint8_t row = cx.interaction.pressed ? 2 : cx.interaction.hovered ? 1 : 0;
    const auto& t = cx.theme;
    const art::PixelArt* frame = art ? art->frame(glyph, row) : nullptr;
    const graphics::Rect inner{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    if (frame) {
        cx.art(*frame, {r.x, r.y, SIDE, SIDE});
    } else {
        // The fallback face has no pressed look.
        cx.fill(r, t[EDGE]);
        cx.fill(inner, t[cx.interaction.hovered ? FACE_HOVER : FACE]);
    }
    if (icon) {
        // The extents are measured from the origin, not from the leftmost rectangle, so blank
        // space before the icon counts in the centring. An extent of 8 leaves 5, and the offset is
        // floored from 2.5 to 2 to stay on whole units.
        int ex = 0, ey = 0;
        for (const IconRect& i : *icon) {
            ex = std::max(ex, i.x + i.w);
            ey = std::max(ey, i.y + i.h);
        }
        const float ox = std::floor((SIDE - static_cast<float>(ex)) / 2);
        const float oy = std::floor((SIDE - static_cast<float>(ey)) / 2);
        for (const IconRect& i : *icon) {
            cx.fill({r.x + ox + i.x, r.y + oy + i.y, static_cast<float>(i.w), static_cast<float>(i.h)}, t[GLYPH]);
        }
        // An icon replaces the fallback text, whichever face lies under it.
        return;
    }
    // The sheet's frame already contains its glyph; text belongs to the plain box only.
    if (frame) return;
    const std::string_view text = fallback_text(glyph);
    const float w = cx.metrics.measure_styled(true, text, FALLBACK_SIZE.px());
    cx.text_str(text, FALLBACK_SIZE, true, t[GLYPH], inner.x + std::floor((inner.w - w) / 2),
                inner.y + std::floor((inner.h - FALLBACK_SIZE.px()) / 2));
}

std::optional<Msg> TitleButtonWidget::event(const input::WidgetEvent& e) {
    return picture::left_click(message, e);
}

TitleButton TitleButton::make(std::string_view name, TitleGlyph glyph, strings::Text tooltip) {
    TitleButton b;
    b.common.key = id::Segment::name(name);
    b.common.tooltip = std::move(tooltip);
    b.common.layout.width = layout::Size::fixed(SIDE);
    b.common.layout.height = layout::Size::fixed(SIDE);
    b.widget.glyph = glyph;
    b.widget.art = shared_art();
    return b;
}

}  // namespace kemu::ui::widgets::title_button
