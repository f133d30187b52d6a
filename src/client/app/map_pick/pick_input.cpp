// The crosshair of a pending use-with or trade-with among the input routing's steps: while it is up the docked
// panels take no pointer, and Escape drops it (closing the context menu with it).

#include <variant>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"

namespace vandel::app::map_pick {

namespace in = kemu::platform::input;
using input_model::GameEvent;
using input_model::TakerResult;

bool MapPickFeature::covers_docked_panels(float, float) const { return crosshair.kind != CrosshairKind::None; }

TakerResult MapPickFeature::escape_drops_crosshair(GameEvent& game) {
    const auto* key = std::get_if<in::Key>(&game.event);
    if (!key || !key->pressed || key->code != kemu::platform::Key::Escape || crosshair.kind == CrosshairKind::None) {
        return TakerResult::NotTaken;
    }
    crosshair.kind = CrosshairKind::None;
    core.feature<context_menu::ContextMenuFeature>().close_context_menu();
    return TakerResult::Taken;
}

}  // namespace vandel::app::map_pick
