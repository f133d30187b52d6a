/*
 * Holds one pending move request and the amount chosen for it. Showing a request selects the whole
 * stack; the slider, digits and step keys then change the amount through one clamping helper, and
 * are ignored while the dialog is closed. Confirming closes the dialog and turns the stored
 * request into the move command.
 */
#include "client/app/dialogs/move_dialog/move_dialog.hpp"

#include <algorithm>

namespace vandel::app::dialogs::move_dialog {

namespace {

// Amount arithmetic in a wide type, clamped back into 1 .. maximum: no path can wrap a byte.
std::uint8_t clamped(std::int64_t v, std::uint8_t maximum) {
    // std::clamp needs its upper bound to be at least 1 here; maximum() ensures that by turning a
    // count of 0 into 1.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 1, maximum));
}

}  // namespace

void MoveDialogState::show(const app::input::AskAmount& ask) {
    request = ask;
    amount = maximum();
    phase = Phase::Shown;
    untouched = true;
}

void MoveDialogState::set_amount(std::int32_t value) {
    if (!open()) return;
    amount = clamped(value, maximum());
    phase = Phase::Shown;
}

void MoveDialogState::type_digit(std::uint8_t digit) {
    if (!open()) return;
    // With a maximum of 100, typing 2, 5, 0 gives 2, then 25, then 250 clamped to 100.
    const std::int64_t before = phase == Phase::Typing ? std::int64_t{amount} * 10 : 0;
    amount = clamped(before + digit, maximum());
    phase = Phase::Typing;
    untouched = false;
}

bool MoveDialogState::step_key(kemu::platform::Key key) {
    using kemu::platform::Key;
    if (!open()) return false;
    std::int64_t step = 0;
    switch (key) {
        case Key::Backspace:
            // The phase stays as it was, so while typing 25 becomes 2 and a following 7 makes 27.
            // A single digit divides to 0 and is clamped to 1.
            amount = clamped(amount / 10, maximum());
            untouched = false;
            return true;
        case Key::Left:
        case Key::Down: step = -1; break;
        case Key::Right:
        case Key::Up: step = 1; break;
        case Key::PageUp: step = 10; break;
        case Key::PageDown: step = -10; break;
        default: return false;
    }
    const std::int64_t from = untouched ? maximum() : amount;
    amount = clamped(from + step, maximum());
    phase = Phase::Shown;
    untouched = false;
    return true;
}

std::optional<net::cmd::MoveItem> MoveDialogState::confirm() {
    if (!open()) return std::nullopt;
    // Closing before the command is built makes a second confirm return nothing, so one opening
    // yields at most one move.
    phase = Phase::Closed;
    return net::cmd::MoveItem{request.from, request.item, request.stack, request.to, clamped(amount, maximum())};
}

}  // namespace vandel::app::dialogs::move_dialog
