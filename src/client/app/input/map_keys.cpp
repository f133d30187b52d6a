// What the client does with the walking, turning and stop keys that reach the key-to-action mapper: the steps
// of the map keys' route (app/features.cpp) take them, Stop ending every action and a turning key turning the
// player. Walking keys do nothing here: the redraw polls the mapper for the step to take.

#include "client/app/client_app.hpp"

namespace vandel {

input_model::TakerResult ClientApp::map_key_action(const kemu::input::Action& action) {
    map_key_route.run(action);
    return input_model::TakerResult::Taken;
}

}  // namespace vandel
