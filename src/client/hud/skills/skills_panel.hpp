#pragma once
// The skills panel's body: the rows that lie in view, each with its label, its value and (unless hidden) its
// bar, in a list whose scroll offset lives in the panel's dock item. The values and fills are re-read every
// frame through the functions the caller gives; the root is rebuilt only when the rows' shape changes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/hud/skills/skills.hpp"
#include "ui/tree.hpp"

namespace vandel::hud::skills {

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

// What a mounted row reads every frame: the stored row of that id, if any.
using RowSource = std::function<std::optional<SkillRow>(ku::AppRef, SkillRowId)>;

// The body for a frame of width w and height h scrolled by `scroll`.
ku::tree::Element skills_body(const std::vector<RowShape>& shapes, float w, float h, float scroll, RowSource source);

// A row: hovered it is filled, and a left click asks to toggle its bar.
struct SkillRowWidget final : ku::tree::Widget {
    SkillRowId id;
    std::string_view kind() const override { return "row"; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    std::optional<ku::Msg> event(const ku::input::WidgetEvent& e) override;
};

}  // namespace vandel::hud::skills
