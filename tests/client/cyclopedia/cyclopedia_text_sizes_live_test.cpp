// The cyclopedia in the real client against the small world at each interface text size (100, 125 and 150 %),
// each in a client started with that size: the rat's page in the Bestiary tab with its charm buttons, the
// Archive tab shown whole in the strip, the Charms tab with a charm picked (its category tabs with their icons,
// the counters, the assignment header, the eligible creatures with their pictures) and the Houses tab with a
// house picked and its form; at 150 % a bid the purse cannot cover, whose hint is laid out across the form.
// Screens: bestiary_creature_<N>.png, cyclopedia_archive_<N>.png, charms_page_<N>.png and houses_page_<N>.png
// for N = 100, 125, 150, and houses_bid_hint_150.png, each taken once the client logged what it shows and the
// picture held still.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "cyclopedia/house_form_live.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"
#include "testserver/charms.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing::live_text_sizes {
namespace {

using namespace std::chrono_literals;

constexpr int cyclopedia_entry_x = 32 + 24 * 14 + 10, cyclopedia_entry_y = 12;

class CyclopediaTextSizesLive : public HouseFormLive {
protected:
    void open_the_rats_page(const std::string& screen);
    void bid_beyond_the_purse();
};

// With the Bestiary tab's class grid shown: the rodents' card (the ninth) and then the rat's (the first of its
// class) open the rat's page. Its "Assign Minor Charm" and "Assign Major Charm" are at least their 124 px wide,
// inside the summary and left of the left column's rule (140 px in), and off each other and "Open Tracker".
void CyclopediaTextSizesLive::open_the_rats_page(const std::string& screen) {
    using namespace std::chrono_literals;
    const auto page = logged_box(client_log(), "cyclopedia: window shown", "page");
    ASSERT_TRUE(page) << failure_log();
    const float scale = static_cast<float>(page->w) / 688;  // the page area is 688 logical pixels wide
    const auto click_card = [&](int i) {
        keyboard->click(page->x + static_cast<int>(static_cast<float>((i % 5) * 138 + 67) * scale),
                        page->y + static_cast<int>(static_cast<float>(22 + (i / 5) * 124 + 60) * scale));
    };
    ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
    const std::size_t shown = log_count("cyclopedia: window shown tab=1");
    click_card(8);
    ASSERT_TRUE(wait_log_count("cyclopedia: window shown tab=1", shown, 20s)) << "no rodents' class\n" << failure_log();
    ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
    const std::size_t pages = log_count("bestiary: creature parts");
    click_card(0);
    ASSERT_TRUE(wait_log_count("bestiary: creature parts", pages, 20s)) << "no rat's page\n" << failure_log();
    const auto part = [&](std::string_view name) { return logged_box(client_log(), "bestiary: creature parts", name); };
    const auto summary = part("summary"), tracker = part("tracker"), minor = part("charm_minor"), major = part("charm_major");
    ASSERT_TRUE(summary && tracker && minor && major) << failure_log();
    const int rule = summary->x + static_cast<int>(140 * scale);
    const auto apart = [](const PartBox& a, const PartBox& b) {
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    };
    for (const PartBox& button : {*minor, *major}) {
        EXPECT_GE(button.w, static_cast<int>(124 * scale));
        EXPECT_GT(button.x, summary->x);
        EXPECT_LE(button.x + button.w, rule) << "a charm button crosses the rule";
        EXPECT_TRUE(apart(button, *tracker));
    }
    EXPECT_TRUE(apart(*minor, *major));
    ASSERT_TRUE(wait_on_screen("bestiary: creature parts")) << failure_log();
    save_settled_screenshot(*window, screen);
}

// The houses page shows a house with its bid form: 500,000 gold typed as the maximum and Bid clicked; the world
// finds the purse short and the hint under the field is laid out within the form.
void CyclopediaTextSizesLive::bid_beyond_the_purse() {
    using namespace std::chrono_literals;
    const auto part = [&](std::string_view field) { return logged_box(client_log(), "houses: window parts", field); };
    const auto field = part("maximum");
    ASSERT_TRUE(field) << failure_log();
    ASSERT_NO_FATAL_FAILURE(type_into(*field, "500000"));
    const auto bid = part("bid");
    ASSERT_TRUE(bid) << failure_log();
    const std::size_t built = log_count("houses: window parts");
    keyboard->click(bid->mid_x(), bid->mid_y());
    std::optional<PartBox> hint, panel, input;
    ASSERT_TRUE(wait_for([&] {
        return log_count("houses: window parts") > built && (hint = part("maximum_hint")).has_value() &&
               (panel = part("panel")).has_value() && (input = part("maximum")).has_value();
    }, 20s)) << "no hint under the maximum\n" << failure_log();
    // Across the form, inside the panel (which grew upwards to hold it), under the field.
    EXPECT_GE(hint->x, panel->x);
    EXPECT_LE(hint->x + hint->w, panel->x + panel->w);
    EXPECT_LE(hint->y + hint->h, panel->y + panel->h);
    EXPECT_GE(hint->y, input->y + input->h);
    EXPECT_GT(hint->w, input->w) << "the hint spans the form, not the field";
    ASSERT_TRUE(wait_on_screen("houses: window parts")) << failure_log();
}

TEST_F(CyclopediaTextSizesLive, TheArchiveCharmsAndHousesTabsAtEachTextSize) {
    client_env.push_back("SPDLOG_LEVEL=debug");
    kemu::testserver::CharmDesk::reset_books();
    serve(small_world_script());
    struct Size {
        int setting, percent;
    };
    for (const Size size : {Size{0, 100}, Size{1, 125}, Size{2, 150}}) {
        const std::string suffix = "_" + std::to_string(size.percent) + ".png";
        if (size.setting > 0) {
            kill(pid, SIGKILL);
            ASSERT_TRUE(wait_exit(20s));
        }
        write_file(config / "settings.cfg", "ui_scale=" + std::to_string(size.setting) + "\n");
        ASSERT_NO_FATAL_FAILURE(start_and_enter());
        ASSERT_TRUE(steady_map_view()) << failure_log();

        // The window opens on its Items tab; each other tab is clicked in the strip of the window last shown,
        // whose shown tab is as wide as its label needs and every other one a 34 px icon, 2 px apart.
        int shown = 0;
        keyboard->click(cyclopedia_entry_x, cyclopedia_entry_y);
        ASSERT_TRUE(wait_log_count("cyclopedia: window shown tab=0 state=0", 0, 20s)) << failure_log();
        const auto show = [&](int tab) {
            const auto strip = logged_box(client_log(), "cyclopedia: window shown", "strip");
            ASSERT_TRUE(strip) << failure_log();
            const int x = tab < shown ? strip->x + 36 * tab + 17 : strip->x + strip->w - 36 * (4 - tab) - 17;
            const std::string now = "cyclopedia: window shown tab=" + std::to_string(tab) + " state=0";
            const std::size_t before = log_count(now);
            ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
            keyboard->click(x, strip->mid_y());
            ASSERT_TRUE(wait_log_count(now, before, 20s)) << "tab " << tab << "\n" << failure_log();
            shown = tab;
        };
        // The bestiary first: its list holds the creatures' looks the charms page draws; the rat's page there.
        show(1);
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(open_the_rats_page("bestiary_creature" + suffix));
        show(2);
        if (HasFatalFailure()) return;
        save_settled_screenshot(*window, "cyclopedia_archive" + suffix);

        // Charms: Ember Brand picked, its eligible creatures listed.
        show(3);
        if (HasFatalFailure()) return;
        std::optional<PartBox> part;
        ASSERT_TRUE(wait_for([&] { return (part = logged_box(client_log(), "charms: window parts", "card")).has_value(); }, 20s))
            << failure_log();
        ASSERT_TRUE(wait_on_screen("charms: window parts")) << failure_log();
        keyboard->click(part->mid_x(), part->mid_y());
        ASSERT_TRUE(wait_for([&] { return logged_box(client_log(), "charms: window parts", "purchase").has_value(); }, 20s))
            << failure_log();
        save_settled_screenshot(*window, "charms_page" + suffix);

        // Houses: the first house of the list picked, its form shown.
        show(4);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(wait_log_count("cyclopedia: house listing complete", 0, 20s)) << failure_log();
        ASSERT_TRUE(wait_for([&] { return (part = logged_box(client_log(), "houses: window parts", "list")).has_value(); }, 20s))
            << failure_log();
        const float row_h = 34.0f * static_cast<float>(part->w) / 426;  // the list is 426 logical pixels wide
        ASSERT_TRUE(wait_on_screen("houses: list shown")) << failure_log();
        keyboard->click(part->x + 60, part->y + static_cast<int>(row_h / 2));
        ASSERT_TRUE(wait_for([&] { return logged_box(client_log(), "houses: window parts", "maximum").has_value(); }, 20s))
            << failure_log();
        save_settled_screenshot(*window, "houses_page" + suffix);

        // At 150 % the bid form: a maximum the purse cannot cover, Bid clicked, and the world's refusal shows
        // how much gold the bid needs under "Your maximum", across the form and whole.
        if (size.setting == 2) {
            ASSERT_NO_FATAL_FAILURE(bid_beyond_the_purse());
            save_settled_screenshot(*window, "houses_bid_hint_150.png");
        }
    }
}

}  // namespace
}  // namespace vandel::testing::live_text_sizes
