/*
 * Turns an input action into a short line of text, so that a failed gtest comparison shows, for
 * example, "Click 100,100 shift" instead of raw bytes. PrintTo picks the wording by the type the
 * variant holds and uses two small helpers for directions and modifiers. It lives in the namespace
 * of the action types, where gtest finds it by argument-dependent lookup.
 */
#include "input/support/events.hpp"

#include <type_traits>

namespace kemu::input::action {

namespace {
// The names follow the numeric values of Direction, which must lie within 0 to 3. This order
// differs from the step numbers, where 1 is right and 2 is down.
const char* direction_name(Direction d) {
    constexpr const char* names[] = {"North", "South", "East", "West"};
    return names[static_cast<int>(d)];
}
void print_mods(const platform::Modifiers& m, std::ostream& os) {
    os << (m.ctrl ? " ctrl" : "") << (m.shift ? " shift" : "") << (m.alt ? " alt" : "");
}
}  // namespace

void PrintTo(const Action& action, std::ostream* os) {
    std::visit(
        [os](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            // With if constexpr in a generic lambda only the matching branch is compiled for each
            // type, so a branch may name members that other actions lack. A type without its own
            // branch ends in the last else and prints as None.
            if constexpr (std::is_same_v<T, Walk>) *os << "Walk " << direction_name(a.direction);
            else if constexpr (std::is_same_v<T, WalkDiagonal>) *os << "WalkDiagonal " << int(a.step);
            else if constexpr (std::is_same_v<T, Turn>) *os << "Turn " << direction_name(a.direction);
            else if constexpr (std::is_same_v<T, TurnRepeat>) *os << "TurnRepeat " << direction_name(a.direction);
            else if constexpr (std::is_same_v<T, TurnRelease>) *os << "TurnRelease " << direction_name(a.direction);
            else if constexpr (std::is_same_v<T, Stop>) *os << "Stop";
            else if constexpr (std::is_same_v<T, Pan>) *os << "Pan " << a.dx << "," << a.dy;
            else if constexpr (std::is_same_v<T, Click>) {
                *os << "Click " << a.x << "," << a.y;
                print_mods(a.modifiers, *os);
            } else if constexpr (std::is_same_v<T, Wheel>) *os << "Wheel " << a.dy << " at " << a.x << "," << a.y;
            else if constexpr (std::is_same_v<T, RightClick>) {
                *os << "RightClick " << a.x << "," << a.y;
                print_mods(a.modifiers, *os);
            } else if constexpr (std::is_same_v<T, LeftDown>) {
                *os << "LeftDown " << a.x << "," << a.y;
                print_mods(a.modifiers, *os);
            } else if constexpr (std::is_same_v<T, LeftDrag>) {
                *os << "LeftDrag " << a.x << "," << a.y << " by " << a.dx << "," << a.dy;
            } else if constexpr (std::is_same_v<T, LeftUp>) *os << "LeftUp";
            else if constexpr (std::is_same_v<T, BothButtons>) *os << "BothButtons " << a.x << "," << a.y;
            else if constexpr (std::is_same_v<T, Back>) *os << "Back " << a.x << "," << a.y;
            else if constexpr (std::is_same_v<T, Forward>) *os << "Forward " << a.x << "," << a.y;
            else *os << "None";
        },
        action);
}

}  // namespace kemu::input::action
