#pragma once
// The container windows as the last frame drew them: where each lies on screen, where its slot cells and
// buttons are and which container it shows, and what the UI thread remembers per open container between
// world updates. The HUD pass rebuilds the list every frame; map picking, the hover mark, Look and the
// click routing read it to tell a click on a window from a click on the map beneath.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/containers/container_view.hpp"
#include "game/world.hpp"
#include "graphics/color.hpp"

namespace vandel::app::containers {

// An empty rectangle: nothing on screen, never hit.
inline constexpr kemu::graphics::Rect no_rect{-1, -1, 0, 0};

struct ContainerWindowUi {
    kemu::graphics::Rect rect;                // the whole window
    std::vector<kemu::graphics::Rect> slots;  // in slot order; empty ones scrolled out or collapsed
    std::uint8_t container_id = 0;
    kemu::graphics::Rect title = no_rect;     // the title bar
    kemu::graphics::Rect parent = no_rect;    // the "up" button
    kemu::graphics::Rect previous = no_rect;  // the pager's arrows
    kemu::graphics::Rect next = no_rect;
};

// Whether any window's rectangle holds the point, edges included.
bool point_in_any(const std::vector<ContainerWindowUi>& windows, float x, float y);

// The topmost window under the point (the later record lies on top).
const ContainerWindowUi* topmost_window_at(const std::vector<ContainerWindowUi>& windows, float x, float y);

// What the UI thread keeps per open container between world updates (the first index last shown and the
// opening times live with the dock, which docks the windows).
struct State {
    // The key each window root was last built from.
    std::map<std::uint8_t, ContainerKey> memo;
    // A page asked for and not shown yet: not asked again until a world update shows another first index.
    std::unordered_map<std::uint8_t, std::uint16_t> pending_seeks;
    // Closed by the player and not yet by the server: world updates in between do not dock them again.
    std::set<std::uint8_t> closing;
    // The container cell under the pointer while an item is dragged.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> drop_slot_hover;
};

}  // namespace vandel::app::containers
