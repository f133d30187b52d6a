// The orders the input routing follows, read from the application's own declarations: the keys of open
// windows tried in the order of the windows' key table, the game world's takers after the window roots in the
// routing's order, the ends of every mouse gesture at once, the steps of each finished mouse gesture, and the
// window roots brought up to date before each event in the order the routing lists them. A line moved in any list moves the priority between windows,
// panels and lines open together, which no test of one of them at a time sees.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using DeclaredOrders = testing::AppFixture;

TEST_F(DeclaredOrders, TheKeysOfOpenWindowsAreTriedInTheOrderOfTheirTable) {
    make_app();
    app::KeySteps declared{app->features, *app};
    app::declare_modal_keys(declared);
    const std::vector<std::string_view> table = {
        "action key capture",
        "hotkey add capture",
        "select-object pick",
        "merchant search field",
        "Ctrl shortcuts",
        "Options window",
        "VIP add dialog",
        "ignore-list window",
        "map-mark dialog",
        "VIP edit dialog",
        "outfit window",
        "item picker",
        "channel picker",
        "quest log",
        "full map",
        "hotkey assign window",
        "rule-violation report dialog",
        "cyclopedia",
        "market",
        "merchant window",
        "player trade",
        "bug-report dialog",
        "move dialog",
        "text window",
        "server modal dialog",
    };
    EXPECT_EQ(declared.names(), table);
}

// The keys of each window name the roots it shows, so that what is typed passes it by while another window
// stands over it: the window's own root (the first it names) is a root, or the owner of roots, that a feature
// declares; the steps that serve no window of their own (the captures, the pick, the Ctrl shortcuts) name none.
TEST_F(DeclaredOrders, TheKeysOfEachWindowNameTheRootsItsFeatureDeclares) {
    make_app();
    app::KeySteps declared{app->features, *app};
    app::declare_modal_keys(declared);
    std::vector<std::string> roots;
    for (const auto& opening : app->features.window_roots()) roots.push_back(opening.root);
    const auto declared_root = [&](std::string_view name) {
        return std::ranges::any_of(roots, [&](const std::string& root) {
            return root == name || (root.starts_with(name) && root.size() > name.size() && root[name.size()] == '/');
        });
    };
    std::vector<std::string_view> windows;
    for (const auto& step : declared.windows()) {
        windows.push_back(step.name);
        ASSERT_FALSE(step.roots.empty()) << step.name;
        EXPECT_TRUE(declared_root(step.roots.front())) << step.name << ": " << step.roots.front();
    }
    const std::vector<std::string_view> without = {"action key capture", "hotkey add capture", "select-object pick",
                                                   "Ctrl shortcuts"};
    for (const auto name : declared.names()) {
        const bool window = std::ranges::find(windows, name) != windows.end();
        EXPECT_NE(window, std::ranges::find(without, name) != without.end()) << name;
    }
}

// After the window roots, the game world's takers: the context menu and the cyclopedia see a press before
// the UI's windows do, what the windows took ends the routing only once the spell drop and the menus followed
// it, the keys of open windows come before the docked panels, the docked panels before the console, Escape on
// the crosshair and the menu after the chat line, and the wheel's targets last, the top-most first.
TEST_F(DeclaredOrders, TheGameWorldsTakersAfterTheWindowRootsAreTriedInTheRoutingsOrder) {
    make_app();
    app::WorldTakers declared{app->features, *app};
    app::declare_world_takers(declared);
    const std::vector<std::string_view> routing = {
        "right press on the context menu",
        "context menu before the UI",
        "mouse buttons",
        "cyclopedia fields on a left press",
        "spell drag start",
        "carried item over the action bars",
        "window bands",
        "spell drop",
        "cyclopedia menus after the UI",
        "context menu after the UI",
        "window bands' answer",
        "modal keys",
        "base band keys",
        "docked panels' cover",
        "dock frames",
        "base band pointer",
        "console keys",
        "invite field",
        "chat line editing",
        "sent-line history",
        "chat line",
        "Escape on the crosshair",
        "Escape on the context menu",
        "hotkeys",
        "walking settings",
        "wheel over a container window",
        "wheel over the console",
        "wheel over the Map View",
        "wheel over a docked panel",
        "Alt+arrow pan",
    };
    EXPECT_EQ(declared.names(), routing);
}

// The shorter lists of the routing, each in the order of its table: the login side's keys go to the screen
// shown (the login form's, then the character list's); of the mapper's key actions Stop is tried before a
// turn; a drag starts from the container window on top before an equipment slot and the map beneath them; and
// a death in a world update stops the auto-walk.
TEST_F(DeclaredOrders, TheLoginKeysTheMapKeysTheDragOriginsAndDeathFollowTheirTables) {
    make_app();
    app::LoginSideKeys login_keys{app->features, *app};
    app::MapKeyRoute map_keys{app->features, *app};
    app::DragOrigins origins{app->features, *app};
    app::Steps<void()> death{app->features};
    app::declare_login_side_keys(login_keys);
    app::declare_map_key_route(map_keys);
    app::declare_drag_origins(origins);
    app::declare_death(death);
    struct List {
        const char* name;
        std::vector<std::string_view> declared;
        std::vector<std::string_view> table;
    };
    const List lists[] = {
        {"login side keys", login_keys.names(), {"login form", "character list"}},
        {"map keys", map_keys.names(), {"stop", "turn"}},
        {"drag origins", origins.names(), {"container window", "equipment slot", "map square"}},
        {"death", death.names(), {"auto-walk"}},
    };
    for (const auto& list : lists) EXPECT_EQ(list.declared, list.table) << list.name;
}

// Every mouse gesture ends at once in the order of the gestures' table: the carried item and a held slider
// first, the spell and the map drags, the crosshair's press, the dock's and the console's drags, and only then
// is the dock as it stands kept, so a panel moved back where it was is what the dock file keeps.
TEST_F(DeclaredOrders, EveryMouseGestureEndsInTheOrderOfTheGesturesTable) {
    make_app();
    app::DragEnds declared{app->features, *app};
    app::declare_drag_ends(declared);
    const std::vector<std::string_view> table = {
        "carried item",    "options slider", "carried spell", "map drags",
        "crosshair press", "dock drags",     "console drags", "dock kept, cursor",
    };
    EXPECT_EQ(declared.names(), table);
}

// The mapper's finished mouse gestures try their steps in the order of the gestures' table. A click ends every
// gesture and the invite field's typing and drops the console's selections first, lets the object pick and then
// the crosshair take it before anything stands behind a modal; the open menu comes before what the client
// draws, a container window before the tracker, the console's rows and the loot pouch beneath it, the VIP,
// party and battle-list rows before the Map View and the world, and in the world Shift, Ctrl and Alt before the
// walk. A right click drops the picks and closes the menu before the tracker, the VIP, top-bar, console and battle-list menus and a floating panel; the loot pouch, Ctrl's menu,
// Shift's look and a container window's cells come before the modal test that the equipment and the map wait
// behind. A press waits for an open menu and the crosshair before the tracker, the Map View's well, the
// console's top edge and its scrollbar's thumb, then the container windows, the console's rows, and starts the
// item drag last; a drag pans the Map View before the console's thumb and selection follow and the item is
// lifted; a release forgets the tracker's press, lets the object pick and then the crosshair's press pick their
// targets before anything else, ends the other drags, and places the carried item on a bar, a loot category,
// a floating panel (nothing), a container window, an equipment slot or the map, in that order.
TEST_F(DeclaredOrders, TheMouseGesturesTryTheirStepsInTheOrderOfTheGesturesTable) {
    make_app();
    app::MouseRoute click{app->features, *app}, right_click{app->features, *app}, left_down{app->features, *app};
    app::BothButtonsRoute both_buttons{app->features, *app};
    app::LeftDragRoute left_drag{app->features, *app};
    app::LeftUpRoute left_up{app->features, *app};
    app::declare_click_route(click);
    app::declare_right_click_route(right_click);
    app::declare_both_buttons_route(both_buttons);
    app::declare_left_down_route(left_down);
    app::declare_left_drag_route(left_drag);
    app::declare_left_up_route(left_up);
    struct Gesture {
        const char* name;
        std::vector<std::string_view> declared;
        std::vector<std::string_view> table;
    };
    const Gesture gestures[] = {
        {"click",
         click.names(),
         {"gestures end", "invite field closes", "console selections", "select-object pick", "crosshair",
          "behind a modal", "context menu", "behind the channel picker", "container window", "bestiary tracker",
          "console rows", "loot pouch", "VIP row", "party invitation", "battle-list row", "Map View", "Shift looks",
          "Ctrl opens the menu", "Alt attacks", "Shift on nothing", "walk"}},
        {"right click",
         right_click.names(),
         {"select-object pick cancelled", "context menu closes", "behind the cyclopedia", "crosshair dropped",
          "bestiary tracker", "VIP menu", "top bar menu", "console row menu",
          "battle-list row menu", "floating panel", "loot pouch", "Ctrl opens the menu", "Shift looks", "quick loot",
          "container window", "behind a modal", "equipment slot", "map-mark menu", "Alt attacks", "map"}},
        {"both buttons",
         both_buttons.names(),
         {"behind a modal", "bestiary tracker", "battle-list row", "floating panel", "look"}},
        {"left press",
         left_down.names(),
         {"bestiary tracker released", "context menu open", "behind a modal", "crosshair", "bestiary tracker",
          "Map View", "console top edge", "console scrollbar thumb", "container window", "console rows",
          "item drag"}},
        {"left drag",
         left_drag.names(),
         {"pointer", "Map View pan", "console scrollbar thumb", "console selection", "carried item lifted",
          "console height"}},
        {"left release",
         left_up.names(),
         {"bestiary tracker released", "select-object pick", "crosshair press", "context menu closes",
          "console edge saved", "Map View pan ends", "console thumb and selection", "carried item",
          "action-bar cell", "quick-loot category", "floating panel", "container window", "equipment slot",
          "map"}},
    };
    for (const auto& gesture : gestures) EXPECT_EQ(gesture.declared, gesture.table) << gesture.name;
}

// The features follow the routing's list, and the rest of the features come after them; a feature with two
// roots keeps them in the list's order itself (the VIP add dialog's before the edit dialog's, the channel
// picker's before the Ignore List's).
TEST_F(DeclaredOrders, TheWindowRootsFollowTheStateInTheRoutingsOrder) {
    make_app();
    struct Row {
        const char* roots;
        const app::Feature* feature;
    };
    const Row listed[] = {
        {"options", &app->feature<app::options::OptionsFeature>()},
        {"outfit", &app->feature<app::outfit::OutfitFeature>()},
        {"store", &app->feature<app::store::StoreFeature>()},
        {"market", &app->feature<app::market::MarketFeature>()},
        {"shop", &app->feature<app::shop::ShopFeature>()},
        {"trade", &app->feature<app::trade::TradeFeature>()},
        {"move", &app->feature<app::dialogs::move_dialog::MoveDialogFeature>()},
        {"text windows", &app->feature<app::dialogs::text_windows::TextWindowsFeature>()},
        {"cyclopedia", &app->feature<app::cyclopedia::CyclopediaFeature>()},
        {"item selector", &app->feature<app::item_selector::ItemSelectorFeature>()},
        {"VIP add, VIP edit", &app->feature<app::vip::VipFeature>()},
        {"map mark", &app->feature<app::dialogs::map_mark::MapMarkFeature>()},
        {"channels, ignore list", &app->feature<app::chat::ChatFeature>()},
        {"full map", &app->feature<app::minimap::MinimapFeature>()},
        {"quest log roots", &app->feature<app::quests::QuestsFeature>()},
        {"report roots", &app->feature<app::reports::ReportsFeature>()},
        {"modal dialog", &app->feature<app::dialogs::modal_dialog::ModalDialogFeature>()},
        {"undo banner", &app->feature<app::dialogs::undo::UndoFeature>()},
        {"context menu", &app->feature<app::context_menu::ContextMenuFeature>()},
        {"crosshair", &app->feature<app::map_pick::MapPickFeature>()},
    };
    // Each feature by the roots it keeps, any other by its type.
    const auto label = [&](const app::Feature* feature) -> std::string {
        for (const auto& row : listed) {
            if (row.feature == feature) return row.roots;
        }
        return typeid(*feature).name();
    };
    std::vector<std::string> expected, declared;
    for (const auto& row : listed) expected.push_back(row.roots);
    const auto order = app->features.root_sync_order();
    ASSERT_GE(order.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) declared.push_back(label(order[i]));
    EXPECT_EQ(declared, expected);
}

}  // namespace
}  // namespace vandel
