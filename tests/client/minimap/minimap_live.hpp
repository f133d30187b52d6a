#pragma once
// The live fixture of the Map View and full map tests: marking a square through the right-click menu as a
// player does it.

#include <gtest/gtest.h>

#include <string>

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
        const auto rows = context_menu_at([&] { return std::pair{x, y}; });
        ASSERT_EQ(rows.size(), 1u) << failure_log();
        ASSERT_TRUE(rows.contains("Create mark")) << rows.begin()->first;
        save_screenshot(*window, png + "_mark_menu.png");
        const std::size_t dialogs = shown_windows(client_log(), "map_mark").size();
        keyboard->click(rows.at("Create mark").first, rows.at("Create mark").second);
        ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "map_mark").size() > dialogs; }, 10s))
            << failure_log();
        keyboard->type(name);
        keyboard->tap(XK_Return);
        EXPECT_TRUE(wait_for([&] { return any_file_holds(config, name); }, 10s)) << "the mark was not saved";
        save_settled_screenshot(*window, png + "_marked.png");
    }
};

}  // namespace vandel::testing
