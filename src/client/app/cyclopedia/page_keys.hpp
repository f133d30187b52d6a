#pragma once
// The pages' parts of the cyclopedia window's memo key: each holds only what its page shows and is rebuilt from,
// so the window is rebuilt exactly when one of them changes. Each page's own work owns its key: items, the spell
// archive, the bestiary with its creature page, charms and houses.

#include <cstdint>
#include <optional>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "game/cyclopedia/detail.hpp"
#include "game/cyclopedia/wire.hpp"
#include "ui/strings.hpp"

namespace vandel::app::cyclopedia {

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

// The creature page's charm buttons as the charm controller rules them: whether each may be pressed and the
// text it shows. Without charm state both stay disabled.
struct CharmButton {
    bool enabled = false;
    std::uint16_t text = 0;  // a string-table key
    bool operator==(const CharmButton&) const = default;
};
struct CharmButtons {
    CharmButton minor, major;
    bool operator==(const CharmButtons&) const = default;
};

// The creature page: the creature's list row, its kills and thresholds, its detail once received, and the state
// of its charm buttons.
struct CreatureKey {
    std::optional<kemu::game::cyclopedia::CreatureDetail> detail;
    std::string name;
    std::string class_key;
    std::string difficulty;
    std::string occurrence;
    std::array<std::uint8_t, 4> colours{};
    std::uint16_t id = 0;
    std::uint16_t look = 0;
    // The kills of stages 1, 2 and 3, then the charm points that completing the creature gives.
    std::optional<std::array<std::uint32_t, 4>> thresholds;
    std::uint32_t kills = 0;
    // The detail's stage reaches 2 (minor charms) or 3 (major charms).
    bool minor_open = false;
    bool major_open = false;
    CharmButtons charms;
    bool operator==(const CreatureKey&) const = default;
};

// One card of the bestiary grid: a creature class, or a creature of the shown class or search.
struct BestiaryClassCard {
    std::size_t index = 0;
    std::size_t total = 0;
    std::size_t known = 0;
    bool operator==(const BestiaryClassCard&) const = default;
};
struct BestiaryCreatureCard {
    std::optional<std::string> name;  // the display name, only once the creature was killed
    std::uint32_t kills = 0;
    std::uint16_t id = 0;
    std::uint16_t look = 0;
    std::uint8_t stage = 0;
    bool operator==(const BestiaryCreatureCard&) const = default;
};
struct BestiaryCard {
    using Class = BestiaryClassCard;
    using Creature = BestiaryCreatureCard;
    std::variant<Class, Creature> value;
    bool operator==(const BestiaryCard&) const = default;
};

// The Bestiary tab: what its header, grid or creature page and footer show.
struct BestiaryKey {
    std::optional<CreatureKey> creature;
    std::string crumbs;
    std::vector<BestiaryCard> cards;  // the shown page's, at most 15
    kemu::ui::strings::Text heading{std::uint16_t{715}};
    // The view as kind and value: 0 the classes, 1 a class (its index), 2 the search, 3 a creature (its id).
    std::uint8_t view_kind = 0;
    std::uint64_t view_value = 0;
    std::size_t page = 0;
    std::size_t pages = 1;
    std::uint32_t charm_points = 0;
    std::optional<std::uint16_t> empty;  // the empty grid's message, a string-table key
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

// One line of the houses page's action panel: a label and its value, a right-aligned note, or a plain line.
struct HousePanelRow {
    enum class Kind : std::uint8_t { Pair, Note, Plain };
    Kind kind = Kind::Plain;
    std::uint16_t label = 0;  // a string-table key (Pair, Plain)
    kemu::ui::strings::Text value = kemu::ui::strings::Text::literal("");
    bool operator==(const HousePanelRow&) const = default;
};

// An action button of the houses page: its label, its tone (0 the confirm tone, 1 plain, 2 warning) and the
// action kind it asks terms for (0 bid ... 6 keep).
struct HouseActionView {
    std::uint16_t label = 0;
    std::uint8_t tone = 0;
    std::uint8_t index = 0;
    bool operator==(const HouseActionView&) const = default;
};

// One line of the bank group: its key, label and amount text.
struct HouseBankLine {
    std::string key;
    std::uint16_t label = 0;
    std::string value;
    bool operator==(const HouseBankLine&) const = default;
};

// The houses page: the header, the filters' labels, the preview's floors, the bank, the action panel and its
// form flags, the form's hints and the panel notice wrapped, and the heights they leave the list.
struct HousesKey {
    std::vector<std::uint8_t> floors;
    std::optional<std::uint8_t> entry_floor;
    std::vector<HousePanelRow> rows;
    std::vector<HouseActionView> actions;
    std::vector<std::string> notice_lines;
    std::optional<std::vector<HouseBankLine>> bank;
    kemu::ui::strings::Text town_label = kemu::ui::strings::Text::literal("");
    kemu::ui::strings::Text state_label = kemu::ui::strings::Text::literal("");
    kemu::ui::strings::Text kind_label = kemu::ui::strings::Text::literal("");
    kemu::ui::strings::Text sort_label = kemu::ui::strings::Text::literal("");
    kemu::ui::strings::Text title = kemu::ui::strings::Text::literal("");
    std::optional<kemu::ui::strings::Text> owner_line;
    std::optional<kemu::ui::strings::Text> info_line;
    std::optional<std::string> panel_notice;
    // The hints under the maximum field and under the date field (empty when there is none), and their lines
    // as they span the form, with the step from one line to the next at the text size in use (14 px at 100 %).
    std::string maximum_hint_text, date_hint_text;
    std::vector<std::string> maximum_hint_lines, date_hint_lines;
    float hint_line = 14;
    float list_height = 0;
    float panel_height = 0;
    std::uint16_t panel_title = 0;
    std::optional<std::uint16_t> preview_note;
    bool show_on_map = false;
    bool show_maximum = false;
    bool show_transfer = false;
    bool show_date = false;
    bool new_recipient = false;
    bool maximum_hint = false;
    bool date_hint = false;
    bool retry_shown = false;
    bool operator==(const HousesKey&) const = default;
};

}  // namespace vandel::app::cyclopedia
