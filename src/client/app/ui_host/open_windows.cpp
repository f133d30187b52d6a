// What the input routes, the map views and the band's tooltips ask about the windows on screen: whether a
// modal window or dialog is open, and whether any other window, dialog or menu is. Every feature answers for
// its own windows.

#include "client/app/core.hpp"

namespace vandel::app {

bool Core::modal_open() const { return modal_open_except(std::nullopt); }

bool Core::modal_open_except(std::optional<ToggleId> exception) const { return features.modal_open(exception); }

bool Core::any_window_open() const { return features.window_open(); }

}  // namespace vandel::app
