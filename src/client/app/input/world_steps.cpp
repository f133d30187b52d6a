#include "client/app/input/world_steps.hpp"

#include <algorithm>
#include <variant>

#include "client/app/client_app.hpp"
#include "graphics/renderer.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::input {

namespace in = kemu::platform::input;
using kemu::ui::input::BandRange;

namespace {

// The UI bands the routing offers events to: the windows, dialogs and menus (the modal band and the overlay
// with them), and the docked panels' base band.
constexpr BandRange window_band_range{kemu::graphics::Layer::window(1), kemu::graphics::Layer::top()};
constexpr BandRange base_band_range{kemu::graphics::Layer::base0(), kemu::graphics::Layer::base0()};

const in::MouseButton* left_button(const kemu::platform::InputEvent& event) {
    const auto* button = std::get_if<in::MouseButton>(&event);
    return button && button->button.kind == kemu::platform::MouseButton::Kind::Left ? button : nullptr;
}

// Whether a pointer event at (x, y) must pass the UI's base band by: something that takes the pointer stands
// over the docked panels there, or a window, menu or crosshair owns the pointer everywhere.
bool base_band_covered_at(const ClientApp& app, float x, float y) {
    // A fill the modal band queued this frame (left and top edges in, inside its clip too).
    if (app.renderer) {
        const auto within = [&](const kemu::graphics::Rect& r) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; };
        if (std::ranges::any_of(app.renderer->queued_modal_fills(), [&](const kemu::graphics::FillEntry& fill) {
                return within(fill.area) && (!fill.clip || within(*fill.clip));
            })) {
            return true;
        }
    }
    return app.modal_open() || app.features.covers_docked_panels(x, y);
}

}  // namespace

TakerResult offer_to_ui(ClientApp& app, const kemu::platform::InputEvent& event, BandRange bands) {
    switch (app.ui_input(event, bands)) {
        case ui_bridge::UiAnswer::Consumed: return TakerResult::Taken;
        case ui_bridge::UiAnswer::Quit: return TakerResult::Quit;
        case ui_bridge::UiAnswer::Ignored: break;
    }
    return TakerResult::NotTaken;
}

TakerResult mouse_buttons(ClientApp& app, GameEvent& game) {
    if (const auto* button = std::get_if<in::MouseButton>(&game.event)) {
        if (button->button.kind != kemu::platform::MouseButton::Kind::Left) {
            app.routing.other_button_held = button->pressed;
        } else if (button->pressed) {
            app.item_drag.reset();
        }
    } else if (std::holds_alternative<in::FocusLost>(game.event)) {
        app.routing.other_button_held = false;
    }
    return TakerResult::NotTaken;
}

TakerResult window_bands(ClientApp& app, GameEvent& game) {
    game.windows = game.passes_windows ? TakerResult::NotTaken : offer_to_ui(app, game.event, window_band_range);
    return TakerResult::NotTaken;
}

TakerResult window_answer(ClientApp& app, GameEvent& game) {
    if (game.windows == TakerResult::NotTaken) return TakerResult::NotTaken;
    if (const auto* left = left_button(game.event); left && !left->pressed) app.routing.base_press = false;
    return game.windows;
}

TakerResult open_window_keys(ClientApp& app, GameEvent& game) { return app.modal_keys(game.event); }

TakerResult base_band_keys(ClientApp& app, GameEvent& game) {
    if (!input_model::is_key_or_text(game.event)) return TakerResult::NotTaken;
    if (const auto r = offer_to_ui(app, game.event, base_band_range); r != TakerResult::NotTaken) return r;
    // A text field of the top window that shows its caret keeps even the keys it has no use for (arrows,
    // letters) from the world; their releases still reach the mapper. Nothing else that once had the focus,
    // and nothing without a caret to show it, holds keys back.
    if (app.ui.state == ui_bridge::UiSlot::State::Ready) {
        if (const auto focus = app.ui.tree->focused_in(window_band_range)) {
            const auto kind = app.ui.tree->node(*focus).widget->kind();
            if (kind == "field" || kind == "text_area") return TakerResult::Taken;
        }
    }
    return TakerResult::NotTaken;
}

TakerResult docked_panels_cover(ClientApp& app, GameEvent& game) {
    const bool pointer = std::holds_alternative<in::MouseMoved>(game.event) ||
                         std::holds_alternative<in::MouseButton>(game.event) ||
                         std::holds_alternative<in::MouseWheel>(game.event);
    game.reaches_docked_panels =
        pointer && !base_band_covered_at(app, app.routing.pointer_pos.x, app.routing.pointer_pos.y);
    return TakerResult::NotTaken;
}

TakerResult base_band_pointer(ClientApp& app, GameEvent& game) {
    if (!game.reaches_docked_panels) return TakerResult::NotTaken;
    auto& routing = app.routing;
    const auto* left = left_button(game.event);
    const bool left_press = left && left->pressed;
    const bool left_release = left && !left->pressed;
    const bool moved = std::holds_alternative<in::MouseMoved>(game.event);
    bool offer = true;
    if (routing.left_held && !routing.base_press) {
        offer = !(moved || left_release);
    } else if (!routing.base_press) {
        offer = !left_release;
    }
    if (!offer) return TakerResult::NotTaken;
    const auto r = offer_to_ui(app, game.event, base_band_range);
    const bool taken = r != TakerResult::NotTaken;
    if (left_press || (routing.base_press && left)) routing.base_press = taken && left->pressed;
    return r;
}

void end_item_drag(ClientApp& app) { app.item_drag.reset(); }

void end_spell_drag(ClientApp& app) {
    app.spell_drag.reset();
    app.pointer_dragging = false;
}

void end_crosshair_press(ClientApp& app) { app.routing.crosshair_press = false; }

void keep_dock_and_cursor(ClientApp& app) {
    app.persist_dock();
    app.update_hover_cursor();
}

}  // namespace vandel::app::input
