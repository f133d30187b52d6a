// The HUD panels in the real client against the small world: the equipment, vitals, skills and condition
// cells show what the server sent; a look at an equipment slot, a click on a combat button and one on a loot
// pouch reach the server as their commands. The screen is kept as panels_live.png in the build directory.

#include <gtest/gtest.h>

#include <cstdio>

#include "assetgen/ids.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

// The frame of the last root built for `panel`, from the client's log line "hud: panel built panel=N frame=...".
std::optional<Frame> built_frame(const std::string& log, int panel) {
    const std::string tag = "hud: panel built panel=" + std::to_string(panel) + " frame=";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x, y, w, h;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return Frame{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

bool reddish(Rgb c) { return c.r > c.g + 40 && c.r > c.b + 40; }

// How many different colours a square of the screen holds: an item sprite has many, an empty well few.
std::size_t colours_in(const kemu::graphics::RgbaImage& shot, int x, int y, int side) {
    std::vector<int> seen;
    for (int dy = 0; dy < side; ++dy) {
        for (int dx = 0; dx < side; ++dx) {
            const Rgb c = rgb_at(shot, x + dx, y + dy);
            const int packed = (c.r << 16) | (c.g << 8) | c.b;
            if (std::ranges::find(seen, packed) == seen.end()) seen.push_back(packed);
        }
    }
    return seen.size();
}

using PanelsLive = LiveClient;

// What the panels show on one screenshot, at the frames the dock gave them last.
struct PanelsLook {
    std::optional<Frame> equipment, vitals, skills, loot;
    bool sword = false, condition = false, health = false, level_bar = false, skills_text = false, runes_strip = false;

    bool complete() const {
        return sword && condition && health && level_bar && skills_text && (!loot || runes_strip);
    }
};

PanelsLook look_at_panels(const std::string& log, const kemu::graphics::RgbaImage& shot) {
    PanelsLook look{built_frame(log, 7), built_frame(log, 10), built_frame(log, 0), built_frame(log, 8)};
    if (!look.equipment || !look.vitals || !look.skills) return look;
    // Equipment: the right hand (column 0, row 1) holds the sword; the body starts 2 px in and 22 px down.
    const int body_x = look.equipment->x + 2, body_y = look.equipment->y + 22;
    look.sword = colours_in(shot, body_x + 6 + 1, body_y + 36 + 1, 32) > 6;
    // The first condition cell (poisoned) shows its icon.
    look.condition = colours_in(shot, body_x + 6 + 1, body_y + 150 + 1, 20) > 3;
    // Vitals: full health fills the health bar in red.
    look.health = reddish(rgb_at(shot, look.vitals->x + 2 + 6 + 10, look.vitals->y + 22 + 7));
    // Skills: the level row (under the experience row) carries its bar at 40 % or more. The rows grow with
    // the text, so the bar's top lies a pixel or two lower at larger text.
    for (int dy = 0; dy < 5 && !look.level_bar; ++dy) {
        look.level_bar = reddish(rgb_at(shot, look.skills->x + 2 + 6 + 4, look.skills->y + 22 + 15 + 14 + dy));
    }
    // The first row's name is written in light text over the dark body.
    int light = 0;
    for (int y = look.skills->y + 22 + 2; y < look.skills->y + 22 + 14; ++y) {
        for (int x = look.skills->x + 2 + 6; x < look.skills->x + 2 + 6 + 60; ++x) {
            const auto p = rgb_at(shot, x, y);
            light += p.r > 120 && p.g > 120 && p.b > 120;
        }
    }
    look.skills_text = light > 15;
    // Each loot pouch carries its category's colour along its bottom edge: the runes' blue on the first.
    for (int y = look.loot ? look.loot->y + 22 + 24 : 0; look.loot && y < look.loot->y + 22 + 40; ++y) {
        const auto p = rgb_at(shot, look.loot->x + 3 + 17, y);
        look.runes_strip |= std::abs(p.r - 122) < 24 && std::abs(p.g - 162) < 24 && std::abs(p.b - 224) < 24;
    }
    return look;
}

TEST_F(PanelsLive, PanelsShowTheServersValuesAndButtonsReachTheServer) {
    auto script = small_world_script();
    enter_small_world(std::move(script));
    // Once the panels stand still, one screenshot shows everything the server sent.
    ASSERT_TRUE(panels_placed({7, 10, 0})) << failure_log();
    PanelsLook look;
    wait_for([&] {
        look = look_at_panels(client_log(), screenshot(*window));
        return look.complete();
    }, 20s);
    save_screenshot(*window, "panels_live.png");
    ASSERT_TRUE(look.equipment && look.vitals && look.skills) << failure_log();
    EXPECT_TRUE(look.sword) << "no sword drawn";
    EXPECT_TRUE(look.condition) << "no condition icon";
    EXPECT_TRUE(look.health) << "no health bar";
    EXPECT_TRUE(look.level_bar) << "no level bar at the skills panel";
    EXPECT_TRUE(look.skills_text) << "no text in the skills panel's first row";
    const int body_x = look.equipment->x + 2, body_y = look.equipment->y + 22;

    // Shift and a click on the sword looks at the right-hand slot (x 0xFFFF, y the slot number).
    keyboard->key(XK_Shift_L, true);
    keyboard->click(body_x + 6 + 17, body_y + 36 + 17);
    keyboard->key(XK_Shift_L, false);
    ASSERT_TRUE(wait_for([&] { return !sent(0x8C).empty(); }, 10s)) << failure_log();
    const auto look_at = sent(0x8C).back();
    ASSERT_GE(look_at.size(), 6u);
    EXPECT_EQ((kemu::testserver::Bytes{look_at.begin() + 1, look_at.begin() + 6}), (kemu::testserver::Bytes{0xFF, 0xFF, 5, 0, 0}));

    // The offensive button sends the fight modes with fight mode 1.
    const auto before = sent(0xA0).size();
    keyboard->click(body_x + 137 + 10, body_y + 10);
    ASSERT_TRUE(wait_for([&] { return sent(0xA0).size() > before; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xA0).back(), (kemu::testserver::Bytes{0xA0, 1, 0, 1}));

    // The gold pouch of the loot panel, when it is docked, opens its container on a right click.
    if (const auto& loot = look.loot) {
        EXPECT_TRUE(look.runes_strip) << "no colour strip under the runes pouch";
        keyboard->click(loot->x + 3 + 36 * 3 + 17, loot->y + 22 + 17, 3);
        ASSERT_TRUE(wait_for([&] { return !sent(0x90).empty(); }, 10s)) << failure_log();
        EXPECT_EQ(sent(0x90).back(), (kemu::testserver::Bytes{0x90, 0x02, 3}));
    }
}

// The backpack dragged from its equipment slot onto the runes pouch with the real pointer makes it the runes'
// loot container: the server receives the set-loot-container command naming the backpack slot.
TEST_F(PanelsLive, ABackpackDroppedOnAPouchBecomesItsLootContainer) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(panels_placed({7, 8})) << failure_log();
    const auto log = client_log();
    const auto equipment = built_frame(log, 7), loot = built_frame(log, 8);

    const auto [from_x, from_y] = back_slot_at(
        {static_cast<float>(equipment->x), static_cast<float>(equipment->y), static_cast<float>(equipment->w)});
    const int to_x = loot->x + 3 + 17, to_y = loot->y + 22 + 17;
    const auto before_drag = screenshot(*window);
    keyboard->move(from_x, from_y);
    keyboard->press(1, true);
    for (int i = 1; i <= 8; ++i) keyboard->move(from_x + (to_x - from_x) * i / 8, from_y + (to_y - from_y) * i / 8);
    // The dragged backpack follows the pointer onto the pouch.
    EXPECT_TRUE(wait_changed(*window, before_drag, to_x, to_y, 16, 10s)) << "no backpack under the pointer";
    save_screenshot(*window, "panels_loot_drag.png");
    keyboard->press(1, false);
    ASSERT_TRUE(wait_for([&] {
        const auto all = sent(0x90);
        return std::ranges::any_of(all, [](const auto& m) { return m.size() > 1 && m[1] == 0; });
    }, 10s)) << failure_log();
    std::vector<std::uint8_t> set;
    for (const auto& m : sent(0x90)) {
        if (m.size() > 1 && m[1] == 0) set.assign(m.begin(), m.end());
    }
    constexpr std::uint16_t bag = kemu::assetgen::ids::backpack;
    const kemu::testserver::Bytes want{0x90, 0, 0, 0xFF, 0xFF, 3, 0, 0, std::uint8_t(bag & 0xFF), std::uint8_t(bag >> 8), 0};
    EXPECT_EQ(kemu::testserver::Bytes(set.begin(), set.end()), want);
}

}  // namespace
}  // namespace vandel::testing
