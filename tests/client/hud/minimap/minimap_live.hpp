#pragma once
// The live fixture of the Map View and full map tests: marking a square through the right-click menu as a
// player does it.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {

class MinimapLive : public LiveClient {
protected:
    // Right-clicks (x, y), where the menu must offer only "Create mark", chooses it, names the mark `name` and
    // confirms with Enter; the mark must reach the character's saved marks. Screenshots `png`_mark_menu.png
    // and `png`_marked.png.
    void mark_by_menu(int x, int y, const std::string& name, const std::string& png) {
        using namespace std::chrono_literals;
        const std::size_t shown = context_menus_shown(client_log());
        keyboard->click(x, y, 3);
        ASSERT_TRUE(wait_for([&] { return context_menus_shown(client_log()) > shown; }, 5s)) << client_log();
        std::this_thread::sleep_for(300ms);
        save_screenshot(*window, png + "_mark_menu.png");
        const auto rows = context_menu_rows(client_log());
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_TRUE(rows.contains("Create mark")) << rows.begin()->first;
        keyboard->click(rows.at("Create mark").first, rows.at("Create mark").second);
        keyboard->type(name);
        keyboard->tap(XK_Return);
        EXPECT_TRUE(wait_for([&] { return any_file_holds(config, name); }, 5s)) << "the mark was not saved";
        std::this_thread::sleep_for(300ms);
        save_screenshot(*window, png + "_marked.png");
    }
};

}  // namespace vandel::testing
