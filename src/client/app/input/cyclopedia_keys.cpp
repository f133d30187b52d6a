/*
 * Closes the cyclopedia on an Escape press and reports whatever event it is given as taken, key
 * releases and pointer events included.
 */
#include "client/app/input/cyclopedia_keys.hpp"

#include <variant>

#include "client/app/client_app.hpp"

namespace vandel::app::input {

vandel::input::TakerResult cyclopedia_keys(ClientApp& app, const kemu::platform::InputEvent& event) {
    if (const auto* key = std::get_if<kemu::platform::input::Key>(&event);
        key && key->pressed && key->code == kemu::platform::Key::Escape) {
        app.cyclopedia_open = false;
    }
    return vandel::input::TakerResult::Taken;
}

}  // namespace vandel::app::input
