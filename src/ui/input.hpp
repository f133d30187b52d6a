#pragma once
// What input routing hands to widgets and returns to the host.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "graphics/layers.hpp"
#include "platform/keys.hpp"
#include "ui/app.hpp"
#include "ui/dnd.hpp"
#include "ui/id.hpp"
#include "ui/tree/node_id.hpp"

namespace kemu::ui::input {

using Instant = std::chrono::steady_clock::time_point;

enum CursorShape : std::uint8_t { Arrow = 0, Hand = 1, IBeam = 2, Grab = 3 };

// Widget::hit codes.
enum HitKind : std::uint8_t { Transparent = 0, Solid = 1, PassThrough = 2 };

// The answer to one input event.
struct Outcome {
    std::vector<Msg> msgs;
    std::optional<std::string> copy;
    bool consumed = false;
    std::uint8_t cursor = Arrow;

    static Outcome nothing() { return {}; }
    static Outcome taken() {
        Outcome o;
        o.consumed = true;
        return o;
    }
};

struct WidgetEvent {
    struct Click {
        platform::MouseButton button;
    };
    struct Wheel {
        float dx = 0, dy = 0;
    };
    struct Key {
        platform::Key key = platform::Key::Unknown;
        bool ctrl = false, shift = false, alt = false;
    };
    struct Char {
        char32_t c = 0;
    };
    struct Submit {};
    struct Paste {
        std::string text;
    };
    struct Held {
        std::pair<float, float> pointer;
        graphics::Rect rect;
    };
    std::variant<Click, Wheel, Key, Char, Submit, Paste, Held> value;
};

// The lowest and the highest layer of a range, in paint order.
struct BandRange {
    graphics::Layer lo;
    graphics::Layer hi;

    // Every layer.
    static BandRange all() { return {graphics::Layer::base0(), graphics::Layer::top()}; }
    bool contains(graphics::Layer layer) const;
};

// A layer's 1-based position in the renderer's paint order; 0 when it is none of them.
std::size_t paint_position(graphics::Layer layer);

// Where Tab moves the focus among `n` focusable places in their order: from place `at` to the next one, the first
// after the last; with `back` (Shift) to the one before, the last before the first. From no place, or from one
// past the list, to the first (with `back` the last). None when there is no place: the focus stays.
std::optional<std::size_t> tab_step(std::size_t n, std::optional<std::size_t> at, bool back);

struct InputState {
    std::optional<std::string> paste;  // for the current event only
    std::optional<dnd::Drag> drag;
    std::optional<Instant> hover_since;
    std::pair<float, float> hover_at{0, 0};  // physical px
    std::pair<float, float> pointer{0, 0};   // logical px
    std::pair<float, float> press_at{0, 0};  // physical px
    std::pair<float, float> pointer_px{0, 0};
    std::optional<tree::NodeId> hovered;
    std::optional<tree::NodeId> focus;
    std::optional<tree::NodeId> popup_press;
    tree::NodeId pressed;
    std::optional<platform::MouseButton> pressed_button;  // none: no press recorded
    // The pressed node's path and kind when it has a key: whatever mounts the tree again before the release (a
    // window closed and opened again between two frames), the node of the same path and kind takes the click.
    std::optional<id::WidgetPath> pressed_path;
    std::string pressed_kind;
};

// What lies under the pointer.
struct Target {
    enum class Kind : std::uint8_t { Node, Blocked, Empty };
    Kind kind = Kind::Empty;
    tree::NodeId node;
    std::uint8_t hit = Transparent;
};

}  // namespace kemu::ui::input
