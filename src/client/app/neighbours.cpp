/*
 * Keeps per-thread values that a setter replaces whole and a getter returns by copy, beside a hit
 * test over container windows and a text zoom lookup.
 */
#include "client/app/neighbours.hpp"

#include <algorithm>

namespace vandel::app::containers {
bool point_in_any(const std::vector<ContainerWindowUi>& windows, float x, float y) {
    return std::ranges::any_of(windows, [&](const ContainerWindowUi& w) { return contains(w.rect, x, y); });
}
}  // namespace vandel::app::containers

namespace vandel::hud::loot_panel {
namespace {
// A view set on one thread is not seen on another, which reads the defaults until it sets its own.
thread_local LootView current;
}
LootView loot_view() { return current; }
void set_loot_view(LootView view) { current = view; }
}  // namespace vandel::hud::loot_panel

namespace vandel::chat::panel {
namespace {
thread_local float zoom = 1.0f;
}
float chat_zoom() { return zoom; }
void set_chat_zoom(float z) { zoom = z; }
// Scales from 2 up all give 1.5.
float chat_zoom_for(std::uint8_t ui_scale) { return ui_scale == 0 ? 1.0f : ui_scale == 1 ? 1.25f : 1.5f; }
}  // namespace vandel::chat::panel
