// The server's text windows: the header and title rules, the queue of waiting windows (cascade, keys,
// folding of repeated read-only texts, the bound of 16) and, through the application, sending a text back
// with and without a connection and the keys of the active window.

#include <gtest/gtest.h>

#include "client/app/dialogs/text_windows.hpp"
#include "client/support/app_fixture.hpp"
#include "client/windows/text_window.hpp"

namespace {

namespace tw = vandel::windows::text;
using vandel::app::dialogs::TextWindowRequest;
using vandel::app::dialogs::TextWindows;

// Six pixels a byte: wrapping is predictable.
float fixed_measure(std::string_view s) { return 6.0f * static_cast<float>(s.size()); }

std::vector<std::string> row_texts(const tw::TextWindowFacts& f) {
    std::vector<std::string> out;
    for (const auto& [text, kind] : tw::header_rows(f, fixed_measure)) out.push_back(text + "#" + std::to_string(kind));
    return out;
}

TEST(TextWindowHeader, WriterDateAndHintRows) {
    struct Case {
        tw::TextWindowFacts facts;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{false, 0, "Ann", "2026-03-01", "hello", false},
         {"You read the following, written by#0", "Ann#1", "on 01/03/2026.#0"}},
        {{false, 0, "Ann", "March", "hello", false}, {"You read the following, written by#0", "Ann#1", "on March.#0"}},
        {{false, 0, "", "2026-02-30", "hello", false}, {"You read the following, written on#0", "2026-02-30.#0"}},
        {{false, 0, "", "", "", false}, {"It is empty.#0"}},
        {{false, 0, "", "", "", true}, {"You can enter new text.#0"}},
        {{false, 0, "", "", "x", false}, {}},
        {{true, 0, "Ann", "", "", true}, {"Enter one name per line.#2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(row_texts(c.facts), c.rows) << c.facts.writer << "/" << c.facts.date;

    // A long writer's name wraps at 248 px; only four rows stay.
    const std::string name(100, 'n');
    EXPECT_EQ(row_texts({false, 0, name, "2026-03-01", "x", true}).size(), 4u);
}

TEST(TextWindowTitle, ListsAndNamelessItemsHaveFixedTitles) {
    EXPECT_EQ(tw::text_title(true, 3491).resolve().view(), "House List");
    EXPECT_EQ(tw::text_title(false, 1).resolve().view(), "Text");
}

TextWindowRequest book(std::uint32_t id, std::uint16_t item, std::string text, bool writable = false) {
    TextWindowRequest r;
    r.window_id = id;
    r.item = item;
    r.text = std::move(text);
    r.writable = writable;
    r.max_length = 100;
    return r;
}

TEST(TextWindowQueue, NewWindowsCascadeAndTheDisplacedLastComesBackFirst) {
    TextWindows windows;
    windows.open(book(1, 10, "a"));
    windows.open(book(2, 11, "b"));
    windows.open(book(3, 12, "c"));
    ASSERT_TRUE(windows.active);
    EXPECT_EQ(windows.active->key, 2u);
    EXPECT_EQ(windows.active->cascade, 2);
    ASSERT_EQ(windows.waiting.size(), 2u);
    EXPECT_EQ(windows.waiting[0].key, 0u);
    EXPECT_EQ(windows.waiting[1].key, 1u);

    // The same read-only book again brings its window forward; the active one waits at the end.
    windows.open(book(9, 10, "a"));
    EXPECT_EQ(windows.active->key, 0u);
    EXPECT_EQ(windows.active->window_id, 1u);
    EXPECT_EQ(windows.waiting.back().key, 2u);

    // Closing activates the window displaced last.
    windows.close_active();
    EXPECT_EQ(windows.active->key, 2u);

    // Writable texts never fold: two blank letters are two windows.
    windows.open(book(20, 30, "", true));
    windows.open(book(21, 30, "", true));
    EXPECT_EQ(windows.active->window_id, 21u);
    EXPECT_EQ(windows.waiting.back().window_id, 20u);

    // Taking a waiting window leaves the active one; focusing a missing key does nothing.
    const auto taken = windows.take(windows.waiting.front().key);
    ASSERT_TRUE(taken);
    EXPECT_EQ(windows.active->window_id, 21u);
    windows.focus(999);
    EXPECT_EQ(windows.active->window_id, 21u);
}

TEST(TextWindowQueue, AtMostSixteenWindowsTheOldestWaitingOneDropped) {
    TextWindows windows;
    for (std::uint32_t i = 0; i < 20; ++i) windows.open(book(i, static_cast<std::uint16_t>(100 + i), "t"));
    EXPECT_EQ(windows.waiting.size() + 1, vandel::app::dialogs::max_text_windows);
    EXPECT_EQ(windows.active->window_id, 19u);
    EXPECT_EQ(windows.waiting.front().window_id, 4u);
    // Six windows in a row: the cascade wraps after five steps.
    TextWindows cascade;
    std::vector<int> steps;
    for (std::uint32_t i = 0; i < 6; ++i) {
        cascade.open(book(i, static_cast<std::uint16_t>(100 + i), "t"));
        steps.push_back(cascade.active->cascade);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 0}));
}

class TextWindowApp : public vandel::testing::AppFixture {};

TEST_F(TextWindowApp, SaveSendsOnceAndAdvancesTheQueueOnceButOfflineKeepsTheText) {
    make_app();
    app->screen = vandel::Screen::InGame;
    app->in_world = true;
    app->open_text_window(book(1, 10, "read me"));
    app->open_text_window(book(2, 11, "", true));
    app->open_text_window(book(3, 12, "another"));
    // Focus the letter, type into it, save: one EditText with the text, and the window displaced last returns.
    app->apply_ui_message(vandel::ui_host::UiMsg{vandel::ui_host::DialogMsg{
        vandel::ui_host::DialogMsg::TextWindow{vandel::ui_host::DialogMsg::TextWindow::Kind::Focus, 1}}});
    ASSERT_EQ(app->text_windows.active->window_id, 2u);
    for (const char32_t c : std::u32string(U"Hi")) app->input(kemu::platform::input::Text{c});
    EXPECT_EQ(app->text_windows.active->text, "Hi");

    app->net.reset();
    const vandel::ui_host::UiMsg save{vandel::ui_host::DialogMsg{
        vandel::ui_host::DialogMsg::TextWindow{vandel::ui_host::DialogMsg::TextWindow::Kind::Send, 1}}};
    app->apply_ui_message(save);
    ASSERT_TRUE(app->text_windows.active);
    EXPECT_EQ(app->text_windows.active->text, "Hi");

    app->net.emplace(fake_net.handle());
    app->apply_ui_message(save);
    std::vector<vandel::net::cmd::EditText> sent;
    for (auto& c : fake_net.commands()) {
        if (auto* e = std::get_if<vandel::net::cmd::EditText>(&c)) sent.push_back(*e);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, 2u);
    EXPECT_EQ(sent[0].text, "Hi");
    ASSERT_TRUE(app->text_windows.active);
    EXPECT_EQ(app->text_windows.active->window_id, 3u);
    EXPECT_EQ(app->text_windows.waiting.size(), 1u);

    // A read-only window closes on Enter, sending nothing.
    app->input(kemu::platform::input::Key{kemu::platform::Key::Enter, {}, true});
    EXPECT_EQ(app->text_windows.active->window_id, 1u);
    EXPECT_TRUE(fake_net.commands().empty());
}

}  // namespace
