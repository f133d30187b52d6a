// The HUD pass through the frame build's hand-over: steady frames rebuild no root, a tracker's root follows its
// key, its scroll stays inside its content, and the top bar's rows are read, flipped and saved per character
// (a failed save keeps the new rows and is written on a later frame).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/hud_frame/topmenu_msg.hpp"
#include "dock/dock_app_support.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace fs = std::filesystem;

class HudFrameApp : public testing::DockApp {
protected:
    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    std::optional<kemu::ui::tree::NodeId> root(std::string_view id) const { return app->ui.tree->find(id); }
    void frames(int n) { hud_frames(n); }
    fs::path topbar_record() const { return config / "blobs" / "char" / "Aurel" / "Bea" / "topbar.txt"; }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(HudFrameApp, SteadyFramesRebuildNoRootAndTheTrackerFollowsItsKey) {
    start();
    constexpr auto tracker = dock_model::DockKind::panel(dock_model::bestiary_tracker_panel);
    app->live_panels.bestiary_tracker = true;
    app->fit_docked_in(tracker);
    frames(2);
    ASSERT_TRUE(app->dock_item_frame(tracker));
    const std::vector<std::string_view> ids{"hud/bestiary_tracker", "hud/mapview", "hud/skills", "hud/vitals",
                                            "hud/equipment", "hud/dock"};
    std::vector<std::optional<kemu::ui::tree::NodeId>> before;
    for (const auto id : ids) before.push_back(root(id));
    ASSERT_TRUE(before.front()) << "the bestiary tracker's root is open";

    // 1. A hundred steady frames keep every root as it was built.
    frames(100);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(root(ids[i]), before[i]) << ids[i];

    // 2. A scroll past the (empty) content is clamped back to 0: the key is unchanged, so is the root.
    panel(dock_model::bestiary_tracker_panel).scroll = 50;
    frames(1);
    EXPECT_EQ(panel(dock_model::bestiary_tracker_panel).scroll, 0.0f);
    EXPECT_EQ(panel(dock_model::bestiary_tracker_panel).content_height, 0.0f);
    EXPECT_EQ(root("hud/bestiary_tracker"), before.front());

    // 3. Collapsing changes the key: rebuilt once, then steady again.
    app->toggle_collapsed(tracker);
    frames(1);
    const auto collapsed = root("hud/bestiary_tracker");
    EXPECT_NE(collapsed, before.front());
    frames(5);
    EXPECT_EQ(root("hud/bestiary_tracker"), collapsed);

    // 4. Switched off, the root closes in that frame.
    app->live_panels.bestiary_tracker = false;
    frames(1);
    EXPECT_FALSE(root("hud/bestiary_tracker"));
}

// The character list opened over the live session (Ctrl+G) still shows the world with the bars around it: the
// action bars stay painted in their band, taking no input while the list stands over them; the dock's panels and
// trackers close together. Back in the game the bars take input again and the tracker returns.
TEST_F(HudFrameApp, TheCharacterListOverTheSessionKeepsTheBarsAndClosesTheDocksPanels) {
    start();
    constexpr auto tracker = dock_model::DockKind::panel(dock_model::bestiary_tracker_panel);
    app->live_panels.bestiary_tracker = true;
    app->fit_docked_in(tracker);
    frames(2);
    const auto inert = [&](std::string_view id) {
        const auto* r = app->ui.tree->root(id);
        return r ? std::optional<bool>(r->inert) : std::nullopt;
    };
    const std::vector<std::string_view> panels{"hud/bestiary_tracker", "hud/skills", "hud/equipment", "hud/dock"};
    for (const auto id : panels) ASSERT_TRUE(root(id)) << id;
    ASSERT_EQ(inert("hud/actionbars"), false);

    app->feature<app::charlist::CharListFeature>().characters = {{"Bea", "Aurel", std::nullopt, 1, 7172}};
    app->open_char_window();
    ASSERT_EQ(app->screen, Screen::CharSelect);
    ASSERT_TRUE(app->in_world);
    frames(2);
    EXPECT_EQ(inert("hud/actionbars"), true) << "painted, taking no input";
    for (const auto id : panels) EXPECT_FALSE(root(id)) << id << " over the live session";

    app->char_list_escape();
    ASSERT_EQ(app->screen, Screen::InGame);
    frames(2);
    EXPECT_EQ(inert("hud/actionbars"), false);
    for (const auto id : panels) EXPECT_TRUE(root(id)) << id << " back in the game";
}

TEST_F(HudFrameApp, TopBarRowsAreReadFlippedAndSavedPerCharacter) {
    fs::create_directories(topbar_record().parent_path());
    std::ofstream(topbar_record()) << "Magic=1\n";
    start();
    app->settings.topbar = true;  // after the character's interface record was applied
    frames(1);
    ASSERT_TRUE(app->current_topbar_prefs());
    EXPECT_TRUE(app->current_topbar_prefs()->items[1]);
    EXPECT_EQ(app->feature<app::hud_frame::HudFrameFeature>().hud_strips().top_bar_height, 42.0f);

    // A flip from the context menu's row is saved at once and changes the bar's height.
    app->toggle_topbar_row(2);
    EXPECT_EQ(read(topbar_record()),
              "Experience=1\nMagic=1\nAxe=1\nClub=0\nDistance=0\nFist=0\nShielding=0\nSword=0\nFishing=0\n");
    EXPECT_EQ(app->feature<app::hud_frame::HudFrameFeature>().hud_strips().top_bar_height, 61.0f);

    // A save that fails keeps the flip, and the next frames write it once the record can be written.
    fs::remove(topbar_record());
    fs::create_directories(topbar_record());  // a directory where the file goes
    app->toggle_topbar_row(0);
    EXPECT_FALSE(app->current_topbar_prefs()->items[0]);
    frames(2);
    fs::remove(topbar_record());
    frames(1);
    EXPECT_EQ(read(topbar_record()).substr(0, 21), "Experience=0\nMagic=1\n");
    // An index past the rows flips nothing but still saves.
    fs::remove(topbar_record());
    app->toggle_topbar_row(9);
    EXPECT_TRUE(fs::exists(topbar_record()));
}

// Each entry of the bar is answered by its toggle's owner: the message its click sends switches what that owner
// shows, the entry's pressed look reads it back, and a second click switches it back. The market's entry only
// leaves a market (below); the quest log's asks the server and opens with its answer (tests/client/quests); the
// full map has no entry, only its shortcut (tests/client/input).
TEST_F(HudFrameApp, EveryEntryOfTheBarSwitchesWhatItsOwnerShowsAndShowsItPressed) {
    start();
    using app::ToggleId;
    const auto& toggles = app->feature<app::hud_frame::HudFrameFeature>().toggles;
    const auto& panels = app->live_panels;
    struct Case {
        ToggleId id;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {ToggleId::Skills, [&] { return panels.skills; }},
        {ToggleId::Battle, [&] { return panels.battle; }},
        {ToggleId::Party, [&] { return panels.party; }},
        {ToggleId::Vip, [&] { return panels.vip; }},
        {ToggleId::Equipment, [&] { return panels.equipment; }},
        {ToggleId::Loot, [&] { return panels.loot; }},
        {ToggleId::Vitals, [&] { return panels.vitals; }},
        {ToggleId::MapView, [&] { return panels.minimap; }},
        {ToggleId::BestiaryTracker, [&] { return panels.bestiary_tracker; }},
        {ToggleId::ActionBars, [&] { return panels.action_bar; }},
        {ToggleId::Chat, [&] { return panels.chat; }},
        {ToggleId::MagicalArchive, [&] { return cyclopedia().ui.open && cyclopedia().ui.tab == app::cyclopedia::CyclopediaTab::Archive; }},
        {ToggleId::Cyclopedia, [&] { return cyclopedia().ui.open; }},
    };
    for (const auto& c : cases) {
        const auto name = std::to_string(static_cast<int>(c.id));
        const bool before = c.shown();
        EXPECT_EQ(toggles.on(c.id), before) << name;
        app->apply_ui_message(ui_bridge::UiMsg{app::hud_frame::TopMenuToggle{c.id}});
        EXPECT_EQ(c.shown(), !before) << name;
        EXPECT_EQ(toggles.on(c.id), !before) << name;
        app->apply_ui_message(ui_bridge::UiMsg{app::hud_frame::TopMenuToggle{c.id}});
        EXPECT_EQ(c.shown(), before) << name;
    }
}

TEST_F(HudFrameApp, CyclopediaEntriesOpenAndCloseItOnTheirTabs) {
    start();
    using Tab = app::cyclopedia::CyclopediaTab;
    const auto toggle = [&](app::ToggleId id) {
        app->apply_ui_message(ui_bridge::UiMsg{app::hud_frame::TopMenuToggle{id}});
        return std::pair{cyclopedia().ui.open, cyclopedia().ui.tab};
    };
    using Seen = std::pair<bool, Tab>;
    // The magic and runes list opens the archive and closes it; from another tab it switches to the archive.
    EXPECT_EQ(toggle(app::ToggleId::MagicalArchive), (Seen{true, Tab::Archive}));
    EXPECT_TRUE(app->feature<app::hud_frame::HudFrameFeature>().toggles.on(app::ToggleId::MagicalArchive));
    EXPECT_EQ(toggle(app::ToggleId::MagicalArchive), (Seen{false, Tab::Archive}));
    cyclopedia().ui.tab = Tab::Items;
    EXPECT_EQ(toggle(app::ToggleId::Cyclopedia), (Seen{true, Tab::Items}));
    EXPECT_FALSE(app->feature<app::hud_frame::HudFrameFeature>().toggles.on(app::ToggleId::MagicalArchive));
    EXPECT_EQ(toggle(app::ToggleId::MagicalArchive), (Seen{true, Tab::Archive}));
    // The cyclopedia entry closes it whatever the tab, and opens it again on the tab it was on.
    EXPECT_EQ(toggle(app::ToggleId::Cyclopedia), (Seen{false, Tab::Archive}));
    EXPECT_EQ(toggle(app::ToggleId::Cyclopedia), (Seen{true, Tab::Archive}));
    // The market entry does nothing while no market is open.
    toggle(app::ToggleId::Market);
    EXPECT_FALSE(app->feature<app::hud_frame::HudFrameFeature>().toggles.on(app::ToggleId::Market));
}

TEST_F(HudFrameApp, CyclopediaEntriesAskForTheirTabsDataAndTheMarketEntryLeavesTheMarket) {
    start();
    namespace in = kemu::platform::input;
    using Tab = app::cyclopedia::CyclopediaTab;
    using Request = net::CyclopediaRequest;
    // A real click on a top-menu entry through the application's input entry.
    const auto click = [&](std::string_view entry) {
        hud_frames(1);
        const auto rect = app->ui.tree->rect("hud/topmenu/" + std::string(entry));
        ASSERT_TRUE(rect) << entry;
        const float x = rect->x + rect->w / 2, y = rect->y + rect->h / 2;
        app->input(in::MouseMoved{x, y});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    };
    const auto asked = [&] {
        std::vector<Request> requests;
        for (auto& c : fake_net.commands()) {
            if (auto* r = std::get_if<net::cmd::Cyclopedia>(&c)) requests.push_back(r->request);
        }
        return requests;
    };
    // The magic and runes list asks for the spells list.
    (void)fake_net.commands();
    click("magical_archive");
    ASSERT_TRUE(cyclopedia().ui.open);
    EXPECT_EQ(asked(), (std::vector<Request>{{Request::Spells{""}}}));
    // The cyclopedia entry asks for the data of the tab it opens on: items, bestiary, spells, charms.
    struct Case {
        Tab tab;
        Request request;
    };
    const Case cases[] = {{Tab::Items, {Request::Items{""}}},
                          {Tab::Bestiary, {Request::Bestiary{""}}},
                          {Tab::Archive, {Request::Spells{""}}},
                          {Tab::Charms, {Request::Charms{""}}}};
    for (const auto& c : cases) {
        click("cyclopedia");
        ASSERT_FALSE(cyclopedia().ui.open);
        cyclopedia().ui.tab = c.tab;
        (void)fake_net.commands();
        click("cyclopedia");
        EXPECT_TRUE(cyclopedia().ui.open);
        EXPECT_EQ(asked(), (std::vector<Request>{c.request})) << static_cast<int>(c.tab);
    }

    // The market entry leaves the market the server opened, once.
    auto with_market = std::make_shared<kemu::game::GameState>(*app->game);
    with_market->trade.edit().market.emplace();
    app->game = with_market;
    app->apply_ui_message(ui_bridge::UiMsg{app::hud_frame::TopMenuToggle{app::ToggleId::Cyclopedia}});
    click("market");
    EXPECT_FALSE(app->game->trade->market);
    click("market");
    const auto sent = fake_net.commands();
    EXPECT_EQ(std::ranges::count_if(sent, [](const auto& c) { return std::holds_alternative<net::cmd::MarketLeave>(c); }), 1);

    // Offline the cyclopedia still opens; its list cannot be asked, so the tab offers Retry at once.
    // (The cache starts empty here, so nothing armed by the requests above is mistaken for this one.)
    app->net.reset();
    cyclopedia().cache = {};
    cyclopedia().ui.tab = Tab::Items;
    click("cyclopedia");
    EXPECT_TRUE(cyclopedia().ui.open);
    EXPECT_EQ(app::cyclopedia::page_state(Tab::Items, cyclopedia().cache),
              app::cyclopedia::PageState::Unavailable);
    EXPECT_FALSE(cyclopedia().cache.items_pending);
}

}  // namespace
}  // namespace vandel
