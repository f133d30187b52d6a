/*
 * Serves the shop window's two inputs, the search text and the trade amount, from the same shop
 * state. Both handlers first check that the shop is on screen and the chat line is closed, then
 * let the field have the event before deciding what to keep from later takers. The search handler
 * also needs its focus flag, which it clears itself on Enter or Escape.
 */
#include "client/app/input/shop_keys.hpp"

#include <variant>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/input/field_keys.hpp"
#include "client/app/shop/shop_feature.hpp"

namespace vandel::app::input {

using vandel::input::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using kemu::ui::widgets::field::cursor::KeyOutcome;

TakerResult shop_search_keys(ClientApp& app, const kemu::platform::InputEvent& event) {
    if (!app.shop->on_screen() || !app.shop->state.search_focused || app.chat_feature->state.input.open || app.modal_open_except(255)) {
        return TakerResult::NotTaken;
    }
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        app.shop->state.type_search(app.shop->world(), typed->c);
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    // Handled before search_key, so Escape here only drops the focus and leaves the shop open.
    if (key->code == Key::Enter || key->code == Key::Escape) {
        app.shop->state.search_focused = false;
        return TakerResult::Taken;
    }
    const auto m = key->modifiers;
    std::optional<std::string> paste;
    // The clipboard is read for plain Ctrl+V alone; for other keys search_key gets an empty
    // optional.
    if (key->code == Key::V && m.ctrl && !m.shift && !m.alt) paste = app.clipboard_text();
    const auto outcome = app.shop->state.search_key(app.shop->world(), key->code, m, std::move(paste));
    if (outcome.kind == KeyOutcome::Copied) app.copy_to_clipboard(outcome.copied);
    return TakerResult::Taken;
}

TakerResult shop_amount_keys(ClientApp& app, const kemu::platform::InputEvent& event) {
    if (!app.shop->on_screen() || app.chat_feature->state.input.open) return TakerResult::NotTaken;
    auto& shop = app.shop->state;
    const auto world = app.shop->world();
    // Digits and the field's editing keys, as in every focused field (the routing gives them to the field
    // before any window while no window whose keys come first is open; here they come in that window order).
    auto field = app.shop->amount_field();
    // The field goes first; only what it leaves, such as letters, reaches the checks below.
    if (edit_field(app, field, event) == TakerResult::Taken) return TakerResult::Taken;
    if (std::holds_alternative<in::Text>(event)) return TakerResult::NotTaken;
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    // Enter's release goes on even with Ctrl held, so past this line Enter is always a press with
    // Ctrl.
    if (key->code == Key::Enter && (!key->pressed || !key->modifiers.ctrl)) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Up: shop.bump_amount(world, 1); break;
        case Key::Down: shop.bump_amount(world, -1); break;
        case Key::Escape: app.shop->close(); break;
        case Key::Enter: app.shop->send_trade(); break;
        default: break;
    }
    return TakerResult::Taken;
}

}  // namespace vandel::app::input
