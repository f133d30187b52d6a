// The HUD frame in the real client against the small world: the in-game screen has its top menu bar, the
// dark strips around the map and the level strip; a click on the bar's Skills button with the real pointer
// switches the skills panel off (saved in the character's interface record) and a second click brings it back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "client/support/live_client.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using testing::Rgb;

class HudFrameLive : public testing::LiveClient {
protected:
    // The character's interface record, where the panel switches of the character in play are saved.
    std::string interface_record() const {
        const auto dir = config / "blobs" / "char";
        if (!std::filesystem::exists(dir)) return {};
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.path().filename() != "interface.txt") continue;
            std::ifstream in(entry.path());
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }
        return {};
    }
    std::optional<bool> skills_saved() const {
        const std::string text = interface_record();
        const auto at = text.find("panel_skills=");
        if (at == std::string::npos || at + 13 >= text.size()) return std::nullopt;
        const char v = text[at + 13];
        return v == '1' || v == 't';
    }
};

TEST_F(HudFrameLive, TopMenuFrameAndAToggleClickedWithThePointer) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(testing::wait_for([&] { return log_count("dock: refit") > 0; }, 20s)) << failure_log();
    const auto shot = settled_screenshot(*window);  // a few frames drawn with the refitted dock
    save_screenshot(*window, "hud_frame_in_game.png");

    // The top menu bar: its fill between the options button and the first entry, its rule along the bottom.
    EXPECT_EQ(testing::rgb_at(shot, 28, 10), (Rgb{14, 14, 17}));
    EXPECT_EQ(testing::rgb_at(shot, 28, 23), (Rgb{4, 4, 5}));
    // The first entry's button is not the bare bar.
    bool drawn = false;
    for (int x = 32; x < 52 && !drawn; ++x) drawn = testing::rgb_at(shot, x, 12) != (Rgb{14, 14, 17});
    EXPECT_TRUE(drawn);

    // Skills off with a click on its button, then on again.
    keyboard->click(42, 12);
    ASSERT_TRUE(testing::wait_for([&] { return skills_saved() == false; }, 5s)) << interface_record() << failure_log();
    EXPECT_TRUE(testing::wait_for([&] { return screenshot(*window).pixels != shot.pixels; }, 10s)) << "nothing changed";
    save_settled_screenshot(*window, "hud_frame_skills_off.png");

    keyboard->click(42, 12);
    ASSERT_TRUE(testing::wait_for([&] { return skills_saved() == true; }, 5s)) << interface_record();
    save_settled_screenshot(*window, "hud_frame_skills_on.png");
}

}  // namespace
}  // namespace vandel
