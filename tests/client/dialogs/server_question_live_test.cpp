// The server's modal question in the real client against the small world, at each interface text size on the
// client's own window (984 x 648): the errand word said near Marla opens her question; the third errand picked
// with the arrow keys and Enter goes back to the server as the Accept button with that errand's id, and Marla's
// reply shows; asked again, Escape answers with "Not now" and no choice. Screens: server_question_<percent>.png,
// server_question_answered_<percent>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::Bytes;
using kemu::testserver::SmallWorld;

class ServerQuestionLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    std::string shot_name(std::string_view what) const {
        return std::string(what) + "_" + text_size_percent(GetParam()) + ".png";
    }
    void say(std::string_view words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    }
    // Says the errand word until Marla's question is on screen (the first Return may open the chat line before
    // the world takes keys).
    void ask() {
        const std::size_t before = log_count("kemu-ui: root on screen root=modal_dialog");
        const std::size_t said = sent(0x96).size();
        say(SmallWorld::errand_word);
        ASSERT_TRUE(wait_for([&] { return sent(0x96).size() > said; }, 10s)) << failure_log();
        ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=modal_dialog", before, 15s)) << failure_log();
    }
    // The answers (0xF9) the server has heard.
    std::vector<Bytes> answers() const { return sent(0xF9); }
    // The cyan pixels of a non-player character's talk in the two squares' height above Marla, 240 px wide.
    int marla_talk(const kemu::graphics::RgbaImage& shot) const {
        const auto [mx, my] = square_on_screen(view, SmallWorld::start, SmallWorld::marla_at.x, SmallWorld::marla_at.y);
        int cyan = 0;
        for (int y = std::max(0, my - 2 * view.tile); y < my; ++y) {
            for (int x = std::max(0, mx - 120); x < std::min(static_cast<int>(shot.width), mx + 120); ++x) {
                const Rgb c = rgb_at(shot, x, y);
                cyan += c.r < 140 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        }
        return cyan;
    }
    MapView view;
};

TEST_P(ServerQuestionLive, MarlasQuestionIsAnsweredWithAChoiceAndWithEscape) {
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << failure_log();
    view = *steady;
    EXPECT_LE(marla_talk(screenshot(*window)), 20) << "Marla talks before she was asked";

    // 1. The question over the map, then the third errand picked and accepted.
    ASSERT_NO_FATAL_FAILURE(ask());
    save_settled_screenshot(*window, shot_name("server_question"));
    for (int i = 0; i < 3; ++i) keyboard->tap(XK_Down);
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return answers().size() == 1; }, 10s)) << failure_log();
    EXPECT_EQ(answers()[0], (Bytes{0xF9, 0x01, 0x0E, 0, 0, 1, 3}));
    // Marla's reply stands over her on the map, in the cyan of what non-player characters say.
    EXPECT_TRUE(wait_for([&] { return marla_talk(screenshot(*window)) > 20; }, 10s)) << failure_log();
    save_settled_screenshot(*window, shot_name("server_question_answered"));

    // 2. Asked again: Escape presses "Not now", with no errand chosen.
    ASSERT_NO_FATAL_FAILURE(ask());
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return answers().size() == 2; }, 10s)) << failure_log();
    EXPECT_EQ(answers()[1], (Bytes{0xF9, 0x01, 0x0E, 0, 0, 2, 255}));
}

INSTANTIATE_TEST_SUITE_P(EachTextSize, ServerQuestionLive, ::testing::Values(0, 1, 2),
                         text_size_name);

}  // namespace
}  // namespace vandel::testing
