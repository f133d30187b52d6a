#pragma once
// The window of a cyclopedia confirm dialog (charms and houses): its body, Cancel, and the button that commits,
// in the warning tone and at the left end of the row for a change that takes something away, at the right end
// otherwise; and whether one holds a price (both in window_root.cpp). UI thread.

#include <string_view>

#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::cyclopedia {

struct CyclopediaUi;

// A price waits for the player's answer in one of the confirm dialogs (the charm's or the house's): the window
// under it takes nothing meanwhile.
bool confirming(const CyclopediaUi& ui);

// `cancel` is sent by Cancel and the close control; the confirm button ("confirm", labelled `button`) sends
// `confirm` and is disabled while `disabled(core)` holds.
kemu::ui::widgets::window::Window confirm_window(std::string_view name, kemu::ui::strings::Text title, float width,
                                                 float height, kemu::ui::tree::Element body, kemu::ui::Msg cancel,
                                                 kemu::ui::strings::Text button, kemu::ui::Msg confirm, bool danger,
                                                 bool (*disabled)(const app::Core&));

}  // namespace vandel::app::cyclopedia
