#pragma once
// The game actions the mapper turns raw input into, and the walking directions they carry.

#include <cstdint>
#include <variant>

#include "platform/keys.hpp"

namespace kemu::input {

// The four straight directions in the mapper's own order; step_number gives the order used on the wire.
enum class Direction : std::uint8_t { North, South, East, West };

// Step numbers everywhere outside the mapper: 0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east,
// 6 south-west, 7 north-west.
constexpr std::uint8_t step_number(Direction d) {
    constexpr std::uint8_t table[] = {0, 2, 1, 3};
    return table[static_cast<std::uint8_t>(d)];
}

namespace action {
// A straight walking key went down (also on its auto-repeat).
struct Walk {
    Direction direction;
    friend bool operator==(const Walk&, const Walk&) = default;
};
// A diagonal walking key went down; step is 4-7.
struct WalkDiagonal {
    std::uint8_t step;
    friend bool operator==(const WalkDiagonal&, const WalkDiagonal&) = default;
};
// A turning key went down and was not held.
struct Turn {
    Direction direction;
    friend bool operator==(const Turn&, const Turn&) = default;
};
// A held turning key went down again (auto-repeat).
struct TurnRepeat {
    Direction direction;
    friend bool operator==(const TurnRepeat&, const TurnRepeat&) = default;
};
// A held turning key was released.
struct TurnRelease {
    Direction direction;
    friend bool operator==(const TurnRelease&, const TurnRelease&) = default;
};
struct Stop {
    friend bool operator==(const Stop&, const Stop&) = default;
};
// The pointer moved with the right button held, past the drag threshold.
struct Pan {
    float dx, dy;
    friend bool operator==(const Pan&, const Pan&) = default;
};
// Left button released without a drag and outside a two-button gesture; modifiers and position of the press.
struct Click {
    platform::Modifiers modifiers;
    float x, y;
    friend bool operator==(const Click&, const Click&) = default;
};
struct Wheel {
    float dy;
    float x, y;
    friend bool operator==(const Wheel&, const Wheel&) = default;
};
// Right button released without a drag and outside a two-button gesture; modifiers of the release.
struct RightClick {
    platform::Modifiers modifiers;
    float x, y;
    friend bool operator==(const RightClick&, const RightClick&) = default;
};
struct LeftDown {
    platform::Modifiers modifiers;
    float x, y;
    friend bool operator==(const LeftDown&, const LeftDown&) = default;
};
struct LeftDrag {
    float x, y;
    float dx, dy;
    friend bool operator==(const LeftDrag&, const LeftDrag&) = default;
};
// The left button was released after a drag, or ended a two-button gesture.
struct LeftUp {
    friend bool operator==(const LeftUp&, const LeftUp&) = default;
};
struct BothButtons {
    float x, y;
    friend bool operator==(const BothButtons&, const BothButtons&) = default;
};
struct Back {
    float x, y;
    friend bool operator==(const Back&, const Back&) = default;
};
struct Forward {
    float x, y;
    friend bool operator==(const Forward&, const Forward&) = default;
};
struct None {
    friend bool operator==(const None&, const None&) = default;
};
}  // namespace action

// Alternatives in the design's order (Walk first, None last); compare with std::holds_alternative.
using Action = std::variant<action::Walk, action::WalkDiagonal, action::Turn, action::TurnRepeat, action::TurnRelease,
                            action::Stop, action::Pan, action::Click, action::Wheel, action::RightClick,
                            action::LeftDown, action::LeftDrag, action::LeftUp, action::BothButtons, action::Back,
                            action::Forward, action::None>;

}  // namespace kemu::input
