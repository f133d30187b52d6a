// The hotkey windows in the real client against the small world, with real keys and pointer: the Options
// window's Add button opens the key capture, Escape closes the capture before the Options window, a new key
// opens the assign window for the first free cell, the healing word typed there lands on the cell, and the
// cell's key then says it to the server.

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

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
            << line << " " << field << "\n" << client_log();
        std::this_thread::sleep_for(300ms);
        return box.value_or(Box{});
    }
    bool wait_line(std::size_t after, std::string_view line) {
        return wait_for([&] { return client_log().find(line, after) != std::string::npos; }, 10s);
    }
    static kemu::testserver::Bytes say(std::string_view text) {
        kemu::testserver::Bytes out{0x96, 0x01, static_cast<std::uint8_t>(text.size()), 0x00};
        out.insert(out.end(), text.begin(), text.end());
        return out;
    }
};

TEST_F(HotkeyWindowsLive, AKeyAddedInOptionsGetsTheHealingWordAndSaysIt) {
    // Aldric's first bar is empty and has no keys, so a new key lands on its first cell.
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt", "# default keys filled\n# manager keys moved\n");
    enter_small_world(small_world_script());
    std::this_thread::sleep_for(1s);

    // The Options window from the top menu, its Hotkeys tab, then "My hotkeys".
    std::size_t mark = client_log().size();
    keyboard->click(14, 12);
    const Box hotkeys_tab = wait_logged(mark, "options: shown tab=0", "hotkeys_tab=");
    mark = client_log().size();
    keyboard->click(hotkeys_tab.cx(), hotkeys_tab.cy());
    const Box mine = wait_logged(mark, "options: shown tab=4", "my_hotkeys=");
    mark = client_log().size();
    keyboard->click(mine.cx(), mine.cy());
    const Box add = wait_logged(mark, "options: shown tab=4 sub_page=0", "add=");

    // Add opens the capture over the Options window; Escape closes the capture alone.
    mark = client_log().size();
    keyboard->click(add.cx(), add.cy());
    wait_logged(mark, "hotkeys: window shown root=add_key", "rect=");
    save_screenshot(*window, "hotkey_add_capture.png");
    mark = client_log().size();
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_line(mark, "hotkeys: window closed root=add_key")) << client_log();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(client_log().find("options: closed", mark), std::string::npos);

    // Add again, F7: the first cell takes the key and the assign window asks what it does.
    mark = client_log().size();
    keyboard->click(add.cx(), add.cy());
    wait_logged(mark, "hotkeys: window shown root=add_key", "rect=");
    mark = client_log().size();
    keyboard->tap(XK_F7);
    wait_logged(mark, "hotkeys: window shown root=hotkey_assign", "rect=");
    keyboard->type("asha ula");
    std::this_thread::sleep_for(300ms);
    save_screenshot(*window, "hotkey_assign_window.png");

    // Enter confirms: the window closes, the Options window stays until Escape.
    mark = client_log().size();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_line(mark, "hotkeys: window closed root=hotkey_assign")) << client_log();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(client_log().find("options: closed", mark), std::string::npos);
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_line(mark, "options: closed")) << client_log();
    EXPECT_NE(read_file(config / "actionbar" / "Velmora" / "Aldric.txt").find("0|spell|F7|asha ula"), std::string::npos)
        << read_file(config / "actionbar" / "Velmora" / "Aldric.txt");

    // F7 in the world says the healing word.
    std::this_thread::sleep_for(500ms);
    keyboard->tap(XK_F7);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << client_log();
    EXPECT_EQ(sent(0x96).front(), say("asha ula"));
    std::this_thread::sleep_for(500ms);
    save_screenshot(*window, "hotkey_assigned_f7.png");
}

}  // namespace
}  // namespace vandel::testing
