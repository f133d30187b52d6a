// The server's text windows in the real client against the small world: the player walks into the house,
// reads the book on the table (read-only, Escape closes it), writes the blank letter and sends it, and asks
// the NPC for the house list, adds a name and saves it; the server receives each text. Screens:
// text_window_book.png, text_window_letter.png, text_window_house_list.png.

#include <gtest/gtest.h>


#include "support/live_client.hpp"
#include "support/dialog_driving.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;

using TextWindowsLive = LiveClient;

TEST_F(TextWindowsLive, ReadTheBookWriteTheLetterAndEditTheHouseList) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << failure_log();
    const MapView v = *steady;

    // 1. Into the house, beside the table with the book and the letter.
    constexpr kemu::testserver::mapwire::WirePosition goal{95, 100, 7};
    const auto [gx, gy] = square_on_screen(v, SmallWorld::start, goal.x, goal.y);
    keyboard->click(gx, gy);
    ASSERT_TRUE(wait_for([&] { return client_log().find("x=95 y=100 z=7") != std::string::npos; }, 15s)) << failure_log();
    settled_screenshot(*window);  // the last step's glide ends

    // 2. The book: a read-only window with its text; Escape closes it.
    const auto [bx, by] = square_on_screen(v, goal, SmallWorld::book.x, SmallWorld::book.y);
    keyboard->click(bx, by, 3);
    ASSERT_TRUE(wait_for([&] { return !sent(0x82).empty(); }, 10s)) << failure_log();
    const auto text_windows = [&] { return shown_windows(client_log(), "text_window/"); };
    ASSERT_TRUE(wait_for([&] { return text_windows().size() == 1; }, 10s)) << failure_log();
    const auto book = settled_screenshot(*window);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "text_window_book.png", book).has_value());
    keyboard->tap(XK_Escape);
    const auto shown = text_windows().back();
    EXPECT_TRUE(wait_changed(*window, book, static_cast<int>(shown.x + shown.w / 2), static_cast<int>(shown.y + 8), 4))
        << "the book stayed open";

    // 3. The letter: typed and sent with the window's OK button.
    const auto [lx, ly] = square_on_screen(v, goal, SmallWorld::letter.x, SmallWorld::letter.y);
    keyboard->click(lx, ly, 3);
    ASSERT_TRUE(wait_for([&] { return text_windows().size() == 2; }, 10s)) << failure_log();
    const auto letter = text_windows().back();
    keyboard->type("dear marla");
    save_settled_screenshot(*window, "text_window_letter.png");
    const auto [ox, oy] = last_button(letter);
    keyboard->click(ox, oy);
    ASSERT_TRUE(wait_for([&] { return !sent(0x89).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x89).front(), with_text({0x89, 0x01, 0x02, 0, 0}, "dear marla"));

    // 4. "house" said beside the NPC opens the house list; a name added on a new line and saved.
    keyboard->tap(XK_Return);
    keyboard->type("house");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return text_windows().size() == 3; }, 10s)) << failure_log();
    const auto list = text_windows().back();
    keyboard->tap(XK_Return);
    keyboard->type("rowan");
    save_settled_screenshot(*window, "text_window_house_list.png");
    const auto [sx, sy] = last_button(list);
    keyboard->click(sx, sy);
    ASSERT_TRUE(wait_for([&] { return !sent(0x8A).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x8A).front(), with_text({0x8A, 1, 0x01, 0x03, 0, 0}, std::string(SmallWorld::house_list_text) + "\nrowan"));
}

}  // namespace
}  // namespace vandel::testing
