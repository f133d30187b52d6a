// The items page and the spells archive in the real client against the small world, in one session and one
// restart, with real keys and pointer: the search "sword" leaves the short sword, whose detail shows its
// merchants; an own value typed into its field and the "Track drops" check are written to their records; the
// rat, attacked from the battle list, drops a short sword, whose loot line the console marks; in the archive a
// double click on Ash Mend says its words, and the spell carried from its row onto the first action-bar
// cell (below the window: the client window is made tall enough) binds there and is said by a click on the
// cell. After a restart the own value is read back and shown. Screens: cyclopedia_item_detail.png,
// cyclopedia_own_value.png, cyclopedia_tracked_drop.png, cyclopedia_archive.png, cyclopedia_spell_drag.png,
// cyclopedia_spell_on_bar.png, cyclopedia_own_value_kept.png.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "client/support/persist_env.hpp"
#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// Top-menu buttons are 24 px apart from x = 32; their middle is 10 px in.
constexpr int magic_list_button = 32 + 24 * 11 + 10, cyclopedia_button = 32 + 24 * 14 + 10, top_menu_y = 12;
constexpr std::uint32_t rat_id = 0x40000002;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

class CyclopediaItemsLive : public LiveClient {
protected:
    // The rectangle after `field` on the last log line holding `line` (from `after` on).
    std::optional<Box> last_logged(std::string_view line, std::string_view field, std::size_t after = 0) {
        const std::string log = client_log();
        const auto at = log.rfind(line);
        if (at == std::string::npos || at < after) return std::nullopt;
        const auto f = log.find(field, at);
        if (f == std::string::npos || f > log.find('\n', at)) return std::nullopt;
        Box b;
        if (std::sscanf(log.c_str() + f + field.size(), "%f,%f,%f,%f", &b.x, &b.y, &b.w, &b.h) != 4) return std::nullopt;
        return b;
    }
    // The page area once the window shows `tab` Ready.
    Box page_of(int tab, std::size_t after) {
        std::optional<Box> page;
        const std::string line = "cyclopedia: window shown tab=" + std::to_string(tab) + " state=0";
        EXPECT_TRUE(wait_for([&] { return (page = last_logged(line, "page=", after)).has_value(); }, 20s)) << failure_log();
        return page.value_or(Box{});
    }
    // A point of the page given in the page's own logical pixels.
    std::pair<int, int> on_page(const Box& page, float x, float y) const {
        const float s = page.w / 688.0f;
        return {static_cast<int>(page.x + x * s), static_cast<int>(page.y + y * s)};
    }
    void click_page(const Box& page, float x, float y) {
        const auto [px, py] = on_page(page, x, y);
        keyboard->click(px, py);
    }
    bool logged(std::string_view line, std::size_t after = 0) {
        return wait_for([&] { return client_log().find(line, after) != std::string::npos; }, 20s);
    }
    // The cyclopedia requests the server got whose JSON holds `text`.
    std::size_t requests_with(std::string_view text) const {
        std::size_t n = 0;
        for (const auto& m : sent(0x32)) {
            if (m.size() > 4 && m[1] == 0x36 && std::string(m.begin() + 4, m.end()).find(text) != std::string::npos) ++n;
        }
        return n;
    }
    std::size_t says(std::string_view words) const {
        std::size_t n = 0;
        for (const auto& m : sent(0x96)) n += std::string(m.begin(), m.end()).find(words) != std::string::npos;
        return n;
    }
    // Opens the items page and finds the short sword by the search field; true once its detail is drawn.
    bool open_the_short_sword(Box& page) {
        const std::size_t mark = client_log().size();
        keyboard->click(cyclopedia_button, top_menu_y);
        page = page_of(0, mark);
        if (page.w <= 0) return false;
        click_page(page, 100, 366);
        keyboard->type("sword");
        // The first row, clicked until the detail request goes out.
        const std::size_t asked = requests_with("\"t\":\"item\"");
        const auto before = screenshot(*window);
        if (!wait_for([&] {
                click_page(page, 100, 195);
                return wait_for([&] { return requests_with("\"t\":\"item\"") > asked; }, 8s);
            }, 40s)) {
            return false;
        }
        // The first merchant row of "Sell to" (five attribute lines: the header is 76 px high).
        const auto [mx, my] = on_page(page, 225, 76 + 34 + 16 + 8);
        return wait_changed(*window, before, mx, my, 8);
    }
};

TEST_F(CyclopediaItemsLive, ItemsAndSpellsAreLookedUpTrackedValuedAndSaid) {
    // A window tall enough that the action bar shows below the cyclopedia.
    write_file(config / "blobs" / "client" / "window.txt", "width=1280\nheight=1000\nx=0\ny=0\nmaximized=0\n");
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const auto values = config / "blobs" / "client" / "cyclopedia_values.txt";
    const auto tracked = config / "blobs" / "char" / "Velmora" / "Aldric" / "cyclopedia_tracked.txt";

    // 1. "sword" leaves the short sword; its detail shows who buys and sells it.
    Box page;
    ASSERT_TRUE(open_the_short_sword(page)) << failure_log();
    EXPECT_EQ(requests_with("\"id\":2900"), requests_with("\"t\":\"item\""));
    save_settled_screenshot(*window, "cyclopedia_item_detail.png");

    // 2. An own value typed into its field, and the item's drops tracked: both records are written.
    click_page(page, 628, 378);
    keyboard->type("150");
    ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(values) && read_file(values) == "2900=150\n"; }, 10s))
        << (std::filesystem::exists(values) ? read_file(values) : "no record");
    click_page(page, 214, 426);
    ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(tracked) && read_file(tracked) == "2900\n"; }, 10s))
        << failure_log();
    save_settled_screenshot(*window, "cyclopedia_own_value.png");

    // 3. The rat, attacked from the battle list, drops a short sword: the console marks the loot line.
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(logged("cyclopedia: window closed")) << failure_log();
    std::optional<std::pair<int, int>> row;
    for (int step = 0; step < 8 && !row; ++step) {
        keyboard->tap(XK_Right);
        wait_for([&] { return (row = battle_row(rat_id)).has_value(); }, 3s);
    }
    ASSERT_TRUE(row) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        row = battle_row(rat_id);
        keyboard->click(row->first, row->second);
        return wait_for([&] { return !sent(0xA1).empty(); }, 5s);
    }, 20s)) << failure_log();
    ASSERT_TRUE(logged("chat: tracked drops seen count=1")) << failure_log();
    save_settled_screenshot(*window, "cyclopedia_tracked_drop.png");

    // 4. The archive: a double click on Ash Mend (the second row by name) says its words.
    const std::size_t before_archive = client_log().size();
    keyboard->click(magic_list_button, top_menu_y);
    ASSERT_TRUE(logged("cyclopedia: list complete catalog=Spells", before_archive)) << failure_log();
    const Box archive = page_of(2, before_archive);
    const auto [rx, ry] = on_page(archive, 60, 40 + 16 * 1 + 8);
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(rx, ry);
        keyboard->click(rx, ry);
        return wait_for([&] { return says("asha ula") > 0; }, 8s);
    }, 40s)) << failure_log();
    EXPECT_GE(requests_with("\"t\":\"spell\""), 1u);
    save_settled_screenshot(*window, "cyclopedia_archive.png");

    // 5. Ash Mend carried from its row onto the first action-bar cell, below the window: its name rides
    //    under the pointer, and the cell takes the spell.
    const auto cell = last_logged("action bars: shown", "first_cell=");
    ASSERT_TRUE(cell) << failure_log();
    const int cx = static_cast<int>(cell->x + cell->w / 2), cy = static_cast<int>(cell->y + cell->h / 2);
    const auto bar_file = config / "actionbar" / "Velmora" / "Aldric.txt";
    const auto bound = [&] {
        // The first cell keeps its key, F1.
        return std::filesystem::exists(bar_file) && read_file(bar_file).find("\n0|spell|F1|asha ula\n") != std::string::npos;
    };
    ASSERT_FALSE(bound()) << read_file(bar_file);
    const auto before_drag = screenshot(*window);
    keyboard->move(rx, ry);
    keyboard->press(1, true);
    for (int i = 1; i <= 8; ++i) keyboard->move(rx + (cx - rx) * i / 8, ry + (cy - ry) * i / 8);
    // The ghost: a 32 px box whose corner stands 16 px up and left of the pointer.
    EXPECT_TRUE(wait_changed(*window, before_drag, cx - 8, cy - 8, 6, 20s)) << "no ghost under the pointer";
    save_screenshot(*window, "cyclopedia_spell_drag.png");
    keyboard->press(1, false);
    ASSERT_TRUE(wait_for(bound, 20s)) << (std::filesystem::exists(bar_file) ? read_file(bar_file) : "no bar record")
                                      << failure_log();

    // 6. Escape closes the window; a click on the cell says the words.
    const std::size_t closed = log_count("cyclopedia: window closed");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("cyclopedia: window closed", closed)) << failure_log();
    const std::size_t said = says("asha ula");
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(cx, cy);
        return wait_for([&] { return says("asha ula") > said; }, 5s);
    }, 30s)) << failure_log();
    save_settled_screenshot(*window, "cyclopedia_spell_on_bar.png");

    // 7. After a restart (the quit question answered with Log Out, then the window closed) the own value is read
    //    back and the short sword shows it again.
    const std::size_t asked = log_count("quit: question shown");
    send_close(*window);
    ASSERT_TRUE(wait_log_count("quit: question shown", asked)) << failure_log();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("from=InGame") != std::string::npos; }, 15s)) << failure_log();
    send_close(*window);
    ASSERT_TRUE(wait_exit(15s).has_value()) << failure_log();
    start_and_enter();
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const std::size_t restarted = client_log().size();
    ASSERT_TRUE(open_the_short_sword(page)) << failure_log();
    EXPECT_TRUE(logged("cyclopedia: own loot values read count=1", restarted)) << failure_log();
    save_settled_screenshot(*window, "cyclopedia_own_value_kept.png");
}

}  // namespace
}  // namespace vandel::testing
