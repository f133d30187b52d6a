// What the HUD frame queues into a real renderer for one fixed state, in order: the strips cut around an
// action bar, the map view's shadow, the top strip (compact or the top bar), the outer column frames and
// the empty Big Slots with their hints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/app/hud_frame/frag_counter.hpp"
#include "client/app/hud_frame/hud_frame.hpp"
#include "client/app/hud_frame/ring_arrows.hpp"
#include "client/app/panels/condition_strip.hpp"
#include "game/game_state.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/layers.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "ui/tokens.hpp"

namespace vandel::app::hud_frame {
namespace {

namespace kg = kemu::graphics;
using kg::Color;
using kg::Rect;

Color srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a = 1.0f) { return Color::from_srgb8(r, g, b, a); }

struct Fill {
    Rect area;
    Color colour;
    bool operator==(const Fill&) const = default;
};
struct Text {
    std::string text;
    float x, y, size;
    bool operator==(const Text&) const = default;
};
void PrintTo(const Fill& f, std::ostream* os) {
    *os << "fill(" << f.area.x << "," << f.area.y << "," << f.area.w << "," << f.area.h << ")";
}
void PrintTo(const Text& t, std::ostream* os) { *os << "text(" << t.text << " @" << t.x << "," << t.y << ")"; }

class HudFrameDraw : public ::testing::Test {
protected:
    static constexpr int width = 1600, height = 900;

    void SetUp() override {
        std::string why;
        if (!kg::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
        assets = std::make_unique<kg::testing::AssetsFixture>();
        window = std::make_unique<kg::testing::GlWindow>(width, height);
        ASSERT_TRUE(*window);
        auto made = kg::Renderer::create({window->get(), nullptr});
        ASSERT_TRUE(made.has_value());
        renderer = std::move(*made);
        renderer->resize(width, height);
        // Three columns a side, one bottom action bar.
        kg::HudStrips strips;
        strips.bottom_bars = 1;
        layout = kg::hud_layout_strips(3, 3, strips, width, height, 120);
        map = {layout.map.x + 10, layout.map.y + 5, layout.map.w - 20, layout.map.h - 10};
    }

    const kg::Band& band() const { return renderer->queues().band(kg::queue_index(renderer->layer)); }
    std::vector<Fill> fills(std::size_t from, std::size_t count) const {
        std::vector<Fill> out;
        for (std::size_t i = from; i < from + count && i < band().fills.size(); ++i) {
            out.push_back({band().fills[i].area, band().fills[i].color});
        }
        return out;
    }
    std::vector<Text> texts() const {
        std::vector<Text> out;
        for (const auto& t : band().texts) out.push_back({t.text, t.x, t.y, t.size});
        return out;
    }
    // The fills that one panel frame queues, to find each frame in the pass's list.
    std::vector<Fill> frame_fills(const Rect& r, std::string_view title) {
        const auto before = band().fills.size();
        renderer->draw_panel_frame(r, frame_style(style), title);
        auto out = fills(before, band().fills.size() - before);
        renderer->clear_fills();
        renderer->clear_texts();
        return out;
    }

    std::unique_ptr<kg::testing::AssetsFixture> assets;
    std::unique_ptr<kg::testing::GlWindow> window;
    std::unique_ptr<kg::Renderer> renderer;
    kg::HudLayout layout;
    Rect map;
    kemu::ui::tokens::PanelStyle style = kemu::ui::tokens::client_theme().panel_style();
    app::panels::ConditionIcons icons{};
};

TEST_F(HudFrameDraw, CompactStripColumnsAndBigSlotsInOrder) {
    kemu::game::GameState game;
    game.stats = kemu::game::PlayerStats{.experience = 123456, .level = 12, .level_percent = 40};
    const Rect big{layout.left_column(0).x, layout.left_column(0).y, 180, 200};
    const std::vector<Fill> top_frame = frame_fills(layout.top_bar, "");
    std::vector<std::vector<Fill>> column_frames;
    for (std::uint64_t i = 1; i < 3; ++i) column_frames.push_back(frame_fills(layout.left_column(i), ""));
    for (std::uint64_t i = 1; i < 3; ++i) column_frames.push_back(frame_fills(layout.right_column(i), ""));
    const std::vector<Fill> big_frame = frame_fills(big, "Big Slot");

    draw_hud(*renderer, game, {layout, map, style, icons, std::nullopt, {big, std::nullopt}, width, height});

    // 1. Strips: left, right, top, then the bottom strip cut around the action bar.
    const Color strip = srgb(10, 10, 12);
    std::vector<Fill> expected;
    for (const Rect& r : strip_pieces(map, std::vector<Rect>{*layout.bars[0]}, width, height)) expected.push_back({r, strip});
    ASSERT_GT(expected.size(), 4u);  // the bar splits what it crosses
    for (const Fill& f : expected) EXPECT_EQ(subtract_rect(f.area, *layout.bars[0]), std::vector<Rect>{f.area});
    std::size_t at = 0;
    EXPECT_EQ(fills(at, expected.size()), expected);
    at += expected.size();

    // 2. The shadow: ten rings of four lines, alpha 0.45 falling by a tenth a ring.
    expected.clear();
    for (int i = 0; i < 10; ++i) {
        const float f = static_cast<float>(i);
        const Color c{0, 0, 0, 0.45f * (1.0f - f / 10.0f)};
        expected.push_back({{map.x, map.y + f, map.w, 1}, c});
        expected.push_back({{map.x, map.y + map.h - 1 - f, map.w, 1}, c});
        expected.push_back({{map.x + f, map.y, 1, map.h}, c});
        expected.push_back({{map.x + map.w - 1 - f, map.y, 1, map.h}, c});
    }
    EXPECT_EQ(fills(at, 40), expected);
    at += 40;

    // 3. The compact strip: its frame, then the experience bar's track and its 40 % fill.
    EXPECT_EQ(fills(at, top_frame.size()), top_frame);
    at += top_frame.size();
    const Rect& r = layout.top_bar;
    const Rect bar{r.x + 64, r.y + 4, r.w - 72, r.h - 8};
    EXPECT_EQ(band().fills[at].area, bar);
    EXPECT_EQ(fills(at + 1, 1), (std::vector<Fill>{{{bar.x, bar.y, bar.w * 0.4f, bar.h}, srgb(200, 58, 58)}}));

    // 4-5. Column frames for columns 1 and 2 of each side (none for column 0), then the Big Slot.
    std::vector<Fill> tail;
    for (const auto& f : column_frames) tail.insert(tail.end(), f.begin(), f.end());
    tail.insert(tail.end(), big_frame.begin(), big_frame.end());
    EXPECT_EQ(fills(band().fills.size() - tail.size(), tail.size()), tail);

    // The texts: the level, the bar's label, the Big Slot's title and its two centred hints 16 px apart.
    const auto all = texts();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all.front(), (Text{"LVL 12", r.x + 6, r.y + std::max(0.0f, (r.h - renderer->text_line_height(10)) / 2),
                                 10}));
    EXPECT_TRUE(std::ranges::any_of(all, [](const Text& t) { return t.text == "123,456  (40%)"; }));
    const float w1 = renderer->measure_text("Drag the Map View here", 12);
    const float w2 = renderer->measure_text("or up to 3 backpacks", 12);
    EXPECT_EQ(all[all.size() - 2], (Text{"Drag the Map View here", big.x + (big.w - w1) / 2, big.y + 88, 12}));
    EXPECT_EQ(all.back(), (Text{"or up to 3 backpacks", big.x + (big.w - w2) / 2, big.y + 104, 12}));
    EXPECT_EQ(band().texts.back().color, style.text);
}

TEST_F(HudFrameDraw, TopBarShowsVitalsAndTheChosenRows) {
    kemu::game::GameState game;
    game.stats = kemu::game::PlayerStats{.experience = 5000, .hp = 300, .max_hp = 100, .level = 20, .level_percent = 7,
                                         .mana = 30, .max_mana = 60, .magic_level = 4};
    game.skills = std::array<kemu::game::SkillLevel, 7>{};
    (*game.skills)[3] = {55, 10};  // axe
    app::hud_frame::TopbarPrefs prefs;
    prefs.items[2] = true;  // Axe
    kg::HudStrips strips;
    strips.top_bar_height = app::hud_frame::topbar_height(prefs);
    layout = kg::hud_layout_strips(1, 1, strips, width, height, 120);
    ASSERT_EQ(layout.top_bar.h, 42.0f);

    draw_hud(*renderer, game, {layout, layout.map, style, icons, prefs, {}, width, height});

    // Health above its maximum fills the bar in the top green; the texts name both vitals and both rows.
    const Rect& r = layout.top_bar;
    const float mx = r.x + (r.w - 150) / 2;
    const Rect health{r.x + 7, r.y + 4, mx - 7 - (r.x + 7), 18};
    EXPECT_TRUE(std::ranges::any_of(band().fills, [&](const kg::FillEntry& f) {
        return f.area == health && f.color == srgb(0, 188, 0);
    }));
    std::vector<std::string> words;
    for (const auto& t : texts()) words.push_back(t.text);
    for (const char* word : {"300 / 300", "30 / 60", "20", "XP", "55", "Axe", "5,000 (7%)"}) {
        EXPECT_NE(std::ranges::find(words, word), words.end()) << word;
    }
    // The condition well between the vitals: poisoned and burning, in table order, each its letter on its
    // colour while no icon is loaded; a bit with no row (0x0200) takes no cell.
    game.icons = std::uint16_t{0x0002 | 0x0200 | 0x0001};
    renderer->clear_fills();
    renderer->clear_texts();
    draw_hud(*renderer, game, {layout, layout.map, style, icons, prefs, {}, width, height});
    const Rect well{mx, r.y + 4, 150, 18};
    const auto cells = app::panels::direct_strip_cells(well, *game.icons);
    ASSERT_EQ(cells.size(), 2u);
    const Color poison = srgb(60, 160, 60), fire = srgb(200, 106, 32);
    const auto filled = [&](const Rect& a, const Color& c) {
        return std::ranges::find_if(band().fills, [&](const kg::FillEntry& f) { return f.area == a && f.color == c; });
    };
    EXPECT_LT(filled(cells[0].second, poison), filled(cells[1].second, fire));
    EXPECT_NE(filled(cells[1].second, fire), band().fills.end());
    std::vector<std::string> letters;
    for (const auto& t : texts()) {
        if (t.text == "P" || t.text == "F") letters.push_back(t.text);
    }
    EXPECT_EQ(letters, (std::vector<std::string>{"P", "F"}));

    // Two rows share the first row line: the axe row starts in the right half.
    const float cw = (r.w - 14) / 2;
    EXPECT_TRUE(std::ranges::any_of(texts(), [&](const Text& t) { return t.text == "55" && t.x == r.x + 7 + cw + 7; }));
}

TEST_F(HudFrameDraw, TopBarHealthColourStepsAtWholePercentsOfTheRealValues) {
    // Health a step sits on exactly (30 of 100, 60 of 200) is not above it: the lower colour.
    struct Case {
        std::uint16_t hp, max_hp;
        Color colour;
    };
    const Case cases[] = {{30, 100, srgb(191, 10, 10)},  {31, 100, srgb(161, 161, 0)}, {120, 200, srgb(161, 161, 0)},
                          {61, 100, srgb(80, 161, 80)},  {92, 100, srgb(80, 161, 80)}, {93, 100, srgb(0, 188, 0)},
                          {3, 100, srgb(133, 12, 12)},   {4, 100, srgb(145, 15, 15)}};
    const app::hud_frame::TopbarPrefs prefs;
    kg::HudStrips strips;
    strips.top_bar_height = app::hud_frame::topbar_height(prefs);
    layout = kg::hud_layout_strips(1, 1, strips, width, height, 120);
    const Rect& r = layout.top_bar;
    const Rect health{r.x + 7, r.y + 4, (r.x + (r.w - 150) / 2) - 7 - (r.x + 7), 18};
    for (const Case& c : cases) {
        kemu::game::GameState game;
        game.stats = kemu::game::PlayerStats{.hp = c.hp, .max_hp = c.max_hp};
        renderer->clear_fills();
        renderer->clear_texts();
        draw_hud(*renderer, game, {layout, layout.map, style, icons, prefs, {}, width, height});
        // The bar's filled part, from its left edge, in the colour of the health left.
        EXPECT_TRUE(std::ranges::any_of(band().fills, [&](const kg::FillEntry& f) {
            return f.area.x == health.x && f.area.y == health.y && f.area.h == health.h && f.area.w > 0 &&
                   f.area.w <= health.w && f.color == c.colour;
        })) << c.hp << " of " << c.max_hp;
    }
}

TEST_F(HudFrameDraw, FragCounterShowsTheCountsAndTheSkullTimeOnlyWhenSent) {
    const Rect area{100, 60, 600, 400};
    const auto frame = frame_style(style);
    // Absent or all zero: nothing.
    draw_frags(*renderer, area, frame, std::nullopt);
    draw_frags(*renderer, area, frame, std::array<std::uint32_t, 4>{});
    EXPECT_TRUE(band().fills.empty());
    EXPECT_TRUE(band().texts.empty());

    const float line = renderer->text_line_height(12) + 2;
    draw_frags(*renderer, area, frame, std::array<std::uint32_t, 4>{1, 4, 9, 0});
    ASSERT_FALSE(band().fills.empty());
    EXPECT_EQ(fills(0, 1), (std::vector<Fill>{{{106, 66, 132, line + 6}, srgb(16, 16, 19, 0.85f)}}));
    EXPECT_EQ(texts(), (std::vector<Text>{{"Frags  D:1 W:4 M:9", 112, 69, 12}}));

    // With white-skull seconds the box takes a second line in red.
    renderer->clear_fills();
    renderer->clear_texts();
    draw_frags(*renderer, area, frame, std::array<std::uint32_t, 4>{0, 0, 0, 125});
    EXPECT_EQ(band().fills.front().area, (Rect{106, 66, 132, 2 * line + 6}));
    EXPECT_EQ(texts().back(), (Text{"White skull: 2:05", 112, 69 + line, 12}));
    EXPECT_EQ(band().texts.back().color, srgb(224, 80, 80));
}

TEST_F(HudFrameDraw, RingArrowsGlowOnTheRingAndLabelTheirDistance) {
    const Rect view{200, 100, 480, 352};
    const float s = 32;
    draw_ring_arrows(*renderer, view, s, {}, 0);
    EXPECT_TRUE(band().fills.empty());

    // One member 20 squares east on the floor above: its dart straight right of the centre at 1.6 squares.
    const app::party::RingArrow east{0.0f, {20, 0, 1, 2}};
    draw_ring_arrows(*renderer, view, s, std::vector{east}, 0);
    const float cx = view.x + view.w / 2 - s / 4, cy = view.y + view.h / 2 - s / 4;
    const float px = cx + 1.6f * s, d = 0.6f * s;
    const float pulse = 0.85f;
    ASSERT_GE(band().fills.size(), 3u);
    const auto square = [&](float side) { return Rect{px - side / 2, cy - side / 2, side, side}; };
    EXPECT_EQ(fills(0, 3), (std::vector<Fill>{{square(1.1f * d), srgb(60, 200, 80, 0.10f * pulse)},
                                              {square(0.8f * d), srgb(60, 200, 80, 0.14f * pulse)},
                                              {square(0.5f * d), srgb(60, 200, 80, 0.18f * pulse)}}));
    EXPECT_EQ(band().fills.size(), 3 + app::party::dart_pixels(0.0f, d, 1.0f).size());
    // The label in the arrow's colour, outlined, centred under the player.
    const std::string label = "20 sqm +1F";
    EXPECT_EQ(texts().back(), (Text{label, std::floor(cx - renderer->measure_text(label, 11) / 2),
                                    std::floor(cy + 0.45f * s + 2), 11}));
    EXPECT_EQ(band().texts.back().color, srgb(60, 200, 80));
    EXPECT_EQ(band().texts.back().outline, (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace vandel::app::hud_frame
