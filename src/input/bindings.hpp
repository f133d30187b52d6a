#pragma once
// The table from a key or mouse button with its exact modifiers to the action it is bound to.

#include <unordered_map>
#include <variant>

#include "input/action.hpp"
#include "platform/keys.hpp"

namespace kemu::input {

// What a binding is keyed on; equal only when the input and all three modifier flags are equal.
struct Binding {
    std::variant<platform::Key, platform::MouseButton> input;
    platform::Modifiers modifiers;
    friend bool operator==(const Binding&, const Binding&) = default;
};

struct BindingHash {
    std::size_t operator()(const Binding& b) const noexcept;
};

class Bindings {
public:
    // The walking, turning and stop keys; no mouse-button bindings.
    static Bindings default_bindings();

    // The bound action of a key press or mouse-button press; None for releases, other events and unbound inputs.
    Action action_for_event(const platform::InputEvent& event) const;

private:
    Action lookup(const Binding& binding) const;

    std::unordered_map<Binding, Action, BindingHash> m_table;
};

}  // namespace kemu::input
