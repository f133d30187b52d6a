// The console on real pixels: the client enters the small world through its network thread under a private
// display, a 255-character word typed into the chat line goes to the server, comes back as the player's say,
// and the frames the real redraw draws keep it inside the console, broken over the rows that follow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "client/app/chat/chat_feature.hpp"
#include "client/support/pixel_client.hpp"
#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace kg = kemu::graphics;
namespace ev = kemu::platform::input;
using namespace testing::pixels;

using ConsolePixels = PixelTest;

// Whether a pixel of `now` is the text's colour drawn over what `before` showed there: a blend of the two,
// before + a x (ink - before) on every channel with one coverage a of at least a third (a different colour
// drawn there, a white text or a brown bag, mixes its channels otherwise).
bool inked(PixelRgb before, PixelRgb now, PixelRgb ink) {
    const int b[3] = {before.r, before.g, before.b}, n[3] = {now.r, now.g, now.b}, t[3] = {ink.r, ink.g, ink.b};
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
        if (std::abs(t[c] - b[c]) > std::abs(t[widest] - b[widest])) widest = c;
    }
    if (std::abs(t[widest] - b[widest]) < 60) return false;
    const double a = double(n[widest] - b[widest]) / double(t[widest] - b[widest]);
    if (a < 1.0 / 3.0 || a > 1.1) return false;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(double(n[c]) - (b[c] + a * (t[c] - b[c]))) > 24) return false;
    }
    return true;
}

TEST_F(ConsolePixels, ALongWordStaysInsideTheConsoleBrokenOverItsRows) {
    kemu::testserver::TestServer server(small_world_script());
    ::setenv("KEMU_ASSETS_DIR", VANDEL_BINARY_DIR "/assets", 1);
    settings::Settings settings;
    settings.floor_fading_ms = 0;
    settings.show_timestamps = false;
    settings.wasd_walking = false;
    ClientApp app(settings);
    app.start(std::make_shared<NoWaker>());
    kg::testing::GlWindow gl(width, height);
    ASSERT_TRUE(show_on(app, gl));
    ASSERT_TRUE(enter_small_world(app, server));
    // The panels beside the console come up over the first frames: the picture before the word is one in
    // which the lower part of the window has held still for ten frames.
    const kg::Rect console = app.hud(width, height).console;
    const auto lower = [&](const std::vector<std::uint8_t>& frame) {
        const auto from = static_cast<std::size_t>(console.y) * width * 4;
        return std::vector<std::uint8_t>(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.end());
    };
    std::vector<std::uint8_t> before;
    int still = 0;
    ASSERT_TRUE(pump_until(app, [&] {
        auto now = app.renderer->read_frame_pixels();
        still = !before.empty() && lower(now) == lower(before) ? still + 1 : 0;
        before = std::move(now);
        return still >= 10;
    })) << "the panels beside the console never held still";
    ASSERT_EQ(before.size(), std::size_t{width} * height * 4);

    // The word typed into the chat line as the keyboard gives it, and sent with Enter.
    std::string word;
    for (int i = 0; i < 255; ++i) word.push_back(static_cast<char>('a' + i % 26));
    for (const char c : word) {
        app.input(ev::Key{kemu::platform::Key::Unknown, {}, true});
        app.input(ev::Text{static_cast<char32_t>(c)});
    }
    app.input(ev::Key{kemu::platform::Key::Enter, {}, true});
    app.input(ev::Key{kemu::platform::Key::Enter, {}, false});
    auto& chat = app.feature<app::chat::ChatFeature>();
    const auto shows_word = [&] {
        return std::ranges::any_of(chat.lines.meta, [&](const auto& m) { return m.text.ends_with(word); });
    };
    ASSERT_TRUE(pump_until(app, shows_word)) << "the server's echo did not reach the console";
    for (int i = 0; i < 3; ++i) app.redraw();
    const auto after = app.renderer->read_frame_pixels();
    (void)kg::write_png(VANDEL_BINARY_DIR "/console_long_word.png", kg::RgbaImage{width, height, after});

    // The say's colour, as the console was handed it.
    const auto& lines = chat.lines;
    std::optional<PixelRgb> ink;
    for (std::size_t i = 0; i < lines.meta.size(); ++i) {
        const std::uint32_t c = lines.colours[i];
        if (lines.meta[i].text.ends_with(word)) ink = PixelRgb{int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)};
    }
    ASSERT_TRUE(ink);
    const kg::Rect rows = lines.clip;

    // 1. Along the rows' height, nothing outside the console took on the word's colour: not the panels
    //    beside it, not up to the window's edges. (The say over the player's head is the map's, above.)
    int outside = 0;
    for (int y = static_cast<int>(rows.y); y < static_cast<int>(rows.y + rows.h); ++y) {
        for (int x = 0; x < width; ++x) {
            if (x >= console.x && x < console.x + console.w) continue;
            outside += inked(frame_pixel(before, x, y), frame_pixel(after, x, y), *ink);
        }
    }
    EXPECT_EQ(outside, 0) << "pixels of the word outside the console " << console.x << "," << console.y << " "
                          << console.w << "x" << console.h;

    // 2. Inside the rows, the word fills as many 12-pixel rows as its width needs at the rows' width.
    const float px = kemu::ui::scale::TextSize{10}.px();
    const float word_w = app.ui.tree->metrics.measure(word, px);
    const auto needed = static_cast<int>(std::ceil(word_w / rows.w));
    int inked_rows = 0;
    for (float top = rows.y; top + 12 <= rows.y + rows.h; top += 12) {
        int n = 0;
        for (int y = static_cast<int>(top); y < static_cast<int>(top + 12); ++y) {
            for (int x = static_cast<int>(rows.x); x < static_cast<int>(rows.x + rows.w); ++x) {
                n += inked(frame_pixel(before, x, y), frame_pixel(after, x, y), *ink);
            }
        }
        inked_rows += n > 20;
    }
    EXPECT_GE(needed, 2);
    EXPECT_GE(inked_rows, needed) << "the word's " << word_w << " px over rows " << rows.w << " px wide";
    app.renderer.reset();
}

}  // namespace
}  // namespace vandel
