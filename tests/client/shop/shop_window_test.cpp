// The "NPC Trade" window's pure parts: the rows as the list shows them, the visible slice at a scroll offset,
// the wheel, and the list well's scroll bar under a held pointer.

#include <gtest/gtest.h>

#include "client/app/shop/shop_window.hpp"

namespace vandel::app::shop {
namespace {

using kemu::game::ShopItem;
using kemu::ui::strings::Text;

std::vector<ShopRow> rows_of(std::size_t n) {
    std::vector<ShopRow> rows(n);
    for (std::size_t i = 0; i < n; ++i) rows[i].id = static_cast<std::uint16_t>(100 + i);
    return rows;
}

TEST(ShopRowText, SellModeTellsWhatIsOwnedAndFluidsShowTheirKind) {
    const ShopItem vial{2874, 7, "vial of mana", 5, 50, 10};
    using K = OwnedCount::Kind;
    struct Case {
        ShopMode mode;
        OwnedCount owned;
        Text detail;
        std::uint32_t price;
    };
    const std::vector<Case> cases{
        {ShopMode::Buy, {K::Exact, 3}, Text::fmt(402, {{"n", "0.05"}}), 50},
        {ShopMode::Sell, {K::Exact, 7}, Text::fmt(403, {{"oz", "0.05"}, {"owned", "you have 7"}}), 10},
        {ShopMode::Sell, {K::UpTo, 4}, Text::fmt(403, {{"oz", "0.05"}, {"owned", "up to 4"}}), 10},
        {ShopMode::Sell, {K::NoGoods, 0}, Text::fmt(402, {{"n", "0.05"}}), 10},
    };
    for (const auto& c : cases) {
        const ShopRow row = shop_row(vial, c.mode, c.owned, true);
        EXPECT_EQ(row.detail, c.detail);
        EXPECT_EQ(row.price, c.price);
        EXPECT_EQ(row.count, 7) << "a fluid is drawn with its kind";
    }
    EXPECT_EQ(shop_row(vial, ShopMode::Buy, {}, false).count, 1);
}

TEST(ShopView, ShowsTheRowsInTheViewAndClampsTheOffset) {
    struct Case {
        std::size_t rows;
        float scroll;
        std::size_t first, shown;
        float offset;
        bool taller;
    };
    const std::vector<Case> cases{
        {9, 34, 1, 8, 0, true},        // 9 rows: the greatest scroll is 34, rows 1 to 8 in view
        {9, 500, 1, 8, 0, true},       // beyond the greatest scroll: shown clamped
        {9, -20, 0, 8, 0, true},
        {20, 50, 1, 9, 16, true},      // a partly shown row at the top and at the bottom
        {8, 10, 0, 8, 0, false},       // 8 rows fill the view exactly: nothing scrolls
    };
    for (const auto& c : cases) {
        const ShopView v = shop_view(rows_of(c.rows), c.scroll, ShopMode::Buy);
        EXPECT_EQ(v.first, c.first) << c.rows << " @ " << c.scroll;
        ASSERT_EQ(v.rows.size(), c.shown) << c.rows << " @ " << c.scroll;
        EXPECT_EQ(v.rows.front().id, 100 + c.first);
        EXPECT_FLOAT_EQ(v.offset, c.offset);
        EXPECT_EQ(v.taller, c.taller);
        EXPECT_EQ(v.kind, 2);
    }
    EXPECT_EQ(shop_max_scroll(9), 34);
    EXPECT_EQ(shop_view({}, 40, ShopMode::Sell).kind, 1) << "an empty list tells the mode";
    EXPECT_EQ(shop_view({}, 0, ShopMode::Buy).kind, 0);

    // A wheel notch moves 48 px from the offset held, clamped first.
    EXPECT_EQ(shop_wheel_scroll(0, -1, 20), 48);
    EXPECT_EQ(shop_wheel_scroll(400, -1, 20), 408);
    EXPECT_EQ(shop_wheel_scroll(900, 1, 20), 360);
    EXPECT_EQ(shop_wheel_scroll(0, -3, 5), 0);
}

TEST(ShopWellBar, AHeldPointerOnTheBarPicksTheOffsetItPointsAt) {
    ShopWell well;
    well.scroll = ShopWell{}.scroll;  // a constant: the state "has a value"
    well.scroll.set_cached({0, viewport_height, 20 * row_height});
    well.scroll_to = [](float offset) { return kemu::ui::Msg(offset); };
    well.wheel = [](float dy) { return kemu::ui::Msg(-dy); };
    const kemu::graphics::Rect r{10, 50, list_width, viewport_height};
    const auto held_at = [&](float x, float y) -> std::optional<float> {
        const auto msg = well.event({kemu::ui::input::WidgetEvent::Held{{x, y}, r}});
        if (!msg) return std::nullopt;
        return std::any_cast<float>(*msg);
    };
    // 20 rows in a 272 px view: the thumb is 108.8 px.
    const float right = r.x + r.w - 4;
    EXPECT_NEAR(*held_at(right, r.y + 54.4f), 0, 0.01);
    EXPECT_NEAR(*held_at(right, r.y + 217.6f), 408, 0.01);
    EXPECT_NEAR(*held_at(right, r.y + 136), 204, 0.01);
    EXPECT_NEAR(*held_at(right, r.y + 300), 408, 0.01) << "below the bar: the greatest offset";
    EXPECT_FALSE(held_at(r.x + r.w - 10, r.y + 100)) << "left of the bar's 9 px";
    EXPECT_FALSE(well.press(r, {}, {right, r.y + 100})) << "the press itself arrives as held";
    // A wheel turn goes on as the wheel's message.
    const auto wheel = well.event({kemu::ui::input::WidgetEvent::Wheel{0, 2}});
    ASSERT_TRUE(wheel);
    EXPECT_EQ(std::any_cast<float>(*wheel), -2);

    // Rows that fit the view leave nothing to drag.
    well.scroll.set_cached({0, viewport_height, 8 * row_height});
    EXPECT_FALSE(held_at(right, r.y + 100));
}

}  // namespace
}  // namespace vandel::app::shop
