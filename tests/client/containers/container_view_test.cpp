// What a container window shows, without the application: titles and the picture before them, page texts, the
// slot grid's fit and scroll range, page arithmetic at the ends of its range, and the torch flame of a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/app/containers/container_view.hpp"
#include "client/chrome/torch.hpp"
#include "client/support/world_scene.hpp"
#include "game/game_state.hpp"
#include "game/window_records.hpp"
#include "ui/widgets/panel.hpp"

namespace {

namespace cv = vandel::app::containers;

TEST(ContainerTitle, SmallWordsStayLowerAfterTheFirstAndSpacesKeepTheirPlace) {
    struct Case {
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {"brown bag of the dead", "Brown Bag of the Dead"},
        {"the box", "The Box"},
        {"bag  of holding", "Bag  of Holding"},
        {"THE Red AND blue", "THE Red and Blue"},
        {"", ""},
        {"ärmel tasche", "Ärmel Tasche"},
    };
    for (const auto& c : cases) EXPECT_EQ(cv::container_title(c.name), c.title) << c.name;
    EXPECT_EQ(kemu::ui::widgets::panel::capitalize_first("ßack"), "SSack");
}

// The picture before the title is the container item, count 1; the three loot pouches, named as the world
// names them and of the pouch's own type, show their pouch art (kind 2) instead.
TEST(ContainerTitlePicture, TheThreeNamedPouchesShowTheirArtAndEveryOtherContainerItsItem) {
    constexpr std::uint16_t pouch = 2872, backpack = 2854;
    struct Case {
        const char* name;
        std::uint16_t item;
        std::uint64_t picture;
    };
    const Case cases[] = {
        {"rune pouch", pouch, 0x200010000},
        {"potion pouch", pouch, 0x200010001},
        {"gold pouch", pouch, 0x200010003},
        {"Gold Pouch", pouch, 0x10000 | pouch},      // the name exactly
        {"gold pouch", backpack, 0x10000 | backpack},  // and the pouch's own type
        {"pouch", pouch, 0x10000 | pouch},
        {"backpack", backpack, 0x10000 | backpack},
    };
    for (const auto& c : cases) EXPECT_EQ(cv::title_picture(c.name, c.item), c.picture) << c.name << " " << c.item;
}

kemu::game::ContainerState viewed_container(std::uint16_t capacity, std::uint32_t total, std::uint16_t first, std::size_t shown) {
    kemu::game::ContainerState c;
    c.capacity = capacity;
    c.total = total;
    c.first_index = first;
    c.items.assign(shown, {100, 1});
    return c;
}

TEST(ContainerPager, PageTextOnlyForPagedContainers) {
    EXPECT_EQ(cv::pager_text(viewed_container(8, 20, 0, 8)), "Page 1 of 3");
    EXPECT_EQ(cv::pager_text(viewed_container(8, 20, 16, 4)), "Page 3 of 3");
    EXPECT_EQ(cv::pager_text(viewed_container(20, 20, 0, 20)), std::nullopt);
    EXPECT_EQ(cv::natural_height(8, true), 24 + 34 * 2 + 22);
    EXPECT_EQ(cv::natural_height(0, false), 24 + 34);
    EXPECT_EQ(cv::natural_height(65535, false), 24 + 34 * 51);  // at most 255 slots
}

TEST(ContainerGrid, FitsTheFrameAndClampsTheScroll) {
    struct Case {
        std::uint16_t capacity;
        bool paged, collapsed;
        float frame_h, wanted;
        cv::GridFit fit;
        float max;
    };
    const Case cases[] = {
        // 20 slots in a 100 px frame: four rows, natural 160, viewport 76, scrolled at most 60.
        {20, false, false, 100, 500, {100, 76, 60, 136}, 60},
        {20, false, false, 100, -5, {100, 76, 0, 136}, 60},
        // Tall enough: the natural height, no scrolling.
        {20, false, false, 400, 30, {160, 136, 0, 0}, 0},
        // Collapsed: the title line only.
        {20, false, true, 100, 30, {18, 0, 0, 0}, 0},
        // A paged window keeps its pager band out of the viewport.
        {20, true, false, 100, 10, {100, 54, 10, 136}, 82},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cv::fit_grid(c.capacity, c.paged, c.collapsed, c.frame_h, c.wanted), c.fit) << c.frame_h << " " << c.wanted;
        EXPECT_FLOAT_EQ(cv::max_scroll(c.capacity, c.paged, c.collapsed, c.frame_h), c.max);
    }
}

TEST(ContainerPages, PageArithmeticSaturatesAtBothEnds) {
    EXPECT_EQ(cv::page_first(23, 20), 20);
    EXPECT_EQ(cv::page_first(23, 0), std::nullopt);
    EXPECT_EQ(cv::previous_page_index(0, 20), 0);
    EXPECT_EQ(cv::previous_page_index(40, 20), 20);
    EXPECT_EQ(cv::next_page_index(20, 20), 40);
    EXPECT_EQ(cv::next_page_index(65530, 20), 65535);
    EXPECT_EQ(cv::next_page_index(0, 65535), 65535);
}

TEST(TorchFlame, NamesGiveTheirFlameAndTheRainbowTurnsEvery120Ms) {
    struct Case {
        const char* name;
        double t;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"off", 0, vandel::chrome::torch_off},
        {"red", 0, vandel::chrome::plain_torch(255, 60, 40)},
        {"random,green", 0, vandel::chrome::plain_torch(70, 235, 90)},
        {"random,", 0, vandel::chrome::torch_none},
        {"purple", 0, vandel::chrome::torch_none},
        {"default", 0, vandel::chrome::torch_none},
        {"Red", 0, vandel::chrome::torch_none},
        {"rainbow", 0.0, vandel::chrome::rainbow_torch(0)},
        {"rainbow", 0.13, vandel::chrome::rainbow_torch(1)},
        {"rainbow", 1.43, vandel::chrome::rainbow_torch(11)},
        {"rainbow", 1.45, vandel::chrome::rainbow_torch(0)},
        {"rainbow", -3, vandel::chrome::rainbow_torch(0)},
        {"rainbow", std::numeric_limits<double>::quiet_NaN(), vandel::chrome::rainbow_torch(0)},
        {"rainbow", 1e300, vandel::chrome::torch_flame("rainbow", 1e300)},
    };
    for (const auto& c : cases) EXPECT_EQ(vandel::chrome::torch_flame(c.name, c.t), c.value) << c.name << " at " << c.t;
    EXPECT_LT(vandel::chrome::torch_flame("rainbow", 1e300) >> 8, 12u);
}

TEST(TorchFlame, ThePlayersLightColourPicksThePanelsFlame) {
    struct Case {
        std::uint8_t colour;
        std::uint8_t level;
        std::uint32_t value;
    };
    const Case cases[] = {
        {5, 7, vandel::chrome::torch_flame("blue", 0)},    {30, 7, vandel::chrome::torch_flame("green", 0)},
        {86, 7, vandel::chrome::torch_flame("black", 0)},  {180, 7, vandel::chrome::torch_flame("red", 0)},
        {210, 7, vandel::chrome::torch_flame("yellow", 0)}, {254, 7, vandel::chrome::rainbow_torch(2)},
        {215, 7, vandel::chrome::torch_none},              {180, 0, vandel::chrome::torch_none},
    };
    for (const auto& c : cases) {
        vandel::testing::SnapshotBuilder world({100, 100, 7}, 0x10000001);
        world.creature({100, 100, 7}, vandel::testing::creature(0x10000001, 220, {c.level, c.colour}));
        EXPECT_EQ(vandel::chrome::player_light_flame(world.build(), 0.25), c.value) << int(c.colour) << " at level " << int(c.level);
    }
    // Another creature's light on the player's square, or no world, leaves torches plain.
    vandel::testing::SnapshotBuilder other({100, 100, 7}, 0x10000001);
    other.creature({100, 100, 7}, vandel::testing::creature(0x10000002, 220, {7, 180}));
    EXPECT_EQ(vandel::chrome::player_light_flame(other.build(), 0), vandel::chrome::torch_none);
    EXPECT_EQ(vandel::chrome::player_light_flame(kemu::game::GameState{}, 0), vandel::chrome::torch_none);
}

TEST(TorchFlame, RecolouringTouchesOnlyFlamePixels) {
    kemu::dat::spr::SpritePixels pixels{};
    const auto set = [&](std::size_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        pixels[i * 4] = r, pixels[i * 4 + 1] = g, pixels[i * 4 + 2] = b, pixels[i * 4 + 3] = a;
    };
    set(0, 250, 0, 10, 255);     // flame without green: f = 0.5
    set(1, 239, 100, 10, 255);   // red below 240
    set(2, 250, 100, 21, 255);   // blue of 21
    set(3, 250, 100, 10, 0);     // transparent
    vandel::chrome::recolor_flame(pixels, 70, 235, 90);
    EXPECT_EQ(pixels[0], 35);
    EXPECT_EQ(pixels[1], 117);
    EXPECT_EQ(pixels[2], 45);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(pixels[i * 4], i == 1 ? 239 : 250) << i;
}

}  // namespace
