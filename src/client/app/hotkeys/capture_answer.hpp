#pragma once
// What a key capture keeps after the combination check: a refusal or a question becomes its message, and a
// question keeps the combination for the second press that takes it from a cell.

#include <optional>
#include <string>
#include <variant>

#include "client/app/hotkeys/hotkeys.hpp"

namespace vandel::app::hotkeys {

// True when the check leaves the capture running (Refused or AskAgain).
inline bool capture_goes_on(const ComboCheck& check, const hotkey_model::KeyCombo& combo,
                            std::optional<std::string>& message, std::optional<hotkey_model::KeyCombo>& pending) {
    if (const auto* refused = std::get_if<Refused>(&check)) {
        message = refused->text;
        pending.reset();
        return true;
    }
    if (const auto* ask = std::get_if<AskAgain>(&check)) {
        message = ask->text;
        pending = combo;
        return true;
    }
    return false;
}

}  // namespace vandel::app::hotkeys
