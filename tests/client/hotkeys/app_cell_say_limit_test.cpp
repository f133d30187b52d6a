// A text an action-bar cell says holds what the chat line takes, 255 characters, whichever way it reached the
// cell: the bar's file, a bar's record, a hotkey line moved into a cell at entry, typing or pasting into the
// assign window. Firing the cell by its key then says at most that much, and a text that only fills the chat
// line fills it with no more. Characters count whole, never cut in two.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using kemu::platform::Modifiers;
using vandel::testing::write_file;
namespace in = kemu::platform::input;
namespace fs = std::filesystem;
using kemu::ui::widgets::field::cursor::char_count;

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

class CellSayLimit : public vandel::testing::AppFixture {
protected:
    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    fs::path bar0_file() const { return config / "actionbar" / "Aurel" / "Bea.txt"; }
    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Bea"; }
    fs::path hotkeys_file() const { return config / "hotkeys" / "Aurel" / "Bea.txt"; }

    // Bea enters with `said` on cell 1 of bar 0 (F2, sent), on cell 2 (F3, only filling the chat line), on cell 0
    // of bar 1 (Shift+F1) and on a hotkey line (Ctrl+F5) that moves into bar 0's first free cell, cell 3.
    void enter(const std::string& said) {
        write_file(bar0_file(), fmt::format("# default keys filled\n# manager keys moved\n0|key|F1|\n1|text|F2|1:{0}\n"
                                            "2|text|F3|0:{0}\n",
                                            said));
        write_file(blobs() / "action_bar_2.txt", fmt::format("0|text|Shift+F1|1:{}\n", said));
        write_file(hotkeys_file(), fmt::format("Ctrl+F5|say|1|{}\n", said));
        make_app();
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(net::ev::EnteredWorld{77, false, false});
        app->woken();
        ASSERT_TRUE(app->in_world);
        app->settings.hotkey_delay_ms = 0;
        (void)fake_net.commands();
    }
    void tap(Key key, Modifiers m = {}) {
        app->input(in::Key{key, m, true});
        app->input(in::Key{key, m, false});
    }
    std::string cell_text(std::size_t bar, std::size_t cell) const {
        const auto& binding = hotkeys().state.bar(bar).cells[cell];
        if (!binding) return "<empty>";
        const auto* text = std::get_if<actionbar::TextSlot>(&binding->slot);
        return text ? text->text : "<not a text>";
    }
    // What the cell says when its key is pressed: the say lines sent, the hotkey delay's among them.
    std::vector<std::string> said_by(Key key, Modifiers m = {}) {
        clock.advance(std::chrono::seconds(2));  // past the last cell's fired second
        tap(key, m);
        app->redraw();
        std::vector<std::string> out;
        for (const auto& c : fake_net.commands()) {
            if (const auto* say = std::get_if<net::cmd::Say>(&c)) out.push_back(say->text);
        }
        return out;
    }
};

TEST_F(CellSayLimit, TextsReadFromTheFilesHoldTheChatLinesLimitAndFiringSaysNoMore) {
    struct Case {
        const char* name;
        std::string said;  // as the files hold it
        std::string held;  // as the cells hold and say it
    };
    const Case cases[] = {
        {"ten thousand characters", std::string(10'000, 'a'), std::string(255, 'a')},
        {"two-byte characters, never cut in two", repeated("\u00e9", 10'000), repeated("\u00e9", 255)},
        {"a text of 256", std::string(255, 'b') + "c", std::string(255, 'b')},
        {"a text of 255 stays whole", std::string(254, 'b') + "c", std::string(254, 'b') + "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.said);
        EXPECT_EQ(cell_text(0, 1), c.held) << "bar 0's file";
        EXPECT_EQ(cell_text(1, 0), c.held) << "bar 1's record";
        EXPECT_EQ(cell_text(0, 3), c.held) << "the hotkey line moved into a cell";
        EXPECT_EQ(said_by(Key::F2), std::vector<std::string>{c.held});
        EXPECT_EQ(said_by(Key::F5, Modifiers{true, false, false}), std::vector<std::string>{c.held});
        // A text that only fills the chat line fills it with what the line takes.
        EXPECT_TRUE(said_by(Key::F3).empty());
        EXPECT_EQ(app->feature<app::chat::ChatFeature>().state.input.text, c.held);
        app.reset();
    }
}

TEST_F(CellSayLimit, TheAssignWindowTakesNoMoreTypedOrPastedThanACellSays) {
    enter("short");
    struct Case {
        const char* name;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"typed", [&] {
             for (int i = 0; i < 300; ++i) app->input(in::Text{U'\u00e9'});
         }},
        {"pasted", [&] {
             clipboard = repeated("\u00e9", 10'000);
             tap(Key::V, Modifiers{true, false, false});
         }},
        {"pasted after typing", [&] {
             for (int i = 0; i < 250; ++i) app->input(in::Text{U'x'});
             clipboard = std::string(10'000, 'y');
             tap(Key::V, Modifiers{true, false, false});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->open_action_text_assign_on(0, 4);
        auto& w = hotkeys().windows;
        w.assign_text.clear();
        w.assign_editor.caret = 0;
        c.fill();
        EXPECT_EQ(char_count(w.assign_text), 255u);
        tap(Key::Enter);
        ASSERT_FALSE(w.assign_open);
        EXPECT_EQ(char_count(cell_text(0, 4)), 255u);
        EXPECT_EQ(cell_text(0, 4), w.assign_text);
        // The cell has no key of its own: it is clicked.
        clock.advance(std::chrono::seconds(2));
        app->apply_ui_message(ui_bridge::UiMsg{app::hotkeys::ActionBarMsg{app::hotkeys::ActionBarMsg::FireSlot{0, 4}}});
        std::vector<std::string> said;
        for (const auto& command : fake_net.commands()) {
            if (const auto* say = std::get_if<net::cmd::Say>(&command)) said.push_back(say->text);
        }
        EXPECT_EQ(said, std::vector<std::string>{cell_text(0, 4)});
    }
    // Opened on a hotkey line whose file held more, the field starts with what it can hold.
    const auto line = std::ranges::find_if(hotkeys().state.hotkeys.lines, [](const auto& l) {
        return l.combo == hotkey_model::KeyCombo{1, 0, 0, Key::F5};
    });
    ASSERT_EQ(line, hotkeys().state.hotkeys.lines.end()) << "the line moved into a cell at entry";
    hotkeys().state.hotkeys.lines.push_back({hotkey_model::KeyCombo{0, 0, 0, Key::F9}, hotkey_model::Say{std::string(10'000, 'z'), true}});
    app->open_hotkey_assign(hotkeys().state.hotkeys.lines.size() - 1);
    EXPECT_EQ(hotkeys().windows.assign_text, std::string(255, 'z'));
}

}  // namespace
}  // namespace vandel
