/*
 * Runs the focused field's editing rule on an event and connects it to the application's
 * clipboard.
 */
#include "client/app/input/field_keys.hpp"

#include "client/app/core.hpp"

namespace vandel::app::input {

input_model::TakerResult edit_field(Core& core, input_model::FocusedField& field,
                                      const kemu::platform::InputEvent& event) {
    // The clipboard goes in as a callable, read only if the rule calls it.
    const auto answer = input_model::edit_focused_field(field, event, [&core] { return core.clipboard_text(); });
    if (answer.copied) core.copy_to_clipboard(*answer.copied);
    return answer.taken ? input_model::TakerResult::Taken : input_model::TakerResult::NotTaken;
}

}  // namespace vandel::app::input
