// The hotkey windows in the real client against the small world, with real keys and pointer: the Options
// window's Add button opens the key capture, Escape closes the capture before the Options window, a new key
// opens the assign window for the first free cell, the healing word typed there lands on the cell, and the
// cell's key then says it to the server. The assign window's Choose opens the item selector, where an item
// is found by typing and picked with the keys or the mouse; the window then shows its picture. A bar cell's
// menu opens the cell-key capture, whose key then fires the cell. Tab moves the assign window's keyboard
// between its say and item fields.

#include <gtest/gtest.h>

#include <cstdio>

#include "graphics/image.hpp"
#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

class HotkeyWindowsLive : public LiveClient {
protected:
    // The rectangle after `field` in the first log line from `after` on that holds `line`.
    std::optional<Box> logged(std::size_t after, std::string_view line, std::string_view field) {
        const std::string log = client_log();
        for (auto at = log.find(line, after); at != std::string::npos; at = log.find(line, at + 1)) {
            const auto end = log.find('\n', at);
            const auto f = log.find(field, at);
            if (f == std::string::npos || f > end) continue;
            float x, y, w, h;
            if (std::sscanf(log.c_str() + f + field.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) continue;
            return Box{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
        }
        return std::nullopt;
    }
    Box wait_logged(std::size_t after, std::string_view line, std::string_view field) {
        std::optional<Box> box;
        EXPECT_TRUE(wait_for([&] { return (box = logged(after, line, field)).has_value(); }, 10s))
            << line << " " << field << "\n" << failure_log();
        return box.value_or(Box{});
    }
    bool wait_line(std::size_t after, std::string_view line) {
        return wait_for([&] { return client_log().find(line, after) != std::string::npos; }, 10s);
    }
    // Clicks the middle of `box` until the log holds `line` with its rectangle `field` and gives that rectangle:
    // a press stamped before the frame that showed the button was presented does nothing, and on a busy machine
    // that frame may still be on its way when the log has told of the button.
    Box click_until_logged(const Box& box, std::string_view line, std::string_view field) {
        const std::size_t mark = client_log().size();
        std::optional<Box> shown;
        EXPECT_TRUE(wait_for([&] {
            keyboard->click(box.cx(), box.cy());
            return wait_for([&] { return (shown = logged(mark, line, field)).has_value(); }, 5s);
        }, 40s)) << line << " " << field << "\n" << failure_log();
        return shown.value_or(Box{});
    }
    static kemu::testserver::Bytes say(std::string_view text) {
        kemu::testserver::Bytes out{0x96, 0x01, static_cast<std::uint8_t>(text.size()), 0x00};
        out.insert(out.end(), text.begin(), text.end());
        return out;
    }
    // Aldric, whose first bar is empty and has no keys (so a new key lands on its first cell), in the world
    // with the Options window from the top menu, its Hotkeys tab, then "My hotkeys": where its Add button is.
    Box enter_and_open_my_hotkeys() {
        write_file(config / "actionbar" / "Velmora" / "Aldric.txt", "# default keys filled\n# manager keys moved\n");
        enter_small_world(small_world_script());
        // The top menu's options button, pressed until the window opens (the top menu comes with the first
        // frames of the world).
        std::size_t mark = client_log().size();
        EXPECT_TRUE(wait_for([&] {
            keyboard->click(14, 12);
            return wait_line(mark, "options: shown tab=0");
        }, 30s)) << failure_log();
        const Box hotkeys_tab = wait_logged(mark, "options: shown tab=0", "hotkeys_tab=");
        const Box mine = click_until_logged(hotkeys_tab, "options: shown tab=4", "my_hotkeys=");
        return click_until_logged(mine, "options: shown tab=4 sub_page=0", "add=");
    }
    // Add opens the key capture over the Options window.
    void open_add_capture(const Box& add) { click_until_logged(add, "hotkeys: window shown root=add_key", "rect="); }
};

// Pixels inside a slot's well (4 px in from its edges) that differ from the well's own colour there: the
// item drawn in it.
int drawn_in_slot(const kemu::graphics::RgbaImage& shot, const Box& slot) {
    const auto well = rgb_at(shot, slot.x + 4, slot.y + 4);
    int n = 0;
    for (int y = slot.y + 4; y < slot.y + slot.h - 4; ++y) {
        for (int x = slot.x + 4; x < slot.x + slot.w - 4; ++x) n += rgb_at(shot, x, y) == well ? 0 : 1;
    }
    return n;
}

TEST_F(HotkeyWindowsLive, AKeyAddedInOptionsGetsTheHealingWordAndSaysIt) {
    const Box add = enter_and_open_my_hotkeys();

    // Add opens the capture over the Options window; Escape closes the capture alone.
    open_add_capture(add);
    save_settled_screenshot(*window, "hotkey_add_capture.png");
    std::size_t mark = client_log().size();
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_line(mark, "hotkeys: window closed root=add_key")) << failure_log();

    // Add again (the Options window stayed open for it), F7: the first cell takes the key and the assign window
    // asks what it does.
    open_add_capture(add);
    EXPECT_EQ(client_log().find("options: closed", mark), std::string::npos);
    mark = client_log().size();
    keyboard->tap(XK_F7);
    wait_logged(mark, "hotkeys: window shown root=hotkey_assign", "rect=");
    keyboard->type("asha ula");
    save_settled_screenshot(*window, "hotkey_assign_window.png");

    // Enter confirms: the window closes, the Options window stays until Escape.
    mark = client_log().size();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_line(mark, "hotkeys: window closed root=hotkey_assign")) << failure_log();
    const std::size_t escape = client_log().size();
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_line(mark, "options: closed")) << failure_log();
    EXPECT_GE(client_log().find("options: closed", mark), escape) << "closed by Enter";
    EXPECT_NE(read_file(config / "actionbar" / "Velmora" / "Aldric.txt").find("0|spell|F7|asha ula"), std::string::npos)
        << read_file(config / "actionbar" / "Velmora" / "Aldric.txt");

    // F7 in the world says the healing word.
    keyboard->tap(XK_F7);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96).front(), say("asha ula"));
    save_settled_screenshot(*window, "hotkey_assigned_f7.png");
}

TEST_F(HotkeyWindowsLive, AnItemFoundInTheSelectorShowsItsPictureInTheAssignWindowAndLandsOnTheCell) {
    const Box add = enter_and_open_my_hotkeys();

    // Add, F8: the assign window for the first cell, with no item and so no picture.
    open_add_capture(add);
    std::size_t mark = client_log().size();
    keyboard->tap(XK_F8);
    const Box choose = wait_logged(mark, "hotkeys: assign window item_text= ", "choose=");
    EXPECT_FALSE(logged(mark, "hotkeys: assign window item_text= ", "picture=")) << "a picture without an item";

    // 1. Choose opens the selector; "short" typed leaves the short sword; Down picks it and Enter hands it back.
    click_until_logged(choose, "item selector: shown", "list=");
    keyboard->type("short");
    save_settled_screenshot(*window, "item_selector_typed.png");
    mark = client_log().size();
    keyboard->tap(XK_Down);
    keyboard->tap(XK_Return);
    const Box sword = wait_logged(mark, "hotkeys: assign window item_text=2900 ", "picture=");
    auto shot = screenshot(*window);
    wait_for([&] { return drawn_in_slot(shot = screenshot(*window), sword) > 40; }, 5s);
    save_screenshot(*window, "hotkey_assign_item_picture.png");
    EXPECT_GT(drawn_in_slot(shot, sword), 40) << "no sword drawn in the assign window";
    const auto sword_shot = shot;

    // 2. Choose again; "vial" typed, the first row clicked and OK: the vial replaces the sword.
    const Box again = wait_logged(mark, "hotkeys: assign window item_text=2900 ", "choose=");
    mark = client_log().size();
    keyboard->click(again.cx(), again.cy());
    const Box list = wait_logged(mark, "item selector: shown", "list=");
    const Box ok = wait_logged(mark, "item selector: shown", "ok=");
    // The whole window stands inside the client's, however little room the Options window under it leaves.
    EXPECT_GE(list.y, 0);
    EXPECT_LE(list.y + list.h, 648) << "the list runs past the window's bottom";
    EXPECT_GE(ok.y, list.y + list.h) << "the buttons overlap the list";
    EXPECT_LE(ok.y + ok.h, 648);
    // The first row shows the vial once the list has been filtered; then it is clicked.
    const auto unfiltered = settled_screenshot(*window);
    keyboard->type("vial");
    EXPECT_TRUE(wait_changed(*window, unfiltered, list.x + 40, list.y + 17, 8)) << "the list was not filtered";
    keyboard->click(list.x + 40, list.y + 17);
    save_settled_screenshot(*window, "item_selector_picked.png");
    mark = client_log().size();
    keyboard->click(ok.cx(), ok.cy());
    const Box vial = wait_logged(mark, "hotkeys: assign window item_text=2874 ", "picture=");
    wait_for([&] { return drawn_in_slot(shot = screenshot(*window), vial) > 40; }, 5s);
    save_screenshot(*window, "hotkey_assign_item_vial.png");
    EXPECT_GT(drawn_in_slot(shot, vial), 40) << "no vial drawn in the assign window";
    int differ = 0;
    for (int y = vial.y; y < vial.y + vial.h; ++y) {
        for (int x = vial.x; x < vial.x + vial.w; ++x) differ += rgb_at(shot, x, y) == rgb_at(sword_shot, x, y) ? 0 : 1;
    }
    EXPECT_GT(differ, 40) << "the picture still shows the sword";

    // 3. Enter: the cell holds the vial on F8.
    mark = client_log().size();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_line(mark, "hotkeys: window closed root=hotkey_assign")) << failure_log();
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_line(mark, "options: closed")) << failure_log();
    EXPECT_NE(read_file(config / "actionbar" / "Velmora" / "Aldric.txt").find("0|item|F8|2874"), std::string::npos)
        << read_file(config / "actionbar" / "Velmora" / "Aldric.txt");
}

// Tab moves the assign window's keyboard from the say field to the item field and Shift+Tab back: the digits
// typed after Tab make the item (which wins over the text), the letter after Shift+Tab replaces the text, which
// the Shift+Tab selected.
TEST_F(HotkeyWindowsLive, TabMovesTheAssignWindowsKeyboardFromTheSayFieldToTheItemField) {
    const Box add = enter_and_open_my_hotkeys();
    open_add_capture(add);
    std::size_t mark = client_log().size();
    keyboard->tap(XK_F9);
    wait_logged(mark, "hotkeys: window shown root=hotkey_assign", "rect=");
    keyboard->type("x");
    mark = client_log().size();
    keyboard->tap(XK_Tab);
    keyboard->type("2900");
    // Its first digit already names an item: the picture's place comes with it, and the sword follows the rest.
    const Box sword = wait_logged(mark, "hotkeys: assign window item_text=2 ", "picture=");
    auto shot = screenshot(*window);
    EXPECT_TRUE(wait_for([&] { return drawn_in_slot(shot = screenshot(*window), sword) > 40; }, 5s)) << "no sword drawn";
    save_settled_screenshot(*window, "tab_focus_hotkey_assign_item.png");
    keyboard->chord(XK_Shift_L, XK_Tab);
    keyboard->type("y");
    save_settled_screenshot(*window, "tab_focus_hotkey_assign_say.png");
    mark = client_log().size();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_line(mark, "hotkeys: window closed root=hotkey_assign")) << failure_log();
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_line(mark, "options: closed")) << failure_log();
    EXPECT_NE(read_file(config / "actionbar" / "Velmora" / "Aldric.txt").find("0|item|F9|2900"), std::string::npos)
        << read_file(config / "actionbar" / "Velmora" / "Aldric.txt");
}

TEST_F(HotkeyWindowsLive, ACellsMenuCapturesANewKeyThatThenFiresTheCell) {
    // The healing word on the first cell, on F1.
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt", "# default keys filled\n# manager keys moved\n0|spell|F1|asha ula\n");
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    // The bars as they stand now (they are built again when the interface's size changes).
    const auto last_bars = client_log().rfind("action bars: shown");
    ASSERT_NE(last_bars, std::string::npos) << failure_log();
    const Box cell = wait_logged(last_bars, "action bars: shown", "first_cell=");

    // 1. The cell's menu: "Edit hotkey" opens the capture window "slot_key".
    const auto rows = context_menu_at([&] { return std::pair{cell.cx(), cell.cy()}; },
                                      [](const auto& rows) { return rows.contains("Edit hotkey"); });
    ASSERT_TRUE(rows.contains("Edit hotkey")) << failure_log();
    const auto [rx, ry] = rows.at("Edit hotkey");
    std::size_t mark = client_log().size();
    keyboard->click(rx, ry);
    wait_logged(mark, "hotkeys: window shown root=slot_key", "rect=");
    save_screenshot(*window, "hotkey_slot_key_capture.png");

    // 2. F9, a free key: the cell takes it and the window closes.
    mark = client_log().size();
    keyboard->tap(XK_F9);
    ASSERT_TRUE(wait_line(mark, "hotkeys: window closed root=slot_key")) << failure_log();
    EXPECT_NE(read_file(config / "actionbar" / "Velmora" / "Aldric.txt").find("0|spell|F9|asha ula"), std::string::npos)
        << read_file(config / "actionbar" / "Velmora" / "Aldric.txt");

    // 3. F1 is free now; F9 says the word (once: the F1 before it, handled first, said nothing).
    keyboard->tap(XK_F1);
    keyboard->tap(XK_F9);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96), std::vector<kemu::testserver::Bytes>{say("asha ula")}) << "F1 still fires the cell";
    save_screenshot(*window, "hotkey_slot_key_bound.png");
}

}  // namespace
}  // namespace vandel::testing
