#pragma once
// Title buttons: the small square buttons in the title line of windows and panels (close, collapse and expand,
// the parent-container arrow, the action-bar lock and the extra panel buttons). All of them share one sheet,
// "ui/miniwindow_buttons.png", cut once per process into seven glyphs of three states; without the sheet they
// draw a plain box with a text glyph instead.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "ui/art.hpp"
#include "ui/bind.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::title_button {

// The glyph of a title button; the value is the glyph's column in the sheet (columns 4 and 5 hold none).
enum class TitleGlyph : std::uint8_t { Collapse = 0, Expand = 1, Close = 2, Up = 3, Extra = 6, Locked = 7, Unlocked = 8 };

// The glyphs in slot order, and the sheet columns they are cut from.
inline constexpr std::array<TitleGlyph, 7> GLYPHS{TitleGlyph::Collapse, TitleGlyph::Expand, TitleGlyph::Close,
                                                  TitleGlyph::Up,       TitleGlyph::Extra,  TitleGlyph::Locked,
                                                  TitleGlyph::Unlocked};
// Sheet cells are 14 x 14; a decoded frame is 13 x 13, one column and one row of the cell (the seam) removed.
inline constexpr std::uint32_t CELL = 14;
inline constexpr std::uint32_t FRAME = 13;
struct Seam {
    std::uint8_t x, y;
};
// The seam of each slot's column; 13 removes the cell's last column or row.
inline constexpr std::array<Seam, 7> SEAMS{{{8, 8}, {8, 8}, {7, 7}, {11, 8}, {8, 8}, {13, 13}, {13, 13}}};

// The text a glyph shows without the sheet; empty for the glyphs drawn as an empty box.
std::string_view fallback_text(TitleGlyph glyph);

// The sheet cut into frames: per glyph slot, rows 0 normal, 1 hovered, 2 pressed; a frame that did not decode is
// absent.
struct TitleButtonArt {
    std::array<std::array<std::optional<art::PixelArt>, 3>, 7> frames;

    // Cuts every 14 x 14 cell out of the sheet, removes its seam and recolours its bright pixels.
    static TitleButtonArt decode(std::span<const std::uint8_t> png);
    const art::PixelArt* frame(TitleGlyph glyph, std::uint8_t row) const;
};

// Reads and decodes the sheet at `path`; none when the file cannot be read.
std::shared_ptr<const TitleButtonArt> load_art(const std::filesystem::path& path);
// The process-wide sheet from the assets directory, read at the first call only; none when it was missing then.
std::shared_ptr<const TitleButtonArt> shared_art();

// One rectangle of a caller's icon drawn over the face: x, y, width, height.
struct IconRect {
    std::uint8_t x, y, w, h;
};

struct TitleButtonWidget final : tree::Widget {
    std::optional<Msg> message;
    std::optional<bind::Prop<TitleGlyph>> glyph_prop;
    std::shared_ptr<const TitleButtonArt> art;
    std::optional<std::span<const IconRect>> icon;  // static rectangles, centred as a group
    TitleGlyph glyph = TitleGlyph::Close;

    std::string_view kind() const override { return "title_button"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    // The glyph from the sheet, or the caller's icon; the fallback text is a text like any other.
    std::vector<tree::ShownPicture> pictures() const override;
};

struct TitleButton : Builder<TitleButton> {
    TitleButtonWidget widget;

    // A 13 x 13 button named `name` (a static text) with that glyph and tooltip, on the shared sheet.
    static TitleButton make(std::string_view name, TitleGlyph glyph, strings::Text tooltip);

    TitleButton on_click(Msg m) && {
        widget.message = std::move(m);
        return std::move(*this);
    }
    // The glyph follows f(app); replaces an earlier binding.
    template <class F>
    TitleButton glyph_bound(F f) && {
        widget.glyph_prop = widgets::bound<TitleGlyph>(std::move(f));
        return std::move(*this);
    }
    TitleButton icon(std::span<const IconRect> rects) && {
        widget.icon = rects;
        return std::move(*this);
    }

    operator tree::Element() && {  // NOLINT: builders convert implicitly, as children
        return tree::Element(std::move(common), std::make_unique<TitleButtonWidget>(std::move(widget)));
    }
};

}  // namespace kemu::ui::widgets::title_button
