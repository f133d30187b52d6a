// The real client's login screen at the largest text size: the title stands clear of the line under it, the
// buttons hold their labels, and "Visit website" without a site says why nothing opens.

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ui/tokens.hpp"
#include "ui/widgets/label.hpp"
// Last: it brings Xlib's macros.
#include "support/live_client.hpp"

namespace {

using namespace std::chrono_literals;
using namespace vandel::testing;
using kemu::ui::widgets::label::Tone;
using LoginLargeTextLive = LiveClient;

Rgb token_rgb(std::size_t token) {
    const auto c = kemu::ui::tokens::client_theme()[token];
    return {c.r, c.g, c.b};
}

Rgb tone_rgb(Tone tone) {
    const auto c = kemu::ui::widgets::label::tone_colour(kemu::ui::tokens::client_theme(), tone);
    return {c.r, c.g, c.b};
}


// Rows whose line holds at least three pixels of the colour: text drawn in it.
bool inked(const kemu::graphics::RgbaImage& shot, int y, Rgb colour) {
    int n = 0;
    for (int x = 0; x < static_cast<int>(shot.width); ++x) n += near(rgb_at(shot, x, y), colour) ? 1 : 0;
    return n >= 3;
}

struct Span {
    int y, left, right;
};

// The widest run of exactly `fill` on any row: a button's face.
std::optional<Span> widest_run(const kemu::graphics::RgbaImage& shot, Rgb fill) {
    std::optional<Span> best;
    for (int y = 0; y < static_cast<int>(shot.height); ++y) {
        int start = -1;
        for (int x = 0; x <= static_cast<int>(shot.width); ++x) {
            const bool in = x < static_cast<int>(shot.width) && rgb_at(shot, x, y) == fill;
            if (in && start < 0) start = x;
            if (!in && start >= 0) {
                if (!best || x - 1 - start > best->right - best->left) best = Span{y, start, x - 1};
                start = -1;
            }
        }
    }
    return best;
}

// The label pixels of a button face found on the rows just around `face.y`: how many lie inside the face and
// how many outside it (within 80 px of its edges).
std::pair<int, int> label_pixels(const kemu::graphics::RgbaImage& shot, const Span& face, Rgb text) {
    int inside = 0, outside = 0;
    for (int y = std::max(face.y - 14, 0); y < std::min(face.y + 14, static_cast<int>(shot.height)); ++y) {
        for (int x = std::max(face.left - 80, 0); x < std::min(face.right + 80, static_cast<int>(shot.width)); ++x) {
            if (!near(rgb_at(shot, x, y), text)) continue;
            (x >= face.left && x <= face.right ? inside : outside) += 1;
        }
    }
    return {inside, outside};
}

TEST_F(LoginLargeTextLive, NothingOverlapsOrSpillsAndVisitWebsiteSaysWhyNothingOpens) {
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=2\n");
    ASSERT_NO_FATAL_FAILURE(start_at_login_form());
    const auto shot = settled_screenshot(*window);
    save_screenshot(*window, "login_large_text.png");

    // The title (white) ends above the first row of the banner line (muted) under it.
    const Rgb title = tone_rgb(Tone::White), banner = tone_rgb(Tone::Muted);
    int title_top = -1, banner_top = -1;
    for (int y = 0; y < static_cast<int>(shot.height) && banner_top < 0; ++y) {
        if (title_top < 0 && inked(shot, y, title)) title_top = y;
        if (title_top >= 0 && inked(shot, y, banner)) banner_top = y;
    }
    ASSERT_GE(title_top, 0);
    ASSERT_GT(banner_top, title_top);
    for (int y = banner_top; y < banner_top + 12; ++y) EXPECT_FALSE(inked(shot, y, title)) << "title ink at row " << y;

    // Both buttons hold their labels: every label pixel near a face lies on it; the faces do not touch.
    const auto visit = widest_run(shot, token_rgb(72));
    const auto log_in = widest_run(shot, token_rgb(76));
    ASSERT_TRUE(visit && log_in);
    EXPECT_LT(visit->right + 8, log_in->left);
    for (const auto& [face, text] : {std::pair{*visit, token_rgb(88)}, std::pair{*log_in, token_rgb(95)}}) {
        const auto [inside, outside] = label_pixels(shot, face, text);
        EXPECT_GT(inside, 20) << face.left << ".." << face.right;
        EXPECT_EQ(outside, 0) << face.left << ".." << face.right;
    }

    // No site is configured (the generated update.cfg names an IP address): a click says so under the form.
    const int message_rows_before = [&] {
        int n = 0;
        for (int y = 0; y < static_cast<int>(shot.height); ++y) n += inked(shot, y, tone_rgb(Tone::Red)) ? 1 : 0;
        return n;
    }();
    EXPECT_EQ(message_rows_before, 0);
    keyboard->click((visit->left + visit->right) / 2, visit->y);
    ASSERT_TRUE(wait_for([&] { return client_log().find("no web site is configured") != std::string::npos; }, 5s))
        << failure_log();
    bool message_shown = false;
    ASSERT_TRUE(wait_for(
        [&] {
            const auto after = screenshot(*window);
            for (int y = 0; y < static_cast<int>(after.height) && !message_shown; ++y) {
                message_shown = inked(after, y, tone_rgb(Tone::Red));
            }
            return message_shown;
        },
        5s))
        << "no error line under the form";
    save_screenshot(*window, "login_no_site_message.png");
    // The line stays inside the panel, whose right edge lies right of the log-in button's face.
    const auto after = screenshot(*window);
    for (int y = 0; y < static_cast<int>(after.height); ++y) {
        for (int x = log_in->right + 16; x < static_cast<int>(after.width); ++x) {
            ASSERT_FALSE(near(rgb_at(after, x, y), tone_rgb(Tone::Red))) << x << "," << y;
        }
    }
}

}  // namespace
