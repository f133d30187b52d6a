// What the player sees at each interface text size, 100 %, 125 % (the default) and 150 %, in the real client
// against the small world: his name stands clear above his health bar; the charm page's selected grade frames
// its grade picture and leaves the charm clear; a text size chosen in the Options window keeps the tab strip
// inside the window; talk and what is emerging stay under the Options window while a merchant whispers and
// Marla speaks, and under the full map; the reconnect banner stands over the login backdrop without the map's
// last tooltip; the map's tooltip goes under the loot help window and the full map's when the pointer leaves the
// client's window. Screens: text_size_<what>_<100|125|150>.png, and text_size_options_<from>_to_<to>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <atomic>
#include <memory>
#include <string>

#include "base/bytes.hpp"
#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"
#include "testserver/map_wire.hpp"
#include "testserver/small_world.hpp"
#include "ui/tokens.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::graphics::RgbaImage;
using kemu::testserver::Bytes;
using kemu::testserver::SmallWorld;
namespace mapwire = kemu::testserver::mapwire;

bool black(Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; }

// Talk as the game server sends it: a line said at a square, or a private line (no square, no channel).
Bytes talk(const std::string& speaker, std::uint8_t type, std::optional<mapwire::WirePosition> at, const std::string& text) {
    kemu::base::ByteWriter out;
    out.u8(0xAA);
    out.u32(0);
    (void)out.string_u16(speaker);
    out.u16(1);
    out.u8(type);
    if (at) mapwire::write_position(out, *at);
    (void)out.string_u16(text);
    return out.take();
}

// The small world, which on the test's cue speaks at its next tick: Marla says a line at a square the test
// picks, the merchant Irvela whispers to the player, and a rat is emerging.
struct SpeakingOnCue final : kemu::testserver::LiveWorld {
    std::unique_ptr<kemu::testserver::LiveWorld> world;
    std::shared_ptr<std::atomic<int>> cue;  // the square's offset west of the player's start; 0 while silent

    std::vector<Bytes> enter() override { return world->enter(); }
    std::vector<Bytes> answer(const Bytes& message) override { return world->answer(message); }
    std::vector<Bytes> tick() override {
        auto out = world->tick();
        if (const int west = cue->exchange(0); west > 0) {
            const mapwire::WirePosition at{static_cast<std::uint16_t>(SmallWorld::start.x - west), SmallWorld::start.y, 7};
            out.push_back(talk(SmallWorld::npc_name, 1, at, "Welcome, traveller!"));
            out.push_back(talk("Irvela", 4, std::nullopt, "Psst, fine wares for you."));
            out.push_back(kemu::testserver::text_message(0x12, "A rat is emerging!"));
        }
        return out;
    }
};

class TextSizesLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    // The interface text size: 0 is 100 %, 1 is 125 %, 2 is 150 %.
    int ui_scale() const { return GetParam(); }
    std::string shot_name(std::string_view what) const {
        return "text_size_" + std::string(what) + "_" + std::to_string(100 + 25 * ui_scale()) + ".png";
    }
    void enter_at_text_size(kemu::testserver::Script script) {
        serve(std::move(script));
        write_file(config / "settings.cfg", "ui_scale=" + std::to_string(ui_scale()) + "\n");
        start_and_enter();
    }
    // Ctrl+Shift+M, which opens (or closes) the full map.
    void open_fullmap() {
        keyboard->key(XK_Control_L, true);
        keyboard->key(XK_Shift_L, true);
        keyboard->tap(XK_m);
        keyboard->key(XK_Shift_L, false);
        keyboard->key(XK_Control_L, false);
    }
    // Clicks the top menu's options button until the window is drawn; its rectangle as first shown.
    std::optional<PartBox> open_options() {
        const std::size_t before = log_count("options: shown");
        keyboard->click(14, 12);
        if (!wait_log_count("options: shown", before) || !wait_on_screen("options: shown")) return std::nullopt;
        return logged_box(client_log(), "options: shown", "window");
    }
    // The health bar over the player's square as drawn: a 27 px row framed in black whose two middle rows hold
    // the fill, found in the square's middle column (inside the fill at any health above a half).
    struct Bar {
        int top = 0, left = 0, fill_end = 0;
        Rgb fill{};
    };
    static std::optional<Bar> health_bar(const RgbaImage& shot, const MapView& v) {
        const int x = v.centre_x - 6;
        for (int y = v.centre_y - v.tile / 2; y > v.centre_y - 2 * v.tile; --y) {
            const Rgb fill = rgb_at(shot, x, y + 1);
            const bool filled = !black(fill) && fill.g > fill.r && fill.g > fill.b && near(rgb_at(shot, x, y + 2), fill, 6);
            if (!filled || !black(rgb_at(shot, x, y)) || !black(rgb_at(shot, x, y + 3))) continue;
            int left = x, end = x + 1;
            while (left > x - 27 && near(rgb_at(shot, left - 1, y + 1), fill, 6)) --left;
            while (end < x + 27 && near(rgb_at(shot, end, y + 1), fill, 6)) ++end;
            return Bar{y, left - 1, end, fill};
        }
        return std::nullopt;
    }
};

// The player's name ends above his health bar: the bar's four rows across its middle show the bar alone (the
// black frame and the full health fill), none of the name's letters or their outline.
TEST_P(TextSizesLive, ThePlayersNameStandsClearAboveHisHealthBar) {
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size(small_world_script()));
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    RgbaImage shot;
    std::optional<Bar> bar;
    const bool found = wait_for([&] {
        shot = screenshot(*window);
        return (bar = health_bar(shot, *view)).has_value();
    }, 20s);
    save_screenshot(*window, shot_name("name_over_bar"));
    ASSERT_TRUE(found) << "no health bar over the player\n" << failure_log();
    // Frame rows black, the fill's rows the fill colour up to its end and black after it, across all 27 px.
    std::string faults;
    for (int x = bar->left; x < bar->left + 27; ++x) {
        const bool in_fill = x > bar->left && x < bar->fill_end;
        const auto inner = [&](int y) { return in_fill ? near(rgb_at(shot, x, y), bar->fill, 6) : black(rgb_at(shot, x, y)); };
        const bool kept = black(rgb_at(shot, x, bar->top)) && inner(bar->top + 1) && inner(bar->top + 2) &&
                          black(rgb_at(shot, x, bar->top + 3));
        if (!kept) faults += " " + std::to_string(x - bar->left);
    }
    EXPECT_EQ(faults, "") << "columns of the bar the name runs over (from its left end)";
    EXPECT_GE(bar->fill_end - bar->left, 14) << "the fill is cut short";
}

// The charm page, Ember Brand's second grade selected: its gold border stands one pixel round the grade picture
// at (28, 3) of the card, and none of its gold lies on the charm's picture at (41, 16).
TEST_P(TextSizesLive, TheSelectedGradesBorderLeavesTheCharmClear) {
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size(small_world_script()));
    ASSERT_TRUE(steady_map_view()) << failure_log();
    std::optional<PartBox> part;
    const auto wait_part = [&](std::string_view field) {
        return wait_for([&] { return (part = logged_box(client_log(), "charms: window parts", field)).has_value(); }, 20s);
    };
    const std::size_t shown = log_count("kemu-ui: root on screen root=cyclopedia");
    keyboard->click(32 + 24 * 14 + 10, 12);
    ASSERT_TRUE(wait_part("tab")) << failure_log();
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=cyclopedia", shown, 20s)) << failure_log();
    keyboard->click(part->mid_x(), part->mid_y());
    ASSERT_TRUE(wait_part("card")) << failure_log();
    // The card, then the second grade card: each click builds the page anew, a click on a page just built may
    // come before it is on screen, so each is made again until the page says it was built.
    const auto click_until_built = [&](int x, int y) {
        const std::size_t before = log_count("charms: window parts");
        return wait_for([&] {
            keyboard->click(x, y);
            return wait_log_count("charms: window parts", before, 4s);
        }, 30s);
    };
    ASSERT_TRUE(click_until_built(part->mid_x(), part->mid_y())) << failure_log();
    ASSERT_TRUE(wait_part("grades")) << failure_log();
    const PartBox grades = *part;
    const int card_x = grades.x + 108, card_y = grades.y;
    ASSERT_TRUE(click_until_built(card_x + 52, card_y + 60)) << failure_log();
    ASSERT_TRUE(wait_on_screen("charms: window parts")) << failure_log();
    const auto gold = [](Rgb c) { return near(c, Rgb{214, 178, 86}, 6); };
    RgbaImage shot;
    ASSERT_TRUE(wait_for([&] {
        shot = screenshot(*window);
        return gold(rgb_at(shot, card_x + 28, card_y + 3 + 24)) && gold(rgb_at(shot, card_x + 28 + 24, card_y + 3));
    }, 10s)) << "no border round the second grade\n" << failure_log();
    save_screenshot(*window, shot_name("charm_grade"));
    int on_charm = 0;
    for (int y = card_y + 16; y < card_y + 16 + 32; ++y) {
        for (int x = card_x + 41; x < card_x + 41 + 32; ++x) on_charm += gold(rgb_at(shot, x, y)) ? 1 : 0;
    }
    EXPECT_EQ(on_charm, 0) << "border pixels on the charm's picture";
}

// The Interface tab's zoom row picks another text size with the window open (the next larger, or 125 % from
// 150 %): the window is laid out anew at once, its tab strip inside it.
TEST_P(TextSizesLive, ATextSizeChosenInOptionsKeepsTheTabStripInsideTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size(small_world_script()));
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(open_options()) << failure_log();
    const auto tab = logged_box(client_log(), "options: shown", "interface_tab");
    ASSERT_TRUE(tab) << failure_log();
    std::size_t before = log_count("options: shown tab=3");
    keyboard->click(tab->mid_x(), tab->mid_y());
    ASSERT_TRUE(wait_log_count("options: shown tab=3", before)) << failure_log();
    ASSERT_TRUE(wait_on_screen("options: shown tab=3")) << failure_log();
    const int other = ui_scale() == 2 ? 1 : ui_scale() + 1;
    const auto box = logged_box(client_log(), "options: shown tab=3", "zoom" + std::to_string(other));
    ASSERT_TRUE(box) << failure_log();
    before = log_count("options: shown tab=3");
    keyboard->click(box->x + 6, box->mid_y());
    ASSERT_TRUE(wait_log_count("options: shown tab=3", before)) << "the window was not laid out at the new size\n"
                                                                << failure_log();
    ASSERT_TRUE(wait_on_screen("options: shown tab=3")) << failure_log();
    // Kept as the size now chosen reads: text_size_options_<from>_to_<to>.png.
    save_settled_screenshot(*window, "text_size_options_" + std::to_string(100 + 25 * ui_scale()) + "_to_" +
                                         std::to_string(100 + 25 * other) + ".png");
    const auto window_box = logged_box(client_log(), "options: shown tab=3", "window");
    const auto strip = logged_box(client_log(), "options: shown tab=3", "strip");
    ASSERT_TRUE(window_box && strip) << failure_log();
    EXPECT_LE(strip->x + strip->w, window_box->x + window_box->w - 6) << "the strip runs past the window";
}

// Options stands open over the map when Marla speaks beside it, the merchant Irvela whispers (shown at the top
// of the map) and a rat is emerging (below the map's middle): all three stay under the window, which shows
// exactly what it showed before; Marla's words show beside it.
TEST_P(TextSizesLive, TalkAndWhatIsEmergingStayUnderTheOptionsWindow) {
    auto script = small_world_script();
    auto cue = std::make_shared<std::atomic<int>>(0);
    script.live.world = [cue, sessions = SmallWorld::sessions()](std::uint32_t id, const std::string& name) {
        auto speaking = std::make_unique<SpeakingOnCue>();
        speaking->world = sessions(id, name);
        speaking->cue = cue;
        return std::unique_ptr<kemu::testserver::LiveWorld>(std::move(speaking));
    };
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size(std::move(script)));
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    const auto box = open_options();
    ASSERT_TRUE(box) << failure_log();
    // The pointer rests on the map below the window's left edge, where nothing it hovers changes.
    keyboard->move(box->x - 10, std::min(box->y + box->h + 10, view->centre_y + 5 * view->tile));
    const auto before = settled_screenshot(*window);

    // Marla stands on the player's row, left of the window's edge or on the map's leftmost square (the view
    // shows seven squares either side of the player): her words begin left of the window and run on under it.
    const int west = std::min((view->centre_x - box->x) / view->tile + 1, 7);
    ASSERT_GT(box->x - 14, view->centre_x - 7 * view->tile - view->tile / 2) << "the window covers the map's left edge";
    cue->store(west);
    ASSERT_TRUE(wait_changed(*window, before, box->x - 14, view->centre_y - view->tile / 2 - 10, 10, 20s))
        << "Marla's words did not show\n" << failure_log();
    const auto during = screenshot(*window);
    save_screenshot(*window, shot_name("talk_under_options"));
    int changed = 0;
    for (int y = box->y + 1; y < box->y + box->h - 1; ++y) {
        for (int x = box->x + 1; x < box->x + box->w - 1; ++x) changed += rgb_at(during, x, y) == rgb_at(before, x, y) ? 0 : 1;
    }
    EXPECT_EQ(changed, 0) << "pixels of the window drawn over by the map's texts";
}

// The pointer rests on a grass square until its tooltip shows; then the server goes away. The reconnect banner
// stands over the login backdrop, and the tooltip has gone with the map it belonged to.
TEST_P(TextSizesLive, TheReconnectBannerShowsWithoutTheMapsLastTooltip) {
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size(small_world_script()));
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    const int px = view->centre_x - 2 * view->tile, py = view->centre_y - 2 * view->tile;
    // The tooltip's box opens 14 px right of and 18 px below the pointer; its inside is the theme's darkest fill.
    const auto fill = kemu::ui::tokens::client_theme()[0];
    const auto boxed = [&](const RgbaImage& shot) {
        int n = 0;
        for (int y = py + 20; y < py + 40; ++y) {
            for (int x = px + 16; x < px + 48; ++x) n += rgb_at(shot, x, y) == Rgb{fill.r, fill.g, fill.b} ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(wait_for([&] { return grass_like(pixel_at(*window, px + 30, py + 30)); }, 10s)) << failure_log();
    keyboard->move(px, py);
    ASSERT_TRUE(wait_for([&] { return boxed(screenshot(*window)) > 200; }, 10s)) << "no tooltip\n" << failure_log();
    save_screenshot(*window, shot_name("map_tooltip"));

    server.reset();
    ASSERT_TRUE(wait_for([&] { return log_count("reconnecting attempt=1") > 0; }, 20s)) << failure_log();
    // The backdrop has taken the map's place (no grass where the player stood) with no box left over it.
    RgbaImage shot;
    EXPECT_TRUE(wait_for([&] {
        shot = screenshot(*window);
        return !grass_like(rgb_at(shot, view->centre_x, view->centre_y)) && boxed(shot) < 20;
    }, 20s)) << "the map's tooltip stayed over the login backdrop\n" << failure_log();
    save_screenshot(*window, shot_name("reconnect_banner"));
}

// The full map stands open over the whole map when Marla speaks, the merchant Irvela whispers and a rat is
// emerging: none of it shows over the full map, whose picture where the whisper and the rat's line would stand
// stays as it was.
TEST_P(TextSizesLive, TalkAndWhatIsEmergingStayUnderTheFullMap) {
    auto script = small_world_script();
    auto cue = std::make_shared<std::atomic<int>>(0);
    script.live.world = [cue, sessions = SmallWorld::sessions()](std::uint32_t id, const std::string& name) {
        auto speaking = std::make_unique<SpeakingOnCue>();
        speaking->world = sessions(id, name);
        speaking->cue = cue;
        return std::unique_ptr<kemu::testserver::LiveWorld>(std::move(speaking));
    };
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size(std::move(script)));
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    const auto shot = screenshot(*window);
    const auto [left, top, right, bottom] = grass_bounds(shot);
    const std::size_t opened = log_count("full map: toolbar opened");
    open_fullmap();
    ASSERT_TRUE(wait_log_count("full map: toolbar opened", opened)) << failure_log();
    ASSERT_TRUE(wait_on_screen("full map: toolbar opened")) << failure_log();
    // Then the pointer out of the client's window: no tooltip of the full map under it.
    keyboard->move(1500, 1000);
    const auto before = settled_screenshot(*window);

    // The whisper opens Irvela's tab in the console under the full map: once a frame after it is on screen, the
    // texts have come.
    const std::size_t consoles = log_count("chat: console shown");
    cue->store(1);
    ASSERT_TRUE(wait_log_count("chat: console shown", consoles, 20s)) << "the whisper did not come\n" << failure_log();
    ASSERT_TRUE(wait_on_screen("chat: console shown")) << failure_log();
    const auto during = screenshot(*window);
    save_screenshot(*window, shot_name("talk_under_fullmap"));
    const int middle = (left + right) / 2;
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = std::max(middle - 190, 0); x < middle + 190; ++x) {
            changed += rgb_at(during, x, y) == rgb_at(before, x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(changed, 0) << "pixels of the full map drawn over by the map's texts\n" << failure_log();
}

// The pointer rests on a grass square until its tooltip shows. Over the loot help window, opened from the loot
// panel and standing over the map, the squares beneath show none; over the full map the town's name shows, and
// goes when the pointer leaves the client's window.
TEST_P(TextSizesLive, TheMapsTooltipGoesUnderAWindowAndTheFullMapsWhenThePointerLeaves) {
    ASSERT_NO_FATAL_FAILURE(enter_at_text_size(small_world_script()));
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    // The tooltip's box opens 14 px right of and 18 px below the pointer; its inside is the theme's darkest fill.
    const auto fill = kemu::ui::tokens::client_theme()[0];
    const auto boxed = [&](const RgbaImage& shot, int px, int py) {
        int n = 0;
        for (int y = py + 20; y < py + 40; ++y) {
            for (int x = px + 16; x < px + 48; ++x) n += rgb_at(shot, x, y) == Rgb{fill.r, fill.g, fill.b} ? 1 : 0;
        }
        return n;
    };
    // 1. Over the open map, the square's tooltip shows; how long it takes bounds the waits below.
    const int px = view->centre_x - 2 * view->tile, py = view->centre_y - 2 * view->tile;
    ASSERT_TRUE(wait_for([&] { return grass_like(pixel_at(*window, px + 30, py + 30)); }, 10s)) << failure_log();
    keyboard->move(px, py);
    const auto rested = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_for([&] { return boxed(screenshot(*window), px, py) > 200; }, 10s)) << "no tooltip\n" << failure_log();
    const auto shows_within = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - rested);

    // 2. The loot help, from the loot panel's help button (39 px from its frame's right edge in the title strip).
    const auto frame = logged_box(client_log(), "dock: panel shown root=hud/loot", "frame");
    ASSERT_TRUE(frame) << failure_log();
    const std::size_t helps = log_count("dialogs: window shown root=loot_help");
    keyboard->click(frame->x + frame->w - 39 - 6, frame->y + 8);
    ASSERT_TRUE(wait_log_count("dialogs: window shown root=loot_help", helps)) << failure_log();
    ASSERT_TRUE(wait_on_screen("dialogs: window shown root=loot_help")) << failure_log();
    const std::string log = client_log();
    int wx = 0, wy = 0, ww = 0, wh = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + log.rfind("dialogs: window shown root=loot_help"),
                          "dialogs: window shown root=loot_help x=%d y=%d w=%d h=%d", &wx, &wy, &ww, &wh),
              4)
        << failure_log();
    // A point on the window's text over the map, where nothing changes under a resting pointer, with room for a
    // tooltip's box inside the window.
    const auto [left, top, right, bottom] = grass_bounds(screenshot(*window));
    const int qx = std::max(wx + ww / 2 - 60, left + 4), qy = std::max(wy + wh / 2 - 20, top + 4);
    ASSERT_TRUE(qx + 50 < std::min(wx + ww, right) && qy + 45 < std::min(wy + wh, bottom))
        << "the loot help does not stand over the map\n" << failure_log();
    keyboard->move(qx, qy);
    const auto resting = screenshot(*window);
    EXPECT_FALSE(wait_changed(*window, resting, qx + 32, qy + 30, 14, std::max(3 * shows_within, std::chrono::milliseconds(2000))))
        << "a tooltip of the map showed over the loot help\n" << failure_log();
    save_screenshot(*window, shot_name("no_map_tooltip_over_loot_help"));
    keyboard->tap(XK_Escape);

    // 3. The full map's town under the pointer, then the pointer out of the client's window.
    const std::size_t opened = log_count("full map: toolbar opened");
    open_fullmap();
    ASSERT_TRUE(wait_log_count("full map: toolbar opened", opened)) << failure_log();
    const int fx = view->centre_x + view->tile, fy = view->centre_y + view->tile;
    keyboard->move(fx, fy);
    ASSERT_TRUE(wait_for([&] { return boxed(screenshot(*window), fx, fy) > 200; }, 10s)) << "no town's name\n" << failure_log();
    save_screenshot(*window, shot_name("fullmap_town_tooltip"));
    keyboard->move(1500, 1000);
    EXPECT_TRUE(wait_for([&] { return boxed(screenshot(*window), fx, fy) < 20; }, 10s))
        << "the town's name stayed after the pointer left\n" << failure_log();
    save_screenshot(*window, shot_name("fullmap_pointer_left"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextSizesLive, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& p) {
    return "At" + std::to_string(100 + 25 * p.param);
});

}  // namespace
}  // namespace vandel::testing
