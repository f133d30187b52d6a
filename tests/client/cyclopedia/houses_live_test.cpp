// The houses in the real client against the small world, in one session: the top menu opens the cyclopedia, its
// Houses tab asks for the houses and joins the catalogue and listing the world sends in chunks; the state filter
// and the sort reorder the list; a house picked from it shows its state and its preview; a bid typed into the
// form is priced, shown in the confirm dialog and confirmed, and the world's committed answer reads "Bid placed.";
// a bid on a house whose auction has just ended is rejected and says why; "Show on Map" closes the window and
// opens the full map at the house; opened again, the list tells the character's lead on the house it bid on
// without a click. Screens: houses_tab.png, houses_list.png, houses_confirm.png, houses_bid_placed.png,
// houses_rejected.png, houses_on_map.png, houses_reopened.png, each taken once the client logged what it shows
// and the picture held still. And a bid whose answer was lost, retried after a restart and answered as a replay.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "cyclopedia/house_form_live.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"
#include "testserver/houses.hpp"
#include "testserver/small_world.hpp"
#include "testserver/world_keep.hpp"

#include <X11/keysym.h>

namespace vandel::testing::live_houses {
namespace {

using namespace std::chrono_literals;

// The Cyclopedia's top-menu button; the tab strip stands 42 px above the page area, the Items tab (selected) is
// 150 px wide and the three tabs after it 34 px each, 2 px apart.
constexpr int cyclopedia_entry_x = 32 + 24 * 14 + 10, cyclopedia_entry_y = 12;
constexpr int houses_tab_dx = 150 + 2 + 3 * (34 + 2) + 17, tab_dy = -42 + 17;

// The page area of the window last shown on `tab`.
std::optional<std::pair<int, int>> page_at(const std::string& log, int tab) {
    const std::string tag = "cyclopedia: window shown tab=" + std::to_string(tab) + " state=0 page=";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x = 0, y = 0;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f", &x, &y) != 2) return std::nullopt;
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

using HousesLive = HouseFormLive;

TEST_F(HousesLive, FilterSortPreviewBidAndShowOnMapInOneSession) {
    client_env.push_back("SPDLOG_LEVEL=debug");
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const auto logged = [&](std::string_view line) {
        return wait_for([&] { return client_log().find(line) != std::string::npos; }, 20s);
    };
    std::optional<PartBox> part;
    const auto wait_part = [&](std::string_view field) {
        return wait_for([&] { return (part = logged_box(client_log(), "houses: window parts", field)).has_value(); }, 20s);
    };

    // 1. The cyclopedia opens on its Items tab; its Houses tab asks for the houses, and the catalogue and the
    //    listing arrive in two chunks each.
    keyboard->click(cyclopedia_entry_x, cyclopedia_entry_y);
    std::optional<std::pair<int, int>> page;
    ASSERT_TRUE(wait_for([&] { return (page = page_at(client_log(), 0)).has_value(); }, 20s)) << failure_log();
    keyboard->click(page->first + houses_tab_dx, page->second + tab_dy);
    ASSERT_TRUE(logged("cyclopedia: house listing asked version=none")) << failure_log();
    const std::string rows = "rows=" + std::to_string(kemu::testserver::HouseDesk::house_count());
    ASSERT_TRUE(logged("cyclopedia: house catalogue complete version=houses-1 " + rows)) << failure_log();
    ASSERT_TRUE(logged("cyclopedia: house listing complete snapshot=1 " + rows)) << failure_log();
    ASSERT_TRUE(wait_part("list")) << failure_log();
    save_settled_screenshot(*window, "houses_tab.png");
    std::size_t asked = 0;
    for (const auto& m : sent(0x32)) {
        const std::string text(m.begin(), m.end());
        asked += m.size() > 1 && m[1] == 0x36 && text.find(R"("t":"houses")") != std::string::npos;
    }
    EXPECT_EQ(asked, 1u);

    // 2. "State: Auctioned" keeps the houses nobody owns, by name; "Sort: Rent" orders them by rent.
    ASSERT_TRUE(wait_part("state_filter")) << failure_log();
    keyboard->click(part->mid_x(), part->mid_y());
    ASSERT_TRUE(logged("houses: list filtered town=0 state=1 kind=0 sort=0 shown=5,2,4,6,1")) << failure_log();
    ASSERT_TRUE(wait_part("sort")) << failure_log();
    keyboard->click(part->mid_x(), part->mid_y());
    ASSERT_TRUE(logged("houses: list filtered town=0 state=1 kind=0 sort=1 shown=6,1,5,2,4")) << failure_log();
    ASSERT_TRUE(wait_part("list")) << failure_log();
    const PartBox list = *part;
    const float row_h = 34.0f * static_cast<float>(list.w) / 426;  // the list is 426 logical pixels wide
    const auto click_row = [&](int index) {
        keyboard->click(list.x + 60, list.y + static_cast<int>(row_h * (static_cast<float>(index) + 0.5f)));
    };
    save_settled_screenshot(*window, "houses_list.png");

    // 3. Stone Cottage (second by rent): its state, its preview and the bid form.
    // The changes the world was asked for.
    const auto mutations = [&] {
        std::size_t n = 0;
        for (const auto& m : sent(0x32)) n += std::string(m.begin(), m.end()).find(R"("t":"house_mutate")") != std::string::npos;
        return n;
    };
    // A bid through the dialog, whose Bid is clicked `clicks` times in quick succession once it takes presses: the
    // world is asked once, and the clicks after the first open nothing.
    const auto bid_through_dialog = [&](int row, std::string_view amount, std::string_view shot, int clicks) {
        const std::size_t parts_before = log_count("houses: window parts");
        click_row(row);
        ASSERT_TRUE(wait_for([&] {
            return log_count("houses: window parts") > parts_before &&
                   (part = logged_box(client_log(), "houses: window parts", "maximum")).has_value() &&
                   logged_box(client_log(), "houses: window parts", "bid").has_value();
        }, 20s)) << failure_log();
        // The Bid click waits until the typed amount is drawn in its field: a slow client then takes the
        // amount in before the click, and no build for it falls between the click's press and release.
        ASSERT_NO_FATAL_FAILURE(type_into(*part, amount));
        ASSERT_TRUE(wait_part("bid")) << failure_log();
        const std::size_t shown_before = log_count("houses: confirm shown");
        const std::size_t armed = takes_presses_count("cyc_house_confirm");
        keyboard->click(part->mid_x(), part->mid_y());
        ASSERT_TRUE(wait_log_count("houses: confirm shown", shown_before, 20s)) << failure_log();
        const auto confirm = logged_box(client_log(), "houses: confirm shown", "confirm");
        ASSERT_TRUE(confirm) << failure_log();
        if (!shot.empty()) save_settled_screenshot(*window, std::string(shot));
        ASSERT_TRUE(wait_takes_presses("cyc_house_confirm", armed)) << failure_log();
        const std::size_t sent_before = log_count("cyclopedia: house operation sent"), asked_before = mutations();
        const std::size_t notices = log_count("houses: notice shown text=");
        keyboard->clicks(confirm->mid_x(), confirm->mid_y(), clicks);
        ASSERT_TRUE(wait_log_count("cyclopedia: house operation sent", sent_before, 20s)) << failure_log();
        ASSERT_TRUE(wait_for([&] { return mutations() > asked_before; }, 20s)) << failure_log();
        // The answer is in once its notice shows, and the window holds still after it: by then every click was
        // read and whatever it asked for has come back.
        ASSERT_TRUE(wait_log_count("houses: notice shown text=", notices, 20s)) << failure_log();
        settled_screenshot(*window);
        EXPECT_EQ(mutations(), asked_before + 1) << "a click after the first sent another change";
        EXPECT_EQ(log_count("houses: confirm shown"), shown_before + 1) << "a click after the first opened another confirmation";
    };
    bid_through_dialog(1, "5000", "houses_confirm.png", 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(logged("houses: notice shown text=Bid placed.")) << failure_log();
    save_settled_screenshot(*window, "houses_bid_placed.png");

    // 4. Bridge View (third by rent): the world rejects the bid; the reason shows, never "Bid placed.".
    const std::size_t placed = log_count("houses: notice shown text=Bid placed.");
    bid_through_dialog(2, "6000", "", 2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(logged("houses: notice shown text=The auction has just ended.")) << failure_log();
    EXPECT_EQ(log_count("houses: notice shown text=Bid placed."), placed);
    save_settled_screenshot(*window, "houses_rejected.png");

    // 5. "Show on Map": the window closes and the full map opens at Bridge View's entrance.
    ASSERT_TRUE(wait_part("show_on_map")) << failure_log();
    keyboard->click(part->mid_x(), part->mid_y());
    ASSERT_TRUE(logged("houses: shown on map house=5 at=132,70,7")) << failure_log();
    ASSERT_TRUE(logged("cyclopedia: window closed")) << failure_log();
    save_settled_screenshot(*window, "houses_on_map.png");

    // 6. Opened again, the window asks for the listing anew; Stone Cottage, no longer selected, is read from
    //    the listing alone, which tells the character's lead at the minimum of 1 gold, not "no bid yet".
    const std::size_t shown = log_count("cyclopedia: window shown tab=4");
    const std::size_t listings = log_count("cyclopedia: house listing complete");
    keyboard->tap(XK_Escape);
    keyboard->click(cyclopedia_entry_x, cyclopedia_entry_y);
    ASSERT_TRUE(wait_log_count("cyclopedia: window shown tab=4", shown, 20s)) << failure_log();
    ASSERT_TRUE(wait_log_count("cyclopedia: house listing complete", listings, 20s)) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        const std::string log = client_log();
        const auto at = log.rfind("houses: list shown rows=");
        return at != std::string::npos && log.find("1=Auction: 1 gold \u00b7 Leader: Aldric", at) != std::string::npos;
    }, 20s)) << failure_log();
    save_settled_screenshot(*window, "houses_reopened.png");
}

// How many pixels inside a box (4 px in from its edges) differ from its top left corner there: a note written over
// the preview well, or the well bare.
int marked_in(const kemu::graphics::RgbaImage& shot, const PartBox& box) {
    const Rgb ground = rgb_at(shot, box.x + 4, box.y + 4);
    int n = 0;
    for (int y = box.y + 4; y < box.y + box.h - 4; ++y) {
        for (int x = box.x + 4; x < box.x + box.w - 4; ++x) n += near(rgb_at(shot, x, y), ground, 8) ? 0 : 1;
    }
    return n;
}

// A house without a preview gets its answer at once: the world's empty preview, a floor with nothing on it, takes the
// place of the note that waits for one, and the page never comes to say that the preview timed out. Screen:
// houses_no_preview.png.
TEST_F(HousesLive, AHouseWithoutAPreviewShowsItsEmptyPreviewAtOnce) {
    client_env.push_back("SPDLOG_LEVEL=debug");
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const auto logged = [&](std::string_view line) {
        return wait_for([&] { return client_log().find(line) != std::string::npos; }, 20s);
    };
    keyboard->click(cyclopedia_entry_x, cyclopedia_entry_y);
    std::optional<std::pair<int, int>> page;
    ASSERT_TRUE(wait_for([&] { return (page = page_at(client_log(), 0)).has_value(); }, 20s)) << failure_log();
    keyboard->click(page->first + houses_tab_dx, page->second + tab_dy);
    ASSERT_TRUE(logged("cyclopedia: house listing complete")) << failure_log();
    std::optional<PartBox> list, well;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        return (list = logged_box(log, "houses: window parts", "list")) && (well = logged_box(log, "houses: window parts", "preview"));
    }, 20s)) << failure_log();
    // Nothing is selected yet: the well says so.
    ASSERT_GT(marked_in(settled_screenshot(*window), *well), 20) << "no note in the well";

    // The first row of the list, by name: a house the world has no preview of.
    const float row_h = 34.0f * static_cast<float>(list->w) / 426;
    keyboard->click(list->x + 60, list->y + static_cast<int>(row_h / 2));
    const auto preview_asked = [&]() -> std::optional<std::string> {
        for (const auto& m : sent(0x32)) {
            const std::string text(m.begin(), m.end());
            if (text.find(R"("t":"house_preview")") != std::string::npos) return text;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(wait_for([&] { return preview_asked().has_value(); }, 20s)) << failure_log();
    const std::string previewed = R"("house_id":)" + std::to_string(kemu::testserver::HouseDesk::previewed_house) + ",";
    ASSERT_EQ(preview_asked()->find(previewed), std::string::npos) << *preview_asked();

    // The answer stands in the well: bare, with no note over it.
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        if (const auto box = logged_box(log, "houses: window parts", "preview")) well = box;
        return marked_in(screenshot(*window), *well) == 0;
    }, 20s)) << failure_log();
    save_settled_screenshot(*window, "houses_no_preview.png");
}


// The character's house journal, as the client last wrote it.
std::optional<std::string> house_journal(const std::filesystem::path& config) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(config)) {
        if (e.path().filename() == "cyclopedia_houses_pending.txt") return read_file(e.path());
    }
    return std::nullopt;
}

// A bid whose answer is lost: the world makes it but withholds its answer, and the client is killed while it waits.
// Started again, the journal holds the bid; once Stone Cottage's state is in, Retry Same sends the very same request,
// which the world answers "replayed" with "ok": the page says "Bid placed." and the journal is emptied. Screens:
// houses_retry.png, houses_replayed.png.
TEST_F(HousesLive, ABidWhoseAnswerWasLostIsRetriedAfterARestartAndItsReplayShowsItPlaced) {
    client_env.push_back("SPDLOG_LEVEL=debug");
    auto keep = std::make_shared<kemu::testserver::WorldKeep>();
    enter_small_world(small_world_script(keep));
    ASSERT_TRUE(steady_map_view()) << failure_log();
    std::optional<PartBox> part;
    const auto wait_part = [&](std::string_view field) {
        return wait_for([&] { return (part = logged_box(client_log(), "houses: window parts", field)).has_value(); }, 20s);
    };
    const auto mutations = [&] {
        std::vector<std::string> out;
        for (const auto& m : sent(0x32)) {
            if (m.size() < 4) continue;
            const std::string text(m.begin() + 4, m.end());
            if (text.find(R"("t":"house_mutate")") != std::string::npos) out.push_back(text);
        }
        return out;
    };
    // The Houses tab of the cyclopedia (it opens on Items after a start), once the listing is in.
    const auto open_houses = [&] {
        const std::size_t listings = log_count("cyclopedia: house listing complete");
        keyboard->click(cyclopedia_entry_x, cyclopedia_entry_y);
        std::optional<std::pair<int, int>> page;
        ASSERT_TRUE(wait_for([&] { return (page = page_at(client_log(), 0)).has_value(); }, 20s)) << failure_log();
        ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=cyclopedia", 0, 20s)) << failure_log();
        keyboard->click(page->first + houses_tab_dx, page->second + tab_dy);
        ASSERT_TRUE(wait_log_count("cyclopedia: house listing complete", listings, 20s)) << failure_log();
    };
    // Stone Cottage's row, found by its place in the list as the client last showed it.
    const auto pick_stone_cottage = [&] {
        std::optional<int> index;
        ASSERT_TRUE(wait_for([&] {
            const std::string log = client_log();
            const auto at = log.rfind("houses: list shown rows=");
            if (at == std::string::npos) return false;
            const std::string rows = log.substr(at, log.find('\n', at) - at);
            int i = 0;
            for (std::size_t p = rows.find('=') + 1; p < rows.size(); p = rows.find('|', p) + 1, ++i) {
                if (rows.compare(p, 2, "1=") == 0) index = i;
                if (rows.find('|', p) == std::string::npos) break;
            }
            return index.has_value();
        }, 20s)) << failure_log();
        ASSERT_TRUE(wait_part("list")) << failure_log();
        // The row is clicked once a presented frame shows it.
        ASSERT_TRUE(wait_on_screen("houses: window parts")) << failure_log();
        ASSERT_TRUE(wait_on_screen("houses: list shown rows=")) << failure_log();
        const float row_h = 34.0f * static_cast<float>(part->w) / 426;
        const std::size_t parts = log_count("houses: window parts");
        keyboard->click(part->x + 60, part->y + static_cast<int>(row_h * (static_cast<float>(*index) + 0.5f)));
        ASSERT_TRUE(wait_log_count("houses: window parts", parts, 20s)) << failure_log();
    };

    // 1. Stone Cottage, a bid of 700, its terms and the confirmation; the world keeps its answer back.
    open_houses();
    if (HasFatalFailure()) return;
    pick_stone_cottage();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_for([&] {
        return (part = logged_box(client_log(), "houses: window parts", "maximum")).has_value() &&
               logged_box(client_log(), "houses: window parts", "bid").has_value();
    }, 20s)) << failure_log();
    ASSERT_NO_FATAL_FAILURE(type_into(*part, "700"));
    ASSERT_TRUE(wait_part("bid")) << failure_log();
    {
        const std::scoped_lock lock(keep->mutex);
        keep->house_ledgers["Aldric"].withhold = 1;
    }
    const std::size_t armed = takes_presses_count("cyc_house_confirm");
    keyboard->click(part->mid_x(), part->mid_y());
    ASSERT_TRUE(wait_log_count("houses: confirm shown", 0, 20s)) << failure_log();
    const auto confirm = logged_box(client_log(), "houses: confirm shown", "confirm");
    ASSERT_TRUE(confirm) << failure_log();
    ASSERT_TRUE(wait_takes_presses("cyc_house_confirm", armed)) << failure_log();
    keyboard->click(confirm->mid_x(), confirm->mid_y());
    ASSERT_TRUE(wait_for([&] { return mutations().size() == 1; }, 20s)) << failure_log();
    const auto journaled = house_journal(config);
    ASSERT_TRUE(journaled && journaled->find(R"("house_id":1)") != std::string::npos) << journaled.value_or("(none)");
    ASSERT_NE(journaled->find(R"("pending":{"mutation":{)"), std::string::npos) << *journaled;
    kill(pid, SIGKILL);
    ASSERT_TRUE(wait_exit(20s));

    // 2. Started again: the Houses tab shows the house of the pending bid, Stone Cottage, and offers Retry Same,
    //    which sends the journaled request unchanged once the house's state is in (a player clicks again while the
    //    button is not yet enabled).
    start_and_enter();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(steady_map_view()) << failure_log();
    open_houses();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wait_part("retry")) << failure_log();
    ASSERT_TRUE(wait_on_screen("houses: window parts")) << failure_log();
    save_settled_screenshot(*window, "houses_retry.png");
    const PartBox retry = *part;
    ASSERT_TRUE(wait_for([&] {
        if (mutations().size() > 1) return true;
        keyboard->click(retry.mid_x(), retry.mid_y());
        return wait_for([&] { return mutations().size() > 1; }, 2s);
    }, 30s)) << failure_log();
    const auto sent_texts = mutations();
    EXPECT_EQ(sent_texts.size(), 2u);
    EXPECT_EQ(sent_texts.back(), sent_texts.front()) << "the retry is the same request, byte for byte";

    // 3. The replay of the bid made before: success, and a journal without a pending operation.
    ASSERT_TRUE(wait_for([&] { return client_log().find("houses: notice shown text=Bid placed.") != std::string::npos; }, 20s))
        << failure_log();
    ASSERT_TRUE(wait_for([&] {
        const auto j = house_journal(config);
        return j && j->find(R"("pending":null)") != std::string::npos;
    }, 20s)) << house_journal(config).value_or("(none)") << failure_log();
    {
        const std::scoped_lock lock(keep->mutex);
        EXPECT_EQ(keep->purses.at("Aldric").bids.at(1), 700u) << "the bid is held back once";
    }
    save_settled_screenshot(*window, "houses_replayed.png");
}

}  // namespace
}  // namespace vandel::testing::live_houses
