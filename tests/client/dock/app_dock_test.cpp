// The dock across a stay in the game world, through the real paths: entering restores the saved dock,
// world updates delivered through the network event drain open and close container windows, and leaving
// (or the quit dialog's exit) saves the dock at once.

#include <gtest/gtest.h>

#include "client/app/context_menu/context_action.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/quit/quit_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::game::ContainerState;
using kemu::game::GameState;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace ev = net::ev;
namespace fs = std::filesystem;

// An open container: `items` items on a page of `slots`, `total` in the whole container.
ContainerState container(std::uint8_t id, std::size_t items, std::uint16_t slots = 20,
                         std::optional<std::uint32_t> total = {}, std::uint16_t first_index = 0) {
    ContainerState c;
    c.id = id;
    c.capacity = slots;
    c.items.assign(items, {2853, 1});
    c.total = total.value_or(static_cast<std::uint32_t>(items));
    c.first_index = first_index;
    return c;
}

// The container lines of a dock file (the panels' lines left out) after its column line.
std::string without_panels(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (!line.starts_with("panel ")) out += line;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

class DockSession : public vandel::testing::AppFixture {
protected:
    app::dock::DockFeature& dock() const { return app->feature<app::dock::DockFeature>(); }

    fs::path dock_file() const { return config / "dock" / "Aurel" / "Bea.txt"; }

    void enter() {
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(ev::EnteredWorld{77, false, false});
        app->woken();
    }
    // One world update with these containers open, through the drain.
    void update(std::vector<ContainerState> open) {
        GameState snapshot;
        snapshot.windows.edit().containers = std::move(open);
        fake_net.push(ev::World{std::make_unique<GameState>(std::move(snapshot))});
        app->woken();
    }
    const dock_model::DockItem* window_of(std::uint8_t id) const {
        const auto index = dock_model::index_of(dock().dock, dock_model::DockKind::container(id));
        return index ? &dock().dock.items[*index] : nullptr;
    }
    std::vector<std::uint8_t> windows_in_list_order() const {
        std::vector<std::uint8_t> ids;
        for (const auto& item : dock().dock.items) {
            if (item.kind.is_container()) ids.push_back(static_cast<std::uint8_t>(item.kind.number));
        }
        return ids;
    }
    // Enters and lets the grace time after the first world update pass.
    void enter_and_settle() {
        make_app();
        enter();
        update({});
        clock.advance(3s);
    }
};

TEST_F(DockSession, ANewContainerWindowIsAsTallAsItsCapacityNeeds) {
    enter_and_settle();
    const struct {
        std::size_t items;
        std::uint16_t slots;
        std::optional<std::uint32_t> total;
        float height;
    } cases[] = {
        {0, 20, {}, 160.0f},    // an empty backpack shows its four rows of slots
        {6, 20, {}, 160.0f},    // however many items it holds
        {6, 20, 40, 182.0f},    // a page bar for a paged container
        {0, 8, {}, 92.0f},      // two rows for eight slots
        {0, 3, {}, 58.0f},      // one row
        {255, 255, {}, 1758.0f} // 51 rows
    };
    std::uint8_t id = 0;
    for (const auto& c : cases) {
        update({container(id, c.items, c.slots, c.total)});
        ASSERT_NE(window_of(id), nullptr);
        EXPECT_EQ(window_of(id)->height, c.height) << c.items << " items in " << c.slots << " slots";
        // The previous one closed with this update.
        if (id > 0) {
            EXPECT_EQ(window_of(id - 1), nullptr);
        }
        ++id;
    }
}

TEST_F(DockSession, AShrunkWindowKeepsItsHeightAndATallOneShrinksToAFullPage) {
    enter_and_settle();
    update({container(1, 6), container(2, 6)});
    dock().dock.items[*dock_model::index_of(dock().dock, dock_model::DockKind::container(1))].height = 70.0f;
    dock().dock.items[*dock_model::index_of(dock().dock, dock_model::DockKind::container(2))].height = 400.0f;
    update({container(1, 14), container(2, 14)});
    EXPECT_EQ(window_of(1)->height, 70.0f);
    EXPECT_EQ(window_of(2)->height, 160.0f);  // 20 slots a page
}

TEST_F(DockSession, ClosingAContainerRemovesItsWindowAndKeepsTheOthersOrder) {
    enter_and_settle();
    update({container(3, 1), container(1, 1), container(2, 1)});
    const auto order_of = [&](std::uint8_t id) { return window_of(id)->order; };
    const std::uint32_t before[] = {order_of(3), order_of(1), order_of(2)};
    EXPECT_LT(before[0], before[1]);
    EXPECT_LT(before[1], before[2]);
    update({container(3, 1), container(2, 1)});
    EXPECT_EQ(windows_in_list_order(), (std::vector<std::uint8_t>{3, 2}));
    EXPECT_EQ(order_of(3), before[0]);
    EXPECT_EQ(order_of(2), before[2]);
    EXPECT_FALSE(dock().dock.container_opened_at.contains(1));
}

TEST_F(DockSession, TheContainerSettingPicksTheColumnOnTheSidesThereAre) {
    const struct {
        std::uint64_t left, right;
        std::uint64_t column;
    } cases[] = {
        {1, 1, 1},  // one right column: that one
        {2, 0, 1},  // no right column: the last left one
        {2, 2, 2},  // the outermost right column
    };
    enter_and_settle();
    app->settings.container_panel = 6;
    std::uint8_t id = 10;
    for (const auto& c : cases) {
        dock().dock.left = c.left;
        dock().dock.right = c.right;
        update({container(id, 1)});
        ASSERT_NE(window_of(id), nullptr);
        EXPECT_EQ(window_of(id)->column, c.column) << c.left << "+" << c.right;
        ++id;
    }
}

TEST_F(DockSession, AWindowOpenedFromAnotherStandsRightBelowIt) {
    enter_and_settle();
    app->settings.container_panel = 1;
    update({container(1, 1), container(2, 1)});  // column 0, orders 0 and 1
    // "Open in new window" on the first window's cell: the use goes out, and the window it opens is placed
    // after its source.
    (void)fake_net.commands();
    app->perform_context_action(app::context_menu::ContextAction::slot_of(
        app::context_menu::ContextKind::OpenInNewWindow, 1, 0));
    EXPECT_EQ(fake_net.commands().size(), 1u);
    EXPECT_EQ(dock().dock.new_window_source, std::optional<std::uint8_t>{1});
    auto child = container(3, 1);
    child.has_parent = true;
    update({container(1, 1), container(2, 1), child});
    EXPECT_EQ(window_of(3)->column, window_of(1)->column);
    EXPECT_EQ(window_of(3)->order, window_of(1)->order + 1);
    EXPECT_EQ(window_of(2)->order, window_of(3)->order + 1);
    EXPECT_EQ(window_of(3)->source_container, std::optional<std::uint8_t>{1});
    EXPECT_EQ(dock().dock.new_window_source, std::nullopt);
}

TEST_F(DockSession, SavedPlacesHoldForContainersOpeningWithinTwoSecondsOfTheFirstUpdate) {
    // Containers 5 and 6 were docked in the left column; the setting puts new windows on the right.
    write_file(dock_file(), "cols 1 1\n5 0 3 300 1 0 - -\n6 0 4 80 0 1 - -\n");
    make_app();
    enter();
    app->settings.container_panel = 8;
    EXPECT_TRUE(dock().dock.fit_suspended);
    update({});  // the first world update starts the grace time

    clock.advance(1900ms);
    update({container(5, 6)});
    ASSERT_NE(window_of(5), nullptr);
    EXPECT_EQ(window_of(5)->column, 0u);
    EXPECT_EQ(window_of(5)->order, 3u);
    EXPECT_EQ(window_of(5)->height, 160.0f);  // the saved height, at most a full page
    EXPECT_TRUE(window_of(5)->sized_by_user);

    clock.advance(200ms);  // 2.1 s: too late for container 6's saved place, and its record is dropped
    update({container(5, 6), container(6, 1)});
    ASSERT_NE(window_of(6), nullptr);
    EXPECT_EQ(window_of(6)->column, 1u);
    EXPECT_FALSE(window_of(6)->collapsed);
    EXPECT_EQ(window_of(6)->height, 160.0f);
    EXPECT_TRUE(dock().dock.saved.pending_docks.empty());
}

TEST_F(DockSession, ChangingAContainersPageReturnsItsWindowToTheTop) {
    enter_and_settle();
    update({container(1, 20, 20, 60, 0)});
    dock().dock.items[*dock_model::index_of(dock().dock, dock_model::DockKind::container(1))].scroll = 50.0f;
    update({container(1, 20, 20, 60, 0)});
    EXPECT_EQ(window_of(1)->scroll, 50.0f);
    update({container(1, 20, 20, 60, 20)});
    EXPECT_EQ(window_of(1)->scroll, 0.0f);
}

TEST_F(DockSession, EnteringRestoresTheSavedColumnCounts) {
    const struct {
        const char* file;
        std::uint64_t left, right;
    } cases[] = {
        {"cols 2 2\n", 2, 2},
        {"cols 0 7\n", 1, 2},  // within 1..2
        {"cols 1 1\n", 1, 1},
    };
    make_app();
    for (const auto& c : cases) {
        write_file(dock_file(), c.file);
        enter();
        EXPECT_EQ(dock().dock.left, c.left) << c.file;
        EXPECT_EQ(dock().dock.right, c.right) << c.file;
        EXPECT_EQ(dock().dock.wanted_left, c.left);
        EXPECT_EQ(dock().dock.wanted_right, c.right);
        app->logout();
    }
}

TEST_F(DockSession, LeavingSavesTheOpenWindowsAtOnceThenClosesThem) {
    make_app();
    enter();
    app->settings.container_panel = 1;  // after the character's interface record was applied
    update({container(4, 6)});
    // Within the grace time nothing is saved ...
    EXPECT_FALSE(fs::exists(dock_file()));
    clock.advance(1s);

    // ... but leaving does not wait: the file lists the window that was open.
    app->logout();
    // (After skills and the VIP list in the left column.)
    EXPECT_EQ(without_panels(read_file(dock_file())), "cols 1 1\n4 0 2 160 0 0 - -\n");
    EXPECT_TRUE(windows_in_list_order().empty());
    EXPECT_FALSE(dock().dock.fit_suspended);

    // The next entry restores it when the container opens again.
    enter();
    update({container(4, 6)});
    ASSERT_NE(window_of(4), nullptr);
    EXPECT_EQ(window_of(4)->column, 0u);
}

TEST_F(DockSession, LeavingBeforeTheFirstWorldUpdateLeavesTheFileAlone) {
    write_file(dock_file(), "cols 2 2\n9 3 0 100 0 0 - -\n");
    make_app();
    enter();
    app->logout();
    EXPECT_EQ(read_file(dock_file()), "cols 2 2\n9 3 0 100 0 0 - -\n");
}

TEST_F(DockSession, TheQuitDialogsExitSavesTheDockFirst) {
    make_app();
    enter();
    app->settings.container_panel = 1;
    update({container(2, 1)});
    EXPECT_FALSE(app->close_requested());
    app->feature<app::quit::QuitFeature>().answer_quit(app::session::QuitAnswer::ForceExit);
    EXPECT_EQ(without_panels(read_file(dock_file())), "cols 1 1\n2 0 2 160 0 0 - -\n");
}

TEST_F(DockSession, AnUnchangedDockIsWrittenOnce) {
    enter_and_settle();
    app->settings.container_panel = 1;
    update({container(1, 1)});
    ASSERT_TRUE(fs::exists(dock_file()));
    fs::remove(dock_file());
    update({container(1, 1)});
    EXPECT_FALSE(fs::exists(dock_file()));
    update({container(1, 2)});  // a window shown as before: still nothing new to write
    EXPECT_FALSE(fs::exists(dock_file()));
    update({});
    EXPECT_EQ(without_panels(read_file(dock_file())), "cols 1 1\n");
}

}  // namespace
}  // namespace vandel
