/*
 * Computes what the party looks like on screen as plain values and draws nothing itself. The
 * functions keep no state between calls. Row arrows and ring arrows share one path: a position
 * becomes a Target, chebyshev decides whether it is far enough, and arrow_to makes the arrow. The
 * results of nav_arrows line up by index with the list passed in, so that list must already be in
 * its final order.
 */
#include "client/app/party/party_ui.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string_view>

namespace vandel::app::party {

namespace {

struct Target {
    std::int32_t x = 0, y = 0, z = 0;
    std::uint8_t colour = 4;
};

// Kinds 1 to 8 wrap in fours, so 3 and 7 both give 3, while 4 and 8 give 0. Any other kind gets 4,
// the grey of arrow_colour.
std::uint8_t colour_index(std::uint16_t kind) { return kind >= 1 && kind <= 8 ? static_cast<std::uint8_t>(kind % 4) : 4; }

// y grows downwards, so atan2 turns clockwise from east. Rounded to eighths it runs from -4 to 4,
// and & 7 folds the negative half: due north is -2 and becomes 6, while west is 4 from either
// sign. The floor difference is clamped because its type holds one byte.
NavArrow arrow_to(const Target& t, kemu::game::world::Position player, std::uint32_t distance) {
    const double angle = std::atan2(static_cast<double>(t.y - player.y), static_cast<double>(t.x - player.x));
    const double eighths = std::round(angle / (std::numbers::pi / 4));
    const auto direction = static_cast<std::uint8_t>(std::isnan(eighths) ? 0 : static_cast<std::int32_t>(eighths) & 7);
    const auto diff = static_cast<std::int8_t>(std::clamp<std::int32_t>(std::int32_t{player.z} - t.z, -127, 127));
    return {distance, direction, diff, t.colour};
}

std::uint32_t chebyshev(const Target& t, kemu::game::world::Position p) {
    return static_cast<std::uint32_t>(std::max(std::abs(t.x - p.x), std::abs(t.y - p.y)));
}

constexpr std::array<std::string_view, 9> straight{"....#....", "...###...", "..#####..", ".#######.", "....#....",
                                                   "....#....", "....#....", "....#....", "....#...."};
constexpr std::array<std::string_view, 9> diagonal{"...######", "....#####", ".....####", ".....####", "....##.##",
                                                   "...##...#", "..##.....", ".##......", "##......."};

// A dart along u, with its tip at 0.5, the notch in its back at -0.2 and its rear corners at u
// -0.5, v 0.42 to either side.
bool in_dart(float u, float v) { return std::abs(u) <= 0.5f && std::abs(v) <= (0.5f - u) * 0.42f && u >= -(5.0f / 7.0f) * std::abs(v) - 0.2f; }

}  // namespace

void panel_rows(std::vector<kemu::game::PartyMember>& members) {
    std::ranges::stable_sort(members, [](const auto& a, const auto& b) {
        if (a.leader != b.leader) return a.leader;
        return a.name < b.name;
    });
}

std::vector<std::string> invite_rows(const std::vector<kemu::game::PartyInvitation>& invited, std::uint32_t player) {
    std::vector<std::string> out;
    for (const auto& i : invited) {
        if (i.creature_id != player) out.push_back(i.name);
    }
    return out;
}

// A party in which no member is marked leader is skipped, since a section needs the leader's name
// and id. The pointers are read unchecked, so none may be null.
std::vector<InviteSection> invite_sections(const std::vector<const kemu::game::PartyState*>& parties) {
    std::vector<InviteSection> out;
    for (const auto* party : parties) {
        const auto leader = std::ranges::find_if(party->members, [](const auto& m) { return m.leader; });
        if (leader == party->members.end()) continue;
        out.push_back({leader->name, party->members, leader->id});
    }
    return out;
}

// Returns one slot per member, empty where no arrow is due. The limit counts arrows given and not
// members seen, so near members use none of it.
std::vector<std::optional<NavArrow>> nav_arrows(const std::vector<kemu::game::PartyMember>& sorted,
                                                const std::vector<kemu::game::PartyNavEntry>& nav,
                                                kemu::game::world::Position player) {
    std::vector<std::optional<NavArrow>> out;
    std::size_t produced = 0;
    for (const auto& m : sorted) {
        auto& slot = out.emplace_back();
        if (skipped(m) || produced >= max_row_arrows) continue;
        Target t{m.x, m.y, m.z, 4};
        // A navigation entry takes precedence over the position in the member's own record and is
        // the only source of a colour other than 4.
        if (const auto e = std::ranges::find(nav, m.id, &kemu::game::PartyNavEntry::id); e != nav.end()) {
            t = {e->b, e->c, e->d, colour_index(e->a)};
        }
        const auto d = chebyshev(t, player);
        if (d < arrow_distance) continue;
        ++produced;
        slot = arrow_to(t, player, d);
    }
    return out;
}

// Unlike the rows, this walks the navigation entries, has no limit, and keeps the exact angle
// besides the eighth.
std::vector<RingArrow> ring_arrows(const std::vector<kemu::game::PartyNavEntry>& nav, std::uint32_t player_id,
                                   kemu::game::world::Position player) {
    std::vector<RingArrow> out;
    for (const auto& e : nav) {
        if (e.id == player_id) continue;
        const Target t{e.b, e.c, e.d, colour_index(e.a)};
        const auto d = chebyshev(t, player);
        if (d < arrow_distance) continue;
        const float angle = std::atan2(static_cast<float>(t.y - player.y), static_cast<float>(t.x - player.x));
        out.push_back({angle, arrow_to(t, player, d)});
    }
    return out;
}

std::vector<MinimapDot> minimap_dots(const std::vector<kemu::game::PartyMember>& members,
                                     const kemu::graphics::Rect& rect, float zoom, std::int32_t cx, std::int32_t cy,
                                     std::uint8_t player_z) {
    std::vector<MinimapDot> out;
    for (const auto& m : members) {
        if (skipped(m)) continue;
        // Each square is zoom wide and (cx, cy) lies in the middle of rect. With rect 100 wide at
        // 0 and zoom 4, a member 10 squares east starts at 40 + 50 - 2 = 88 and ends at 92.
        const float left = static_cast<float>(m.x - cx) * zoom + rect.x + rect.w / 2 - zoom / 2;
        const float top = static_cast<float>(m.y - cy) * zoom + rect.y + rect.h / 2 - zoom / 2;
        const float l = std::max(left, rect.x), t = std::max(top, rect.y);
        const float r = std::min(left + zoom, rect.x + rect.w), b = std::min(top + zoom, rect.y + rect.h);
        if (!(r > l && b > t)) continue;
        const std::uint8_t floor = m.z == player_z ? 2 : (m.z < player_z ? 1 : 0);
        out.push_back({{l, t, r - l, b - t}, floor, static_cast<std::uint8_t>(m.leader ? 1 : 0)});
    }
    return out;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> arrow_cells(std::uint8_t direction) {
    const auto& picture = direction % 2 == 0 ? straight : diagonal;
    // The pictures are drawn pointing up and up-right, directions 6 and 7, and turned clockwise by
    // quarters: 6 and 7 give 0 turns, 0 and 1 give 1, 2 and 3 give 2, 4 and 5 give 3.
    const unsigned turns = ((direction + 2u) / 2u) % 4u;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cells;
    for (std::uint32_t y = 0; y < 9; ++y) {
        for (std::uint32_t x = 0; x < 9; ++x) {
            if (picture[y][x] != '#') continue;
            switch (turns) {
                case 0: cells.emplace_back(x, y); break;
                case 1: cells.emplace_back(8 - y, x); break;
                case 2: cells.emplace_back(8 - x, 8 - y); break;
                default: cells.emplace_back(y, 8 - x); break;
            }
        }
    }
    // Row by row, left to right.
    std::ranges::sort(cells, [](const auto& a, const auto& b) { return std::pair{a.second, a.first} < std::pair{b.second, b.first}; });
    return cells;
}

std::vector<DartPixel> dart_pixels(float angle, float size, float cell) {
    std::vector<DartPixel> out;
    const double n_raw = std::ceil(0.6 * size / cell);
    const std::int32_t n = std::isnan(n_raw) ? 0
                                              : static_cast<std::int32_t>(std::clamp(n_raw, 0.0, static_cast<double>(1 << 16)));
    const float c = std::cos(angle), s = std::sin(angle), e = 1.2f * cell / size;
    for (std::int32_t i = -(n + 1); i <= n + 1; ++i) {
        for (std::int32_t j = -(n + 1); j <= n + 1; ++j) {
            const float x = static_cast<float>(j) * cell, y = static_cast<float>(i) * cell;
            // Turns the pixel back by the angle and scales it, so in_dart can test one fixed
            // shape.
            const float u = (c * x + s * y) / size, v = (c * y - s * x) / size;
            if (in_dart(u, v)) {
                out.emplace_back(DartBody{std::clamp(u + 0.5f, 0.0f, 1.0f), x, y});
            } else if (in_dart(u + e, v) || in_dart(u - e, v) || in_dart(u, v - e) || in_dart(u, v + e)) {
                // Outside the dart, but a step of 1.2 cells along one of the dart's own axes lands
                // inside.
                out.emplace_back(DartOutline{x, y});
            }
        }
    }
    return out;
}

std::array<std::uint8_t, 3> arrow_colour(std::uint8_t index) {
    static constexpr std::array<std::array<std::uint8_t, 3>, 5> colours{
        {{224, 60, 60}, {160, 80, 240}, {60, 200, 80}, {240, 208, 48}, {168, 168, 168}}};
    return colours[std::min<std::uint8_t>(index, 4)];
}

std::vector<std::string> invite_banner_lines(const std::vector<InviteSection>& sections) {
    std::vector<std::string> out;
    for (const auto& s : sections) out.push_back(s.leader_name + " invited you to a party");
    return out;
}

}  // namespace vandel::app::party
