// The server's text windows: the header and title rules, the queue of waiting windows (cascade, keys,
// folding of repeated read-only texts, the bound of 16) and, through the application, sending a text back
// with and without a connection and the keys of the active window.

#include <gtest/gtest.h>

#include <functional>

#include "client/app/dialogs/text_windows/text_window.hpp"
#include "client/app/dialogs/text_windows/text_windows.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace {

namespace tw = vandel::app::dialogs::text_windows;
using vandel::app::dialogs::text_windows::TextWindowRequest;
using vandel::app::dialogs::text_windows::TextWindows;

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

    // A writable repeat folds too: its window keeps what was typed and answers to the new id.
    windows.open(book(20, 30, "", true));
    windows.active->text = "Dear Bea";
    windows.open(book(21, 31, "", true));
    windows.open(book(22, 30, "", true));
    EXPECT_EQ(windows.active->window_id, 22u);
    EXPECT_EQ(windows.active->item, 30);
    EXPECT_EQ(windows.active->text, "Dear Bea");
    EXPECT_EQ(windows.waiting.back().window_id, 21u);
    // A read-only request for the same item and text is another window.
    windows.open(book(23, 30, ""));
    EXPECT_EQ(windows.active->window_id, 23u);
    EXPECT_FALSE(windows.active->writable);

    // Taking a waiting window leaves the active one; focusing a missing key does nothing.
    const auto taken = windows.take(windows.waiting.front().key);
    ASSERT_TRUE(taken);
    EXPECT_EQ(windows.active->window_id, 23u);
    windows.focus(999);
    EXPECT_EQ(windows.active->window_id, 23u);
}

TEST(TextWindowQueue, AtMostSixteenWindowsTheOldestReadOnlyOneDropped) {
    TextWindows windows;
    for (std::uint32_t i = 0; i < 20; ++i) EXPECT_TRUE(windows.open(book(i, static_cast<std::uint16_t>(100 + i), "t")));
    EXPECT_EQ(windows.waiting.size() + 1, vandel::app::dialogs::text_windows::max_text_windows);
    EXPECT_EQ(windows.active->window_id, 19u);
    EXPECT_EQ(windows.waiting.front().window_id, 4u);

    // Windows being written in are never dropped: the read-only ones go first, oldest first, the active
    // read-only one last; with sixteen letters open the next text is refused and nothing changes.
    TextWindows letters;
    letters.open(book(100, 500, "note"));
    for (std::uint32_t i = 0; i < 15; ++i) letters.open(book(i, static_cast<std::uint16_t>(200 + i), "", true));
    letters.open(book(101, 501, "sign"));
    EXPECT_EQ(letters.waiting.size() + 1, 16u);
    EXPECT_EQ(letters.waiting.front().window_id, 0u);  // the oldest read-only one went for it
    EXPECT_TRUE(letters.open(book(102, 502, "", true)));  // the active read-only sign goes
    EXPECT_EQ(letters.active->window_id, 102u);
    EXPECT_TRUE(std::ranges::all_of(letters.waiting, [](const auto& w) { return w.writable; }));
    EXPECT_FALSE(letters.open(book(103, 503, "menu")));
    EXPECT_EQ(letters.active->window_id, 102u);
    EXPECT_EQ(letters.waiting.size(), 15u);
    // Six windows in a row: the cascade wraps after five steps.
    TextWindows cascade;
    std::vector<int> steps;
    for (std::uint32_t i = 0; i < 6; ++i) {
        cascade.open(book(i, static_cast<std::uint16_t>(100 + i), "t"));
        steps.push_back(cascade.active->cascade);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 0}));
}

class TextWindowApp : public vandel::testing::AppFixture {
protected:
    vandel::app::dialogs::text_windows::TextWindowsFeature& text_windows() const {
        return app->feature<vandel::app::dialogs::text_windows::TextWindowsFeature>();
    }
};

TEST_F(TextWindowApp, SaveSendsOnceAndAdvancesTheQueueOnceButOfflineKeepsTheText) {
    make_app();
    app->screen = vandel::Screen::InGame;
    app->in_world = true;
    app->open_text_window(book(1, 10, "read me"));
    app->open_text_window(book(2, 11, "", true));
    app->open_text_window(book(3, 12, "another"));
    // Focus the letter, type into it, save: one EditText with the text, and the window displaced last returns.
    app->apply_ui_message(vandel::ui_bridge::UiMsg{
        vandel::app::dialogs::text_windows::TextWindowMsg{vandel::app::dialogs::text_windows::TextWindowMsg::Kind::Focus, 1}});
    ASSERT_EQ(text_windows().queue.active->window_id, 2u);
    for (const char32_t c : std::u32string(U"Hi")) app->input(kemu::platform::input::Text{c});
    EXPECT_EQ(text_windows().queue.active->text, "Hi");

    app->net.reset();
    const vandel::ui_bridge::UiMsg save{
        vandel::app::dialogs::text_windows::TextWindowMsg{vandel::app::dialogs::text_windows::TextWindowMsg::Kind::Send, 1}};
    app->apply_ui_message(save);
    ASSERT_TRUE(text_windows().queue.active);
    EXPECT_EQ(text_windows().queue.active->text, "Hi");

    app->net.emplace(fake_net.handle());
    app->apply_ui_message(save);
    std::vector<vandel::net::cmd::EditText> sent;
    for (auto& c : fake_net.commands()) {
        if (auto* e = std::get_if<vandel::net::cmd::EditText>(&c)) sent.push_back(*e);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, 2u);
    EXPECT_EQ(sent[0].text, "Hi");
    ASSERT_TRUE(text_windows().queue.active);
    EXPECT_EQ(text_windows().queue.active->window_id, 3u);
    EXPECT_EQ(text_windows().queue.waiting.size(), 1u);

    // A read-only window closes on Enter, sending nothing.
    app->input(kemu::platform::input::Key{kemu::platform::Key::Enter, {}, true});
    EXPECT_EQ(text_windows().queue.active->window_id, 1u);
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST_F(TextWindowApp, AReadOnlyTextLongerThanItsWindowScrollsByTheWheelAndTheKeys) {
    link_system_fonts();
    make_app();
    app->screen = vandel::Screen::InGame;
    app->in_world = true;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    app->open_text_window(book(1, 10, text));
    app->sync_text_roots();
    const auto& w = *text_windows().queue.active;
    ASSERT_EQ(w.visible_rows, 10u);
    ASSERT_GT(w.row_count, 25u);
    const std::size_t last = w.row_count - w.visible_rows;
    namespace in = kemu::platform::input;
    using kemu::platform::Key;
    const auto key = [&](Key k) {
        app->input(in::Key{k, {}, true});
        app->input(in::Key{k, {}, false});
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t scroll;
    };
    const Step steps[] = {
        {"a notch down", [&] { app->input(in::MouseWheel{0, -1, {}}); }, 1},
        {"three notches down", [&] { app->input(in::MouseWheel{0, -3, {}}); }, 4},
        {"Down", [&] { key(Key::Down); }, 5},
        {"Page Down", [&] { key(Key::PageDown); }, 15},
        {"Page Down past the end", [&] { key(Key::PageDown); }, last},
        {"Up", [&] { key(Key::Up); }, last - 1},
        {"Page Up", [&] { key(Key::PageUp); }, last - 11},
        {"many notches up", [&] { app->input(in::MouseWheel{0, 40, {}}); }, 0},
        {"half a notch down counts as one", [&] { app->input(in::MouseWheel{0, -0.4f, {}}); }, 1},
    };
    for (const Step& s : steps) {
        s.act();
        app->sync_text_roots();
        ASSERT_TRUE(text_windows().queue.active) << s.what;
        EXPECT_EQ(text_windows().queue.active->scroll, s.scroll) << s.what;
    }
    // The window stays open through all of it; Escape closes it.
    key(Key::Escape);
    EXPECT_FALSE(text_windows().queue.active);
}

}  // namespace
