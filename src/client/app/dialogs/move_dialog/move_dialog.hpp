#pragma once
// The dialog that asks how many items of a dropped stack to move: the amount stays within 1 .. the stack's
// count on every path, digits type a number, arrows and pages step it. Plain data; its feature
// (move_dialog_feature.hpp) sends the move and shows the window. UI thread.

#include <cstdint>
#include <optional>

#include "client/app/input/item_drop.hpp"
#include "platform/keys.hpp"

namespace vandel::app::dialogs::move_dialog {

struct MoveDialogState {
    enum class Phase : std::uint8_t { Shown = 0, Typing = 1, Closed = 2 };
    app::input::AskAmount request;  // origin, target, item and the stack's count (the maximum)
    std::uint8_t amount = 1;
    Phase phase = Phase::Closed;
    bool untouched = false;  // the first step key counts from the maximum

    bool open() const { return phase != Phase::Closed; }
    std::uint8_t maximum() const { return request.count == 0 ? 1 : request.count; }
    // Opens for a dropped stack: the whole stack chosen.
    void show(const app::input::AskAmount& ask);
    // The slider: the value limited to 1 .. maximum.
    void set_amount(std::int32_t value);
    // A typed digit: appended while typing, else a new number; at most the maximum, at least 1.
    void type_digit(std::uint8_t digit);
    // Backspace, the arrows and the page keys; false for any other key.
    bool step_key(kemu::platform::Key key);
    // The move to send when confirmed (the amount clamped once more); none while closed. Closes the dialog.
    std::optional<net::cmd::MoveItem> confirm();
};

}  // namespace vandel::app::dialogs::move_dialog
