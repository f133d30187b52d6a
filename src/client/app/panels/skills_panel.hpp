#pragma once
// The skills panel's body: the rows that lie in view, each with its label, its value and (unless hidden) its
// bar, in a list whose scroll offset lives in the panel's dock item. The values and fills are re-read every
// frame through the functions the caller gives; the root is rebuilt only when the rows' shape changes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/app/panels/skills.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::panels {

namespace ku = kemu::ui;

// The shape of one row the root is built from.
struct RowShape {
    SkillRowId id;
    std::optional<BarTone> tone;
    bool bar = false;
    ku::strings::Str label = 0;
    bool operator==(const RowShape&) const = default;
};

std::vector<RowShape> row_shapes(const std::vector<SkillRow>& rows, const HiddenBars& hidden);

// How tall a row's parts are at the text size in use: the name and the value stand in a box as tall as their
// line (12 px at the usual size), 2 px from the row's top; the bar (4 px) starts on the box's last pixel.
struct RowMetrics {
    float text = 12;

    // Measured with the interface's text metrics at the current text zoom; the usual size without a tree.
    static RowMetrics of(const ku::tree::Ui* tree);
    float bar_top() const { return text + 1; }
    // 21 px with the bar and 15 px without it at the usual size.
    float height(bool bar) const { return text + (bar ? 9.0f : 3.0f); }
};

// One rectangle per row, stacked from `top`, each as tall as `metrics` makes a row with or without its bar.
std::vector<Rect> row_layout(const std::vector<SkillRow>& rows, const HiddenBars& hidden, float x, float top,
                             float width, RowMetrics metrics);
// The rows' height plus 4 px.
float content_height(const std::vector<SkillRow>& rows, const HiddenBars& hidden, RowMetrics metrics);

// What a mounted row reads every frame: the stored row of that id, if any.
using RowSource = std::function<std::optional<SkillRow>(ku::AppRef, SkillRowId)>;

// The body for a frame of width w and height h scrolled by `scroll`, its rows as tall as `metrics` says.
ku::tree::Element skills_body(const std::vector<RowShape>& shapes, float w, float h, float scroll, RowSource source,
                              RowMetrics metrics);

// A row: hovered it is filled, and a left click asks to toggle its bar.
struct SkillRowWidget final : ku::tree::Widget {
    SkillRowId id;
    std::string_view kind() const override { return "row"; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    std::optional<ku::Msg> event(const ku::input::WidgetEvent& e) override;
};

}  // namespace vandel::app::panels
