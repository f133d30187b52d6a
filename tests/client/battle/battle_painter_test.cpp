// The battle list's pictures over our generated type and sprite files: a creature without any look shows the
// shimmer effect the world draws for it, and a skull without art shows the procedural skull badge. A row's
// texts stand clear of its health bar at every text size.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/app/battle/battle_root.hpp"
#include "client/app/battle/panel_painter.hpp"
#include "client/app/render/overhead.hpp"
#include "client/app/render/world.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/support/recording_canvas.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tokens.hpp"

namespace vandel::app::battle {
namespace {

using kemu::graphics::Color;
using kemu::graphics::Rect;

// The HUD sprites shown, by atlas key and rectangle.
struct Shown final : frame::SpriteTarget {
    std::vector<std::pair<std::uint64_t, Rect>> calls;
    std::vector<std::uint64_t> uploaded;
    bool has_sprite(std::uint64_t key) const override { return std::ranges::find(uploaded, key) != uploaded.end(); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t>) override {
        uploaded.push_back(key);
        return true;
    }
    void show_sprite(std::uint64_t, const Rect&, float) override { ADD_FAILURE() << "map sprite from a panel"; }
    void show_hud_sprite(std::uint64_t key, const Rect& r, float) override { calls.emplace_back(key, r); }
    void show_sprite_silhouette(std::uint64_t, const Rect&, const Color&) override {}
    void show_aura(const Rect&, const Color&) override {}
    void queue_text(std::string_view, const Color&, float, float, float) override {}
    void queue_world_text_styled(std::string_view, const Color&, kemu::graphics::FontStyle, float, float, float) override {}
    void queue_world_outlined_text(std::string_view, const Color&, const Color&, kemu::graphics::FontStyle, float, float,
                                   float) override {}
};

using Fills = vandel::testing::RecordingCanvas;

struct NoItems final : kemu::ui::paint::SpritePainter {
    void item(kemu::ui::paint::Canvas&, std::uint64_t, const Rect&) override {}
    void host(kemu::ui::paint::Canvas&, std::uint32_t, const Rect&) override {}
};

class BattlePainter : public ::testing::Test {
protected:
    void SetUp() override {
        auto dat = kemu::dat::load_dat(VANDEL_BINARY_DIR "/assets/things/800/Velka.dat");
        auto spr = kemu::dat::spr::load_spr(VANDEL_BINARY_DIR "/assets/things/800/Velka.spr");
        ASSERT_TRUE(dat && spr);
        things = std::move(*dat);
        sprites = std::move(*spr);
    }
    kemu::dat::Things things;
    kemu::dat::spr::Sprites sprites;
    chrome::SkullIcons skulls{};
    chrome::ShieldIcons shields{};
    app::vip::VipIcons vip_icons{};
    NoItems items;
};

TEST_F(BattlePainter, ACreatureWithoutALookShowsTheWorldsShimmerEffect) {
    std::vector<app::battle::BattleEntry> entries(1);
    entries[0].name = "Nobody";  // no outfit, no item look
    PanelPainter painter(&things, &sprites, skulls, shields, vip_icons, entries, items);
    Shown target;
    Fills canvas;
    const Rect row{10, 20, 150, 20};
    painter.draw_host(target, canvas, host_outfit << 24, row);

    const auto* effect = things.get(kemu::dat::ThingCategory::Effect, render::world::invisible_effect);
    ASSERT_NE(effect, nullptr);
    const auto first = frame::cell_sprite(*effect, {0, 0, 0}, {}, 0);
    ASSERT_TRUE(first);
    ASSERT_FALSE(target.calls.empty());
    EXPECT_TRUE(std::ranges::any_of(target.calls, [&](const auto& call) { return call.first == *first; }));
    // Fitted into the outfit square of the row.
    const Rect square{row.x + 2, row.y, 20, 20};
    for (const auto& [key, r] : target.calls) {
        EXPECT_GE(r.x, square.x);
        EXPECT_LE(r.x + r.w, square.x + square.w + 0.01f);
    }
}

TEST_F(BattlePainter, ASkullWithoutArtShowsTheSkullBadgeInItsColour) {
    PanelPainter painter(&things, &sprites, skulls, shields, vip_icons, {}, items);
    const Rect cell{40, 2, 11, 11};
    struct Case {
        std::uint32_t skull;
        std::optional<Color> colour;  // none: nothing is drawn
    };
    const Case cases[] = {{4, Color::from_srgb8(194, 43, 43, 1)}, {1, Color::from_srgb8(230, 200, 46, 1)},
                          {6, std::nullopt}, {9, std::nullopt}};
    for (const Case& c : cases) {
        Shown target;
        Fills canvas;
        painter.draw_host(target, canvas, host_skull << 24 | c.skull, cell);
        EXPECT_TRUE(target.calls.empty()) << c.skull;
        if (!c.colour) {
            EXPECT_TRUE(canvas.fills.empty()) << c.skull;
            continue;
        }
        const auto parts = app::render::skull_parts(cell.x, cell.y, 11);
        ASSERT_EQ(canvas.fills.size(), parts.size()) << c.skull;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(canvas.fills[i].rect, parts[i].rect) << c.skull << " part " << i;
            EXPECT_EQ(canvas.fills[i].colour, parts[i].coloured ? *c.colour : (Color{0, 0, 0, 1})) << c.skull;
        }
    }
    // With art the icon is shown, and no badge.
    skulls[4] = std::vector<std::uint8_t>(32 * 32 * 4, 255);
    PanelPainter with_art(&things, &sprites, skulls, shields, vip_icons, {}, items);
    Shown target;
    Fills canvas;
    with_art.draw_host(target, canvas, host_skull << 24 | 4, cell);
    EXPECT_EQ(target.calls, (std::vector<std::pair<std::uint64_t, Rect>>{{skull_key_base + 4, cell}}));
    EXPECT_TRUE(canvas.fills.empty());
}

TEST(BattleRow, TheNameAndDistanceEndAboveTheHealthBarAtEveryTextSize) {
    kemu::graphics::testing::AssetsFixture fonts;
    const auto metrics = kemu::ui::text::TextMetrics::load();
    ASSERT_TRUE(metrics);
    NoItems items;
    const Rect row{0, 0, 180, app::battle::row_height};
    constexpr float bar_top = 14;
    for (const float zoom : {1.0f, 1.25f, 1.5f}) {
        kemu::ui::scale::set_text_zoom(zoom);
        app::battle::BattleRowWidget widget;
        widget.shown = app::battle::RowSnapshot{"Brisa", 12, 100, 0, 0, 0};
        Fills canvas;
        kemu::ui::paint::PaintCx cx(canvas, items, kemu::ui::tokens::client_theme(), *metrics, 1.0f);
        widget.paint(cx, row);
        ASSERT_EQ(canvas.texts.size(), 2u) << zoom;
        for (const auto& t : canvas.texts) {
            EXPECT_LE(t.y + t.size, bar_top) << t.text << " at " << zoom;
            // Grown upwards by no more than the row's top margin and what the row above leaves under its bar.
            EXPECT_GE(t.y, -4.0f) << t.text << " at " << zoom;
        }
        if (zoom == 1.0f) {
            // At 100 % where they always stood: the distance 3 px down, the name 2 px.
            EXPECT_EQ(canvas.texts[0].y, 3.0f);
            EXPECT_EQ(canvas.texts[1].y, 2.0f);
        }
    }
    kemu::ui::scale::set_text_zoom(1.0f);
}

}  // namespace
}  // namespace vandel::app::battle
