// A channel of one's own and the gamemaster's rule-violation reports in the real client against the small world,
// on its own window (984 x 648) at each text size. The player creates his channel from the channel picker, its
// tab opens with the owner strip, and Irvela, invited from the strip's field, is confirmed among its members and
// excluded again. The world's gamemaster opens his own channel and then the Rule Violations from the picker: the
// pane lists the pending reports apart from the detail column, a report chosen shows whole beside them, and
// Process opens the conversation with its reporter, who answers; the own channel's tab, after it in the strip,
// comes in front with Tab. Screens: own_channel_<created|invited|excluded>_<100|125|150>.png and
// rule_violations_<list|selected|processed|own_channel>_<100|125|150>.png.

#include <gtest/gtest.h>

#include <string>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "testserver/own_channel.hpp"
#include "testserver/rule_violations.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::OwnChannel;
using kemu::testserver::RuleViolationDesk;
using kemu::testserver::SmallWorld;

constexpr std::string_view console_parts = "chat: console parts";

class OwnChannelAndReportsLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    std::string shot(std::string_view what) const {
        return std::string(what) + "_" + std::to_string(100 + 25 * GetParam()) + ".png";
    }
    void enter_as(std::string character, bool gamemaster) {
        auto script = small_world_script();
        script.accounts[0].characters[0].name = std::move(character);
        script.accounts[0].characters[0].gamemaster = gamemaster;
        serve(std::move(script));
        write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\n");
        ASSERT_NO_FATAL_FAILURE(start_and_enter());
        ASSERT_TRUE(steady_map_view()) << failure_log();
    }
    // The middle of a part of the console as its last "chat: console parts" line places it; none while that line
    // does not name it.
    std::optional<std::pair<int, int>> console_part(std::string_view part) {
        const auto r = logged_part(client_log(), console_parts, part);
        if (!r || (*r)[2] <= 0) return std::nullopt;
        return std::pair{static_cast<int>((*r)[0] + (*r)[2] / 2), static_cast<int>((*r)[1] + (*r)[3] / 2)};
    }
    // The last "chat: console parts" line, without its line break.
    std::string last_console_line() {
        const std::string log = client_log();
        const auto line = log.rfind(console_parts);
        if (line == std::string::npos) return "";
        return log.substr(line, log.find('\n', line) - line);
    }
    // Waits until that line holds `text`, or ends with it.
    bool console_says(std::string_view text) {
        return wait_for([&] { return last_console_line().find(text) != std::string::npos; }, 20s);
    }
    bool console_ends(std::string_view text) {
        return wait_for([&] { return last_console_line().ends_with(text); }, 20s);
    }
    // Ctrl+O opens the channel picker; the row of channel `id` is chosen and Enter joins it.
    void join_from_picker(std::uint16_t id) {
        const std::size_t shown = log_count("channels: picker rows");
        keyboard->chord(XK_Control_L, XK_o);
        ASSERT_TRUE(wait_log_count("channels: picker rows", shown, 20s)) << failure_log();
        const auto row = logged_part(client_log(), "channels: picker rows", "row_" + std::to_string(id));
        ASSERT_TRUE(row) << failure_log();
        const auto clicked = log_count("channels: picker row clicked id=" + std::to_string(id));
        ASSERT_TRUE(wait_for([&] {
            keyboard->click(static_cast<int>((*row)[0] + 20), static_cast<int>((*row)[1] + (*row)[3] / 2));
            return wait_log_count("channels: picker row clicked id=" + std::to_string(id), clicked, 5s);
        }, 30s)) << failure_log();
        keyboard->tap(XK_Return);
    }
    // Clicks the strip's field, types `name` and clicks `button` ("invite" or "exclude").
    void strip_name(const std::string& name, std::string_view button) {
        const auto field = console_part("invite_field"), action = console_part(button);
        ASSERT_TRUE(field && action) << failure_log();
        keyboard->click(field->first, field->second);
        keyboard->type(name);
        keyboard->click(action->first, action->second);
    }
};

TEST_P(OwnChannelAndReportsLive, TheOwnChannelIsCreatedAndIrvelaInvitedAndExcluded) {
    ASSERT_NO_FATAL_FAILURE(enter_as("Aldric", false));
    ASSERT_NO_FATAL_FAILURE(join_from_picker(OwnChannel::list_id));
    ASSERT_TRUE(wait_for([&] { return !sent(0xAA).empty(); }, 10s)) << failure_log();
    const std::string own = std::to_string(OwnChannel::id);
    ASSERT_TRUE(console_says("tab_channel_" + own + "=")) << failure_log();
    ASSERT_TRUE(console_says("invite_field=")) << "the owner strip under the tabs\n" << failure_log();
    save_settled_screenshot(*window, shot("own_channel_created"));

    ASSERT_NO_FATAL_FAILURE(strip_name("irvela", "invite"));
    ASSERT_TRUE(wait_for([&] { return !sent(0xAB).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xAB).front(), with_text({0xAB}, "irvela"));
    // The server's notice confirms her, as the player typed her name (she was noted as pending till then).
    ASSERT_TRUE(console_ends("members=irvela")) << failure_log();
    save_settled_screenshot(*window, shot("own_channel_invited"));

    ASSERT_NO_FATAL_FAILURE(strip_name("Irvela", "exclude"));
    ASSERT_TRUE(wait_for([&] { return !sent(0xAC).empty(); }, 10s)) << failure_log();
    ASSERT_TRUE(console_ends("members=")) << failure_log();
    save_settled_screenshot(*window, shot("own_channel_excluded"));
}

TEST_P(OwnChannelAndReportsLive, TheGamemasterChoosesAReportAndProcessesItAndKeepsHisOwnChannel) {
    ASSERT_NO_FATAL_FAILURE(enter_as(SmallWorld::gamemaster_name, true));
    ASSERT_NO_FATAL_FAILURE(join_from_picker(OwnChannel::list_id));
    const std::string own_tab = "tab_channel_" + std::to_string(OwnChannel::id) + "=";
    ASSERT_TRUE(console_says(own_tab)) << failure_log();

    // 1. The Rule Violations from the picker: the pane lists the world's two reports, none chosen yet.
    ASSERT_NO_FATAL_FAILURE(join_from_picker(RuleViolationDesk::channel));
    ASSERT_TRUE(console_says("report_Wren=")) << failure_log();
    EXPECT_TRUE(console_says("rvr_process=-")) << "no buttons before a report is chosen\n" << failure_log();
    save_settled_screenshot(*window, shot("rule_violations_list"));

    // 2. Wren's report chosen: its text beside the rows, with Process and Remove under it.
    const auto wren = console_part("report_Wren");
    ASSERT_TRUE(wren) << failure_log();
    keyboard->click(wren->first, wren->second);
    ASSERT_TRUE(wait_for([&] { return console_part("rvr_process").has_value(); }, 20s)) << failure_log();
    const auto rows = logged_part(client_log(), console_parts, "report_Wren");
    const auto process_box = logged_part(client_log(), console_parts, "rvr_process");
    ASSERT_TRUE(rows && process_box);
    EXPECT_LT((*rows)[0] + (*rows)[2], (*process_box)[0]) << "the rows end left of the detail\n" << failure_log();
    keyboard->move(600, 12);  // off the row, whose tooltip would stand over the detail
    save_settled_screenshot(*window, shot("rule_violations_selected"));

    // 3. Process: the server hears it, the report leaves the list, and the conversation with Wren opens in front.
    const auto process = console_part("rvr_process");
    keyboard->click(process->first, process->second);
    ASSERT_TRUE(wait_for([&] { return !sent(0x9B).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x9B).front(), with_text({0x9B}, "Wren"));
    ASSERT_TRUE(console_says("tab_rvr_chat_0=")) << failure_log();
    save_settled_screenshot(*window, shot("rule_violations_processed"));
    // 4. The own channel's tab follows the conversation's; where the strip has no room for it, it is not drawn
    //    but is still there: Tab brings it in front, with its owner strip.
    keyboard->tap(XK_Tab);
    ASSERT_TRUE(console_says("invite_field=")) << failure_log();
    EXPECT_TRUE(console_says(own_tab)) << failure_log();
    save_settled_screenshot(*window, shot("rule_violations_own_channel"));
}

INSTANTIATE_TEST_SUITE_P(TextSizes, OwnChannelAndReportsLive, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace vandel::testing
