#include "client/app/input/shop_keys.hpp"

#include <algorithm>
#include <variant>

#include "client/app/client_app.hpp"

namespace vandel::app::input {

using vandel::input::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using kemu::ui::widgets::field::cursor::KeyOutcome;

TakerResult shop_search_keys(ClientApp& app, const kemu::platform::InputEvent& event) {
    if (!app.shop_present() || !app.shop_search_focused || app.chat_state.input.open || app.modal_open_except(255)) {
        return TakerResult::NotTaken;
    }
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        if (app.shop_search_field.type_char(app.shop_search, typed->c)) {
            app.shop_scroll = 0;
            app.shop_drop_hidden_selection();
        }
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    if (key->code == Key::Enter || key->code == Key::Escape) {
        app.shop_search_focused = false;
        return TakerResult::Taken;
    }
    const auto m = key->modifiers;
    std::optional<std::string> paste;
    if (key->code == Key::V && m.ctrl && !m.shift && !m.alt) paste = app.clipboard_text();
    const auto outcome = app.shop_search_key(key->code, m, std::move(paste));
    if (outcome.kind == KeyOutcome::Copied) app.copy_to_clipboard(outcome.copied);
    return TakerResult::Taken;
}

TakerResult shop_amount_keys(ClientApp& app, const kemu::platform::InputEvent& event) {
    if (!app.shop_present() || app.chat_state.input.open) return TakerResult::NotTaken;
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        if (typed->c < U'0' || typed->c > U'9') return TakerResult::NotTaken;
        const int typed_in = std::min(int{app.shop_amount} * 10 + static_cast<int>(typed->c - U'0'), 255);
        app.shop_amount = windows::shop::clamped_amount(static_cast<std::uint8_t>(typed_in), app.shop_max_amount());
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    if (key->code == Key::Enter && (!key->pressed || !key->modifiers.ctrl)) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Up: app.shop_bump_amount(1); break;
        case Key::Down: app.shop_bump_amount(-1); break;
        case Key::Escape: app.shop_close(); break;
        case Key::Backspace: app.shop_amount = static_cast<std::uint8_t>(std::max(1, app.shop_amount / 10)); break;
        case Key::Enter: app.shop_send_trade(); break;
        default: break;
    }
    return TakerResult::Taken;
}

}  // namespace vandel::app::input
