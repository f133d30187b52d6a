#pragma once
// The cyclopedia window's memo key and the terms it is made of: the five tabs, the state of a tab's data, and one
// part per page (the page's own key). Compared field by field, a key that differs rebuilds the window. UI thread.

#include <cstdint>
#include <optional>

#include "client/app/cyclopedia/page_keys.hpp"
#include "game/cyclopedia/cache.hpp"

namespace vandel::app::cyclopedia {

// The tabs in strip order.
enum class CyclopediaTab : std::uint8_t { Items = 0, Bestiary = 1, Archive = 2, Charms = 3, Houses = 4 };
inline constexpr std::uint8_t tab_count = 5;

// The state of the current tab's data.
enum class PageState : std::uint8_t {
    Ready = 0,        // its list is held (the Houses tab always)
    Loading = 1,      // not held yet, and not given up
    Unavailable = 2,  // its last assembly missed its deadline (even with an older list held)
};

// The list behind a tab, by the number its request names it with; none for the charms and houses.
std::optional<kemu::game::cyclopedia::Catalog> tab_catalog(CyclopediaTab tab);
PageState page_state(CyclopediaTab tab, const kemu::game::cyclopedia::CyclopediaCache& cache);

// What the window shows, compared field by field: any difference rebuilds it. None while it is closed or the
// client is not in the game world.
struct CycKey {
    std::optional<ItemsKey> items;        // the Items tab, whatever its state
    std::optional<BestiaryKey> bestiary;  // the Bestiary tab when Ready
    std::optional<CharmsKey> charms;      // the Charms tab when Ready
    std::optional<HousesKey> houses;      // the Houses tab
    std::optional<ArchiveKey> archive;    // the Archive tab, whatever its state
    bool art_ready = false;               // the art is loaded (its Items tab "on" picture is there)
    bool can_go_back = false;
    PageState state = PageState::Loading;
    CyclopediaTab tab = CyclopediaTab::Items;
    bool operator==(const CycKey&) const = default;
};

}  // namespace vandel::app::cyclopedia
