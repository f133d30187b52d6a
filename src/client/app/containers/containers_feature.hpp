#pragma once
// The container windows as a feature of the application: the open containers' docked windows, kept in step with
// the newest world copy and drawn by the HUD pass, their pages, seeks and closings waiting for the server (`State`),
// the hit geometry of each window as laid out (`ContainerWindowUi`), and what a click, the wheel or a window's message
// does on them. It reaches the core and the dock, which docks the windows, through their own types; ClientApp's
// container entries forward here (containers_entries.hpp). UI thread only.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/containers/containers.hpp"
#include "client/app/containers/container_msg.hpp"
#include "client/app/feature.hpp"

namespace vandel::app::containers {

class ContainersFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The container windows' messages (container_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // The top-most window under the pointer, while its root is not laid out, keeps the pointer from the docked
    // panels beneath it (container_input.cpp).
    bool covers_docked_panels(float x, float y) const override;
    // The backpack and a paged bag (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // After a batch of network events with a world update: container windows follow the open containers of the
    // newest world copy, new ones at a saved, source-adjacent or configured place; then the dock is saved
    // (container_panels.cpp).
    void sync_container_panels();
    // The same after each batch of network events that held a world update.
    void follow_net_batch(const NetBatch& batch);
    // The docked container roots, drawn by the HUD pass; rebuilds the container hit list (container_roots.cpp).
    void draw_container_windows(kemu::base::SteadyTime now);
    // The smallest container id (0-15) no open container uses; 0 when all are used or there is no world.
    std::uint8_t next_container_id() const;
    // Uses the item in a container cell: a multi-use item starts the crosshair, a container opens in the
    // same window, anything else into a new one.
    void use_container_slot(std::uint8_t container, std::uint8_t slot);
    // Asks for the page holding `index`, unless it is shown, past the end or already asked for.
    void seek_container(std::uint8_t container, std::uint16_t index);
    // One page back (a negative step) or on.
    void page_container(std::uint8_t container, int step);
    // Tells the server and takes the window away at once.
    void close_container(std::uint8_t container);
    void open_parent_container(std::uint8_t container);
    void toggle_container_collapsed(std::uint8_t container);
    // The window's scroll offset and the largest useful one; both 0 without a docked, framed window.
    std::pair<float, float> container_scroll_extent(std::uint8_t container) const;
    // A click at a window point on a container window: its buttons, else (when `use`) the cell's item.
    // False when no container window lies there.
    bool container_window_click_as(float x, float y, bool use);
    // The wheel over a container window (below its title) scrolls it, or pages at either end; false when none
    // lies there, and at the top of its first page (wheel up) or the bottom of its last (wheel down).
    bool wheel_container_window(float x, float y, float step);
    // The same among the game world's takers, at the pointer and with no modal window open (container_input.cpp).
    input_model::TakerResult container_wheel(input_model::GameEvent& game);
    // The mouse's back and forward buttons over a window, with no modal window open (container_input.cpp):
    // back opens the parent container in it, forward the first container it holds.
    void mouse_back_container_window(float x, float y);
    void mouse_forward_container_window(float x, float y);
    // Right click without a modifier on a corpse's cell loots it at once (not food, not a player's corpse), with
    // no modal window open; false when it does not apply.
    bool right_click_quick_loot(kemu::platform::Modifiers modifiers, float x, float y);

    // ---- Its steps in the mouse routes (app/features.cpp; container_input.cpp)
    // A click on a container window: with left-click use on, the item in the clicked cell is used; a right
    // click uses it always.
    bool click_on_window(kemu::platform::Modifiers modifiers, float x, float y);
    bool right_click_on_window(kemu::platform::Modifiers modifiers, float x, float y);
    // A left press on a container window brings it to the top; a press on its header strip starts nothing
    // else, a press on its cells goes on to what a drag from there would carry.
    bool press_raises_window(kemu::platform::Modifiers modifiers, float x, float y);
    // A dragged item released over a container window lands in the cell under the point, else in its last cell
    // (the last of its capacity while it shows none).
    bool drop_on_window(LeftRelease& release);
    // Where a drag from the point would start: the window on top there decides alone, by the item in the cell
    // under the point or by nothing (drag_origin.cpp).
    bool drag_origin_in_window(bool ctrl, float x, float y, std::optional<drag::ItemDragOrigin>& origin) const;

    void apply_container_msg(const ContainerMsg& msg);
    // The hit geometry of the container roots as laid out this frame.
    void tree_container_windows();
    // Over a container window the map's hover mark and crosshair give way.
    bool hides_map_marks(float x, float y) const override { return point_in_any(windows, x, y); }

    State state;
    // The windows as laid out this frame, in painting order.
    std::vector<ContainerWindowUi> windows;
};

}  // namespace vandel::app::containers
