// Hotkeys held down in the game world, and the redraw's share of the hotkeys (delayed say lines, closing
// the bars' root outside the world): the first press fires the bound line or cell and sets when it fires
// again; the redraw repeats it while the key stays down. A held key that speaks never repeats faster than
// the shortest spell lock, so a plain say line cannot flood the server.

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"

#include <variant>

namespace vandel::app::hotkeys {

namespace {

using namespace std::chrono_literals;

// The shortest spell lock: the fastest a held key may repeat a line that speaks.
constexpr auto kSayRepeat = 500ms;

hotkey_model::KeyCombo packed(const kemu::platform::input::Key& key) {
    const auto m = key.modifiers;
    return hotkey_model::KeyCombo{std::uint8_t(m.ctrl), std::uint8_t(m.shift), std::uint8_t(m.alt), key.code};
}

}  // namespace

void HotkeysFeature::hotkey_key_press(const kemu::platform::input::Key& key) {
    using kemu::platform::Key;
    // A platform auto-repeat of a held key: the redraw does the repeating.
    if (core.held_keys.contains(key.code)) return;
    core.held_keys.insert(key.code);
    const auto now = core.clock.now();
    const hotkey_model::KeyCombo c = packed(key);
    const auto lock = held_spell_lock(c);
    const auto battle = combo_battle_key(c);
    const bool plain_space = c == hotkey_model::KeyCombo{0, 0, 0, Key::Space};
    core.routing.space_press_at.reset();
    const bool chat_on = core.feature<app::chat::ChatFeature>().console.chat_on;
    if (plain_space && !chat_on && !state.hotkeys.matching(Key::Space, {}) &&
        !bar_slot_for_combo(Key::Space, {})) {
        core.routing.space_press_at = now;
    }
    const bool says = held_say_text(c) != nullptr;
    const bool fired = dispatch_bound_combo(c);
    std::optional<kemu::base::SteadyTime> deadline;
    if (fired && !battle) deadline = now + (lock ? *lock : says ? std::chrono::milliseconds(kSayRepeat) : 200ms);
    state.combo_repeat = State::ComboRepeat{deadline, c};
}

input_model::TakerResult HotkeysFeature::held_key_press(input_model::GameEvent& game) {
    const auto* key = std::get_if<kemu::platform::input::Key>(&game.event);
    if (core.in_world && key && key->pressed) hotkey_key_press(*key);
    return input_model::TakerResult::NotTaken;
}

void HotkeysFeature::key_released(kemu::platform::Key key) {
    auto& repeat = state.combo_repeat;
    if (repeat && repeat->combo.key == key) repeat->deadline.reset();
}

void HotkeysFeature::tick_hotkeys(kemu::base::SteadyTime now) {
    send_due_says(now);
    // The frame build keeps the bars' root while the world is drawn; once it is not, the root goes here.
    if (state.bars_root_key && !action_bars_key()) sync_action_bars_root();
    auto& repeat = state.combo_repeat;
    if (!repeat || !repeat->deadline) return;
    if (!core.in_world || core.screen != Screen::InGame || !core.held_keys.contains(repeat->combo.key) ||
        core.feature<app::chat::ChatFeature>().state.input.open) {
        repeat->deadline.reset();
        return;
    }
    // Held keys act only while no modal window is open: the repeat waits behind one, and the key still held
    // fires again once it closed.
    if (core.modal_open()) return;
    if (now < *repeat->deadline) return;
    const bool late = now - *repeat->deadline > 100ms;
    // Looked up afresh: an edit made while the key is held counts from this repeat on.
    const hotkey_model::KeyCombo c = repeat->combo;
    const auto lock = held_spell_lock(c);
    const bool says = held_say_text(c) != nullptr;
    if (!dispatch_bound_combo(c)) {
        repeat->deadline.reset();
        return;
    }
    const std::chrono::milliseconds normal = late ? 200ms : 100ms;
    repeat->deadline = now + (lock ? *lock : says ? std::max(normal, std::chrono::milliseconds(kSayRepeat)) : normal);
}

}  // namespace vandel::app::hotkeys
