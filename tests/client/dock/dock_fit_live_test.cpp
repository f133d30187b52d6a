// The dock fitted to the client's own window (984 x 648) in the real client against the small world, at the
// default text size (125 %) and the largest (150 %), with a right Big Slot 120 px high over the right column: the
// backpack and its bag open into full columns, a quest is tracked from the Quest Log, the bestiary tracker is
// switched on from the top menu, the Map View goes into the Big Slot and back. After each step every docked panel
// and window stands whole in its column (none is cut short at the column's bottom, none left a sliver) or waits
// hidden for room, and what the player just opened is shown; the Map View's room in the column goes to the
// panels that had to stand elsewhere. Screens: dock_fit_<size>_{entered,backpack,bag,tracker,bestiary,big_slot,
// back}.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "client/dock_model/saved_dock.hpp"
#include "support/dialog_driving.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// One docked item of the client's last "dock: fitted" line.
struct Fitted {
    int x = 0, y = 0, w = 0, h = 0;
    bool hidden = false;
    std::optional<int> shown;  // how much of it its column shows, when less than its height
};

std::map<std::string, Fitted> fitted(const std::string& log, std::size_t from = 0) {
    const std::string tag = "dock: fitted items=";
    const auto at = log.rfind(tag);
    std::map<std::string, Fitted> out;
    if (at == std::string::npos || at < from) return out;
    std::istringstream fields(log.substr(at + tag.size(), log.find('\n', at) - at - tag.size()));
    std::string field;
    while (fields >> field) {
        const auto colon = field.find(':');
        if (colon == std::string::npos) continue;
        Fitted f;
        const std::string rest = field.substr(colon + 1);
        if (rest == "hidden") {
            f.hidden = true;
        } else {
            float x = 0, y = 0, w = 0, h = 0, shown = 0;
            const int n = std::sscanf(rest.c_str(), "%f,%f,%f,%f:shown=%f", &x, &y, &w, &h, &shown);
            if (n < 4) continue;
            f = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), false,
                 n == 5 ? std::optional<int>(static_cast<int>(shown)) : std::nullopt};
        }
        out[field.substr(0, colon)] = f;
    }
    return out;
}

std::string describe(const std::map<std::string, Fitted>& items) {
    std::string out;
    for (const auto& [name, f] : items) {
        out += f.hidden ? fmt::format(" {}:hidden", name) : fmt::format(" {}:{},{},{},{}", name, f.x, f.y, f.w, f.h);
        if (f.shown) out += fmt::format(":shown={}", *f.shown);
    }
    return out;
}

class DockFitLive : public LiveClient {
protected:
    // The client's last fitted dock once it holds what `wanted` looks for.
    std::map<std::string, Fitted> fitted_when(const std::function<bool(const std::map<std::string, Fitted>&)>& wanted,
                                              std::chrono::milliseconds limit = 20s) {
        std::map<std::string, Fitted> items;
        EXPECT_TRUE(wait_for([&] { return wanted(items = fitted(client_log())); }, limit))
            << describe(items) << "\n" << failure_log();
        return items;
    }
    // Every item stands whole in its column or waits hidden.
    static void expect_whole(const std::map<std::string, Fitted>& items, std::string_view step) {
        for (const auto& [name, f] : items) EXPECT_FALSE(f.shown) << step << ": " << name << " cut short:" << describe(items);
    }

    // Right-clicks the backpack's slot where the equipment panel was last built and waits for a container window.
    void use_backpack() {
        const auto frame = equipment_frame(client_log());
        ASSERT_TRUE(frame) << failure_log();
        const auto [x, y] = back_slot_at(*frame);
        const std::size_t shown = log_count("containers: window shown ");
        keyboard->click(x, y, 3);
        ASSERT_TRUE(wait_log_count("containers: window shown ", shown)) << failure_log();
    }

    void run(int ui_scale, const std::string& size);
};

void DockFitLive::run(int ui_scale, const std::string& size) {
    // The right Big Slot is there, empty, 120 px high, above the right column.
    serve(small_world_script());
    write_file(config / "settings.cfg", fmt::format("ui_scale={}\nextra_big=2\nextra_big_h=120\n", ui_scale));
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({2, 6, 7})) << failure_log();
    ASSERT_TRUE(wait_for([&] { return client_log().find("dock: refit window=984x648") != std::string::npos; }, 20s))
        << failure_log();
    auto items = fitted_when([](const auto& i) { return i.contains("equipment"); });
    save_settled_screenshot(*window, "dock_fit_" + size + "_entered.png");
    expect_whole(items, "entered");

    // 1. The backpack, from its slot.
    ASSERT_NO_FATAL_FAILURE(use_backpack());
    items = fitted_when([](const auto& i) { return i.contains("container0") && !i.at("container0").hidden; });
    save_settled_screenshot(*window, "dock_fit_" + size + "_backpack.png");
    expect_whole(items, "backpack");

    // 2. Its bag, in a window of its own (the context menu's "Open in new window", Ctrl and a right click).
    ASSERT_TRUE(container_point(client_log(), "cell0")) << failure_log();
    keyboard->key(XK_Control_L, true);
    const auto rows = context_menu_at([&] { return container_point(client_log(), "cell0").value_or(std::pair{0, 0}); },
                                      [](const auto& r) { return r.contains("Open in new window"); });
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(rows.contains("Open in new window")) << failure_log();
    keyboard->click(rows.at("Open in new window").first, rows.at("Open in new window").second);
    items = fitted_when([](const auto& i) { return i.contains("container1") && !i.at("container1").hidden; });
    save_settled_screenshot(*window, "dock_fit_" + size + "_bag.png");
    expect_whole(items, "bag");

    // 3. The first mission of the first quest, tracked from the Quest Log (the thirteenth button of the top menu).
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(32 + 24 * 12 + 10, 12);
        return wait_for([&] { return !sent(0xF0).empty(); }, 8s);
    }, 40s)) << failure_log();
    std::optional<PartBox> log_window;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        const auto at = log.rfind("quests: window shown root=quest_log x=");
        float x = 0, y = 0;
        if (at == std::string::npos || std::sscanf(log.c_str() + at, "quests: window shown root=quest_log x=%f y=%f", &x, &y) != 2) return false;
        log_window = PartBox{static_cast<int>(x), static_cast<int>(y), 0, 0};
        return true;
    }, 10s)) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(log_window->x + 66, log_window->y + 30);
        keyboard->click(log_window->x + 66, log_window->y + 30);
        return wait_for([&] { return !sent(0xF1).empty(); }, 6s);
    }, 30s)) << failure_log();
    std::optional<PartBox> line_window;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        const auto at = log.rfind("quests: window shown root=quest_line x=");
        float x = 0, y = 0;
        if (at == std::string::npos || std::sscanf(log.c_str() + at, "quests: window shown root=quest_line x=%f y=%f", &x, &y) != 2) return false;
        line_window = PartBox{static_cast<int>(x), static_cast<int>(y), 0, 0};
        return true;
    }, 10s)) << failure_log();
    // Its tick box, once, when the window is on screen: a second click would take the mission off again.
    ASSERT_TRUE(wait_on_screen("quests: window shown root=quest_line")) << failure_log();
    keyboard->click(line_window->x + 6 + 222 + 6, line_window->y + 22 + 6);
    ASSERT_TRUE(wait_for([&] { return log_count("quests: tracking quest=1 mission=1 on=true") > 0; }, 20s))
        << failure_log();
    items = fitted_when([](const auto& i) { return i.contains("quest_tracker") && !i.at("quest_tracker").hidden; });
    save_settled_screenshot(*window, "dock_fit_" + size + "_tracker.png");
    expect_whole(items, "tracker");
    // The quest windows close (the line goes back to the log, the log closes).
    keyboard->tap(XK_Escape);
    keyboard->tap(XK_Escape);

    // 4. The bestiary tracker, from the top menu's ninth button, which the quest windows keep while they are
    //    open: clicked until the dock has the tracker, never again after (that switches it off).
    const auto tracker_on = [&] { return fitted(client_log()).contains("bestiary_tracker"); };
    ASSERT_TRUE(wait_for([&] {
        if (tracker_on()) return true;
        keyboard->click(32 + 24 * 8 + 10, 12);
        return wait_for(tracker_on, 10s);
    }, 40s)) << failure_log();
    items = fitted_when([](const auto& i) { return i.contains("bestiary_tracker") && !i.at("bestiary_tracker").hidden; });
    save_settled_screenshot(*window, "dock_fit_" + size + "_bestiary.png");
    expect_whole(items, "bestiary");

    // 5. The Map View, by its title strip, into the right Big Slot above the column.
    const auto map = items.at("map_view");
    const std::size_t fits = log_count("dock: fitted");
    keyboard->drag(map.x + 40, map.y + 8, map.x + 92, 32 + 60);
    items = fitted_when([&](const auto& i) { return log_count("dock: fitted") > fits && i.contains("map_view") && i.at("map_view").y == 32; });
    save_settled_screenshot(*window, "dock_fit_" + size + "_big_slot.png");
    expect_whole(items, "big slot");
    // The slot is as high as the Map View's own buttons need, and the panels that stood in the left column for
    // want of room are back in the right one.
    EXPECT_GE(items.at("map_view").h, 150) << describe(items);
    const int right_x = items.at("vitals").x;
    EXPECT_EQ(items.at("battle").x, right_x) << describe(items);
    EXPECT_EQ(items.at("loot").x, right_x) << describe(items);

    // 6. And back into the column, under the vitals.
    const auto vitals = items.at("vitals");
    const std::size_t fits_back = log_count("dock: fitted");
    keyboard->drag(vitals.x + 40, 32 + 8, vitals.x + 92, vitals.y + vitals.h + 6);
    items = fitted_when([&](const auto& i) { return log_count("dock: fitted") > fits_back && i.contains("map_view") && i.at("map_view").y > 32; });
    save_settled_screenshot(*window, "dock_fit_" + size + "_back.png");
    expect_whole(items, "back");
    EXPECT_EQ(items.at("map_view").x, right_x) << describe(items);
    EXPECT_EQ(items.at("map_view").y, items.at("vitals").y + items.at("vitals").h + 8) << describe(items);

    // The dock file keeps the player's arrangement: the battle list and the loot panel in the right column, where
    // they stand when there is room for them, whatever the left one holds now.
    const auto panels = dock_model::decode_saved_panels(read_file(config / "dock" / "Velmora" / "Aldric.txt"));
    for (const std::uint64_t number : {dock_model::battle_panel, dock_model::loot_panel, dock_model::map_view_panel}) {
        const auto saved = std::ranges::find(panels, number, &dock_model::SavedPanel::panel);
        ASSERT_NE(saved, panels.end()) << number;
        EXPECT_EQ(saved->column, 1u) << number;
    }
}

// The chest and the backpack open, the battle list dropped at the top of the right column: the windows that no
// longer fit under it go to the left column, which has room for them, and none is hidden; the backpack used again
// from its slot is still one window, shown. After a restart on the same window the battle list is where it was
// dropped. At each text size; screens: dock_drop_<size>_{opened,dropped,again,restored}.png.
class DockDropLive : public DockFitLive, public ::testing::WithParamInterface<int> {};

TEST_P(DockDropLive, ABattleListDroppedOverTwoWindowsMovesThemToTheOtherColumnAndStaysAfterARestart) {
    const std::string size = std::to_string(100 + 25 * GetParam());
    serve(small_world_script());
    write_file(config / "settings.cfg", fmt::format("ui_scale={}\n", GetParam()));
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    ASSERT_TRUE(panels_placed({2, 6, 7})) << failure_log();
    ASSERT_TRUE(wait_for([&] { return client_log().find("dock: refit window=984x648") != std::string::npos; }, 20s))
        << failure_log();
    const auto windows_of = [](const std::map<std::string, Fitted>& items) {
        std::size_t n = 0;
        for (const auto& [name, f] : items) n += name.starts_with("container");
        return n;
    };
    const auto none_hidden = [](const std::map<std::string, Fitted>& items) {
        return std::ranges::none_of(items, [](const auto& entry) { return entry.second.hidden; });
    };

    // 1. The chest, then the backpack from its slot.
    ASSERT_TRUE(open_chest(*view));
    ASSERT_NO_FATAL_FAILURE(use_backpack());
    auto items = fitted_when([&](const auto& i) { return windows_of(i) == 2; });
    save_settled_screenshot(*window, "dock_drop_" + size + "_opened.png");
    const int right_x = items.at("vitals").x, right_top = items.at("vitals").y;

    // 2. The battle list, by its title strip, to the top of the right column.
    const auto battle = items.at("battle");
    const std::size_t fits = log_count("dock: fitted");
    keyboard->drag(battle.x + 40, battle.y + 8, right_x + 92, right_top + 4);
    items = fitted_when([&](const auto& i) {
        return log_count("dock: fitted") > fits && i.contains("battle") && i.at("battle").x == right_x &&
               i.at("battle").y == right_top;
    });
    save_settled_screenshot(*window, "dock_drop_" + size + "_dropped.png");
    EXPECT_EQ(windows_of(items), 2u) << describe(items);
    EXPECT_TRUE(none_hidden(items)) << describe(items);
    expect_whole(items, "dropped");

    // 3. The backpack used again from its slot, where the equipment panel stands now: one window of it, shown.
    const auto equipment = items.at("equipment");
    ASSERT_TRUE(wait_for([&] {
        const auto now = equipment_frame(client_log());
        return now && static_cast<int>((*now)[1]) == equipment.y;
    }, 10s)) << failure_log();
    ASSERT_NO_FATAL_FAILURE(use_backpack());
    items = fitted_when([&](const auto& i) { return windows_of(i) == 2 && !i.contains("container1"); });
    save_settled_screenshot(*window, "dock_drop_" + size + "_again.png");
    EXPECT_TRUE(none_hidden(items)) << describe(items);
    EXPECT_EQ(items.at("battle").x, right_x) << describe(items);
    expect_whole(items, "again");

    // 4. Closed and started again on the same window: the battle list heads the right column.
    ASSERT_NO_FATAL_FAILURE(log_out_and_close());
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({2, 6, 7})) << failure_log();
    items = fitted_when([](const auto& i) { return i.contains("battle") && i.contains("vitals"); });
    save_settled_screenshot(*window, "dock_drop_" + size + "_restored.png");
    items = fitted(client_log());
    EXPECT_EQ(items.at("battle").x, right_x) << describe(items);
    EXPECT_EQ(items.at("battle").y, right_top) << describe(items);
    expect_whole(items, "restored");
}

TEST_F(DockFitLive, AtTheDefaultTextSizeEveryPanelStandsWhole) { run(1, "125"); }
TEST_F(DockFitLive, AtTheLargestTextSizeEveryPanelStandsWhole) { run(2, "150"); }

INSTANTIATE_TEST_SUITE_P(TextSizes, DockDropLive, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Text" + std::to_string(100 + 25 * info.param); });

}  // namespace
}  // namespace vandel::testing
