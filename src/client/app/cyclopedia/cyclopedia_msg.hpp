#pragma once
// What the cyclopedia window sends, its charms and houses included: an 8-bit tag and its payload. The window's
// pages build these (cyc_msg, app/cyclopedia's pages); the cyclopedia feature applies them, past its gate, which
// it tells the host of features. A widget builds a message from the tag's name, never from a number.

#include <cstdint>
#include <string>
#include <variant>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::cyclopedia {

struct CyclopediaMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Cyclopedia, "cyclopedia"};

    enum class Tag : std::uint8_t {
        CloseWindow, SelectTab, Back, Retry, ItemsCategory, CategoryScroll, CategoryScrollTo, ToggleLevelFilter,
        ToggleVocationFilter, ToggleOneHandedFilter, ToggleTwoHandedFilter, ClearItemFilters, ItemsScroll,
        ItemsScrollTo, SelectItem, FocusItemSearch, ClearItemSearch, FocusOwnValue, SetLootSourceMarket,
        ToggleTracked, ToggleSkip, ManageContainers, SpellsVocation, SpellsScroll, SpellsScrollTo, ClickSpellRow,
        FocusSpellSearch, ClearSpellSearch, SpellSubTab, AssignSpell, OpenClass, OpenCreature, BestiaryPage,
        FocusBestiarySearch, ResetBestiary, ToggleBestiaryTrack, ToggleBestiaryTracker, BestiaryCharm,
        BestiaryLootScroll, BestiaryLootScrollTo, BestiaryLocationsScroll, BestiaryLocationsScrollTo,
        CharmCategory, SelectCharm, SelectGrade, SelectCreature, FocusCreatureSearch, ClearCreatureSearch,
        PurchaseCharm, AssignCharm, ClearCharm, ResetCharms, RequestCharms, RetryCharmOperation,
        ConfirmCharmAction, DropCharmQuote, CharmCardsScroll, CharmCardsScrollTo, CharmDescriptionScroll,
        CharmDescriptionScrollTo, CharmCreaturesScroll, CharmCreaturesScrollTo, NextHouseFilter, SelectHouse,
        SelectHouseFloor, HousePreviewButton, HousePreviewWheel, HouseListScroll, HouseListScrollTo,
        FocusHouseField, RequestHouseQuote, ShowHouseOnMap, RefreshHouses, RetryHouseOperation, ConfirmHouseAction,
        DropHouseQuote,
        // A click on a disabled button; the payload is the tag of the message the button sends when enabled. It
        // changes nothing: the window says why the button cannot act.
        Refused,
    };
    // No payload; an index, id, category, slot or grade; a wheel delta or an offset; a flag; a charm key.
    using Payload = std::variant<std::monostate, std::uint64_t, float, bool, std::string>;
    Tag tag = Tag::CloseWindow;
    Payload payload;
};
inline constexpr std::uint8_t cyclopedia_tag_count = 76;

}  // namespace vandel::app::cyclopedia
