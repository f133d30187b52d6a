// The quest tracker across sessions in the real client against the small world: Aldric closes his tracker,
// logs out to the character list and comes back to find it shown again; then Brisa enters right after him and
// her client asks only for her own quest, and no Quest Line window opens for his. Screens:
// quest_tracker_shown.png, quest_tracker_back.png, quest_tracker_second_character.png.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::Bytes;

constexpr std::string_view shown_tag = "quests: tracker shown rows=1 ";

// Where the tracker's panel stood when the client last showed it with one mission: x, y, width.
std::optional<std::tuple<int, int, int>> tracker_panel(const std::string& log) {
    const auto at = log.rfind(shown_tag);
    float x = 0, y = 0, w = 0, h = 0;
    if (at == std::string::npos ||
        std::sscanf(log.c_str() + at + shown_tag.size(), "x=%f y=%f w=%f h=%f", &x, &y, &w, &h) != 4) {
        return std::nullopt;
    }
    return std::tuple{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w)};
}

class QuestTrackerLive : public LiveClient {
protected:
    // The quit question's Log Out, back to the character list.
    void log_out_to_list() {
        const std::size_t asked = log_count("quit: question shown"), lists = log_count("to=CharSelect");
        send_close(*window);
        ASSERT_TRUE(wait_log_count("quit: question shown", asked)) << failure_log();
        keyboard->tap(XK_Return);
        ASSERT_TRUE(wait_log_count("to=CharSelect", lists, 15s)) << failure_log();
    }
    void enter_selected() {
        const std::size_t entries = log_count("to=InGame");
        keyboard->tap(XK_Return);
        ASSERT_TRUE(wait_log_count("to=InGame", entries, 20s)) << failure_log();
    }
    // What the client sent in its last game session: every message after its last logout.
    std::vector<Bytes> last_session() const {
        const auto all = server->live_messages();
        auto from = all.begin();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (!it->empty() && (*it)[0] == 0x14) from = std::next(it);
        }
        return {from, all.end()};
    }
};

TEST_F(QuestTrackerLive, AClosedTrackerComesBackAndTheNextCharacterAsksOnlyForHerOwnQuest) {
    auto script = small_world_script();
    kemu::testserver::CharacterEntry brisa;
    brisa.name = "Brisa";
    script.accounts[0].characters.push_back(brisa);
    write_file(config / "blobs" / "char" / "Velmora" / "Aldric" / "questtracker.txt", "1.1\n");
    write_file(config / "blobs" / "char" / "Velmora" / "Brisa" / "questtracker.txt", "2.1\n");
    enter_small_world(script);
    ASSERT_FALSE(HasFatalFailure());

    // 1. Aldric's tracker shows his mission once the server answered its own request.
    ASSERT_TRUE(wait_for([&] { return tracker_panel(client_log()).has_value(); }, 30s)) << failure_log();
    save_settled_screenshot(*window, "quest_tracker_shown.png");

    // 2. The panel's close button (its top right corner) hides it; the panel may still be moving into place, so
    //    the press goes to where it was last shown until the client hides it.
    ASSERT_TRUE(wait_for([&] {
        const auto [x, y, w] = *tracker_panel(client_log());
        keyboard->click(x + w - 10, y + 8);
        return wait_for([&] { return log_count("quests: tracker hidden") > 0; }, 3s);
    }, 30s)) << failure_log();

    // 3. Back to the character list and in again as Aldric (still selected): the tracker shows again.
    const std::size_t shown_before = log_count(shown_tag);
    log_out_to_list();
    ASSERT_FALSE(HasFatalFailure());
    enter_selected();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wait_log_count(shown_tag, shown_before, 30s)) << "the closed tracker stayed hidden\n" << failure_log();
    save_settled_screenshot(*window, "quest_tracker_back.png");

    // 4. Back to the list again and in as Brisa, right after him: her client asks for her quest 2, never for
    //    his quest 1, and the answers open no Quest Line window.
    const std::size_t brisa_before = log_count(shown_tag);
    log_out_to_list();
    ASSERT_FALSE(HasFatalFailure());
    keyboard->tap(XK_Down);
    enter_selected();
    ASSERT_FALSE(HasFatalFailure());
    // Her tracker shows her mission once its answer came; an answer for his quest would have come before it.
    ASSERT_TRUE(wait_log_count(shown_tag, brisa_before, 30s)) << failure_log();
    const auto logins = server->attempts();
    ASSERT_TRUE(!logins.empty() && logins.back().game && logins.back().name == "Brisa") << failure_log();
    const auto brisa_sent = last_session();
    EXPECT_NE(std::ranges::find(brisa_sent, Bytes{0xF1, 2, 0}), brisa_sent.end()) << failure_log();
    EXPECT_EQ(std::ranges::find(brisa_sent, Bytes{0xF1, 1, 0}), brisa_sent.end())
        << "Brisa's client asked for Aldric's quest\n" << failure_log();
    EXPECT_EQ(log_count("quests: line shown"), 0u) << failure_log();
    save_settled_screenshot(*window, "quest_tracker_second_character.png");
}

}  // namespace
}  // namespace vandel::testing
