#pragma once
// The application's side of the interface toolkit: the slot that owns the widget tree, and the answer the
// tree gives to one input event. The frame pass, input and painting are ClientApp methods (app/ui_host/host.cpp).

#include <cstdint>
#include <memory>

namespace kemu::ui::tree {
class Ui;
}

namespace vandel::ui_bridge {

// Frees the tree where its type is complete, so that ClientApp's header does without the toolkit's.
struct UiDeleter {
    void operator()(kemu::ui::tree::Ui* ui) const;
};

// The tree's slot on ClientApp. An operation takes the tree out (InUse) and puts it back (Ready); an operation
// that finds it InUse (a re-entrant call) or Disabled does nothing.
struct UiSlot {
    enum class State : std::uint8_t { Absent, Ready, InUse, Disabled };
    State state = State::Absent;
    std::unique_ptr<kemu::ui::tree::Ui, UiDeleter> tree;
};

// What ClientApp::ui_input answers: the tree took the event, the run must end now, or the event goes on to
// its next taker (also while the interface is not ready).
enum class UiAnswer : std::uint8_t { Consumed = 0, Quit = 1, Ignored = 2 };

}  // namespace vandel::ui_bridge
