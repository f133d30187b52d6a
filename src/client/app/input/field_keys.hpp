#pragma once
// The rule of a focused field (client/input_model/focused_field.hpp) with the application's clipboard: Ctrl+V
// pastes what it holds, and what the field copied or cut goes to it.

#include "client/input_model/focused_field.hpp"
#include "client/input_model/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::input {

input_model::TakerResult edit_field(Core& core, input_model::FocusedField& field,
                                      const kemu::platform::InputEvent& event);

}  // namespace vandel::app::input
