// What the client does with the walking, turning and stop keys that reach the key-to-action mapper: Stop ends
// every action, a turning key turns the player (app/walk/key_walk.cpp). Walking keys do nothing here: the
// redraw polls the mapper for the step to take.

#include <variant>

#include "client/app/client_app.hpp"
#include "client/app/walk/walk_feature.hpp"

namespace vandel {

using input_model::TakerResult;
namespace action = kemu::input::action;

input_model::TakerResult ClientApp::map_key_action(const kemu::input::Action& action) {
    if (std::holds_alternative<action::Stop>(action)) {
        stop_actions();
    } else {
        feature<app::walk::WalkFeature>().key_turn(action);
    }
    return TakerResult::Taken;
}

}  // namespace vandel
