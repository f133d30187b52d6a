#pragma once
// What the world view shows above a creature: its name, health bar (the player's mana bar too), a timed
// progress bar, the skull, shield and emblem marks, and the squares drawn around attack and follow targets,
// a hovered creature and server-marked creatures. Laid out in window pixels from the creature's record as
// the world pass drew it; the overhead pass decides per creature what is shown.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "client/frame/frame_ctx.hpp"
#include "client/frame/overlay_target.hpp"
#include "graphics/color.hpp"

namespace vandel::app::render {

using kemu::graphics::Color;
using kemu::graphics::Rect;

// Pictures of 32 x 32 RGBA by code (skulls 1 to 6, shields 1 to 11); an absent entry is drawn from shapes.
using ArtCells = std::span<const std::optional<std::vector<std::uint8_t>>>;

// Atlas keys of the skull and shield pictures.
inline constexpr std::uint64_t skull_key_base = 0xF0000000;
inline constexpr std::uint64_t shield_key_base = 0xF0010000;

struct OverheadOptions {
    std::optional<Rect> view;  // name and bars stay inside it
    bool is_player = false;
    std::optional<std::uint32_t> attack_target;
    std::optional<std::uint32_t> follow_target;
    std::optional<std::uint32_t> hovered;
    std::optional<float> text_scale;
    std::optional<std::uint8_t> square;  // the server-marked square's colour index
    bool show_name = false;
    bool show_health_bar = false;
    bool show_mana_bar = false;
    bool show_marks = false;
    bool show_squares = false;
    bool on_top = false;      // bars use the plain fill on the current layer
    bool covered = false;     // under a roof: the name is grey
    bool hide_shield = false;  // the blinking shields' off phase
    float name_lift = 0;  // px the name stands above its usual place, clear of a neighbour's name
};

// Where a creature's name goes as drawn (its usual place, kept inside the view), with the name's size as its
// height; none when the name is not drawn (not shown, or the creature is dead).
std::optional<Rect> name_box(const frame::OverlayTarget& target, const frame::CreatureOverhead& entry,
                             const OverheadOptions& options, float tile);

// Two names closer than this side by side read as one word ("AldricMarla").
inline constexpr float name_gap = 4;

// How far each name must rise so that no two names share a row within `name_gap` px: the boxes in the order
// given keep their places first come, first served; a later one moves up just above each name it would touch,
// or, when that would leave the view, down below them. Absent boxes (names not drawn) stay 0.
std::vector<float> name_lifts(std::span<const std::optional<Rect>> boxes, const std::optional<Rect>& view);

// The bar and name colour of a health percent.
Color health_colour(std::uint8_t percent, float alpha);

// The skull badge, `size` px square at (x, y): a head and a jaw in the skull's colour, eyes, a nose and a
// tooth line in black, in drawing order; `coloured` tells the two kinds apart. The panels draw it too.
struct SkullPart {
    kemu::graphics::Rect rect;
    bool coloured = false;
};
std::array<SkullPart, 6> skull_parts(float x, float y, float size);
void draw_skull(frame::OverlayTarget& target, const Color& colour, bool world, float x, float y, float size);
void draw_creature_overhead_with(frame::OverlayTarget& target, const frame::CreatureOverhead& entry,
                                 const OverheadOptions& options, ArtCells skull_art, ArtCells shield_art, float tile);

}  // namespace vandel::app::render
