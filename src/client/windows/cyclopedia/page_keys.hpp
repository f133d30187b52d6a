#pragma once
// The pages' parts of the cyclopedia window's memo key: each holds only what its page shows and is rebuilt from,
// so the window is rebuilt exactly when one of them changes. Each page's own work owns its key; the bestiary,
// charms and houses keys hold nothing until their pages arrive.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/cyclopedia/detail.hpp"
#include "game/cyclopedia/wire.hpp"

namespace vandel::windows::cyclopedia {

// The items page: the selected item, the list name of its row, and a copy of its detail once received.
struct ItemsKey {
    std::optional<kemu::game::cyclopedia::ItemDetail> detail;
    std::optional<std::string> name;
    std::optional<std::uint16_t> selected;
    bool operator==(const ItemsKey&) const = default;
};

// The spells archive: the selected spell's row and detail, and which sub-tab the detail shows.
struct ArchiveKey {
    std::optional<kemu::game::cyclopedia::SpellRow> row;
    std::optional<kemu::game::cyclopedia::SpellDetail> detail;
    bool second_sub_tab = false;
    bool operator==(const ArchiveKey&) const = default;
};

struct BestiaryKey {
    bool operator==(const BestiaryKey&) const = default;
};

// The charms page: the selected category's catalogue rows, the selected charm's row (from either category), a
// copy of the charm state, the selection, whether a mutation is pending, and the selected description wrapped
// into display lines.
struct CharmsKey {
    std::vector<std::string> lines;
    std::vector<kemu::game::cyclopedia::charms::CharmRow> rows;
    std::optional<kemu::game::cyclopedia::charms::CharmRow> selected;
    std::optional<kemu::game::cyclopedia::charms::CharmState> state;
    std::uint8_t tab = 0;
    bool pending = false;
    std::optional<kemu::game::cyclopedia::charms::CharmKey> selected_key;
    std::uint8_t grade = 0;
    bool operator==(const CharmsKey&) const = default;
};

struct HousesKey {
    bool operator==(const HousesKey&) const = default;
};

}  // namespace vandel::windows::cyclopedia
