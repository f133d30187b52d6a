// The top menu's icon pictures, which the console's buttons draw too.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/chrome/topmenu_icons/topmenu_icons.hpp"

namespace vandel::chrome::topmenu_icons {
namespace {

TEST(TopmenuIcons, RowsScaleToThePixelSize) {
    // At size 10 the picture is its rows one to one: the "more" icon's six squares of two by two.
    const auto more = icon_art_px(more_icon, 10);
    EXPECT_EQ(more.width, 10u);
    ASSERT_EQ(more.pixels.size(), 12u);
    EXPECT_EQ(more.pixels.front(), (kemu::ui::art::ArtPixel{0, 4, 255, 255, 255, 255}));
    EXPECT_EQ(more.pixels.back(), (kemu::ui::art::ArtPixel{9, 5, 255, 255, 255, 255}));

    // At 16 px rows 0, 1 and 2 cover pixel rows {0, 1}, {2} and {3, 4}: the quest log's bar, columns 4-5,
    // covers pixel columns 6 to 9.
    const auto quest = icon_art_px(5, 16);
    EXPECT_EQ(quest.width, 16u);
    std::vector<std::uint8_t> rows;
    for (const auto& p : quest.pixels) {
        if (rows.empty() || rows.back() != p.y) rows.push_back(p.y);
    }
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
    EXPECT_EQ(std::count_if(quest.pixels.begin(), quest.pixels.end(), [](const auto& p) { return p.y == 2; }), 4);

    // Half-transparent cells, and every icon listed.
    const auto book = icon_art_px(4, 10);
    EXPECT_TRUE(std::ranges::any_of(book.pixels, [](const auto& p) { return p.a == 84; }));
    for (std::uint8_t icon = 0; icon < 19; ++icon) EXPECT_FALSE(icon_art_px(icon, 16).pixels.empty());
    EXPECT_TRUE(icon_art_px(19, 16).pixels.empty());
    EXPECT_EQ(icon_art_px(0, -3).width, 0u);
}

}  // namespace
}  // namespace vandel::chrome::topmenu_icons
