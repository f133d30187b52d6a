/*
 * Answers questions about the session's parties, creature squares, container pages and shop rows,
 * and drops creature overrides that the map no longer backs. The queries compute from the stored
 * state on each call and change nothing. The two forget methods edit the shared marks group, and
 * only after finding something to remove.
 */
#include "game/game_state.hpp"

#include <algorithm>

namespace kemu::game {

namespace {

bool holds_player(const PartyState& party) {
    return std::ranges::any_of(party.members, &PartyMember::self_mark);
}

}  // namespace

const PartyState* GameState::party() const {
    for (const auto& [key, party] : social->parties) {
        if (holds_player(party)) return &party;
    }
    return nullptr;
}

// The pointers lead into the shared social group, so use them before that group is next changed.
std::vector<const PartyState*> GameState::invitations_to(std::uint32_t creature_id) const {
    if (party() != nullptr) return {};
    std::vector<const PartyState*> inviting;
    for (const auto& [key, party] : social->parties) {
        const bool invites = std::ranges::any_of(
            party.invitations, [&](const PartyInvitation& i) { return i.creature_id == creature_id; });
        if (invites) inviting.push_back(&party);
    }
    return inviting;
}

std::optional<std::uint8_t> GameState::creature_square(std::uint32_t creature_id, base::SteadyTime now) const {
    const auto it = marks->creature_squares.find(creature_id);
    // The deadline itself is already too late, and an expired entry stays in the map but is no
    // longer reported.
    if (it == marks->creature_squares.end() || !(now < it->second.deadline)) return std::nullopt;
    return it->second.colour;
}

void GameState::forget_absent_creatures() {
    // Without a map no creature can be told absent, so the overrides are kept.
    if (!world) return;
    const auto absent = [&](std::uint32_t id) { return id != player_id && !world->has_creature(id); };
    const auto light_absent = [&](const CreatureLight& l) { return absent(l.creature_id); };
    const auto speed_absent = [&](const CreatureSpeed& s) { return absent(s.creature_id); };
    // Looked at first, so that the shared group is cloned only when something goes.
    if (std::ranges::none_of(marks->creature_lights, light_absent) &&
        std::ranges::none_of(marks->creature_speeds, speed_absent))
        return;
    CreatureMarks& own = marks.edit();
    std::erase_if(own.creature_lights, light_absent);
    std::erase_if(own.creature_speeds, speed_absent);
}

void GameState::forget_if_absent(std::uint32_t creature_id) {
    if (!world || creature_id == player_id || world->has_creature(creature_id)) return;
    const auto of_it = [&](const auto& entry) { return entry.creature_id == creature_id; };
    if (std::ranges::none_of(marks->creature_lights, of_it) && std::ranges::none_of(marks->creature_speeds, of_it))
        return;
    CreatureMarks& own = marks.edit();
    std::erase_if(own.creature_lights, of_it);
    std::erase_if(own.creature_speeds, of_it);
}

std::optional<std::uint16_t> ContainerState::page_count() const {
    if (capacity == 0) return std::nullopt;
    // Rounds up: 41 items at 20 per page give 2 full pages plus 1, so 3.
    const std::uint32_t pages = total / capacity + (total % capacity != 0 ? 1 : 0);
    if (pages > 65535) return std::nullopt;
    const std::uint32_t page = first_index / capacity;
    if (page == 65535) return std::nullopt;
    // An empty container still shows one page, so first index 0 stays valid.
    const std::uint32_t shown = std::max<std::uint32_t>(pages, 1);
    // A first index past the last page gives no count: with 3 pages of 20, index 60 is page 3,
    // counted from 0.
    if (page >= shown) return std::nullopt;
    return std::uint16_t(shown);
}

// Both the id and the sub type must match; the first such row wins, and the pointer lasts only
// while `items` is unchanged.
const ShopItem* ShopState::row(std::uint16_t item_id, std::uint8_t sub_type) const {
    const auto it = std::ranges::find_if(
        items, [&](const ShopItem& r) { return r.item_id == item_id && r.sub_type == sub_type; });
    return it == items.end() ? nullptr : &*it;
}

}  // namespace kemu::game
