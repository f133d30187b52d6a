#pragma once
// The party panel: the view rebuilt each frame (sorted members, invited names, invitations to the player
// and the members' direction arrows), its layout into rows (compact when the invitations would not fit),
// the root with a Join button per invitation, and the rows' painting.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/app/party/party_ui.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::party {

namespace ku = kemu::ui;

struct PartyView {
    std::vector<kemu::game::PartyMember> members;  // the party's whole list, the player's own row included, sorted
    std::vector<std::string> invited;
    std::vector<InviteSection> sections;
    std::vector<std::optional<NavArrow>> nav;  // per member, or empty without a map
};

// Builds the view from a game state (none: an empty view).
PartyView party_view(const kemu::game::GameState* game);

enum class RowKind : std::uint8_t { Member = 0, InvitedHeader = 1, InvitedName = 2, Invitation = 3, InvitationMember = 4 };

struct PartyRow {
    RowKind kind = RowKind::Member;
    std::size_t a = 0, b = 0;
    float y = 0, h = 0;
    bool operator==(const PartyRow&) const = default;
};

struct PartyLayout {
    std::vector<PartyRow> rows;
    std::vector<std::pair<float, std::uint32_t>> pins;  // (top, leader id) per invitation row
    float content = 0;
    bool operator==(const PartyLayout&) const = default;
};

PartyLayout party_layout(const PartyView& view, float available, float scroll);

// The member row's distance text: "{d} sqm", with "+{f}F" or "{f}F" for another floor.
std::string distance_text(const NavArrow& arrow);

struct PartyBody {
    float width = 0, height = 0, scroll = 0;
    PartyLayout layout;
    // The current view, read every frame by the rows.
    std::function<const PartyView*(ku::AppRef)> view;
};

ku::tree::Element party_root(const PartyBody& body);

// What a row shows, read from the current view.
struct ItemData {
    std::string name;
    std::uint16_t level = 0;
    bool leader = false;
    std::uint8_t health = 0, mana = 0;
    std::optional<std::string> distance;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> arrow;
    bool operator==(const ItemData&) const = default;
};

std::optional<ItemData> item_data(const PartyView& view, RowKind kind, std::size_t a, std::size_t b);

struct PartyItemWidget final : ku::tree::Widget {
    RowKind row_kind = RowKind::Member;
    std::size_t a = 0, b = 0;
    std::optional<ItemData> data;
    float right_reserve = 0;
    std::function<const PartyView*(ku::AppRef)> view;

    std::string_view kind() const override { return "row"; }
    std::uint8_t bind(ku::AppRef app) override;
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

}  // namespace vandel::app::party
