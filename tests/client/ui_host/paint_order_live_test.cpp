// What is drawn over what in the real client against the small world, at each interface text size on the smallest
// window (984 x 648): the ghost of the backpack dragged from its equipment slot lies over the merchant's window and
// the player trade's window, and the ghost of a bar cell's sword over an action-bar cell's item picker, each carried
// across them (the pixels under the pointer change as it arrives); the character list opened over the live session (Ctrl+G) keeps the action bars painted in
// their band, where no grass of the map shows, while the bestiary tracker closes with the dock's other panels; a
// bar cell's tooltip shows nowhere the item picker covers it; and the map's mark on the square under the pointer
// goes when the pointer leaves the client's window. Screens: paint_<what>_<100|125|150>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::graphics::RgbaImage;
using kemu::testserver::SmallWorld;

class PaintOrderLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    bool logged(const std::string& text) { return client_log().find(text) != std::string::npos; }
    std::string shot_name(const std::string& what) const {
        return "paint_" + what + "_" + std::to_string(100 + 25 * GetParam()) + ".png";
    }
    void enter_at_text_size() {
        serve(small_world_script());
        write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\npanel_bestiary_tracker=1\n");
        start_and_enter();
    }
    // How much of the picture in `picture` at `from` (the 32 px square around it, its pixels unlike a slot's dark
    // ground and unlike its own ground at the corner) stands in `shot` up and left of (x, y), where the ghost of what is carried from there shows.
    static double ghost_match(const RgbaImage& picture, std::pair<int, int> from, int x, int y, const RgbaImage& shot) {
        // The slot's or cell's own ground, at the square's corner.
        const Rgb ground = rgb_at(picture, from.first - 16, from.second - 16);
        int best = 0, drawn = 0;
        for (int oy = -2; oy <= 2; ++oy) {
            for (int ox = -2; ox <= 2; ++ox) {
                int same = 0;
                drawn = 0;
                for (int dy = 0; dy < 32; ++dy) {
                    for (int dx = 0; dx < 32; ++dx) {
                        const Rgb p = rgb_at(picture, from.first - 16 + dx, from.second - 16 + dy);
                        if (p.r + p.g + p.b < 120 || near(p, ground, 24)) continue;
                        ++drawn;
                        same += near(rgb_at(shot, x - 16 + dx + ox, y - 16 + dy + oy), p, 24) ? 1 : 0;
                    }
                }
                best = std::max(best, same);
            }
        }
        return drawn == 0 ? 0.0 : static_cast<double>(best) / drawn;
    }
    // What shows at `from` in `picture` picked up at `press` (a point of the same slot or cell) and carried to
    // (x, y) over `over` with the left button held: its ghost shows there, above the window (kept as
    // paint_ghost_over_<over>_<size>.png), and it is let go there.
    void carry_over(const RgbaImage& picture, std::pair<int, int> from, std::pair<int, int> press, int x, int y,
                    const std::string& over) {
        keyboard->move(x, y);
        const auto under = settled_screenshot(*window);
        ASSERT_LT(ghost_match(picture, from, x, y, under), 0.5) << "the " << over << " already shows the picture there";
        keyboard->move(press.first, press.second);
        keyboard->press(1, true);
        for (int step = 1; step <= 8; ++step) {
            keyboard->move(press.first + (x - press.first) * step / 8, press.second + (y - press.second) * step / 8);
        }
        EXPECT_TRUE(wait_for([&] { return ghost_match(picture, from, x, y, screenshot(*window)) > 0.8; }, 10s))
            << "the ghost is not over the " << over << "\n" << failure_log();
        save_screenshot(*window, shot_name("ghost_over_" + over));
        keyboard->press(1, false);
    }
    // The worn backpack picked up from its equipment slot and carried to (x, y) over `over`.
    void carry_backpack_over(int x, int y, const std::string& over) {
        const auto equipment = equipment_frame(client_log());
        ASSERT_TRUE(equipment) << failure_log();
        const auto from = back_slot_at(*equipment);
        keyboard->move(x, y);
        carry_over(settled_screenshot(*window), from, from, x, y, over);
    }
};

TEST_P(PaintOrderLive, TheGhostLiesOverTheShopAndTheCharacterListKeepsTheBars) {
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size());
    // The player starts near enough to Marla for her shop.
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();
    keyboard->tap(XK_Return);
    keyboard->type("trade");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return logged("shop: shown"); }, 10s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("shop: shown")) << failure_log();
    const auto list = logged_part(client_log(), "shop: shown", "list");
    ASSERT_TRUE(list) << failure_log();

    // 1. The backpack carried over the shop's list: the ghost shows over the window.
    ASSERT_NO_FATAL_FAILURE(carry_backpack_over(static_cast<int>((*list)[0] + (*list)[2] / 2),
                                                static_cast<int>((*list)[1] + (*list)[3] / 2), "shop"));
    keyboard->tap(XK_Escape);

    // 2. Ctrl+G: the character list over the world; the bars' band still shows the bars, not the map's grass, and
    //    the bestiary tracker has gone with the other panels.
    ASSERT_TRUE(wait_for([&] { return logged("bestiary: tracker shown"); }, 10s)) << failure_log();
    const auto tracker = logged_box(client_log(), "bestiary: tracker shown", "frame");
    ASSERT_TRUE(tracker) << failure_log();
    keyboard->move(5, 5);
    const auto in_game = settled_screenshot(*window);
    const std::size_t lists = log_count("to=CharSelect");
    keyboard->chord(XK_Control_L, XK_g);
    ASSERT_TRUE(wait_log_count("to=CharSelect", lists)) << failure_log();
    ASSERT_TRUE(wait_on_screen("kemu-ui: root on screen root=charlist")) << failure_log();
    const auto cell = logged_part(client_log(), "action bars: shown", "first_cell");
    ASSERT_TRUE(cell) << failure_log();
    const auto listed = settled_screenshot(*window);
    save_screenshot(*window, shot_name("char_list_over_world"));
    int grass = 0;
    for (int dx = 0; dx < static_cast<int>((*cell)[2]); dx += 2) {
        for (int dy = 0; dy < static_cast<int>((*cell)[3]); dy += 2) {
            grass += grass_like(rgb_at(listed, static_cast<int>((*cell)[0]) + dx, static_cast<int>((*cell)[1]) + dy));
        }
    }
    EXPECT_EQ(grass, 0) << "the map's grass shows where the first bar cell stands\n" << failure_log();
    // The tracker's title strip as it stood in the game is not painted any more.
    int kept = 0, seen = 0;
    for (int x = tracker->x + 4; x < tracker->x + tracker->w - 4; x += 2) {
        for (int y = tracker->y + 2; y < tracker->y + 18; y += 2) {
            ++seen;
            kept += rgb_at(listed, x, y) == rgb_at(in_game, x, y) ? 1 : 0;
        }
    }
    EXPECT_LT(kept, seen / 2) << "the bestiary tracker stayed over the live session\n" << failure_log();
}

// The ghost of the worn backpack over the player trade's window (the bag in the backpack offered to Irvela), and the
// ghost of the sword carried from its bar cell over the item picker of an action-bar cell; and the point of the bar that picker covers, whose cell showed its
// tooltip before, shows none while the picker stands over it.
TEST_P(PaintOrderLive, TheGhostLiesOverTheTradeAndTheItemPickerWhichHidesTheCellsTooltip) {
    // The short sword on the first bar's last cell, every cell empty else and without a key (no label over the sword).
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt",
               "# default keys filled\n# manager keys moved\n11|item|-|2900:1\n");
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << "no map on screen\n" << failure_log();
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    std::optional<PartBox> cell;
    ASSERT_TRUE(wait_for([&] { return (cell = logged_box(client_log(), "action bars: shown", "first_cell")).has_value(); }, 20s))
        << failure_log();
    const auto lock = logged_box(client_log(), "action bars: shown", "lock");
    ASSERT_TRUE(lock && lock->w > 0) << failure_log();

    // 1. The backpack opened from its slot, the bag in its first cell offered to Irvela: the trade's window shows
    //    both offers, and the backpack carried over her offer shows its ghost there.
    const auto equipment = equipment_frame(client_log());
    ASSERT_TRUE(equipment) << failure_log();
    const auto [bx, by] = back_slot_at(*equipment);
    keyboard->click(bx, by, 3);
    std::optional<std::pair<int, int>> bag;
    ASSERT_TRUE(wait_for([&] { return (bag = container_point(client_log(), "cell0")).has_value(); }, 20s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("containers: window shown")) << failure_log();
    const std::size_t menus = context_menus_shown(client_log());
    keyboard->key(XK_Control_L, true);
    keyboard->click(bag->first, bag->second, 3);
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(wait_for([&] { return context_menus_shown(client_log()) > menus; }, 10s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("context menu: shown rows=")) << failure_log();
    const auto rows = context_menu_rows(client_log());
    ASSERT_TRUE(rows.contains("Trade with")) << failure_log();
    const auto crosshairs = log_count("crosshair: started");
    keyboard->click(rows.at("Trade with").first, rows.at("Trade with").second);
    ASSERT_TRUE(wait_for([&] { return log_count("crosshair: started") > crosshairs; }, 20s)) << failure_log();
    const auto [ix, iy] = square_on_screen(*view, SmallWorld::start, SmallWorld::trader.x, SmallWorld::trader.y);
    keyboard->move(ix, iy);
    keyboard->click(ix, iy);
    ASSERT_TRUE(wait_for([&] { return log_count("trade: shown own=1 counter=10") > 0; }, 20s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("trade: shown")) << failure_log();
    const auto counter = logged_box(client_log(), "trade: shown", "counter_well");
    ASSERT_TRUE(counter) << failure_log();
    ASSERT_NO_FATAL_FAILURE(carry_backpack_over(counter->mid_x(), counter->mid_y(), "trade"));
    // Escape rejects the trade.
    const std::size_t closed = log_count("trade: closed");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("trade: closed", closed)) << failure_log();

    // 2. Where the item picker stands, opened from the first cell's menu ("Assign item"); Escape closes it.
    const auto open_picker = [&] {
        const std::size_t shown = log_count("item selector: shown");
        const auto menu = context_menu_at([&] { return std::pair{cell->mid_x(), cell->mid_y()}; },
                                          [](const auto& r) { return r.contains("Assign item"); });
        ASSERT_TRUE(menu.contains("Assign item")) << failure_log();
        keyboard->click(menu.at("Assign item").first, menu.at("Assign item").second);
        ASSERT_TRUE(wait_log_count("item selector: shown", shown)) << failure_log();
        ASSERT_TRUE(wait_on_screen("item selector: shown")) << failure_log();
    };
    ASSERT_NO_FATAL_FAILURE(open_picker());
    const auto list = logged_box(client_log(), "item selector: shown", "list");
    const auto ok = logged_box(client_log(), "item selector: shown", "ok");
    ASSERT_TRUE(list && ok) << failure_log();
    const auto with_picker = settled_screenshot(*window);
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_changed(*window, with_picker, list->mid_x(), list->mid_y(), 20)) << "the picker stayed\n" << failure_log();
    // The point of the first bar, between its first cell and its lock button, deepest inside what the picker
    // covers (its list and its buttons below it), with the tooltip's box inside the picker too.
    const bool across = std::abs(lock->mid_y() - cell->mid_y()) < cell->h;
    const int left = list->x, right = list->x + list->w, top = list->y, bottom = ok->y + ok->h;
    std::optional<std::pair<int, int>> under;
    for (int t = 0; t <= 64; ++t) {
        const int x = across ? cell->mid_x() + (lock->mid_x() - cell->mid_x()) * t / 64 : cell->mid_x();
        const int y = across ? cell->mid_y() : cell->mid_y() + (lock->mid_y() - cell->mid_y()) * t / 64;
        if (x > left + 4 && x + 50 < right && y > top + 4 && y + cell->h / 2 + 20 < bottom) {
            under = {x, y};
            break;
        }
    }
    ASSERT_TRUE(under) << "the item picker covers no cell of the first bar\n" << failure_log();

    // 3. There, the cell's tooltip shows while the picker is closed; how long it takes bounds the wait below.
    keyboard->move(5, 5);
    const auto bare = settled_screenshot(*window);
    const auto rested = std::chrono::steady_clock::now();
    keyboard->move(under->first, under->second);
    // The tooltip's box opens 14 px right of and 18 px below the pointer: it reaches below the cell.
    const int tip_x = under->first + 30, tip_y = under->second + cell->h / 2 + 6;
    ASSERT_TRUE(wait_changed(*window, bare, tip_x, tip_y, 4)) << "no tooltip of the cell\n" << failure_log();
    const auto shows_within = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - rested);
    save_settled_screenshot(*window, shot_name("cell_tooltip"));

    // 4. The picker again: the backpack's ghost over its list, then the pointer resting on the covered cell shows
    //    no tooltip over the picker.
    // Behind the picker (a modal window) no panel starts a drag: the sword's cell, beside it on the bar, is what
    // the player carries over it. Its picture is read while nothing covers it.
    // The cells stand side by side.
    const int pitch = cell->w;
    const PartBox last{cell->x + 11 * pitch, cell->y, cell->w, cell->h};
    keyboard->move(5, 5);
    const auto sword = settled_screenshot(*window);
    ASSERT_NO_FATAL_FAILURE(open_picker());
    // A cell grown with its key label's text keeps its 32 px picture in its far corner, 2 px inside its edge.
    const std::pair drawn{last.x + last.w - 2 - 16, last.y + last.h - 2 - 16};
    ASSERT_NO_FATAL_FAILURE(carry_over(sword, drawn, {last.x + last.w - 3, last.mid_y()},
                                       list->x + list->w * 3 / 4, list->mid_y(), "item_picker"));
    keyboard->move(under->first + 40, under->second);
    keyboard->move(under->first, under->second);
    const auto resting = settled_screenshot(*window);
    EXPECT_FALSE(wait_changed(*window, resting, tip_x, tip_y, 4,
                              std::max(3 * shows_within, std::chrono::milliseconds(2000))))
        << "the cell's tooltip showed over the item picker\n" << failure_log();
    save_screenshot(*window, shot_name("no_cell_tooltip_over_item_picker"));
}

// A grass square under the resting pointer is marked (the highlight and the crosshair change its picture); the
// pointer leaving the client's window takes the mark off, and the square shows as it did with the pointer away.
TEST_P(PaintOrderLive, TheMapsHoverMarkGoesWhenThePointerLeavesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << "no map on screen\n" << failure_log();
    const int px = view->centre_x - 2 * view->tile, py = view->centre_y + 2 * view->tile;
    ASSERT_TRUE(wait_for([&] { return grass_like(pixel_at(*window, px - 4, py - 4)); }, 10s)) << failure_log();
    // The square's upper left quarter: clear of the tooltip's box, which opens right of and below the pointer.
    const int half = view->tile / 2;
    const auto quarter_differs = [&](const RgbaImage& a, const RgbaImage& b) {
        int n = 0;
        for (int y = py - half + 1; y < py; ++y) {
            for (int x = px - half + 1; x < px; ++x) n += rgb_at(a, x, y) == rgb_at(b, x, y) ? 0 : 1;
        }
        return n;
    };
    keyboard->move(1500, 1000);
    const auto away = settled_screenshot(*window);
    keyboard->move(px, py);
    ASSERT_TRUE(wait_for([&] { return quarter_differs(screenshot(*window), away) > 20; }, 10s))
        << "the square under the pointer is not marked\n" << failure_log();
    save_settled_screenshot(*window, shot_name("hover_mark"));
    keyboard->move(1500, 1000);
    EXPECT_TRUE(wait_for([&] { return quarter_differs(screenshot(*window), away) == 0; }, 10s))
        << "the square stayed marked after the pointer left\n" << failure_log();
    save_settled_screenshot(*window, shot_name("hover_mark_pointer_left"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaintOrderLive, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(100 + 25 * p.param); });

}  // namespace
}  // namespace vandel::testing
