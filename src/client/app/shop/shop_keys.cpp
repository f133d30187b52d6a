// The merchant shop's keys as the keys of open windows serve them (ClientApp::modal_keys), while the shop's
// window is on screen and the chat line does not have the keyboard. UI thread only.

#include <variant>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/input/field_keys.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/input_model/tab_focus.hpp"

namespace vandel::app::shop {

using input_model::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using kemu::ui::widgets::field::cursor::KeyOutcome;

TakerResult ShopFeature::search_keys(const kemu::platform::InputEvent& event) {
    if (!on_screen() || !state.search_focused || core.feature<chat::ChatFeature>().state.input.open || core.modal_open()) {
        return TakerResult::NotTaken;
    }
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        state.type_search(world(), typed->c);
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    if (key->code == Key::Enter || key->code == Key::Escape) {
        state.search_focused = false;
        return TakerResult::Taken;
    }
    if (const auto back = input_model::tab_press(event)) {
        state.tab(world(), *back);
        return TakerResult::Taken;
    }
    const auto m = key->modifiers;
    std::optional<std::string> paste;
    if (key->code == Key::V && m.ctrl && !m.shift && !m.alt) paste = core.clipboard_text();
    const auto outcome = state.search_key(world(), key->code, m, std::move(paste));
    if (outcome.kind == KeyOutcome::Copied) core.copy_to_clipboard(outcome.copied);
    return TakerResult::Taken;
}

TakerResult ShopFeature::amount_keys(const kemu::platform::InputEvent& event) {
    if (!on_screen() || core.feature<chat::ChatFeature>().state.input.open) return TakerResult::NotTaken;
    // Digits and the field's editing keys, as in every focused field (the routing gives them to the field
    // before any window while no window whose keys come first is open; here they come in that window order).
    auto field = amount_field();
    if (app::input::edit_field(core, field, event) == TakerResult::Taken) return TakerResult::Taken;
    if (std::holds_alternative<in::Text>(event)) return TakerResult::NotTaken;
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    if (key->code == Key::Enter && (!key->pressed || !key->modifiers.ctrl)) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Up: state.bump_amount(world(), 1); break;
        case Key::Down: state.bump_amount(world(), -1); break;
        case Key::Escape: shop_close(); break;
        case Key::Enter: shop_send_trade(); break;
        case Key::Tab: state.tab(world(), key->modifiers.shift); break;
        default: break;
    }
    return TakerResult::Taken;
}

}  // namespace vandel::app::shop
