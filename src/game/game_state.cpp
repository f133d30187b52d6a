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
    if (it == marks->creature_squares.end() || !(now < it->second.deadline)) return std::nullopt;
    return it->second.colour;
}

const ShopItem* ShopState::row(std::uint16_t item_id, std::uint8_t sub_type) const {
    const auto it = std::ranges::find_if(
        items, [&](const ShopItem& r) { return r.item_id == item_id && r.sub_type == sub_type; });
    return it == items.end() ? nullptr : &*it;
}

}  // namespace kemu::game
