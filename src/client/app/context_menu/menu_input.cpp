// The open context menu among the input routing's steps: a right press inside it closes it, a left release
// elsewhere that a window took closes it when the window left it as it was, a press over the top menu and
// Escape close it, and while it is open the docked panels take no pointer.

#include <variant>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/menu_window.hpp"
#include "client/app/core.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "ui/layout.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::context_menu {

namespace in = kemu::platform::input;
using input_model::GameEvent;
using input_model::TakerResult;

bool ContextMenuFeature::covers_docked_panels(float, float) const { return menu.has_value(); }

TakerResult ContextMenuFeature::right_press_on_menu(GameEvent& game) {
    const auto* button = std::get_if<in::MouseButton>(&game.event);
    if (!menu || !button || !button->pressed || button->button.kind != kemu::platform::MouseButton::Kind::Right) {
        return TakerResult::NotTaken;
    }
    bool on_menu = false;
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        const auto r = tree.logical_rect(context_menu::root_name);
        const auto [x, y] = core.routing.pointer_pos;
        on_menu = r && kemu::ui::layout::physical(*r, tree.scale).contains(x, y);
    });
    if (!on_menu) return TakerResult::NotTaken;
    close_context_menu();
    return TakerResult::Taken;
}

TakerResult ContextMenuFeature::note_menu_before_ui(GameEvent&) {
    menu_before_ui = menu;
    return TakerResult::NotTaken;
}

TakerResult ContextMenuFeature::close_after_windows(GameEvent& game) {
    if (game.windows == TakerResult::NotTaken) return TakerResult::NotTaken;
    const auto* button = std::get_if<in::MouseButton>(&game.event);
    if (button && !button->pressed && button->button.kind == kemu::platform::MouseButton::Kind::Left) {
        const auto& before = menu_before_ui;
        if (menu && before && menu->x == before->x && menu->y == before->y && menu->rows == before->rows) {
            close_context_menu();
        }
    }
    if (button && button->pressed && menu &&
        core.feature<hud_frame::HudFrameFeature>().over_topmenu(core.routing.pointer_pos.x, core.routing.pointer_pos.y)) {
        close_context_menu();
    }
    return TakerResult::NotTaken;
}

TakerResult ContextMenuFeature::escape_closes_menu(GameEvent& game) {
    const auto* key = std::get_if<in::Key>(&game.event);
    if (!key || !key->pressed || key->code != kemu::platform::Key::Escape || !menu) return TakerResult::NotTaken;
    close_context_menu();
    return TakerResult::Taken;
}

}  // namespace vandel::app::context_menu
