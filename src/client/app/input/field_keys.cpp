#include "client/app/input/field_keys.hpp"

#include "client/app/core.hpp"

namespace vandel::app::input {

vandel::input::TakerResult edit_field(Core& core, vandel::input::FocusedField& field,
                                      const kemu::platform::InputEvent& event) {
    const auto answer = vandel::input::edit_focused_field(field, event, [&core] { return core.clipboard_text(); });
    if (answer.copied) core.copy_to_clipboard(*answer.copied);
    return answer.taken ? vandel::input::TakerResult::Taken : vandel::input::TakerResult::NotTaken;
}

}  // namespace vandel::app::input
