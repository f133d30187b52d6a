// The real client in the small world with two saved files cut short, as a full disk or a crash mid-copy leaves
// them: a dock file cut inside its last line and a minimap whose second block is cut. The client says so, shows
// what decoded (two columns on the left, the first block's red row on the Map View), and once they are saved
// over (the dock as its panels are placed, the minimap as the player leaves) the cut files are in their `.bad`
// siblings as they were and the files saved in their place keep what decoded.
// Screen: cut_files_world.png.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "client/dock_model/saved_dock.hpp"
#include "client/persist/minimap_saver.hpp"
#include "client/settings/settings.hpp"
#include "game/minimap.hpp"
#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using namespace vandel::testing;
using kemu::game::minimap::Minimap;
namespace fs = std::filesystem;
namespace dock_model = vandel::dock_model;

using CutFilesLive = LiveClient;

// A row of squares east of the start, out of the first view's reach, in colour `colour` (red is 180).
std::string map_row(std::uint16_t y, std::uint8_t colour) {
    Minimap map;
    for (std::uint16_t x = 108; x < 124; ++x) map.record_ground({x, y, 7}, colour, true, true, 150);
    kemu::base::ByteWriter bytes;
    kemu::game::minimap::save(map, bytes);
    return std::string(bytes.data().begin(), bytes.data().end());
}

// The Map View's well as last built ("hud: panel built panel=6 frame=x,y,w,h"): {x, y, w, h}.
std::optional<std::array<int, 4>> map_well(const std::string& log) {
    const std::string tag = "hud: panel built panel=6 frame=";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x, y, w, h;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return std::array<int, 4>{int(x) + 8, int(y) + 22, int(w) - 16, int(h) - 46};
}

int red_pixels(const kemu::graphics::RgbaImage& shot, const std::array<int, 4>& well) {
    int red = 0;
    for (int y = well[1]; y < well[1] + well[3]; ++y) {
        for (int x = well[0]; x < well[0] + well[2]; ++x) {
            const auto p = rgb_at(shot, x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
        }
    }
    return red;
}

TEST_F(CutFilesLive, ACutDockAndACutMinimapShowWhatDecodedAndAreKeptAsideWhenThePlayerLeaves) {
    const auto dock = config / "dock" / "Velmora" / "Aldric.txt";
    const auto map = config / "minimap" / "Velmora" / "Aldric.bin";
    const std::string cut_dock = "cols 2 1\npanel 2 0 0 200 0 0 -";
    // The red row's block whole, the blue row's block cut before its last byte.
    const std::string blue = map_row(106, 5);
    const std::string cut_map = map_row(103, 180) + blue.substr(6, blue.size() - 7);
    write_file(dock, cut_dock);
    write_file(map, cut_map);
    ASSERT_NO_FATAL_FAILURE(enter_small_world(small_world_script()));

    // Both are named as they are read, and what decoded is in use: the dock's two left columns, the red row.
    ASSERT_TRUE(wait_for([&] { return client_log().find("dock: not read whole") != std::string::npos; }, 20s))
        << failure_log();
    EXPECT_NE(client_log().find("path=" + dock.string()), std::string::npos) << failure_log();
    EXPECT_NE(client_log().find("minimap: load recovered less than expected tiles=16"), std::string::npos)
        << failure_log();
    ASSERT_TRUE(wait_for([&] { return client_log().find("cols=2+1") != std::string::npos; }, 20s)) << failure_log();
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({6})) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        const auto well = map_well(client_log());
        return well && red_pixels(screenshot(*window), *well) > 0;
    }, 20s)) << "the red row is not on the Map View\n" << failure_log();
    save_settled_screenshot(*window, "cut_files_world.png");

    ASSERT_NO_FATAL_FAILURE(log_out_and_close());
    EXPECT_EQ(read_file(fs::path(dock) += ".bad"), cut_dock);
    EXPECT_EQ(read_file(fs::path(map) += ".bad"), cut_map);
    EXPECT_TRUE(read_file(dock).starts_with("cols 2 1\n")) << read_file(dock);
    const Minimap saved = vandel::persist::load_minimap_from(map);
    EXPECT_EQ(saved.color_at({110, 103, 7}), 180);
    EXPECT_FALSE(saved.color_at({110, 106, 7}).has_value());
}

// Whether the client's last "dock: fitted" line holds the battle list.
bool battle_docked(const std::string& log) {
    const auto at = log.rfind("dock: fitted items=");
    return at != std::string::npos && log.substr(at, log.find('\n', at) - at).find(" battle:") != std::string::npos;
}

// The text without its last `count` lines.
std::string less_last_lines(std::string text, std::size_t count) {
    for (; count > 0 && !text.empty(); --count) {
        text.pop_back();
        const auto end = text.rfind('\n');
        text.erase(end == std::string::npos ? 0 : end + 1);
    }
    return text;
}

// The real client with files cut where their reader once took them for whole: settings.cfg and the dock file cut
// at a line end, the combat modes cut at a line end before "secure=", credentials.cfg cut inside "save_account"
// and the last used character cut inside its name's leading blank. Each is named as it is read, the login form
// holds the built-in login, the player plays on, and once the client saved over them (the battle list switched
// off and on again with Ctrl+B saves the settings) the cut bytes are in their `.bad` siblings.
// Screen: cut_line_ends_world.png.
TEST_F(CutFilesLive, FilesCutAtALineEndOrInsideTheirFirstKeyAreNamedAndKeptAside) {
    std::vector<dock_model::SavedPanel> panels;
    for (const auto& item : dock_model::initial_dock()) {
        if (auto panel = dock_model::SavedPanel::of(item); panel && dock_model::panel_saved(panel->panel)) {
            panels.push_back(*panel);
        }
    }
    struct Cut {
        fs::path path;
        std::string bytes;
    };
    const std::vector<Cut> cuts = {
        {config / "settings.cfg", less_last_lines(vandel::settings::encode_settings({}), 3)},
        {config / "dock" / "Velmora" / "Aldric.txt", less_last_lines(dock_model::encode_saved_dock({}, panels, 1, 1), 2)},
        {config / "blobs" / "char" / "Velmora" / "Aldric" / "combat_modes.txt", "fight=1\nchase=1\n"},
        {config / "credentials.cfg", "save_acc"},
        {config / "blobs" / "client" / "last_used_character.txt", "Velmora\n "},
    };
    for (const auto& cut : cuts) write_file(cut.path, cut.bytes);

    // Nothing remembered: the form holds the built-in account and password, and the player logs in with them.
    serve(small_world_script());
    ASSERT_NO_FATAL_FAILURE(start_as_saved());
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s)) << failure_log();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=InGame") != std::string::npos; }, 20s)) << failure_log();
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({2, 6, 7})) << failure_log();

    // Every cut file is named at WARN as it is read.
    for (const auto& cut : cuts) {
        EXPECT_TRUE(wait_for([&] {
            std::istringstream lines(client_log());
            for (std::string line; std::getline(lines, line);) {
                if (line.find("warning") != std::string::npos && line.find("path=" + cut.path.string()) != std::string::npos) {
                    return true;
                }
            }
            return false;
        }, 20s)) << cut.path << "\n" << failure_log();
    }
    // The battle list off: the settings are saved, the cut file first moved aside; on again as it was.
    const fs::path settings_bad = fs::path(cuts.front().path) += ".bad";
    keyboard->chord(XK_Control_L, XK_b);
    ASSERT_TRUE(wait_for([&] { return !battle_docked(client_log()) && fs::exists(settings_bad); }, 10s)) << failure_log();
    keyboard->chord(XK_Control_L, XK_b);
    ASSERT_TRUE(wait_for([&] { return battle_docked(client_log()); }, 10s)) << failure_log();
    save_settled_screenshot(*window, "cut_line_ends_world.png");

    ASSERT_NO_FATAL_FAILURE(log_out_and_close());
    for (const auto& cut : cuts) {
        EXPECT_EQ(read_file(fs::path(cut.path) += ".bad"), cut.bytes) << cut.path;
        EXPECT_NE(read_file(cut.path), cut.bytes) << cut.path << ": saved over with what the client holds";
    }
}

}  // namespace
