// The battle list's pictures over our generated type and sprite files: a row's outfit (or item look, or for a
// creature without any look the shimmer effect the world draws for it) fills its square by its visible pixels,
// and a skull without art shows the procedural skull badge. A row's texts stand clear of its health bar at every
// text size.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "assetgen/ids.hpp"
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

// The HUD sprites shown, by atlas key and rectangle, with the pixels uploaded under each key.
struct Shown final : frame::SpriteTarget {
    std::vector<std::pair<std::uint64_t, Rect>> calls;
    std::map<std::uint64_t, std::vector<std::uint8_t>> uploaded;
    bool has_sprite(std::uint64_t key) const override { return uploaded.contains(key); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) override {
        uploaded[key].assign(pixels.begin(), pixels.end());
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

    // The box on screen that the opaque pixels of everything shown cover; none when nothing opaque was shown.
    std::optional<Rect> opaque_box() const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& [key, r] : calls) {
            const auto& px = uploaded.at(key);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    if (px[static_cast<std::size_t>((y * 32 + x) * 4 + 3)] == 0) continue;
                    x0 = std::min(x0, r.x + r.w * static_cast<float>(x) / 32), x1 = std::max(x1, r.x + r.w * static_cast<float>(x + 1) / 32);
                    y0 = std::min(y0, r.y + r.h * static_cast<float>(y) / 32), y1 = std::max(y1, r.y + r.h * static_cast<float>(y + 1) / 32);
                }
            }
        }
        if (x1 < x0) return std::nullopt;
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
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
    OutfitBounds bounds;
};

// A row's picture (an outfit in its colours, an item look, or for a creature without any look the shimmer the
// world draws for the invisible) is zoomed to its visible pixels: they lie inside the row's 20 px square and
// reach across it, wall to wall, on at least one axis.
TEST_F(BattlePainter, ARowsPictureFillsItsSquareByItsVisiblePixels) {
    namespace ids = kemu::assetgen::ids;
    struct Case {
        const char* what;
        std::uint16_t look_type, look_item;
        std::optional<std::uint16_t> sprite;  // a sprite that must be among those shown
    };
    const auto* effect = things.get(kemu::dat::ThingCategory::Effect, render::world::invisible_effect);
    ASSERT_NE(effect, nullptr);
    const Case cases[] = {{"rat", ids::outfit_rat, 0, std::nullopt},
                          {"citizen", ids::outfit_citizen, 0, std::nullopt},
                          {"bag", 0, ids::bag, std::nullopt},
                          {"nobody", 0, 0, frame::cell_sprite(*effect, {0, 0, 0}, {}, 0)}};
    const Rect row{10, 21, 150, 20};
    const Rect square{row.x + 2, row.y, 20, 20};
    for (const Case& c : cases) {
        std::vector<app::battle::BattleEntry> entries(1);
        entries[0].name = c.what;
        entries[0].look_type = c.look_type;
        entries[0].look_item = c.look_item;
        entries[0].colours = {78, 69, 58, 76};
        PanelPainter painter(&things, &sprites, skulls, shields, vip_icons, entries, bounds, items);
        Shown target;
        Fills canvas;
        painter.draw_host(target, canvas, host_outfit << 24, row);
        const auto box = target.opaque_box();
        ASSERT_TRUE(box) << c.what << ": nothing opaque shown";
        constexpr float e = 0.01f;
        EXPECT_GE(box->x, square.x - e) << c.what;
        EXPECT_GE(box->y, square.y - e) << c.what;
        EXPECT_LE(box->x + box->w, square.x + square.w + e) << c.what;
        EXPECT_LE(box->y + box->h, square.y + square.h + e) << c.what;
        EXPECT_TRUE(std::max(box->w, box->h) > square.w - e) << c.what << " fills " << box->w << " x " << box->h;
        if (c.sprite) {
            EXPECT_TRUE(std::ranges::any_of(target.calls, [&](const auto& call) { return call.first == *c.sprite; }))
                << c.what;
        }
        if (c.look_type != 0 && things.get(kemu::dat::ThingCategory::Outfit, c.look_type)->layers > 1) {
            // Shown in the creature's colours: under the coloured sprites' keys (bit 63).
            EXPECT_TRUE(std::ranges::all_of(target.calls, [](const auto& call) { return call.first >> 63 == 1; }))
                << c.what;
        }
    }
}

TEST_F(BattlePainter, ASkullWithoutArtShowsTheSkullBadgeInItsColour) {
    PanelPainter painter(&things, &sprites, skulls, shields, vip_icons, {}, bounds, items);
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
    PanelPainter with_art(&things, &sprites, skulls, shields, vip_icons, {}, bounds, items);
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
