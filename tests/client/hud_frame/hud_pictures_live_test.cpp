// The pictures the HUD pass paints, in the real client against the small world at each interface text size
// (100 %, 125 %, 150 %): the dock's column buttons show their white arrows beside the map, the loot panel's help
// button its "?", a container window the container's picture before its title (the gold pouch its own pouch art),
// a battle row the rat's outfit filling its square, and a panel dragged with the real pointer the outline of where
// it would land. Screens: hud_pictures_<size>.png, hud_backpack_title_<size>.png, hud_gold_pouch_title_<size>.png,
// hud_rat_row_<size>.png, hud_drop_outline_<size>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using Shot = kemu::graphics::RgbaImage;

constexpr std::uint32_t rat_id = 0x40000002;
// Colours the Parts give: the drop outline (theme entry 65), the help mark, the gold pouch art's badge.
constexpr Rgb outline_colour{122, 162, 224}, help_mark_colour{140, 140, 144}, gold_badge{240, 200, 60};

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

// The frame of the last root built for `panel` ("hud: panel built panel=N frame=x,y,w,h").
std::optional<Frame> built_frame(const std::string& log, int panel) {
    const std::string tag = "hud: panel built panel=" + std::to_string(panel) + " frame=";
    const auto at = log.rfind(tag);
    float x, y, w, h;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) {
        return std::nullopt;
    }
    return Frame{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

// The columns of the client's last refit ("dock: refit ... columns= x,y,w,h ..."), the left side first.
std::vector<Frame> refit_columns(const std::string& log) {
    const auto at = log.rfind("dock: refit");
    if (at == std::string::npos) return {};
    const auto start = log.find("columns=", at), end = log.find('\n', at);
    if (start == std::string::npos || start > end) return {};
    std::istringstream fields(log.substr(start + 8, end - start - 8));
    std::vector<Frame> out;
    std::string field;
    float x, y, w, h;
    while (fields >> field) {
        if (std::sscanf(field.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) == 4) {
            out.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)});
        }
    }
    return out;
}

bool white(Rgb c) { return c.r >= 250 && c.g >= 250 && c.b >= 250; }

// The white pixels of a box as rows of their x offsets from the leftmost white pixel, top row first; empty rows
// above and below are dropped.
std::vector<std::vector<int>> white_rows(const Shot& shot, const PartBox& box) {
    int left = box.x + box.w;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (white(rgb_at(shot, x, y))) left = std::min(left, x);
        }
    }
    std::vector<std::vector<int>> rows;
    for (int y = box.y; y < box.y + box.h; ++y) {
        std::vector<int> row;
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (white(rgb_at(shot, x, y))) row.push_back(x - left);
        }
        if (!row.empty() || !rows.empty()) rows.push_back(std::move(row));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// The 4 x 7 triangle, by the cells of each row from the top, pointing left or right.
std::vector<std::vector<int>> triangle(bool pointing_left) {
    constexpr int first[7] = {3, 2, 1, 0, 1, 2, 3};
    std::vector<std::vector<int>> rows;
    for (const int f : first) {
        std::vector<int> row;
        for (int x = 0; x < 4; ++x) {
            if ((pointing_left ? x : 3 - x) >= f) row.push_back(x);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Pixels of a box within `tolerance` of a colour.
int count_near(const Shot& shot, const PartBox& box, Rgb colour, int tolerance) {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) n += near(rgb_at(shot, x, y), colour, tolerance) ? 1 : 0;
    }
    return n;
}

// The longest horizontal and vertical runs of the outline's colour in a box.
std::pair<int, int> outline_runs(const Shot& shot, const PartBox& box) {
    int across = 0, down = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x, run = 0; x < box.x + box.w; ++x) {
            run = near(rgb_at(shot, x, y), outline_colour, 6) ? run + 1 : 0;
            across = std::max(across, run);
        }
    }
    for (int x = box.x; x < box.x + box.w; ++x) {
        for (int y = box.y, run = 0; y < box.y + box.h; ++y) {
            run = near(rgb_at(shot, x, y), outline_colour, 6) ? run + 1 : 0;
            down = std::max(down, run);
        }
    }
    return {across, down};
}

// The bounding box of what differs from `ground` in a box: what was drawn over the panel's body there.
std::optional<PartBox> drawn_box(const Shot& shot, const PartBox& box, Rgb ground) {
    int x0 = box.x + box.w, y0 = box.y + box.h, x1 = box.x - 1, y1 = box.y - 1;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (near(rgb_at(shot, x, y), ground, 12)) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return std::nullopt;
    return PartBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

class HudPicturesLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    std::string size_name() const { return GetParam() == 0 ? "100" : GetParam() == 1 ? "125" : "150"; }
    std::string shot_name(std::string_view what) const { return "hud_" + std::string(what) + "_" + size_name() + ".png"; }

    // The title picture of the container window shown last after `shown_before` windows: its box, once the
    // window is on screen.
    std::optional<PartBox> title_picture(std::size_t shown_before) {
        std::optional<PartBox> icon;
        const bool shown = wait_for([&] {
            return log_count("containers: window shown ") > shown_before &&
                   (icon = logged_box(client_log(), "containers: window shown ", "icon")).has_value();
        }, 15s);
        if (!shown || !wait_on_screen("containers: window shown ")) return std::nullopt;
        return icon;
    }
};

TEST_P(HudPicturesLive, TheHudPaintsEveryPictureItsPartsShow) {
    serve(small_world_script());
    // Without the VIP list and the Map View the small window has room for the container windows and the rat's row.
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\npanel_vip=0\npanel_minimap=0\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({0, 2, 7, 8})) << failure_log();
    ASSERT_TRUE(wait_on_screen("dock: root built")) << failure_log();
    const Shot entered = settled_screenshot(*window);
    save_screenshot(*window, shot_name("pictures"));
    const std::string log = client_log();

    // 1. The column buttons beside the map: with one column a side, each arrow points at the game view (a click
    //    adds a column), white, 4 x 7 pixels.
    const auto left_button = logged_box(log, "dock: root built", "left_column");
    const auto right_button = logged_box(log, "dock: root built", "right_column");
    ASSERT_TRUE(left_button && right_button) << failure_log();
    EXPECT_EQ(white_rows(entered, *left_button), triangle(false)) << "the left column button's arrow";
    EXPECT_EQ(white_rows(entered, *right_button), triangle(true)) << "the right column button's arrow";

    // 2. The loot panel's help button shows a "?" over the title-button face it shares with the battle list's
    //    sort button: the two differ by the mark, drawn in its grey.
    const auto loot = built_frame(log, 8), battle = built_frame(log, 2);
    ASSERT_TRUE(loot && battle) << failure_log();
    const PartBox help{loot->x + loot->w - 39 - 13, loot->y + 2, 13, 13};
    const PartBox sort{battle->x + battle->w - 39 - 13, battle->y + 2, 13, 13};
    int marked = 0;
    for (int dy = 0; dy < 13; ++dy) {
        for (int dx = 0; dx < 13; ++dx) {
            const Rgb here = rgb_at(entered, help.x + dx, help.y + dy);
            marked += !near(here, rgb_at(entered, sort.x + dx, sort.y + dy), 24) && near(here, help_mark_colour, 40);
        }
    }
    EXPECT_GE(marked, 4) << "no \"?\" on the loot panel's help button";

    // 3. The backpack's window shows the backpack before its title; its own gold pouch (opened from the loot
    //    panel's gold category) the pouch art with its gold badge instead of the pouch item.
    const auto equipment = equipment_frame(log);
    ASSERT_TRUE(equipment) << failure_log();
    std::size_t shown_before = log_count("containers: window shown ");
    const auto [bx, by] = back_slot_at(*equipment);
    keyboard->click(bx, by, 3);
    const auto backpack_icon = title_picture(shown_before);
    ASSERT_TRUE(backpack_icon) << failure_log();
    const Shot with_backpack = settled_screenshot(*window);
    save_screenshot(*window, shot_name("backpack_title"));
    // The title strip's own colour, just left of the picture, is what lies under it where nothing is drawn.
    const Rgb strip = rgb_at(with_backpack, backpack_icon->x - 1, backpack_icon->y + backpack_icon->h / 2);
    const auto backpack_drawn = drawn_box(with_backpack, *backpack_icon, strip);
    ASSERT_TRUE(backpack_drawn) << "nothing before the backpack window's title";
    EXPECT_GE(backpack_drawn->w * backpack_drawn->h, 60) << "the backpack picture is missing or tiny";

    shown_before = log_count("containers: window shown ");
    keyboard->click(loot->x + 3 + 36 * 3 + 17, loot->y + 22 + 17, 3);
    const auto pouch_icon = title_picture(shown_before);
    ASSERT_TRUE(pouch_icon) << failure_log();
    const Shot with_pouch = settled_screenshot(*window);
    save_screenshot(*window, shot_name("gold_pouch_title"));
    EXPECT_GE(count_near(with_pouch, *pouch_icon, gold_badge, 24), 6) << "no gold pouch art before its title";
    // The gold comes from the art, not from the pouch item, which the loot panel's gold slot shows four times larger.
    const PartBox gold_slot{loot->x + 3 + 36 * 3, loot->y + 22, 34, 34};
    EXPECT_LT(count_near(with_pouch, gold_slot, gold_badge, 24), 3);

    // 4. A few steps east bring the rat into the battle list: its row's outfit is zoomed to the rat's visible
    //    pixels, which reach across the row's 20 px square on at least one axis.
    std::optional<std::pair<int, int>> row;
    for (int step = 0; step < 8 && !row; ++step) {
        keyboard->tap(XK_Right);
        wait_for([&] { return (row = battle_row(rat_id)).has_value(); }, 3s);
    }
    ASSERT_TRUE(row) << failure_log();
    ASSERT_TRUE(wait_on_screen("battle list: rows laid out")) << failure_log();
    const Shot with_rat = settled_screenshot(*window);
    save_screenshot(*window, shot_name("rat_row"));
    const auto first = logged_box(client_log(), "battle list: rows laid out", "first");
    ASSERT_TRUE(first) << failure_log();
    const int row_top = row->second - 6;  // battle_row points 6 px under the row's top
    const PartBox square{first->x + 2, row_top + 1, 20, 20};
    const auto rat = drawn_box(with_rat, square, rgb_at(with_rat, first->x + 1, row_top + 11));
    ASSERT_TRUE(rat) << "no outfit in the rat's row";
    EXPECT_GE(std::max(rat->w, rat->h), 19) << "the rat's outfit is " << rat->w << " x " << rat->h;

    // 5. The skills panel taken by its title and held over the right column: the outline shows where it would
    //    land, a panel wide; let go, the outline is gone.
    const auto columns = refit_columns(client_log());
    ASSERT_GE(columns.size(), 2u) << failure_log();
    const Frame left = columns.front(), right = columns.back();
    keyboard->move(left.x + 40, left.y + 8);
    keyboard->press(1, true);
    const int to_x = right.x + 40, to_y = right.y + 30;
    for (int i = 1; i <= 8; ++i) keyboard->move(left.x + 40 + (to_x - left.x - 40) * i / 8, left.y + 8 + (to_y - left.y - 8) * i / 8);
    const PartBox right_column{right.x - 4, right.y, right.w + 8, right.h};
    std::pair<int, int> runs;
    const bool outlined = wait_for([&] {
        runs = outline_runs(screenshot(*window), right_column);
        return runs.first >= right.w - 8 && runs.second >= 40;
    }, 20s);
    save_screenshot(*window, shot_name("drop_outline"));
    keyboard->press(1, false);
    EXPECT_TRUE(outlined) << "the longest runs of the outline's colour: " << runs.first << " across, " << runs.second
                          << " down";
    EXPECT_TRUE(wait_for([&] { return outline_runs(screenshot(*window), right_column).first < 60; }, 10s))
        << "the outline stayed after the drop";
}

INSTANTIATE_TEST_SUITE_P(TextSizes, HudPicturesLive, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(p.param == 0 ? "At100" : p.param == 1 ? "At125" : "At150");
                         });

}  // namespace
}  // namespace vandel::testing
