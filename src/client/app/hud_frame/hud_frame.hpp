#pragma once
// The directly drawn frame of the in-game screen: dark strips around the map view (cut around the action
// bars), the map view's inner shadow, the top strip (the top bar or the compact level strip), the frames of
// the outer side columns and the empty Big Slot placeholders. UI thread only.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "client/app/hud_frame/topbar.hpp"
#include "graphics/color.hpp"

namespace kemu::graphics {
class Renderer;
struct HudLayout;
struct PanelStyle;
}  // namespace kemu::graphics
namespace kemu::game {
struct GameState;
}
namespace kemu::ui::tokens {
struct PanelStyle;
}

namespace vandel::app::hud_frame {

using kemu::graphics::Rect;

// The parts of `a` outside `b`: top, bottom, left, right, each kept only when it has an area. `a` whole when
// they do not overlap (sharing an edge is no overlap).
std::vector<Rect> subtract_rect(const Rect& a, const Rect& b);

// The strip fills around the map view in a window of width w and height h: left, right, top, bottom, each cut
// around the holes in order; empty strips give nothing.
std::vector<Rect> strip_pieces(const Rect& map, std::span<const Rect> holes, float w, float h);

// The renderer's frame colours of the theme's panel style.
kemu::graphics::PanelStyle frame_style(const kemu::ui::tokens::PanelStyle& style);

struct HudFrameInput {
    const kemu::graphics::HudLayout& layout;
    Rect map;
    const kemu::ui::tokens::PanelStyle& style;
    const panels::ConditionIcons& condition_icons;
    std::optional<TopbarPrefs> topbar;
    std::array<std::optional<Rect>, 2> big_slots;  // left, right: the empty ones
    float width = 0, height = 0;
};

// Queues the frame in this order: strips, shadow, top strip, column frames, Big Slot placeholders.
void draw_hud(kemu::graphics::Renderer& renderer, const kemu::game::GameState& game, const HudFrameInput& in);

}  // namespace vandel::app::hud_frame
