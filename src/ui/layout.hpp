#pragma once
// Size rules of a node and the placement of a root: what layout turns into rectangles, in logical px.

#include <cstdint>
#include <optional>
#include <string_view>

#include "graphics/color.hpp"

namespace kemu::ui::text {
class TextMetrics;
}
namespace kemu::ui::tokens {
struct Theme;
}

namespace kemu::ui::layout {

using Rect = graphics::Rect;

struct Size {
    enum class Tag : std::uint32_t { Fixed = 0, Auto = 1, Fill = 2, Fraction = 3 };
    Tag tag = Tag::Auto;
    float value = 0;

    static constexpr Size fixed(float px) { return {Tag::Fixed, px}; }
    static constexpr Size automatic() { return {Tag::Auto, 0}; }
    static constexpr Size fill(float weight = 1) { return {Tag::Fill, weight}; }
    static constexpr Size fraction(float f) { return {Tag::Fraction, f}; }
    bool operator==(const Size&) const = default;
};

enum class Direction : std::uint8_t { Row = 0, Column = 1, Stack = 2 };
enum class Align : std::uint8_t { Start = 0, Center = 1, End = 2, Stretch = 3 };
enum class Justify : std::uint8_t { Start = 0, Center = 1, End = 2, SpaceBetween = 3 };
// The position taken on the target rectangle.
enum class Edge : std::uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3, CenterX = 4, CenterY = 5 };

struct Anchor {
    std::optional<std::string_view> target;  // a sibling's key (static text); none: the parent's rectangle
    float offset = 0;
    Edge edge = Edge::Left;
};

struct Layout {
    std::optional<float> min_w, min_h, max_w, max_h;
    Size width, height;
    std::optional<Anchor> left, right, top, bottom, center_x, center_y;
    float pad[4] = {0, 0, 0, 0};  // left, top, right, bottom
    float gap = 0;
    // After the left or top anchor: the edge goes no nearer the parent's start than this edge of a sibling
    // plus the offset, so that a child laid at a fixed place steps aside for a sibling whose text grew. The
    // sibling comes earlier among the children; without it nothing moves.
    std::optional<Anchor> not_before_x, not_before_y;
    // Grows the node's automatic size to hold its anchored children that stand against its own edges (and
    // those that step aside after a sibling), each at its offset: a window laid out at fixed places takes its
    // size from its contents, with its fixed size as the minimum.
    bool hug = false;
    Direction direction = Direction::Stack;
    Align align = Align::Start;
    Justify justify = Justify::Start;

    // A flow child takes part in its parent's content size and placement; an anchored one does neither.
    bool anchored() const { return left || right || top || bottom || center_x || center_y; }
    float clamp_w(float v) const;
    float clamp_h(float v) const;
};

// max then min; the minimum wins when min > max. A NaN bound is ignored.
float clamp(float v, std::optional<float> min, std::optional<float> max);

// Logical to whole physical px: each edge snapped to floor(v x scale + 0.001); the size is their difference.
Rect physical(const Rect& r, float scale);

// Where layout puts a root.
struct RootPlacement {
    enum class Tag : std::uint8_t {
        Center = 0, ScreenCenter = 1, At = 2, TopCenter = 3, TopStrip = 4, TopRight = 5, Below = 6, None = 255,
    };
    Tag tag = Tag::None;
    bool flag = false;  // Below: right-aligned with p
    Rect p;

    static RootPlacement at(const Rect& r) { return {Tag::At, false, r}; }
    static RootPlacement below(const Rect& anchor, bool right_aligned = false) {
        return {Tag::Below, right_aligned, anchor};
    }
};

// What Widget::measure gets.
struct MeasureCx {
    const text::TextMetrics* metrics = nullptr;
    const tokens::Theme* theme = nullptr;
};

}  // namespace kemu::ui::layout
