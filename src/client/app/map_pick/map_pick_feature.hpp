#pragma once
// Map picking as a feature of the application: what lies under a window point of the game screen (a map square,
// a creature as drawn), the actions on it (a Look; the click that finishes a pending use-with or trade-with,
// walking first to a distant target), the crosshair of that pending use-with with its root, and the mouse
// cursor's feedback. The core reaches it through the feature host; ClientApp's map picking entries forward here
// (map_pick_entries.hpp). UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "client/app/feature.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "game/world.hpp"
#include "platform/window.hpp"

namespace vandel::app::map_pick {

class MapPickFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    void sync_roots(const SyncPass& pass) override;
    // The crosshair's own hint stands where the world tooltip would.
    bool covers_world(float x, float y) override;
    // While the crosshair is up the docked panels take no pointer.
    bool covers_docked_panels(float x, float y) const override;

    // The map square under a window point (physical pixels), through the floors that are drawn; the window, the
    // view and the last frame's creatures are gathered for the free functions of map_pick.hpp (map_pick_app.cpp).
    std::optional<Position> tile_at_screen(float x, float y) const;
    // The application tooltip's last source: the top thing of the map square under the point, an item's text
    // or a creature's name.
    bool map_square_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;
    // The creature the last frame drew under the point, the player and creatures shown as nothing excepted.
    std::optional<std::uint32_t> creature_drawn_at_screen(float x, float y) const;
    // The creature a use-with at the point aims at: the first on the square, else one drawn there.
    std::optional<std::uint32_t> use_with_creature_at_screen(float x, float y) const;
    // The hover highlight at the point: the creature a use-with there aims at, else the thing of the square
    // under it that a use, or else a look, acts on.
    std::optional<frame::HoverMark> hover_mark_at(float x, float y) const override;
    // The use-with and trade-with crosshairs (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // The use-with or trade-with crosshair from this source; nothing is sent (crosshair_root_app.cpp).
    void start_crosshair(Position source, std::uint8_t stack, std::uint16_t item, CrosshairKind kind);
    // The root "crosshair" follows the pointer and the pending use-with, trade-with or object selection.
    void sync_crosshair_root();
    // The use-with waiting for its target goes with the session that started it (map_pick_app.cpp).
    void forget_crosshair();

    // A Look at the equipment slot, container slot or map square under the point; true when one was sent
    // (look_use.cpp).
    bool look_at_point(float x, float y);
    // Consumes the pending crosshair and carries it out on what lies under the point.
    void resolve_use_with(float x, float y);
    // The trade request of the context action "Trade with" (sends the request to the creature).
    void request_trade_with(Position source, std::uint8_t stack, std::uint16_t item, std::uint32_t creature);
    // Sets the window's cursor for the drags under way and what lies under the last pointer position:
    // "grabbing" while an item or action-bar cell is dragged, "ns-resize" while the console's height or a
    // panel is resized or over the console's top edge or a panel's resize grip, else "default". Only a
    // change reaches the window.
    void update_hover_cursor();

    // ---- Its steps among the game world's takers (app/features.cpp; pick_input.cpp)
    // Escape drops the crosshair and closes the context menu with it.
    input_model::TakerResult escape_drops_crosshair(input_model::GameEvent& game);

    // ---- Its steps in the mouse routes (app/features.cpp; pick_clicks.cpp)
    // A left click with the crosshair up carries it out on what lies under the point.
    bool click_resolves_crosshair(kemu::platform::Modifiers modifiers, float x, float y);
    // Shift on a left click looks at what lies under the point; it goes on when nothing is there.
    bool shift_click_looks(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click drops the crosshair.
    bool right_click_drops_crosshair(kemu::platform::Modifiers modifiers, float x, float y);
    // Shift on a right click looks, whether or not something is there.
    bool shift_right_click_looks(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click on the map: a creature on the square is greeted or attacked; else the square's top usable
    // thing is used, a creature drawn over a thing that is not for using first.
    bool right_click_on_map(kemu::platform::Modifiers modifiers, float x, float y);
    // A left press with the crosshair up is kept for its release, which picks the target there.
    bool press_under_crosshair(kemu::platform::Modifiers modifiers, float x, float y);
    bool release_resolves_crosshair(LeftRelease& release);
    // A dragged item released over the map lands on the square under the point, or falls through an empty one
    // to a floor below that shows through it.
    bool drop_on_map(LeftRelease& release);
    // Where a drag from the point would start on the map: the square's thing a drag moves off it, its stack
    // position held at most at 9; nothing off the map.
    bool drag_origin_on_square(bool ctrl, float x, float y, std::optional<drag::ItemDragOrigin>& origin) const;

    // The use-with or trade-with waiting for its target click.
    Crosshair crosshair;
    // The pointer and hint the open crosshair root was built for.
    std::optional<std::pair<std::pair<float, float>, std::string>> crosshair_memo;
    // The cursor icon last set; none before the first.
    std::optional<kemu::platform::CursorIcon> hover_cursor;
};

}  // namespace vandel::app::map_pick
