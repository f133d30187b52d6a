#pragma once
// What the overhead passes need of one creature the world pass drew (the battle module's
// `CreatureOverhead`): kept with the frame's drawing types so that the HUD can lay it out.

#include <cstdint>
#include <string>

namespace vandel::frame {
// One creature drawn on the player's floor, as the world pass saw it: what the overhead passes need to
// place its name, bars and marks above it.
struct CreatureOverhead {
    std::string name;
    // Its timed mark: progress 0..1, and state 0 or 1 (fills from the right or the left) while it runs,
    // 2 when it has run out or there is none.
    float mark_progress = 0;
    std::uint8_t mark_state = 2;
    // Window pixels of the top-left corner of its square as drawn, walking offset included.
    float x = 0;
    float y = 0;
    // The outfit type's displacement and the square's elevation, scaled to the frame's square size.
    float displacement_x = 0;
    float displacement_y = 0;
    float elevation = 0;
    // The outfit type's width in squares, at least 1.
    float width = 1;
    // The opacity of its floor.
    float opacity = 1;
    std::uint32_t id = 0;
    bool has_mana = false;
    std::uint8_t mana_percent = 0;
    std::uint8_t health_percent = 0;
    std::uint8_t skull = 0;
    std::uint8_t shield = 0;
    std::uint8_t emblem = 0;
};
}  // namespace vandel::frame
