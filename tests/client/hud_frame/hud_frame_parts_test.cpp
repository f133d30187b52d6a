// The HUD frame's pieces that need no renderer: the strips cut around the action bars, the top bar's record,
// height and rows, the health colours, how many top-menu entries fit, the stat labels and the invitation
// banner's lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "client/app/hud_frame/frag_counter.hpp"
#include "client/app/hud_frame/hud_frame.hpp"
#include "client/app/hud_frame/invite_banner.hpp"
#include "client/app/hud_frame/ring_arrows.hpp"
#include "client/app/hud_frame/topbar.hpp"
#include "client/app/hud_frame/topmenu.hpp"
#include "client/input_model/shortcuts.hpp"
#include "game/game_state.hpp"

namespace vandel::app::hud_frame {
namespace {

using kemu::graphics::Color;
using kemu::graphics::Rect;

Color part_srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color::from_srgb8(r, g, b, 1.0f); }

TEST(SubtractRect, KeepsThePartsOutsideTheHoleInOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Rect a, b;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {{0, 0, 10, 10}}},
        {"sharing an edge", {0, 0, 10, 10}, {10, 0, 5, 10}, {{0, 0, 10, 10}}},
        {"covering all", {2, 2, 4, 4}, {0, 0, 10, 10}, {}},
        {"in the middle", {0, 0, 10, 10}, {3, 4, 2, 2}, {{0, 0, 10, 4}, {0, 6, 10, 4}, {0, 4, 3, 2}, {5, 4, 5, 2}}},
        {"across the bottom", {0, 0, 10, 10}, {-5, 8, 30, 5}, {{0, 0, 10, 8}}},
        {"NaN hole keeps a's sides", {0, 0, 10, 10}, {nan, 4, 2, 2}, {{0, 0, 10, 4}, {0, 6, 10, 4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(subtract_rect(c.a, c.b), c.expected) << c.name;
}

TEST(StripPieces, FourStripsAroundTheMapSplitAroundBarsAndNoneWhereEmpty) {
    const Rect map{100, 50, 600, 400};
    // Left, right, top, bottom of an 800 x 600 window.
    EXPECT_EQ(strip_pieces(map, {}, 800, 600),
              (std::vector<Rect>{{0, 0, 100, 600}, {700, 0, 100, 600}, {100, 0, 600, 50}, {100, 450, 600, 150}}));
    // The map touching the top and left edges: those strips are skipped.
    EXPECT_EQ(strip_pieces({0, 0, 700, 450}, {}, 800, 600),
              (std::vector<Rect>{{700, 0, 100, 600}, {0, 450, 700, 150}}));
    // A bar lying in the bottom strip splits it into four; one that touches no strip leaves them whole.
    const Rect bar{300, 500, 200, 30};
    const auto pieces = strip_pieces(map, std::vector<Rect>{bar}, 800, 600);
    EXPECT_EQ(std::vector<Rect>(pieces.begin() + 3, pieces.end()),
              (std::vector<Rect>{{100, 450, 600, 50}, {100, 530, 600, 70}, {100, 500, 200, 30}, {500, 500, 200, 30}}));
    EXPECT_EQ(strip_pieces(map, std::vector<Rect>{{200, 100, 50, 50}}, 800, 600).size(), 4u);
}

TEST(TopbarPrefs, DecodesLineByLineAndRoundTrips) {
    using app::hud_frame::TopbarPrefs;
    const auto shown = [](const TopbarPrefs& p) {
        std::string out;
        for (bool b : p.items) out += b ? '1' : '0';
        return out;
    };
    struct Case {
        const char* text;
        const char* rows;
    };
    const Case cases[] = {
        {"", "100000000"},
        {"Magic=1\n", "110000000"},
        {"Experience=0", "000000000"},
        {"magic=1\nMAGIC=1", "100000000"},             // keys are case-sensitive
        {"  Magic  =  1  \n", "110000000"},            // blanks around line, key and value
        {"Magic=yes\nAxe=10\n=1\nFishing", "100000000"},  // other values, empty key, no "="
        {"Sword=1\nSword=0\nClub=1\r\n", "100100000"},  // later lines win; CR is trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(shown(TopbarPrefs::decode(c.text)), c.rows) << c.text;

    EXPECT_EQ(TopbarPrefs{}.encode(),
              "Experience=1\nMagic=0\nAxe=0\nClub=0\nDistance=0\nFist=0\nShielding=0\nSword=0\nFishing=0\n");
    TopbarPrefs odd;
    odd.items = {false, true, false, true, true, false, false, true, true};
    EXPECT_EQ(TopbarPrefs::decode(odd.encode()), odd);
}

TEST(TopbarLayout, HeightAndRowRectanglesFollowTheShownRows) {
    app::hud_frame::TopbarPrefs none, one, three;
    none.items.fill(false);
    three.items = {true, false, true, false, false, false, false, false, true};
    EXPECT_EQ(app::hud_frame::topbar_height(none), 23.0f);
    EXPECT_EQ(app::hud_frame::topbar_height(one), 42.0f);
    EXPECT_EQ(app::hud_frame::topbar_height(three), 61.0f);

    // One row spans the column width it is given; three fill two lines, left column first.
    EXPECT_EQ(app::hud_frame::topbar_rects(7, 4, 286, one), (std::vector<std::pair<std::size_t, Rect>>{{0, {7, 23, 286, 19}}}));
    EXPECT_EQ(app::hud_frame::topbar_rects(7, 4, 143, three),
              (std::vector<std::pair<std::size_t, Rect>>{
                  {0, {7, 23, 143, 19}}, {2, {150, 23, 143, 19}}, {8, {7, 42, 143, 19}}}));
}

TEST(TopbarHealth, FillColourStepsDownAtItsThresholds) {
    struct Case {
        std::uint32_t percent;
        Color colour;
    };
    const Case cases[] = {{100, part_srgb(0, 188, 0)},  {93, part_srgb(0, 188, 0)},    {92, part_srgb(80, 161, 80)},
                          {61, part_srgb(80, 161, 80)}, {60, part_srgb(161, 161, 0)},  {31, part_srgb(161, 161, 0)},
                          {30, part_srgb(191, 10, 10)}, {9, part_srgb(191, 10, 10)},   {8, part_srgb(145, 15, 15)},
                          {4, part_srgb(145, 15, 15)},  {3, part_srgb(133, 12, 12)},   {0, part_srgb(133, 12, 12)}};
    for (const auto& c : cases) EXPECT_EQ(app::hud_frame::health_fill(c.percent), c.colour) << c.percent;
}

TEST(TopmenuEntryCount, FitsTheWindowLessTheLabels) {
    struct Case {
        std::optional<float> window;
        bool fps, ping;
        std::optional<std::pair<float, float>> widths;
        std::uint8_t count;
    };
    const Case cases[] = {
        {420, false, false, std::nullopt, 15},  // 412 px: every entry, no more button
        {419, false, false, std::nullopt, 14},  // 411 px: 14 and the more button
        {396, false, false, std::nullopt, 14},  // 388 px
        {395, false, false, std::nullopt, 13},
        {84, false, false, std::nullopt, 1},  // 76 px: one entry and the more button
        {83, false, false, std::nullopt, 0},  // the options and more buttons only
        {std::nullopt, true, true, std::nullopt, 15},  // no window yet: 1272 px less 100
        // The labels' reserve: their rounded-up widths, 12 px between two, 4 px more, never under 96 px.
        {520, true, true, std::pair{40.0f, 60.0f}, 14},   // 512 - 116 = 396
        {500, true, false, std::pair{40.2f, 0.0f}, 14},   // 492 - 96 = 396
        {600, true, true, std::pair{90.0f, 100.0f}, 13},  // 592 - 206 = 386
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::hud_frame::entry_count(c.window, c.fps, c.ping, c.widths), c.count) << c.window.value_or(-1);
    }
}

TEST(TopmenuEntries, AHintNamesOnlyTheKeyTheShortcutTableGivesThatEntry) {
    using input_model::shortcuts::CtrlShortcut;
    // The shortcuts that work a top-menu toggle, by toggle id.
    using app::ToggleId;
    const std::pair<ToggleId, CtrlShortcut> toggled_by[] = {{ToggleId::Battle, CtrlShortcut::BattleList},
                                                            {ToggleId::Vip, CtrlShortcut::VipList},
                                                            {ToggleId::MapView, CtrlShortcut::Minimap}};
    for (const auto& entry : app::hud_frame::entries) {
        if (!entry.hint) continue;
        SCOPED_TRACE(std::string(entry.id));
        // Every hint is "Ctrl+" and a letter.
        ASSERT_EQ(entry.hint->size(), 6u);
        ASSERT_TRUE(entry.hint->starts_with("Ctrl+"));
        const auto key = static_cast<kemu::platform::Key>((*entry.hint)[5] - 'A');
        const auto shortcut = input_model::shortcuts::shortcut_for({}, key, {true, false, false});
        ASSERT_TRUE(shortcut);
        const auto toggle = std::ranges::find(toggled_by, *shortcut, &std::pair<ToggleId, CtrlShortcut>::second);
        ASSERT_NE(toggle, std::end(toggled_by));
        EXPECT_EQ(toggle->first, entry.toggle);
    }
}

TEST(TopmenuLabels, TextsColoursAndPlaces) {
    EXPECT_EQ(app::hud_frame::fps_text(60).resolve().str(), "FPS 60");
    EXPECT_EQ(app::hud_frame::ping_text(42).resolve().str(), "Ping 42 ms");
    EXPECT_EQ(app::hud_frame::ping_text(std::nullopt).resolve().str(), "Ping ??");
    const Color grey = part_srgb(130, 126, 118), red = part_srgb(228, 100, 100);
    EXPECT_EQ(app::hud_frame::ping_colour(500), red);
    EXPECT_EQ(app::hud_frame::ping_colour(499), grey);
    EXPECT_EQ(app::hud_frame::ping_colour(std::nullopt), grey);

    using app::hud_frame::StatLabel;
    EXPECT_EQ(app::hud_frame::stat_labels(true, 58, std::optional<std::uint16_t>{700}, 10, 20),
              (std::vector<StatLabel>{{"FPS 58", 10, 20, grey, 9}, {"Ping 700 ms", 60, 20, red, 9}}));
    // Without the FPS label the ping label takes the first place.
    EXPECT_EQ(app::hud_frame::stat_labels(false, 58, std::optional<std::uint16_t>{}, 10, 20),
              (std::vector<StatLabel>{{"Ping ??", 10, 20, grey, 9}}));
    EXPECT_TRUE(app::hud_frame::stat_labels(false, 58, std::nullopt, 10, 20).empty());
}

TEST(InviteBanner, ThreeLeadersThenACountOfTheRest) {
    kemu::game::GameState game;
    const std::uint32_t player = 7;
    const auto invite = [&](std::uint32_t key, std::string leader, bool has_leader = true) {
        kemu::game::PartyState party;
        party.key = key;
        party.members.push_back({.id = key * 10, .name = "member"});
        party.members.push_back({.id = key * 10 + 1, .name = std::move(leader), .leader = has_leader});
        party.invitations.push_back({player, "Eve"});
        game.social.edit().parties[key] = party;
    };
    invite(1, "Ann");
    invite(2, "Bo");
    invite(3, "Cy", false);  // no leader: no line
    invite(4, "Di");
    EXPECT_EQ(invite_banner_lines(game, player),
              (std::vector<std::string>{"Ann invited you to a party", "Bo invited you to a party",
                                        "Di invited you to a party"}));
    invite(5, "Ed");
    EXPECT_EQ(invite_banner_lines(game, player).back(), "+1 more invitation(s)");
    EXPECT_EQ(invite_banner_lines(game, player).size(), 4u);
}

TEST(FragArea, MovesBelowTheStatLabelsOnlyWhenTheyReachIntoTheWorld) {
    const Rect world{10, 30, 500, 300};
    EXPECT_EQ(frag_area(world, std::nullopt), world);
    EXPECT_EQ(frag_area(world, 40.0f), (Rect{10, 44, 500, 286}));
    EXPECT_EQ(frag_area(world, 20.0f), world);
}

TEST(RingArrowLabel, DistanceAndTheSignedFloorDifference) {
    const std::pair<app::party::NavArrow, const char*> cases[] = {
        {{20, 0, 0, 1}, "20 sqm"}, {{20, 0, 1, 1}, "20 sqm +1F"}, {{20, 0, -1, 1}, "20 sqm -1F"}};
    for (const auto& [arrow, text] : cases) EXPECT_EQ(ring_arrow_label(arrow), text);
}

}  // namespace
}  // namespace vandel::app::hud_frame
