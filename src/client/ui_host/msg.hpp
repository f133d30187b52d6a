#pragma once
// What widgets send to the application: one value of `UiMsg` per click, edit or key they act on. Widgets never
// change the application; ClientApp::apply_ui_message applies these one at a time, in the order produced.
//
// Five groups, each a variant of its kinds in a fixed order (the index is the kind's stable number): Session,
// Hud, Panel, Dialog and Cyclopedia; each group is a message of its own to the carrier (ui_msg.hpp). The
// windows of the Window group declare their messages beside their widgets (windows/shop/shop_msg.hpp, ...). A
// widget builds a message from the kind's name, never from a number. Payloads are plain values and owned
// strings, so a message is copied freely.

#include <cstdint>
#include <string>
#include <variant>

#include "client/chat/tabs/tab.hpp"
#include "client/ui_host/ui_msg.hpp"
#include "ui/dnd.hpp"

namespace vandel::ui_host {

// ---- Group 0: login screen, character list, notices, death and quit dialogs

// The action of one of the quit dialog's buttons.
enum class QuitAction : std::uint8_t { ForceExit = 0, LogOut = 1, Cancel = 2, ForceLogout = 3, InfoOk = 4 };

struct SessionMsg {
    static constexpr MsgKind ui_message{Group::Session, "Session"};
    struct FocusLoginField { std::uint8_t field = 0; };
    struct SubmitLogin {};
    struct ToggleRemember { std::uint8_t which = 0; };  // 0 remember account, otherwise remember password
    struct OpenSite {};
    struct OpenSitePage { const char* path = ""; };     // a fixed page path such as "/shop"
    struct DismissLoginNotice {};
    struct CancelConnect {};
    struct LeaveWaitingList {};
    struct DismissAssetError {};
    struct UpdateClient {};
    struct OpenDownloadPage {};
    struct ClickCharacter { std::uint64_t index = 0; };
    struct PlaySelected {};
    struct CharListLogout {};
    struct CharListEscape {};
    struct ScrollCharacters { std::int32_t delta = 0; };
    struct DeathOk {};
    struct DeathLogout {};
    struct QuitAnswer { QuitAction action = QuitAction::Cancel; };
    struct CancelReconnect {};
    struct Noop {};
    std::variant<FocusLoginField, SubmitLogin, ToggleRemember, OpenSite, OpenSitePage, DismissLoginNotice,
                 CancelConnect, LeaveWaitingList, DismissAssetError, UpdateClient, OpenDownloadPage, ClickCharacter,
                 PlaySelected, CharListLogout, CharListEscape, ScrollCharacters, DeathOk, DeathLogout, QuitAnswer,
                 CancelReconnect, Noop>
        value;
};

// ---- Group 1: top menu, options toggle, console, action bars, dock

struct HudChat {
    struct ToggleChatOn {};
    struct OpenIgnoreList {};
    struct ClearActiveTab {};
    struct CycleSayMode {};
    struct SelectTab { chat::tabs::ChatTab tab; };
    struct TabMenu { chat::tabs::ChatTab tab; };
    struct CloseTab { chat::tabs::ChatTab tab; };
    struct OpenChannelList {};
    struct BlurInput {};
    struct PlaceInputCaret { std::uint64_t position = 0; };
    struct FocusInput {};
    struct InviteToOwnChannel {};
    struct ExcludeFromOwnChannel {};
    struct EditInviteName { std::string text; };
    struct SelectReport { std::string reporter; };
    struct ProcessReport {};
    struct CloseReport {};
    std::variant<ToggleChatOn, OpenIgnoreList, ClearActiveTab, CycleSayMode, SelectTab, TabMenu, CloseTab,
                 OpenChannelList, BlurInput, PlaceInputCaret, FocusInput, InviteToOwnChannel, ExcludeFromOwnChannel,
                 EditInviteName, SelectReport, ProcessReport, CloseReport>
        value;
};

struct HudDock {
    struct ToggleSideColumn { std::uint8_t side = 0; };  // 0 right, 1 left
    struct BeginPanelDrag { std::uint64_t panel = 0; };  // a fixed panel's kind number
    struct EndPanelDrag {};
    struct DropPanel {};
    std::variant<ToggleSideColumn, BeginPanelDrag, EndPanelDrag, DropPanel> value;
};

// Action-bar cells: bar 0-8, slot 0-11 (checked by the handler).
struct ActionBarMsg {
    struct FireSlot { std::uint64_t bar = 0, slot = 0; };
    struct SlotMenu { std::uint64_t bar = 0, slot = 0; };
    struct DropOnCell { kemu::ui::dnd::Payload what; std::uint64_t bar = 0, slot = 0; };
    struct DropOffBars { kemu::ui::dnd::Payload what; };
    struct ToggleBarLock {};
    std::variant<FireSlot, SlotMenu, DropOnCell, DropOffBars, ToggleBarLock> value;
};

struct HudMsg {
    static constexpr MsgKind ui_message{Group::Hud, "Hud"};
    struct TopMenuToggle { std::uint32_t id = 0; };
    struct ToggleOptions {};
    std::variant<TopMenuToggle, ToggleOptions, HudChat, ActionBarMsg, HudDock> value;
};

// ---- Group 2: side panels, equipment buttons, minimap, battle list, skills, containers

struct PanelMsg {
    static constexpr MsgKind ui_message{Group::Panel, "Panel"};
    enum class Kind : std::uint8_t {
        TogglePanelCollapsed,      // value: panel kind
        ClosePanel,                // value: panel kind
        ToggleSkillRow,            // value: the skill row id's two bytes
        ScrollSkills,              // delta: wheel notches
        PressCombatButton,         // value: combat button
        StopActions, RequestOutfit, ToggleStore, OpenStoreInbox, ToggleLootHelp, CloseLootHelp,
        MinimapFloor,              // value: floors as a signed 32-bit number
        MinimapZoom,               // flag: zoom in
        MinimapReset, ToggleFullMap,
        ScrollPanel,               // value: panel kind; delta: wheel notches
        ToggleBattleFilter,        // value: filter
        ToggleBattleSortDirection, OpenBattleSortMenu, OpenVipAdd,
        ToggleContainerCollapsed,  // value: container id
        CloseContainer,            // value: container id
        ContainerUp,               // value: container id
        ContainerPage,             // value: container id; flag: backwards
        OpenBestiaryFromTracker,
    };
    Kind kind = Kind::StopActions;
    std::uint64_t value = 0;
    float delta = 0;
    bool flag = false;
};

// ---- Group 4: dialogs. Each dialog's sub-message is a kind and the few values its kinds carry.

struct DialogMsg {
    static constexpr MsgKind ui_message{Group::Dialog, "Dialog"};
    // A context menu entry; `action` is the menu's own action code.
    struct ContextAction { std::uint64_t action = 0; std::string text; };
    struct MoveDialog {
        enum class Kind : std::uint8_t { SetAmount, Confirm, Close, Noop };
        Kind kind = Kind::Noop;
        std::int32_t amount = 0;
    };
    struct TextWindow {
        enum class Kind : std::uint8_t { Focus, Send, Close };
        Kind kind = Kind::Close;
        std::uint64_t window = 0;
    };
    struct ItemSelector {
        enum class Kind : std::uint8_t {
            SetCategory,  // index
            FocusSearch, ClearSearch, FocusId, Noop,
            Select,       // item, count
            CountDown, CountUp,
            Scroll,       // number: wheel delta
            ScrollTo,     // number: offset
            Confirm, ClearItem, Close,
        };
        Kind kind = Kind::Noop;
        std::uint64_t index = 0;
        std::uint16_t item = 0;
        std::uint8_t count = 0;
        float number = 0;
    };
    struct VipAdd {
        enum class Kind : std::uint8_t { Commit, Cancel, Noop };
        Kind kind = Kind::Noop;
    };
    struct VipEdit {
        enum class Kind : std::uint8_t { SetMarker, Commit, Close, Noop };
        Kind kind = Kind::Noop;
        std::uint8_t icon = 0;
    };
    struct MapMark {
        enum class Kind : std::uint8_t { SetIcon, Commit, Close, Noop };
        Kind kind = Kind::Noop;
        std::uint8_t icon = 0;
    };
    struct Undo {
        enum class Kind : std::uint8_t { Undo, Dismiss };
        Kind kind = Kind::Dismiss;
    };
    struct FullMap {
        enum class Kind : std::uint8_t { Floor, Zoom, Recentre, Close };
        Kind kind = Kind::Close;
        std::int32_t floors = 0;
        bool zoom_in = false;
    };
    struct ChannelPicker {
        enum class Kind : std::uint8_t { ClickRow, Commit, Close, Noop, EditName };
        Kind kind = Kind::Noop;
        std::uint16_t row = 0;
        std::string name;  // EditName: the name field's new text
    };
    struct IgnoreList {
        enum class Kind : std::uint8_t { ToggleOption, SelectRow, FocusName, Add, Remove, SaveClose, Close };
        Kind kind = Kind::Close;
        std::uint8_t arg = 0;  // the option index, or the list: 0 ignore list, 1 white list
        std::uint64_t row = 0;
    };
    struct QuestLog {
        enum class Kind : std::uint8_t { ClickQuest, OpenQuest, ToggleTracker, CloseLog, SelectMission, ToggleTrack, BackToLog };
        Kind kind = Kind::CloseLog;
        std::uint16_t quest = 0;
        std::uint64_t mission = 0;
    };
    struct Report {
        enum class Verb : std::uint8_t { Send, Close, Noop };
        enum class Target : std::uint8_t { Bug, RuleViolation };
        Verb verb = Verb::Noop;
        Target target = Target::Bug;
    };
    struct ModalDialog {
        enum class Kind : std::uint8_t { ClickChoice, Button };
        Kind kind = Kind::ClickChoice;
        std::uint64_t row = 0;
        std::uint8_t button = 0;
    };
    std::variant<ContextAction, MoveDialog, TextWindow, ItemSelector, VipAdd, VipEdit, MapMark, Undo, FullMap,
                 ChannelPicker, IgnoreList, QuestLog, Report, ModalDialog>
        value;
};

// ---- Group 5: the cyclopedia's pages, charms and houses: an 8-bit tag and its payload.

struct CyclopediaMsg {
    static constexpr MsgKind ui_message{Group::Cyclopedia, "Cyclopedia"};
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

    // The scrolling lists' messages, a pair per list: a relative amount (the wheel's delta), then an absolute
    // offset in pixels (a scrollbar drag).
    static CyclopediaMsg CategoryScroll(float v) { return {Tag::CategoryScroll, v}; }
    static CyclopediaMsg CategoryScrollTo(float v) { return {Tag::CategoryScrollTo, v}; }
    static CyclopediaMsg ItemsScroll(float v) { return {Tag::ItemsScroll, v}; }
    static CyclopediaMsg ItemsScrollTo(float v) { return {Tag::ItemsScrollTo, v}; }
    static CyclopediaMsg SpellsScroll(float v) { return {Tag::SpellsScroll, v}; }
    static CyclopediaMsg SpellsScrollTo(float v) { return {Tag::SpellsScrollTo, v}; }
    static CyclopediaMsg BestiaryLootScroll(float v) { return {Tag::BestiaryLootScroll, v}; }
    static CyclopediaMsg BestiaryLootScrollTo(float v) { return {Tag::BestiaryLootScrollTo, v}; }
    static CyclopediaMsg BestiaryLocationsScroll(float v) { return {Tag::BestiaryLocationsScroll, v}; }
    static CyclopediaMsg BestiaryLocationsScrollTo(float v) { return {Tag::BestiaryLocationsScrollTo, v}; }
    static CyclopediaMsg CharmCardsScroll(float v) { return {Tag::CharmCardsScroll, v}; }
    static CyclopediaMsg CharmCardsScrollTo(float v) { return {Tag::CharmCardsScrollTo, v}; }
    static CyclopediaMsg CharmDescriptionScroll(float v) { return {Tag::CharmDescriptionScroll, v}; }
    static CyclopediaMsg CharmDescriptionScrollTo(float v) { return {Tag::CharmDescriptionScrollTo, v}; }
    static CyclopediaMsg CharmCreaturesScroll(float v) { return {Tag::CharmCreaturesScroll, v}; }
    static CyclopediaMsg CharmCreaturesScrollTo(float v) { return {Tag::CharmCreaturesScrollTo, v}; }
    static CyclopediaMsg HouseListScroll(float v) { return {Tag::HouseListScroll, v}; }
    static CyclopediaMsg HouseListScrollTo(float v) { return {Tag::HouseListScrollTo, v}; }
};
inline constexpr std::uint8_t cyclopedia_tag_count = 76;

// ---- The message: any of the groups above, or a message a window declares beside its widgets (ui_msg.hpp)

// A message of each group from one of its kinds.
inline UiMsg session(auto kind) { return UiMsg{SessionMsg{std::move(kind)}}; }

// The cyclopedia's gate: nothing while its window is closed; while one of its filter menus was open as the
// input event began, only that menu's picks (tags 11 and 22).
bool cyclopedia_passes(const CyclopediaMsg& msg, bool window_open, bool menu_open_at_event);

// "Session", "Hud", "Panel", "Window", "Dialog", "Cyclopedia".
inline const char* group_name(const UiMsg& msg) { return group_name(msg.group()); }

}  // namespace vandel::ui_host
