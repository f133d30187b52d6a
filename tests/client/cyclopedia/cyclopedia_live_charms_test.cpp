// Charms in the real client against the small world: the Charms tab of the cyclopedia shows the catalogue and
// the character's state; a card, Unlock, the confirm dialog and Confirm buy grade 1 through a price quote and the
// server's result. Then the server withholds the result of an upgrade: the client is killed while it waits, started
// again, and "Retry Same" sends the byte-identical request with the same id, which the server applies once; the
// journal ends empty. Screens: charms_page.png, charms_confirm.png, charms_unlocked.png, charms_retry.png and
// charms_resolved.png.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "support/live_client.hpp"
#include "support/logged_parts.hpp"
#include "testserver/charms.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing::live_charms {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::CharmDesk;

constexpr int charms_menu_button = 32 + 24 * 14 + 10, charms_menu_y = 12;

std::optional<std::string> journal_under(const std::filesystem::path& config) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(config)) {
        if (e.path().filename() == "cyclopedia_charms_pending.txt") return read_file(e.path());
    }
    return std::nullopt;
}

using CharmsLive = LiveClient;

TEST_F(CharmsLive, UnlockThroughQuoteAndConfirmThenRetrySameAfterARestart) {
    CharmDesk::reset_books();
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();

    std::optional<PartBox> part;
    const auto wait_part = [&](std::string_view tag, std::string_view field) {
        return wait_for([&] { return (part = logged_box(client_log(), tag, field)).has_value(); }, 20s);
    };
    // Clicks the part last found until the client logs `tag` again: a button the page has just built anew stays
    //    disabled until the state that follows the last action is in, and a player clicks it again once it is.
    const auto click_until_logged = [&](std::string_view tag) {
        const std::size_t before = log_count(tag);
        const PartBox at = *part;
        return wait_for([&] {
            if (log_count(tag) > before) return true;
            keyboard->click(at.mid_x(), at.mid_y());
            return wait_log_count(tag, before, 4s);
        }, 30s);
    };
    // Clicks the part last found until the client logs `tag` with `field`: the part may not be on screen yet
    //    when its build is logged, and the window spends, so a press on it counts only once the player could
    //    have seen it a while (a player clicks again when nothing happens).
    const auto click_until_part = [&](std::string_view tag, std::string_view field) {
        const PartBox at = *part;
        return wait_for([&] {
            keyboard->click(at.mid_x(), at.mid_y());
            return wait_for([&] { return (part = logged_box(client_log(), tag, field)).has_value(); }, 4s);
        }, 30s);
    };
    // Opens the cyclopedia on its Charms tab (the window opens on Items after a start).
    const auto open_charms = [&] {
        const std::size_t shown = log_count("kemu-ui: root on screen root=cyclopedia");
        keyboard->click(charms_menu_button, charms_menu_y);
        ASSERT_TRUE(wait_part("charms: window parts", "tab")) << failure_log();
        // A click counts on what the player could see: the tab is clicked once the window is on screen.
        ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=cyclopedia", shown, 20s)) << failure_log();
        keyboard->click(part->mid_x(), part->mid_y());
        ASSERT_TRUE(wait_part("charms: window parts", "card")) << failure_log();
    };

    // 1. The page: the catalogue's first category with the character's counters.
    open_charms();
    if (HasFatalFailure()) return;
    save_settled_screenshot(*window, "charms_page.png");
    // 2. A card, Unlock: the price comes back and the dialog asks. An impatient triple click on its Unlock
    //    buys once: the dialog takes presses only once it has been on screen a while, and the clicks that follow
    //    the first land on nothing of the page that starts a change.
    ASSERT_TRUE(click_until_part("charms: window parts", "purchase")) << failure_log();
    std::size_t armed = takes_presses_count("cyc_charm_confirm");
    ASSERT_TRUE(click_until_logged("charms: confirm shown")) << failure_log();
    ASSERT_TRUE(wait_part("charms: confirm shown", "confirm")) << failure_log();
    save_settled_screenshot(*window, "charms_confirm.png");
    ASSERT_TRUE(wait_takes_presses("cyc_charm_confirm", armed)) << failure_log();
    const std::size_t asked = log_count("charms: confirm shown");
    keyboard->clicks(part->mid_x(), part->mid_y(), 3);
    ASSERT_TRUE(wait_for([&] { return CharmDesk::applied("Aldric") == 1; }, 20s)) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        const auto j = journal_under(config);
        return j && j->find("\"mutation\":null") != std::string::npos;
    }, 20s)) << failure_log();
    save_settled_screenshot(*window, "charms_unlocked.png");

    // 3. The upgrade's result is withheld; the client is killed while it waits.
    EXPECT_EQ(log_count("charms: confirm shown"), asked) << "a click after the first opened another confirmation";
    EXPECT_EQ(CharmDesk::mutate_texts("Aldric").size(), 1u) << "a click after the first sent another change";
    CharmDesk::withhold_next_result("Aldric");
    // The card again: its next grade is selected, and the page is built anew with Upgrade.
    ASSERT_TRUE(wait_part("charms: window parts", "card")) << failure_log();
    ASSERT_TRUE(click_until_logged("charms: window parts")) << failure_log();
    ASSERT_TRUE(wait_part("charms: window parts", "purchase")) << failure_log();
    armed = takes_presses_count("cyc_charm_confirm");
    ASSERT_TRUE(click_until_logged("charms: confirm shown")) << failure_log();
    ASSERT_TRUE(wait_part("charms: confirm shown", "confirm")) << failure_log();
    // A double click on Upgrade sends the upgrade once.
    ASSERT_TRUE(wait_takes_presses("cyc_charm_confirm", armed)) << failure_log();
    keyboard->clicks(part->mid_x(), part->mid_y(), 2);
    ASSERT_TRUE(wait_for([&] { return CharmDesk::applied("Aldric") == 2; }, 20s)) << failure_log();
    const auto journaled = journal_under(config);
    ASSERT_TRUE(journaled && journaled->find("\"next_grade\":2") != std::string::npos) << journaled.value_or("(none)");
    kill(pid, SIGKILL);
    ASSERT_TRUE(wait_exit(20s));

    // 4. Started again: the journal holds the upgrade, and Retry Same resends it once the state is there.
    start_and_enter();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(steady_map_view()) << failure_log();
    open_charms();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_part("charms: window parts", "retry")) << failure_log();
    save_settled_screenshot(*window, "charms_retry.png");
    keyboard->click(part->mid_x(), part->mid_y());
    ASSERT_TRUE(wait_for([&] { return CharmDesk::mutate_texts("Aldric").size() == 3; }, 20s)) << failure_log();
    const auto texts = CharmDesk::mutate_texts("Aldric");
    EXPECT_EQ(texts[2], texts[1]);  // byte for byte, the same request id
    EXPECT_NE(texts[1].find("\"request_id\":\""), std::string::npos);
    ASSERT_TRUE(wait_for([&] {
        const auto j = journal_under(config);
        return j && j->find("\"mutation\":null") != std::string::npos;
    }, 20s)) << failure_log();
    EXPECT_EQ(CharmDesk::applied("Aldric"), 2u);  // applied once
    save_settled_screenshot(*window, "charms_resolved.png");
}

}  // namespace
}  // namespace vandel::testing::live_charms
