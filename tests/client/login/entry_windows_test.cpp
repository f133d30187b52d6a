// The connection-state windows, the asset error window and the update gate, opened in the application's own
// tree and laid out there: their sizes, what they say, and what their buttons and keys do to the application.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/app/login/entry_windows.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/app/update_gate/update_window.hpp"
#include "client/support/app_fixture.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "ui/paint.hpp"
#include "ui/text.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::ui::strings::Text;
using kemu::ui::tree::RootSpec;
using kemu::ui::tree::Ui;
namespace ev = kemu::platform::input;

// connect_root() gives this error a title of its own, "Connection Lost". The line break in it is
// one of the places where the message is split when it is wrapped.
constexpr std::string_view connection_lost =
    "Your connection has been lost.\nEither your network or the server went down.";

// A text that wraps to exactly `lines` lines at 348 px and text size 12.
std::string text_of_lines(const kemu::ui::text::TextMetrics& metrics, std::size_t lines) {
    // The first loop adds words until the wanted number of lines is reached; the second goes on
    // while one more word still fits. The last line is thus full, and a window that wrapped at a
    // smaller width would come out one line taller. Both numbers must be those the windows wrap
    // with.
    std::string text;
    while (metrics.wrap(text, 12, 348).size() < lines) text += text.empty() ? "word" : " word";
    while (metrics.wrap(text + " word", 12, 348).size() == lines) text += " word";
    return text;
}

// Sets up an application with a tree but no real window. Tests open a root straight from its
// builder, read its texts and sizes from the laid-out tree, and send clicks and keys through the
// application's own input.
class EntryWindows : public testing::AppFixture {
protected:
    // The feature is looked up at each call, so no reference to an application that has been
    // replaced is kept.
    app::login::LoginFeature& login() const { return app->feature<app::login::LoginFeature>(); }

    // The fonts are set up before the application, whose tree measures text, and TearDown() lets
    // them go after it.
    void SetUp() override {
        AppFixture::SetUp();
        fonts.emplace();
        make_app();
        // The empty callback does no work; its result tells whether the application has a UI.
        // tree() dereferences the pointer without a check, so the setup must stop here if there is
        // none.
        ASSERT_TRUE(app->with_ui([](ClientApp&, Ui&) {}));
        // With no window to give a size, the area is set by hand. The banner test counts on the
        // width of 800 when it expects the middle at 400.
        tree().viewport = {0, 0, 800, 600};
        tree().center_area = tree().viewport;
    }
    // The application goes first, as its tree may still use the fonts.
    void TearDown() override {
        app.reset();
        fonts.reset();
        AppFixture::TearDown();
    }

    // Valid only once SetUp() has made sure of the tree.
    Ui& tree() { return *app->ui.tree; }
    const kemu::ui::text::TextMetrics& metrics() { return tree().metrics; }

    // Opens the root and lays the tree out: every text it paints, in painting order.
    std::vector<std::string> open(RootSpec root_spec) {
        // The builder's result is moved into the tree. The root stays open afterwards, so a test
        // that opens the same key again closes it first.
        tree().open(std::move(root_spec));
        // Layout happens in the frame, at the manual clock's time. rect(), click() and the painted
        // texts depend on it.
        tree().frame(kemu::ui::AppRef(std::as_const(*app)), clock.now());
        // The canvas collects the drawing in queues, so the texts can be read back without a
        // renderer.
        kemu::graphics::DrawQueues queues;
        kemu::ui::paint::QueueCanvas canvas(queues);
        kemu::ui::paint::NoSprites sprites;
        tree().paint(canvas, sprites);
        std::vector<std::string> out;
        // The texts are kept by layer, and walking the layers from the first gives the order in
        // which they lie over each other.
        for (std::size_t i = 0; i < kemu::graphics::layer_count; ++i) {
            for (const auto& t : queues.band(i).texts) out.push_back(t.text);
        }
        return out;
    }
    // A missing path is reported with its name, and an empty rectangle is returned so that the
    // test can go on to its other checks instead of reading an empty optional.
    kemu::graphics::Rect rect(std::string_view path) {
        auto r = tree().logical_rect(path);
        EXPECT_TRUE(r) << path;
        return r.value_or(kemu::graphics::Rect{});
    }
    // Tells an absent widget, which gives nothing, from one whose text is empty. The loop over the
    // message lines uses this to find the last one.
    std::optional<std::string> shown(std::string_view path) {
        const auto id = tree().find(path);
        if (!id) return std::nullopt;
        return tree().node(*id).widget->state().text;
    }
    // A key press through the application's UI input, as the router offers it.
    void key(kemu::platform::Key code) {
        // Sends the press alone, without modifiers or a release; the windows act on the press.
        app->ui_input(ev::Key{code, {}, true}, kemu::ui::input::BandRange::all());
    }
    // Needs a laid-out tree, so open() comes first. A missing path ends this function, not the
    // test that called it, and the test's next checks then fail as well.
    void click(std::string_view path) {
        const auto r = tree().rect(path);
        ASSERT_TRUE(r) << path;
        const auto all = kemu::ui::input::BandRange::all();
        // The button events are given no position here, so the pointer has to be moved to the
        // middle of the widget first. Press and release both follow, to make a whole click.
        app->ui_input(ev::MouseMoved{r->x + r->w / 2, r->y + r->h / 2}, all);
        app->ui_input(ev::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}}, all);
        app->ui_input(ev::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}}, all);
    }

    // Optional so that SetUp() and TearDown() decide when the fonts come and go, relative to the
    // application.
    std::optional<kemu::graphics::testing::AssetsFixture> fonts;
};

// Compares whole painted texts, so part of a line does not count, and a message that wraps can be
// found only by one of its lines.
bool contains(const std::vector<std::string>& texts, std::string_view s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

// Feeds error texts line by line through asset_error_rows(), covering the start-up wording and the
// lines that come close to it but must pass unchanged.
TEST(AssetErrorRows, EachFailureLineBecomesASentenceAndItsPathOtherLinesStayAsTheyAre) {
    // An absent path and an empty one differ: the first marks a line shown as it came, the second
    // a recognised line with nothing between its quotes.
    struct Row {
        std::string text;
        std::optional<std::string> path;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> rows;
    };
    // The expected sentence is built from the same string entry as the window's, so these cases
    // check which kind and file are picked out. The wording itself is checked in the test of the
    // asset window.
    const auto sentence = [](const char* kind, const char* file) {
        return Text::fmt(432, {{"kind", kind}, {"file", file}}).resolve().str();
    };
    // The file name is what follows the last slash or backslash of the path, or the whole path
    // without one. A closing quote is required, and a single quote at the end must not serve as
    // both opening and closing. A line break at the end adds no row, while an empty line between
    // two others keeps its own.
    const Case cases[] = {
        {"both files, as start-up words it",
         "Unable to load dat file, please place a valid dat in '/opt/vandel/assets/things/800/Velka.dat'\n"
         "Unable to load spr file, please place a valid spr in '/opt/vandel/assets/things/800/Velka.spr'",
         {{sentence("dat", "Velka.dat"), "/opt/vandel/assets/things/800/Velka.dat"},
          {sentence("spr", "Velka.spr"), "/opt/vandel/assets/things/800/Velka.spr"}}},
        {"backslash paths still give the file's name",
         "Unable to load dat file, please place a valid dat in 'C:\\Games\\Vandel\\things\\800\\Velka.dat'\r\n",
         {{sentence("dat", "Velka.dat"), "C:\\Games\\Vandel\\things\\800\\Velka.dat"}}},
        {"a path without a separator is the file itself",
         "Unable to load spr file, please place a valid spr in 'Velka.spr'",
         {{sentence("spr", "Velka.spr"), "Velka.spr"}}},
        {"no closing quote: shown as it is",
         "Unable to load dat file, please place a valid dat in '/a/Velka.dat",
         {{"Unable to load dat file, please place a valid dat in '/a/Velka.dat", std::nullopt}}},
        {"nothing after the quote: shown as it is", "Unable to load dat file, please place a valid dat in '",
         {{"Unable to load dat file, please place a valid dat in '", std::nullopt}}},
        {"an empty path between the quotes", "Unable to load dat file, please place a valid dat in ''",
         {{sentence("dat", ""), ""}}},
        {"no separator words", "Unable to load the map", {{"Unable to load the map", std::nullopt}}},
        {"14 bytes or fewer are never rewritten", "Unable to load", {{"Unable to load", std::nullopt}}},
        {"an empty line between two", "first\n\nlast",
         {{"first", std::nullopt}, {"", std::nullopt}, {"last", std::nullopt}}},
        {"no text, no rows", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = app::login::asset_error_rows(c.text);
        // The sizes must agree before the loop, which uses the same index for both lists.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text.resolve().str(), c.rows[i].text);
            EXPECT_EQ(rows[i].path, c.rows[i].path);
        }
    }
}

// waiting_progress() gets the time as an argument, so the cases need neither a clock nor an
// application.
TEST(WaitingProgress, TheBarFillsWhileTheWaitRuns) {
    // An arbitrary start well above zero, so that times before it can be formed as well.
    const kemu::base::SteadyTime t0{std::chrono::seconds(100)};
    struct Case {
        const char* name;
        std::optional<app::login::WaitingList> waiting;
        kemu::base::SteadyTime now;
        float fraction;
    };
    // The share is the time passed over the length of the wait, held between 0 and 1: 5 s of 10 s
    // give 0.5, 30 s give 1 and not 3, and 3 s too early give 0. A length of zero or less counts
    // as full, which also avoids a division by zero.
    const Case cases[] = {
        {"no waiting list", std::nullopt, t0, 0.0f},
        {"at the start", app::login::WaitingList{"m", t0, t0 + 10s}, t0, 0.0f},
        {"half way", app::login::WaitingList{"m", t0, t0 + 10s}, t0 + 5s, 0.5f},
        {"past the end", app::login::WaitingList{"m", t0, t0 + 10s}, t0 + 30s, 1.0f},
        {"a clock before the start", app::login::WaitingList{"m", t0, t0 + 10s}, t0 - 3s, 0.0f},
        {"a wait of no length is full at once", app::login::WaitingList{"m", t0, t0}, t0, 1.0f},
        {"an end before the start is full too", app::login::WaitingList{"m", t0, t0 - 1s}, t0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(app::login::waiting_progress(c.waiting, c.now), c.fraction);
    }
}

// Opens each window with known content and compares its outer size, so a change of a margin, gap
// or line height shows up as a wrong number here.
TEST_F(EntryWindows, WindowsGrowSixteenPixelsALineAroundTheirFixedParts) {
    const std::string three_lines = text_of_lines(metrics(), 3);
    // Makes sure the helper's text really has three lines; otherwise a wrong height below would
    // point at the window instead of the text.
    ASSERT_EQ(metrics().wrap(three_lines, 12, 348).size(), 3u);
    login().form.connecting = true;
    struct Case {
        const char* name;
        // Builders are stored, not finished roots, because a root is moved into the tree when
        // opened and should be built just before that.
        std::function<RootSpec()> build;
        const char* key;
        float width, height;
    };
    // One line of 16 and fixed parts of 70 give 86, and three lines give 48 + 70 = 118. An empty
    // message still counts as one line. The waiting list has 36 more for its bar and gaps: 16 + 36
    // + 70 = 122, and 138 with two lines. In the gate, the versions and the download add 40 each:
    // 108, 148, 188.
    const Case cases[] = {
        {"connect, one line of progress", [&] { return app::login::connect_root(login().form, metrics()); }, "connect",
         360, 86},
        {"a rejection of three lines", [&] { return app::login::rejection_root(three_lines, metrics()); },
         "login_rejected", 360, 118},
        {"an empty rejection keeps one line", [&] { return app::login::rejection_root("", metrics()); },
         "login_rejected", 360, 86},
        {"an empty waiting list: 16 + 12 + 6 + 6 + 12 + 70",
         [&] { return app::login::waiting_root("", metrics()); }, "waiting_list", 360, 122},
        {"a waiting list of two lines", [&] { return app::login::waiting_root("First.\nSecond.", metrics()); },
         "waiting_list", 360, 138},
        {"two missing files: two rows with paths, 8 apart",
         [&] {
             // The dereference is fine because two files are named, so there is a message.
             return app::login::asset_root(*app::login::asset_error_message("/a/Velka.dat", "/a/Velka.spr"), metrics());
         },
         "asset_error", 420, 142},
        {"the gate alone", [] { return app::update_gate::update_root_for("v1", std::nullopt, std::nullopt); },
         "update_gate", 360, 108},
        {"the gate with versions", [] { return app::update_gate::update_root_for("v1", "v2", std::nullopt); },
         "update_gate", 360, 148},
        {"the gate with versions and the download",
         [] { return app::update_gate::update_root_for("v1", "v2", "https://example.org/download"); }, "update_gate",
         360, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.build());
        const auto r = rect(c.key);
        EXPECT_EQ(r.w, c.width);
        EXPECT_EQ(r.h, c.height);
        // Several cases share a key, so the root is closed before the next one opens under it.
        tree().close(c.key);
    }
}

// Runs one form through several errors and steps and compares title, message, button and the
// target of Enter, which have to change together.
TEST_F(EntryWindows, TheConnectWindowShowsProgressOrTheErrorTheFormDoesNotShowItself) {
    struct Case {
        const char* name;
        std::optional<std::string> error;
        app::login::ConnectStep step;
        const char* title;
        std::string line;
        const char* button;
    };
    // Only an error of the modal place replaces the progress text and turns CANCEL into OK. Errors
    // shown inline on the form or in the rejection window leave this window with its progress, so
    // no error appears twice. For progress the step picks the line: the login server for Account,
    // the world for World.
    const Case cases[] = {
        {"logging in", std::nullopt, app::login::ConnectStep::Account, "Connection", "Connecting to the login server…",
         "cancel"},
        {"entering the world", std::nullopt, app::login::ConnectStep::World, "Connection", "Entering the world…",
         "cancel"},
        {"a wrong password shows on the form", "login rejected: Account name or password is not correct.",
         app::login::ConnectStep::Account, "Connection", "Connecting to the login server…", "cancel"},
        {"a rejection has its own window", "login rejected: The server is closed.", app::login::ConnectStep::Account,
         "Connection", "Connecting to the login server…", "cancel"},
        {"a bad address", "Server must be an IP:port", app::login::ConnectStep::Account, "Connection",
         "Server must be an IP:port", "ok"},
        {"the connection was lost", std::string(connection_lost), app::login::ConnectStep::World, "Connection Lost",
         "Your connection has been lost. Either your network or the server went down.", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        login().form.error = c.error;
        login().form.connect_step = c.step;
        const auto texts = open(app::login::connect_root(login().form, metrics()));
        EXPECT_TRUE(contains(texts, c.title));
        const auto first = shown("connect/message/0");
        // Without a first line the dereference below would have no value, so the test stops here.
        ASSERT_TRUE(first);
        // The lost-connection text wraps into lines of its words.
        std::string all = *first;
        // Collects further lines until a number has no widget, joined by blanks. This keeps the
        // comparison independent of where the text wraps; the break inside the lost-connection
        // text becomes a blank as well.
        for (std::size_t i = 1; auto more = shown(fmt::format("connect/message/{}", i)); ++i) all += " " + *more;
        EXPECT_EQ(all, c.line);
        // The string is built so that characters are compared; two const char pointers would be
        // compared by address.
        EXPECT_EQ(shown(fmt::format("connect/{}", c.button)), std::string(c.button) == "ok" ? "OK" : "CANCEL");
        // Enter must lead to the button that is on screen, so its target changes with the button.
        EXPECT_EQ(tree().root("connect")->enter_target,
                  std::string(c.button) == "ok" ? std::optional<std::string_view>("ok")
                                                : std::optional<std::string_view>("cancel"));
        tree().close("connect");
    }
}

TEST_F(EntryWindows, TheRejectionsOkAndEnterAndEscapeEachDismissIt) {
    // Dismissing clears the error, so each way of doing it starts by setting the error again.
    for (const char* how : {"ok", "enter", "escape"}) {
        SCOPED_TRACE(how);
        login().form.error = "login rejected: The server is closed.";
        // rejection() gives the text without its "login rejected: " prefix, and that is what the
        // window shows. It has a value here because the error was just set to such a text.
        const auto texts = open(app::login::rejection_root(*login().form.rejection(), metrics()));
        EXPECT_TRUE(contains(texts, "Login"));
        EXPECT_EQ(shown("login_rejected/message/0"), "The server is closed.");
        if (std::string_view(how) == "ok") click("login_rejected/ok");
        if (std::string_view(how) == "enter") key(kemu::platform::Key::Enter);
        if (std::string_view(how) == "escape") key(kemu::platform::Key::Escape);
        EXPECT_EQ(login().form.error, std::nullopt);
        // The check above concerns the form; closing the root here gives the next round a clean
        // tree.
        tree().close("login_rejected");
    }
}

// Follows one wait from its start: the message split at its line break, the countdown after 5 s,
// and the cancel.
TEST_F(EntryWindows, TheWaitingListCountsDownAndItsCancelLeavesIt) {
    // Start and end come from the manual clock, so the countdown moves only when the test advances
    // it.
    login().state.waiting = app::login::WaitingList{"You are number 3 in the queue.\nPlease wait.", clock.now(),
                                                       clock.now() + 20s};
    const auto texts = open(app::login::waiting_root(login().state.waiting->message, metrics()));
    EXPECT_TRUE(contains(texts, "Waiting List"));
    EXPECT_EQ(shown("waiting_list/message/0"), "You are number 3 in the queue.");
    EXPECT_EQ(shown("waiting_list/message/1"), "Please wait.");
    EXPECT_EQ(shown("waiting_list/countdown"), "Trying to reconnect in 20s.");
    clock.advance(5s);
    // The countdown is worked out during a frame, so advancing the clock needs another frame to
    // show: 20 s less 5 s leaves 15 s. The root is not opened again, as the open one must update
    // itself.
    tree().frame(kemu::ui::AppRef(std::as_const(*app)), clock.now());
    EXPECT_EQ(shown("waiting_list/countdown"), "Trying to reconnect in 15s.");
    click("waiting_list/cancel");
    // Leaving the queue means that the waiting state itself is gone, and with it the time of the
    // next try.
    EXPECT_FALSE(login().state.waiting);
}

// Two fields are involved: asset_error holds the failure, asset_error_shown whether its window is
// wanted. OK may change only the second.
TEST_F(EntryWindows, TheAssetWindowNamesEachFileAndItsPlaceAndItsOkDismissesIt) {
    login().state.asset_error = app::login::asset_error_message("/opt/x/things/800/Velka.dat", std::nullopt);
    login().state.asset_error_shown = true;
    const auto texts = open(app::login::asset_root(*login().state.asset_error, metrics()));
    EXPECT_TRUE(contains(texts, "Missing Game Files"));
    // With one file missing there is a single row, numbered 0, holding the sentence and below it
    // the path.
    EXPECT_EQ(shown("asset_error/rows/0/message/0"), "Unable to load the dat file. Place a valid Velka.dat in:");
    EXPECT_EQ(shown("asset_error/rows/0/path"), "/opt/x/things/800/Velka.dat");
    click("asset_error/ok");
    EXPECT_FALSE(login().state.asset_error_shown);
    // The failure stays: logins remain blocked after the window is gone.
    EXPECT_TRUE(login().state.asset_error);
}

// Opens the gate in its fullest form, reads its texts, then uses the button and the link and looks
// at the commands the application started.
TEST_F(EntryWindows, TheGateShowsBothVersionsAndTheDownloadAddressAndItsButtonsReachTheLauncherSteps) {
    login().form.site = "https://example.org/";
    const auto texts = open(app::update_gate::update_root_for("v0.12.5", "v0.13.0", "https://example.org/download"));
    for (const char* s : {"Client Update", "Your version is out of date.",
                          "Close the game and open the Launcher to update.", "Latest version", "Your version",
                          "Launcher not found. Download it at:", "https://example.org/download", "UPDATE"}) {
        EXPECT_TRUE(contains(texts, s)) << s;
    }
    EXPECT_EQ(shown("update_gate/latest"), "v0.13.0");
    EXPECT_EQ(shown("update_gate/yours"), "v0.12.5");
    // No launcher in the installation: the button offers the download page, and the link opens it again.
    click("update_gate/update");
    // The button looks for the launcher first, and this flag records that there was none.
    EXPECT_TRUE(app->feature<app::update_gate::UpdateGateFeature>().launcher_missing);
    click("update_gate/download");
    // One start for the button and one for the link. Index 1 is therefore the link's.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", "https://example.org/download"}));
}

// Puts the application in the middle of a reconnect by hand, without a lost connection, and gives
// it up through the banner.
TEST_F(EntryWindows, TheReconnectBannerSaysTheAttemptAndItsCancelGivesTheReconnectUp) {
    app->set_screen(Screen::InGame);
    // The banner gets its number as an argument of its own; this field is the application's state,
    // which the cancel has to clear.
    app->reconnect_attempt = 3;
    const auto texts = open(app::login::reconnect_root(3));
    EXPECT_TRUE(contains(texts, "Reconnecting… (attempt 3)"));
    EXPECT_TRUE(contains(texts, "Cancel"));
    // Centred along the top, 8 px down.
    const auto r = rect("reconnect");
    EXPECT_EQ(r.y, 8);
    // Half the viewport's 800 is 400, with 1 px of room because an odd width puts the middle
    // between two pixels.
    EXPECT_NEAR(r.x + r.w / 2, 400, 1);
    click("reconnect/cancel");
    // Giving up clears the attempt, goes back to the login screen, and marks results stale so that
    // a late answer to the attempt is not taken for a new one.
    EXPECT_EQ(app->reconnect_attempt, std::nullopt);
    EXPECT_EQ(app->screen, Screen::Login);
    EXPECT_TRUE(app->net->stale_results);
}

}  // namespace
}  // namespace vandel
