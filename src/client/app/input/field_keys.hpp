#pragma once
// The rule of a focused field (client/input/focused_field.hpp) with the application's clipboard: Ctrl+V
// pastes what it holds, and what the field copied or cut goes to it.

#include "client/input/focused_field.hpp"
#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::input {

vandel::input::TakerResult edit_field(Core& core, vandel::input::FocusedField& field,
                                      const kemu::platform::InputEvent& event);

}  // namespace vandel::app::input
