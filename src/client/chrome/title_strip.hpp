#pragma once
// The empty strip along a window's title that drags the window: 16 px high, from the left edge to `right` px
// short of the right edge (where the close button stays its own), keyed "title"; and the frame of the windows
// the server opens (the shop, the trade) that it drags.

#include <string_view>

#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::chrome {

kemu::ui::tree::Element title_strip(float right);

// A window named `name` (a static text) of at least the given size, grown to what its body's places and texts
// need at larger text sizes: its title, a close button sending `close`, the title
// strip short of the close button and the body. The caller adds the bottom row's buttons and makes the root.
kemu::ui::widgets::window::Window server_window(std::string_view name, kemu::ui::strings::Text title, kemu::ui::Msg close,
                                               float width, float height, kemu::ui::tree::Element body);

}  // namespace vandel::chrome
