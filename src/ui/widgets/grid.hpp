#pragma once
// A grid of square cells in rows of a fixed length, each a colour swatch or a picture that sends its own
// message when clicked, with a ring around the cell a function of the application state selects. The outfit
// window's colour palette and the VIP marker icons are grids.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/art.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::grid {

using tree::Element;

// What one cell shows: a colour filling it, or a picture (nothing, an item, art) centred in it.
using CellFace = std::variant<tokens::Srgb8, picture::Pic>;

// Raised: a card face under every cell, cells 2 px apart. Flat: no face, cells edge to edge, and the selected
// cell gets a black inner frame as well.
enum class CellStyle : std::uint8_t { Raised = 0, Flat = 1 };

// Kind "cell".
struct CellWidget final : tree::Widget {
    Msg msg;
    CellFace face;
    CellStyle style = CellStyle::Raised;

    CellWidget(Msg msg, CellFace face, CellStyle style) : msg(std::move(msg)), face(std::move(face)), style(style) {}
    std::string_view kind() const override { return "cell"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::vector<tree::ShownPicture> pictures() const override;
};

// Kind "grid": draws the selection ring over its cells.
struct GridWidget final : tree::Widget {
    bind::Prop<std::optional<std::size_t>> selected{std::nullopt};
    std::size_t columns = 1;  // at least 1
    std::size_t count = 0;    // cells; a selected index at or past it draws no ring
    float cell = 0;
    float gap = 0;
    CellStyle style = CellStyle::Raised;

    std::string_view kind() const override { return "grid"; }
    std::uint8_t bind(AppRef app) override { return selected.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    void paint_over(paint::PaintCx& cx, const graphics::Rect& r) override;
};

struct Grid : Builder<Grid> {
    GridWidget widget;

    // The grid of `faces` in rows of `columns` (0 counts as 1), each cell `cell` px square. `selected` reads an
    // optional index from the application of type A; `message` gives each cell's message once, now.
    template <class A, class S, class M>
    static Grid make(std::string_view static_name, CellStyle style, std::size_t columns, std::vector<CellFace> faces,
                     float cell, S selected, M message) {
        return make_erased(static_name, style, columns, std::move(faces), cell,
                           [f = std::move(selected)](AppRef app) -> std::optional<std::size_t> {
                               return f(app.get<A>());
                           },
                           std::function<Msg(std::size_t)>(std::move(message)));
    }
    static Grid make_erased(std::string_view static_name, CellStyle style, std::size_t columns,
                            std::vector<CellFace> faces, float cell,
                            std::function<std::optional<std::size_t>(AppRef)> selected,
                            const std::function<Msg(std::size_t)>& message);

    Element build() && { return Element::make(std::move(widget), std::move(common)); }
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

}  // namespace kemu::ui::widgets::grid
