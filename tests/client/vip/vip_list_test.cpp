// The VIP list: its orders, its two records, the rows in view, the last-seen texts, and through the
// application the online changes, markers, removal (with and without a connection), the refusal window's
// timing and double clicks.

#include <gtest/gtest.h>

#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/app/vip/vip_list.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

using kemu::game::VipEntry;

// Reduces the display order to ids, so each expected order is a short list of numbers. Ids also
// tell apart entries whose names differ only in case, such as "Alice" and "ALICE".
std::vector<std::uint32_t> order(const std::vector<VipEntry>& list, bool hide, std::uint8_t sort, const app::vip::Markers& m = {}) {
    std::vector<std::uint32_t> out;
    for (const auto* e : app::vip::vip_display_order_with(list, hide, sort, m)) out.push_back(e->id);
    return out;
}

TEST(VipList, OrdersByNameStatusAndType) {
    const std::vector<VipEntry> list{{"bob", 1, 0}, {"Alice", 2, 0}, {"carl", 3, 1}, {"ALICE", 4, 1}, {"alice", 5, 0}};
    // Sorting by type puts the higher marker first: id 2 with 10, then id 1 with 3. Id 4 has a
    // record with marker 0 and ranks with the unmarked ids 5 and 3, so those three fall back to
    // name, then id.
    const app::vip::Markers markers{{1, {"", 3}}, {2, {"", 10}}, {4, {"x", 0}}};
    const struct {
        bool hide;
        std::uint8_t sort;
        std::vector<std::uint32_t> want;
    } cases[] = {
        // Names compare lower-cased; equal names by id.
        {false, app::vip::sort_name, {2, 4, 5, 1, 3}},
        {false, app::vip::sort_status, {4, 3, 2, 5, 1}},
        {false, app::vip::sort_type, {2, 1, 4, 5, 3}},
        {true, app::vip::sort_name, {4, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(order(list, c.hide, c.sort, markers), c.want) << int{c.sort} << c.hide;
}

TEST(VipList, RecordsReadAndWrite) {
    // An empty record gives the defaults, sort 1 and offline entries shown. A space after the
    // value or a carriage return is tolerated, but "sort = type" with a space before the equals
    // sign is not recognised. An unknown sort leaves the earlier valid one standing, and "yes"
    // does not switch hiding on.
    const struct {
        const char* text;
        std::pair<bool, std::uint8_t> want;
    } prefs[] = {
        {"", {false, 1}},
        {"sort=name \nhide_offline=1\n", {true, 0}},
        {"sort = type\n", {false, 1}},
        {"sort=type\r\nsort=bogus\nhide_offline=yes\n", {false, 2}},
    };
    for (const auto& c : prefs) EXPECT_EQ(app::vip::parse_vip_prefs(c.text), c.want) << c.text;
    EXPECT_EQ(app::vip::vip_prefs_blob(true, 2), "sort=type\nhide_offline=1\n");

    // Plus signs are accepted. Marker 11 is out of range and becomes 0, yet its description is
    // kept. The lines with an empty marker, a non-numeric id or an id alone are dropped, while
    // "10\t2" without a description is kept.
    const auto markers = app::vip::parse_vip_info("5\t3\tguild\tmate\n+7\t+11\tfriend\r\n8\t\tx\nabc\t1\tx\n9\n10\t2\n");
    // A tab inside a description reads as the space the record writes for it.
    const app::vip::Markers want{{5, {"guild mate", 3}}, {7, {"friend", 0}}, {10, {"", 2}}};
    EXPECT_EQ(markers, want);
    // Every control character of a description is written as a space: line breaks, tabs and C1 (U+0085) alike.
    EXPECT_EQ(app::vip::vip_info_blob({{3, {"a\nb", 1}}, {1, {"", 0}}, {2, {"c", 0}}, {4, {"d\xC2\x85" "e\x01", 2}}}),
              "2\t0\tc\n3\t1\ta b\n4\t2\td e \n");
}

TEST(VipList, RowsInViewAndLastSeenTexts) {
    // With rows 16 high, an offset of 304 is exactly 19 rows, so row 18 has just left the view and
    // row 19 starts at 0. The height of 176 holds 11 rows, 19 to 29, which reaches the end of the
    // list.
    const auto rows = app::vip::vip_rows_in_view(30, 304, 176);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (std::pair<std::size_t, float>{19, 0}));
    EXPECT_EQ(rows.back().first, 29u);
    using namespace std::chrono;
    // Elapsed time is cut down to whole units, never rounded up: 119 seconds is still one minute
    // and 150 minutes are 2 hours. An offline entry with no known time reads plain "Offline".
    const struct {
        bool online;
        std::optional<nanoseconds> since;
        const char* want;
    } cases[] = {
        {true, std::nullopt, "Online"},
        {false, std::nullopt, "Offline"},
        {false, seconds(59), "Last seen just now"},
        {false, seconds(119), "Last seen a minute ago"},
        {false, minutes(59), "Last seen 59 minutes ago"},
        {false, minutes(90), "Last seen an hour ago"},
        {false, minutes(150), "Last seen 2 hours ago"},
        {false, hours(36), "Last seen yesterday"},
        {false, hours(50), "Last seen 2 days ago"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::vip::vip_status_line(c.online, c.since), c.want) << c.want;
}

class VipApp : public testing::AppFixture {
protected:
    app::vip::VipFeature& vip() const { return app->feature<app::vip::VipFeature>(); }
    void enter(bool with_net, std::vector<VipEntry> list) {
        make_app(with_net);
        app->character = persist::CharacterKey{"Velka", "Hero"};
        app->in_world = true;
        show(std::move(list));
        (void)fake_net.commands();
    }
    // Each call delivers a whole new game state, while the feature keeps what it remembers from
    // the previous one. Calling it twice with a different status therefore plays a VIP going
    // online or offline. The rows are refreshed by hand because the tests read them directly.
    void show(std::vector<VipEntry> list) {
        testing::SnapshotBuilder b;
        auto state = b.build();
        state.social.edit().vip = std::move(list);
        app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
        app->refresh_vip_rows();
    }
};

TEST_F(VipApp, GoingOfflineIsTimedAndShownInTheTooltip) {
    enter(true, {{"Friend", 7, 1}});
    clock.advance(std::chrono::seconds(10));
    // The status flips from 1 to 0 here, so the offline time starts at this moment of the test
    // clock; the 10 seconds before it do not count.
    show({{"Friend", 7, 0}});
    clock.advance(std::chrono::minutes(150));
    // The row's hit rectangle is planted by hand, so the tooltip lookup at (5, 5) finds id 7.
    app->feature<app::dock::DockFeature>().vip_row_hits = {{{0, 0, 100, 16}, 7}};
    EXPECT_EQ(vip().tooltip_at(5, 5), "Last seen 2 hours ago");
    vip().set_marker(7, "  my guild  ", 0);
    EXPECT_EQ(vip().tooltip_at(5, 5), "my guild");
    EXPECT_EQ(app->char_blob_load("vipinfo"), "7\t0\tmy guild\n");
    // A blank description trims to nothing, and with marker 0 the entry has nothing left to store,
    // so its line leaves the record.
    vip().set_marker(7, "   ", 0);
    EXPECT_EQ(app->char_blob_load("vipinfo"), "");
    // Leaving the world forgets the session's online flags and times.
    app->leave_game();
    EXPECT_TRUE(vip().list.went_offline_at.empty());
    EXPECT_TRUE(vip().list.last_online.empty());
}

TEST_F(VipApp, RemovingAndAddingNeedAConnection) {
    // Without a connection, a removal must leave the row in place and offer no undo, and an
    // addition must report false and leave nothing pending.
    enter(false, {{"Friend", 7, 1}});
    vip().remove(7);
    EXPECT_EQ(vip().list.rows.size(), 1u);
    EXPECT_FALSE(app->feature<app::dialogs::undo::UndoFeature>().state.pending);
    EXPECT_FALSE(vip().add("Someone"));
    EXPECT_FALSE(vip().pending_add);

    enter(true, {{"Friend", 7, 1}});
    vip().remove(7);
    // No new world state arrives after the removal; the refresh alone must already show the list
    // without the entry.
    app->refresh_vip_rows();
    EXPECT_TRUE(vip().list.rows.empty());
    ASSERT_TRUE(app->feature<app::dialogs::undo::UndoFeature>().state.pending);
    EXPECT_EQ(app->feature<app::dialogs::undo::UndoFeature>().state.pending->removed,
              app::dialogs::undo::Undone{app::dialogs::undo::RemovedVip{"Friend"}});
    // Undo adds the VIP back by name, which is why the second command below is an AddVip for
    // "Friend" and carries no id.
    app->apply_undo_msg({app::dialogs::undo::UndoMsg::Kind::Undo});
    EXPECT_TRUE(vip().add("  Someone "));
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::get<net::cmd::RemoveVip>(sent[0]).id, 7u);
    EXPECT_EQ(std::get<net::cmd::AddVip>(sent[1]).name, "Friend");
    EXPECT_EQ(std::get<net::cmd::AddVip>(sent[2]).name, "Someone");
    EXPECT_EQ(vip().pending_add->name, "Someone");
}

TEST_F(VipApp, ADoubleClickOpensTheConversation) {
    enter(true, {{"Friend", 7, 1}, {"Other", 8, 1}});
    app->feature<app::dock::DockFeature>().vip_row_hits = {{{0, 0, 100, 16}, 7}, {{0, 16, 100, 16}, 8}};
    // Each wait is the time since the previous click. A gap of 400 ms is too long, but that late
    // click starts a new pair, which 399 ms completes. The click after a double click starts
    // afresh, and y 20 lands on the other row, so neither it nor the return to the first row makes
    // a pair.
    const struct {
        float y;
        int wait_ms;
        std::size_t sent;
    } clicks[] = {{5, 0, 0}, {5, 400, 0}, {5, 399, 1}, {5, 100, 0}, {20, 100, 0}, {5, 100, 0}};
    for (const auto& c : clicks) {
        clock.advance(std::chrono::milliseconds(c.wait_ms));
        app->route_click({}, 10, c.y);
        // Reading the commands also empties them, so each count belongs to this click alone.
        EXPECT_EQ(fake_net.commands().size(), c.sent) << c.wait_ms;
    }
}

}  // namespace
}  // namespace vandel
