// Choosing a character: the entry's address, the last used character, scrolling, double clicks, the
// waiting list and play_selected's three ways into the world.

#include <gtest/gtest.h>

#include "client/app/charlist/char_select.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using kemu::protocol::login::Character;
using vandel::testing::read_file;
namespace login = app::login;
namespace charlist = app::charlist;

// The addresses hold the first octet in the lowest byte, so 0x0100007F reads 7F, 00, 00, 01. Only
// Bea carries the extra string, and Cid alone is in another world, which lets the tests tell
// entries apart by each part.
const std::vector<Character> three = {
    {"Ann", "Aurel", std::nullopt, 0x0100007F, 7172},
    {"Bea", "Aurel", std::string("tok"), 0x0200007F, 7173},
    {"Cid", "Brisk", std::nullopt, 0x0300007F, 7174},
};

// 0x0200007F taken from its lowest byte up gives 7F, 00, 00, 02, the octets expected here; read
// from the top byte down they would come out reversed.
TEST(CharSelect, EntryDestinationReadsTheWireOrderAddress) {
    const auto d = charlist::entry_destination(three[1]);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->first, (net::SocketAddress{"127.0.0.2", 7173}));
    EXPECT_EQ(d->second, "tok");
}

TEST(CharSelect, TheLastUsedRecordNamesAnEntryExactly) {
    struct Case {
        std::string record;
        std::optional<std::size_t> index;
    };
    // A record is the world on one line and the name on the next, and both must match the same
    // entry, case included. "Brisk" and "Ann" both occur in the list, but in different entries, so
    // that record finds nothing; CR LF line ends are accepted.
    const std::vector<Case> cases = {
        {"Aurel\nBea\n", 1},   {"Brisk\r\nCid\r\n", 2}, {"Aurel\nbea\n", std::nullopt},
        {"Aurel\n", std::nullopt}, {"", std::nullopt},    {"Brisk\nAnn\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(charlist::last_used_index(three, c.record), c.index) << c.record;
    EXPECT_EQ(charlist::find_name_ascii_ci(three, "bEA"), 1u);
    // In UTF-8 the two letters are C3 89 and C3 A9, which differ by 0x20 just as ASCII cases do,
    // so folding byte by byte without a range check would wrongly match them.
    const std::vector<Character> accented = {{"\u00c9mil", "W", {}, 0, 0}};
    EXPECT_EQ(charlist::find_name_ascii_ci(accented, "\u00e9mil"), std::nullopt);  // only ASCII letters fold
}

TEST(CharSelect, ScrollingKeepsTheListInRange) {
    // The arguments are the first row shown, the selection, whether to keep it in view, and the
    // entry count. Showing row 9 of 10 from row 4 means six rows fit, so the first row is at most
    // 10 - 6 = 4, and 0 when the list has six entries or fewer.
    EXPECT_EQ(charlist::scroll_to_show(0, 9, true, 10), 4u);
    EXPECT_EQ(charlist::scroll_to_show(4, 2, true, 10), 2u);
    EXPECT_EQ(charlist::scroll_to_show(3, 9, false, 10), 3u);  // a wheel may scroll the selection out of view
    EXPECT_EQ(charlist::scroll_to_show(2, 2, true, 3), 0u);
    EXPECT_EQ(charlist::scrolled(3, -100, 10), 0u);
    EXPECT_EQ(charlist::scrolled(3, 100, 10), 4u);
    EXPECT_EQ(charlist::scrolled(0, 100, 3), 0u);
}

TEST(CharSelect, TheWaitingListCountsDownInWholeSeconds) {
    const kemu::base::SteadyTime t0{};
    // 90061 s is 1 d 1 h 1 min 1 s, so every unit is non-zero and the text can be seen to keep
    // just the two largest.
    const login::WaitingList waiting{"Too many players.", t0, t0 + 90061s};
    EXPECT_EQ(waiting.time_text(t0), "Trying to reconnect in 1d 1h.");
    EXPECT_EQ(waiting.time_text(t0 + 86400s), "Trying to reconnect in 1h 1m.");
    // 75.4 s left reads as 75 s, yet the half second left below reads as 1 s, not 0 s. Past the
    // deadline the text stays at 0 s instead of going negative.
    EXPECT_EQ(waiting.time_text(t0 + 90061s - 75s - 400ms), "Trying to reconnect in 1m 15s.");
    EXPECT_EQ(waiting.time_text(t0 + 90061s - 500ms), "Trying to reconnect in 1s.");
    EXPECT_EQ(waiting.time_text(t0 + 100000s), "Trying to reconnect in 0s.");
}

class AppCharSelect : public vandel::testing::AppFixture {
protected:
    app::login::LoginFeature& login() const { return app->feature<app::login::LoginFeature>(); }

    app::charlist::CharListFeature& charlist() const { return app->feature<app::charlist::CharListFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        // play_selected sends nothing without these login details, so they are set for every test;
        // they need the app that make_app creates.
        app->relogin = app::session::Relogin{42, Secret("pw\x1f\x1f" + device_id)};
        charlist().characters = three;
        app->set_screen(Screen::CharSelect);
    }
    std::size_t count_enter_world() {
        std::size_t n = 0;
        // Reading the commands also takes them out of the fake network, so this counts the entries
        // since the last read, and other commands are dropped with them.
        for (const auto& c : fake_net.commands()) n += std::holds_alternative<net::cmd::EnterWorld>(c);
        return n;
    }
};

TEST_F(AppCharSelect, ADirectEntrySendsEnterWorldAndRemembersTheCharacter) {
    charlist().selected = 1;
    app->play_selected();
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    const auto& enter = std::get<net::cmd::EnterWorld>(sent[0]);
    EXPECT_EQ(enter.account, 42u);
    EXPECT_EQ(enter.address, (net::SocketAddress{"127.0.0.2", 7173}));
    EXPECT_EQ(enter.extra, "tok");
    EXPECT_EQ(enter.character, "Bea");
    EXPECT_EQ(enter.password, app->relogin->password);
    EXPECT_EQ(read_file(config / "blobs" / "client" / "last_used_character.txt"), "Aurel\nBea\n");
    // The first entry uses up the login: from now on play_selected has to log in again before it
    // can enter.
    EXPECT_TRUE(app->needs_relogin);
    EXPECT_EQ(login().form.connect_step, login::ConnectStep::World);
    EXPECT_EQ(app->pending_identity, (persist::CharacterKey{"Aurel", "Bea"}));
}

// The record is line based, so control characters are dropped before writing: "Aur\nel" becomes
// "Aurel". The name literal is split because "\x01a" would be read as one escape.
TEST_F(AppCharSelect, ANameWithALineBreakKeepsToItsLineOfTheRecordAndIsChosenAgain) {
    // Names as a server may send them: a line feed in the world, a control character and U+0085 in the name.
    const std::vector<Character> odd = {three[0], {"Be\x01" "a\xC2\x85", "Aur\nel", std::nullopt, 0x0200007F, 7173}};
    charlist().characters = odd;
    charlist().selected = 1;
    app->play_selected();
    EXPECT_EQ(read_file(config / "blobs" / "client" / "last_used_character.txt"), "Aurel\nBea\n");

    // The next list selects that character again.
    fake_net.push(net::ev::CharacterList{{odd, std::nullopt, 0}});
    // The record holds the stripped names while this list still carries the raw ones, so a plain
    // comparison of the two would not find the entry.
    app->woken();
    ASSERT_EQ(app->screen, Screen::CharSelect);
    EXPECT_EQ(charlist().selected, 1u);
}

TEST_F(AppCharSelect, ADoubleClickEntersOnceAndIsUsedUp) {
    struct Click {
        std::size_t row;
        std::chrono::milliseconds after;
        std::size_t entries;  // enter-world commands sent by this click
    };
    const std::vector<Click> clicks = {
        {0, 0ms, 0}, {0, 400ms, 0},  // 400 ms apart: only selects
        {1, 100ms, 0},               // another row: only selects
        {1, 399ms, 1},               // 399 ms: enters
        {1, 100ms, 0},               // the double click was used up, and an entry is under way
    };
    for (const auto& click : clicks) {
        // The clock moves before the click, so each time is the gap since the previous click; the
        // limit of 400 ms is itself too late.
        clock.advance(click.after);
        charlist().row_clicked(click.row);
        EXPECT_EQ(charlist().selected, click.row);
        EXPECT_EQ(count_enter_world(), click.entries);
    }
    // Enter or the play button while the entry is under way does nothing either.
    app->play_selected();
    EXPECT_EQ(count_enter_world(), 0u);
}

TEST_F(AppCharSelect, NothingHappensWithoutALoginOrAValidSelection) {
    // With three entries, index 3 is the first one out of range. The second half selects a valid
    // row, so there the missing login alone stops the entry.
    charlist().selected = 3;
    app->play_selected();
    charlist().selected = 0;
    app->relogin.reset();
    app->play_selected();
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_FALSE(login().form.connecting);
}

TEST_F(AppCharSelect, ALaterEntryLogsInAgainFirstAndABadServerAddressStopsIt) {
    app->needs_relogin = true;
    charlist().selected = 2;
    app->play_selected();
    auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    const auto& relog = std::get<net::cmd::Login>(sent[0]);
    EXPECT_EQ(relog.account, 42u);
    EXPECT_EQ(relog.password, app->relogin->password);
    // The name is kept while the login runs, as the entry itself can only follow once the account
    // has answered.
    EXPECT_EQ(app->pending_character, "Cid");
    EXPECT_EQ(login().form.connect_step, login::ConnectStep::Account);

    // An attempt under way makes play_selected do nothing, so it is ended by hand to let the
    // second call get as far as the server address.
    login().form.connecting = false;
    login().form.server_host = "example.org";
    app->play_selected();
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_EQ(login().form.error, "Server must be an IP:port");
    // The name left by the first call is cleared too, so the failed attempt leaves no character
    // waiting to enter.
    EXPECT_EQ(app->pending_character, std::nullopt);
    EXPECT_FALSE(login().form.connecting);
}

TEST_F(AppCharSelect, WhileInTheWorldTheSameCharacterReturnsAndAnotherLogsOutFirst) {
    app->in_world = true;
    app->character_name = "Ann";
    charlist().selected = 0;
    app->play_selected();
    EXPECT_EQ(app->screen, Screen::InGame);
    EXPECT_TRUE(fake_net.commands().empty());

    // The first call switched to the game screen, so the list is put back before another character
    // is chosen.
    app->set_screen(Screen::CharSelect);
    charlist().selected = 2;
    app->play_selected();
    EXPECT_EQ(app->screen, Screen::InGame);
    const auto sent = fake_net.commands();
    // Only the logout goes out now; Cid is kept in switch_target, and no entry is sent while Ann
    // is still in the world.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::Logout>(sent[0]));
    EXPECT_TRUE(app->logout_pending);
    EXPECT_FALSE(app->logout_to_login);
    EXPECT_EQ(app->switch_target->name, "Cid");
}

}  // namespace
}  // namespace vandel
