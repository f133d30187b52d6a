/*
 * Holds the default key table and answers which action an input event is bound to. The table is
 * filled once by default_bindings and then only read: a press is turned into a Binding of its
 * input and modifiers, hashed and looked up. Whatever has no entry comes back as None, so callers
 * never handle a missing result.
 */
#include "input/bindings.hpp"

#include <cstdint>

namespace kemu::input {

using platform::Key;
using platform::Modifiers;

// Must use nothing that equality ignores, so equal bindings hash alike; a collision only costs a
// further comparison. The low three bits hold the modifiers, the rest the input.
std::size_t BindingHash::operator()(const Binding& b) const noexcept {
    std::uint32_t value = 0;
    if (const auto* key = std::get_if<Key>(&b.input)) {
        value = static_cast<std::uint32_t>(*key);
    } else {
        const auto& button = std::get<platform::MouseButton>(b.input);
        // Bit 8 marks a mouse button. With kind 1, other 0 and Ctrl, this gives 0x102, and the
        // shift below makes it 0x811.
        value = 0x100u | (static_cast<std::uint32_t>(button.kind) << 1) |
                (static_cast<std::uint32_t>(button.other) << 12);
    }
    value = (value << 3) | (b.modifiers.ctrl ? 1u : 0u) | (b.modifiers.shift ? 2u : 0u) | (b.modifiers.alt ? 4u : 0u);
    return std::hash<std::uint32_t>{}(value);
}

Bindings Bindings::default_bindings() {
    Bindings b;
    const Modifiers none{};
    const Modifiers ctrl{.ctrl = true};
    struct Straight {
        Key keys[3];
        Direction direction;
    };
    const Straight straights[] = {
        {{Key::Up, Key::W, Key::Numpad8}, Direction::North},
        {{Key::Down, Key::S, Key::Numpad2}, Direction::South},
        {{Key::Left, Key::A, Key::Numpad4}, Direction::West},
        {{Key::Right, Key::D, Key::Numpad6}, Direction::East},
    };
    for (const auto& s : straights) {
        for (Key key : s.keys) {
            b.m_table.emplace(Binding{key, none}, action::Walk{s.direction});
            // Ctrl on the same key turns instead of walking. Modifiers must match exactly, so
            // Shift with a walking key finds nothing.
            b.m_table.emplace(Binding{key, ctrl}, action::Turn{s.direction});
        }
    }
    struct Diagonal {
        Key keys[2];
        std::uint8_t step;
    };
    const Diagonal diagonals[] = {
        {{Key::Q, Key::Numpad7}, 7},
        {{Key::E, Key::Numpad9}, 4},
        {{Key::Z, Key::Numpad1}, 6},
        {{Key::C, Key::Numpad3}, 5},
    };
    for (const auto& d : diagonals) {
        // Diagonals get no Ctrl entry, as there are only four directions to turn to.
        for (Key key : d.keys) b.m_table.emplace(Binding{key, none}, action::WalkDiagonal{d.step});
    }
    b.m_table.emplace(Binding{Key::Numpad5, none}, action::Stop{});
    b.m_table.emplace(Binding{Key::Escape, none}, action::Stop{});
    return b;
}

Action Bindings::lookup(const Binding& binding) const {
    const auto it = m_table.find(binding);
    return it == m_table.end() ? Action{action::None{}} : it->second;
}

Action Bindings::action_for_event(const platform::InputEvent& event) const {
    // Releases fall through to None; the mapper matches them against its own held keys instead.
    if (const auto* key = std::get_if<platform::input::Key>(&event); key && key->pressed) {
        return lookup(Binding{key->code, key->modifiers});
    }
    if (const auto* button = std::get_if<platform::input::MouseButton>(&event); button && button->pressed) {
        return lookup(Binding{button->button, button->modifiers});
    }
    return action::None{};
}

}  // namespace kemu::input
