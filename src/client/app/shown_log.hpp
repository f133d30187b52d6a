#pragma once
// Where a window just built lies on screen, as log lines for tests that drive the client from outside. UI
// thread.

#include <string>
#include <string_view>

namespace kemu::ui::tree {
class Ui;
}

namespace vandel::app {

// Logs where the root `name` lies on screen as laid out.
void log_window_shown(const kemu::ui::tree::Ui& tree, std::string_view name);
// "x,y,w,h" of a named part of a root as laid out ("-" when it is not there), for the same log lines.
std::string part_rect_text(const kemu::ui::tree::Ui& tree, std::string_view root, std::string_view part);

}  // namespace vandel::app
