#pragma once
// What the party's data becomes on screen besides the panel's rows: the sorted members, the invited names,
// the invitations addressed to the player, the direction arrows of far members (in rows and on the ring
// around the player), their art, and the members' dots on the minimap. The game state keeps a member's
// level, health and mana percent as `field_a`, `field_b` and `field_c`, and its skip flag as `flag_c`; a
// navigation entry keeps its marker kind, x, y and z as `a`, `b`, `c` and `d`.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/game_state.hpp"
#include "graphics/color.hpp"

namespace vandel::app::party {

// Far members get an arrow from this many squares (Chebyshev); at most this many in the rows.
inline constexpr std::uint32_t arrow_distance = 13;
inline constexpr std::size_t max_row_arrows = 3;

struct NavArrow {
    std::uint32_t distance = 0;
    std::uint8_t direction = 0;  // 0 east, then clockwise in eighths
    std::int8_t floor_diff = 0;  // the player's z minus the member's
    std::uint8_t colour = 4;
    bool operator==(const NavArrow&) const = default;
};

struct RingArrow {
    float angle = 0;  // radians, y grows downwards
    NavArrow arrow;
    bool operator==(const RingArrow&) const = default;
};

struct InviteSection {
    std::string leader_name;
    std::vector<kemu::game::PartyMember> members;
    std::uint32_t leader_id = 0;
    bool operator==(const InviteSection&) const = default;
};

struct MinimapDot {
    kemu::graphics::Rect rect;  // already clipped to the minimap
    std::uint8_t floor = 2;     // 2 the player's floor, 1 above it (smaller z), 0 below
    std::uint8_t highlight = 0;  // the member leads the party
    bool operator==(const MinimapDot&) const = default;
};

struct DartBody {
    float shade = 0, x = 0, y = 0;
    bool operator==(const DartBody&) const = default;
};
struct DartOutline {
    float x = 0, y = 0;
    bool operator==(const DartOutline&) const = default;
};
using DartPixel = std::variant<DartBody, DartOutline>;

inline std::uint16_t level_of(const kemu::game::PartyMember& m) { return m.field_a; }
inline std::uint8_t health_of(const kemu::game::PartyMember& m) { return m.field_b; }
inline std::uint8_t mana_of(const kemu::game::PartyMember& m) { return m.field_c; }
inline bool skipped(const kemu::game::PartyMember& m) { return m.flag_c; }

// Leaders first, then by name bytes; stable.
void panel_rows(std::vector<kemu::game::PartyMember>& members);
std::vector<std::string> invite_rows(const std::vector<kemu::game::PartyInvitation>& invited, std::uint32_t player);
std::vector<InviteSection> invite_sections(const std::vector<const kemu::game::PartyState*>& parties);
std::vector<std::optional<NavArrow>> nav_arrows(const std::vector<kemu::game::PartyMember>& sorted,
                                                const std::vector<kemu::game::PartyNavEntry>& nav,
                                                kemu::game::world::Position player);
std::vector<RingArrow> ring_arrows(const std::vector<kemu::game::PartyNavEntry>& nav, std::uint32_t player_id,
                                   kemu::game::world::Position player);
std::vector<MinimapDot> minimap_dots(const std::vector<kemu::game::PartyMember>& members,
                                     const kemu::graphics::Rect& rect, float zoom, std::int32_t cx, std::int32_t cy,
                                     std::uint8_t player_z);
std::vector<std::pair<std::uint32_t, std::uint32_t>> arrow_cells(std::uint8_t direction);
std::vector<DartPixel> dart_pixels(float angle, float dart_size, float cell_size);
// The sRGB colour of an arrow's colour index.
std::array<std::uint8_t, 3> arrow_colour(std::uint8_t index);
// The invitation banner: one line per section.
std::vector<std::string> invite_banner_lines(const std::vector<InviteSection>& sections);

}  // namespace vandel::app::party
