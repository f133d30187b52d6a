#pragma once
// The cyclopedia window's shared state on the UI thread: which tab, open or not, the pages' states, the Back
// history, the details received, the key the window was last built from. The feature (cyclopedia_feature.hpp)
// holds it beside the list cache and the spell rows' hit map. Widgets never change any of it: they send
// cyclopedia messages. UI thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/cyclopedia/bestiary/bestiary.hpp"
#include "client/app/cyclopedia/charms/charms.hpp"
#include "client/app/cyclopedia/houses/houses.hpp"
#include "client/app/cyclopedia/key.hpp"
#include "client/input_model/focused_field.hpp"
#include "game/cyclopedia/cache.hpp"
#include "game/cyclopedia/detail.hpp"

namespace vandel::app::cyclopedia {


// Which field of the items page takes typed text.
enum class ItemTextFocus : std::uint8_t { None = 0, Search = 1, OwnValue = 2 };

// The items page's state (the page itself builds on it).
struct ItemsUi {
    // The player's own loot values (record "cyclopedia_values"); none until the record was read.
    std::optional<std::map<std::uint16_t, std::uint64_t>> own_values;
    std::string search;  // at most 30 characters
    std::vector<std::pair<std::uint16_t, std::string>> shown;
    // (world, character) whose record "cyclopedia_tracked" is in `tracked`.
    std::optional<std::pair<std::string, std::string>> tracked_owner;
    std::uint64_t category = 0;  // 0 all, 1 to 21 one category
    std::set<std::uint16_t> tracked;
    std::optional<std::uint16_t> selected;
    float list_scroll = 0;
    float category_scroll = 0;
    bool level_filter = false;
    bool vocation_filter = false;
    bool one_handed = false;
    bool two_handed = false;
    ItemTextFocus text_focus = ItemTextFocus::None;
    // What of the field with the keyboard is selected (by its ItemTextFocus): its whole text once Tab came to it.
    input_model::FieldCaret text_caret;

    // The own value of an item; none while the record is not read or holds none for it.
    std::optional<std::uint64_t> own_value(std::uint16_t id) const;
    // What the own value field shows: the selected item's own value in decimal, empty without one.
    std::string own_value_text() const;
};

// The spells archive's filter menu, in menu order: every spell, one vocation's (base or promoted), instant
// spells, runes.
enum class SpellFilter : std::uint8_t { All = 0, Sorcerer = 1, Druid = 2, Paladin = 3, Knight = 4, Instant = 5, Rune = 6 };
inline constexpr std::uint8_t spell_filter_count = 7;

// The spells archive's state (the page itself builds on it).
struct ArchiveUi {
    std::string search;  // at most 30 characters
    // (spell id, name, spell group: 1 attack, 2 healing, 3 support)
    std::vector<std::tuple<std::uint16_t, std::string, std::uint8_t>> shown;
    // The last single click on a row, for the double click that says the spell's words.
    std::optional<std::pair<kemu::base::SteadyTime, std::uint16_t>> last_click;
    std::optional<std::uint16_t> selected;
    SpellFilter filter = SpellFilter::All;
    float list_scroll = 0;
    bool filter_menu_open = false;  // the root "cyc_filter_menu" is open
    bool search_focus = false;
    bool second_sub_tab = false;
};

struct CyclopediaUi {
    ItemsUi items;
    ArchiveUi archive;
    bestiary::BestiaryUi bestiary;
    charms::CharmsUi charms;
    houses::HousesUi houses;
    // Earlier selections of the items and archive tabs, oldest first; Back takes from the end.
    std::vector<std::pair<CyclopediaTab, std::uint16_t>> history;
    std::unordered_map<std::uint16_t, kemu::game::cyclopedia::ItemDetail> item_details;
    std::unordered_map<std::uint16_t, kemu::game::cyclopedia::SpellDetail> spell_details;
    // The key the open window root was last built from; none while it is closed.
    std::optional<CycKey> window_key;
    // The vocation the last items list answer gave; none when it gave 0.
    std::optional<std::uint8_t> list_vocation;
    bool open = false;
    // A pop-up menu of the window ("cyc_filter_menu" or "cyc_vocation_menu") was open at the last left press:
    // until the next one only the menus' own messages pass.
    bool menu_open = false;
    CyclopediaTab tab = CyclopediaTab::Items;
    // What of the bestiary's, the archive's or the charms page's search is selected (by its tab): its whole text
    // once Tab gave it the keyboard.
    input_model::FieldCaret search_caret;

    // One step back on the current tab: the bestiary's history on the Bestiary tab, else the newest earlier
    // selection of this tab (removed from the history). Nothing when there is none.
    void back();
    // Whether Back would do something on the current tab.
    bool can_go_back() const;
    // Every page's search field gives up the keyboard.
    void drop_search_focus();
    // Selects a row of the items or spells list (`tab` says which): the selection it replaces goes to the Back
    // history. True when the row's detail is not held yet.
    bool select(CyclopediaTab list, std::uint16_t id);
};

}  // namespace vandel::app::cyclopedia
