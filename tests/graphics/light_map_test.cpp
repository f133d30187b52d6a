// The light-map grid: ambient colour, the brightest light per channel, neighbour blending, fringe lights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/light_map.hpp"

namespace kemu::graphics {
namespace {

// The 8-bit value whose linear form is the channel.
int byte_of(float linear) {
    const auto& t = srgb_to_linear_table();
    for (int i = 0; i < 256; ++i) {
        if (t[static_cast<std::size_t>(i)] == linear) return i;
    }
    return -1;
}

TEST(LightMap, GlobalLightScalesTheCubeColour) {
    struct Case {
        std::uint8_t colour;
        std::uint8_t level;
        std::uint32_t packed;
    };
    const std::vector<Case> cases = {
        {215, 255, 0xFFFFFF}, {215, 0, 0},          {180, 128, 128},
        {1, 255, 51u << 16},  {100, 200, 80 | 160u << 8 | 160u << 16},
        {216, 255, 0},        {255, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(global_light_srgb8(c.colour, c.level), c.packed) << int(c.colour);
}

TEST(LightMap, OneWhiteLightInTheTopLeftTile) {
    const std::vector<LightSource> lights = {{0.5f, 0.5f, 5, 215}};
    const std::vector<Color> cells = light_view_grid(2, 2, 0, lights, {}, {});
    ASSERT_EQ(cells.size(), 64u);
    const auto at = [&](int u, int w) { return cells[static_cast<std::size_t>(w * 8 + u)]; };
    EXPECT_EQ(byte_of(at(0, 0).r), 227);
    EXPECT_EQ(byte_of(at(1, 1).g), 245);
    EXPECT_EQ(byte_of(at(2, 1).b), 245);
    EXPECT_EQ(byte_of(at(7, 0).r), 182);
    for (const Color& c : cells) {
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_EQ(c.a, 1.0f);
    }
}

TEST(LightMap, LightsNeverAddAndNeverDarkenBelowTheAmbient) {
    const std::uint32_t ambient = global_light_srgb8(43, 255);  // 51, 51, 51
    // Red and blue at the same place: the per-channel maximum, never the sum.
    const std::vector<LightSource> lights = {{1.5f, 1.5f, 6, 180}, {1.5f, 1.5f, 6, 5}, {1.5f, 1.5f, 3, 216}};
    const std::vector<Color> cells = light_view_grid(3, 3, ambient, lights, {}, {});
    ASSERT_EQ(cells.size(), 144u);
    const Color centre = cells[5 * 12 + 5];
    EXPECT_EQ(byte_of(centre.r), byte_of(centre.b));
    EXPECT_GT(byte_of(centre.r), 200);
    EXPECT_EQ(byte_of(centre.g), 51);  // no light has green; the colour 216 light contributes nothing
    for (const Color& c : cells) EXPECT_GE(byte_of(c.g), 51);

    // A light too weak to reach a cell leaves it at the ambient.
    const std::vector<LightSource> weak = {{0.5f, 0.5f, 1, 215}};
    const std::vector<Color> far = light_view_grid(4, 1, ambient, weak, {}, {});
    EXPECT_EQ(byte_of(far.back().r), 51);
}

TEST(LightMap, StartIndexesAndFringes) {
    const std::vector<LightSource> lights = {{0.5f, 0.5f, 4, 215}, {3.5f, 0.5f, 4, 180}};
    // light_start skips the first light on tiles 2 and 3; spill_start equal to it changes nothing.
    const std::vector<std::uint64_t> start = {0, 0, 1, 1};
    const auto plain = light_view_grid(4, 1, 0, lights, start, {});
    const auto same = light_view_grid(4, 1, 0, lights, start, start);
    EXPECT_EQ(plain, same);
    // Empty start lists make every tile see every light.
    const auto all = light_view_grid(4, 1, 0, lights, {}, {});
    EXPECT_NE(all, plain);

    // Tile 3 reaches light 0 only as a fringe: near its border with tile 2 (which has none) the fringe light
    // shines almost fully; towards the far side it fades to half of the full colour.
    const std::vector<std::uint64_t> spill = {0, 0, 1, 0};
    const auto fringe = light_view_grid(4, 1, 0, lights, start, spill);
    const auto green = [](const std::vector<Color>& cells, int u) { return byte_of(cells[static_cast<std::size_t>(u)].g); };
    EXPECT_EQ(green(plain, 15), 0);  // without the fringe no light with green reaches tile 3
    EXPECT_GT(green(fringe, 15), 0);
    EXPECT_LT(green(fringe, 15), green(all, 15));
    EXPECT_GT(green(fringe, 12), green(fringe, 15));
    for (int u = 0; u < 8; ++u) EXPECT_EQ(fringe[static_cast<std::size_t>(u)], plain[static_cast<std::size_t>(u)]);

    EXPECT_TRUE(light_view_grid(0, 5, 0, lights, {}, {}).empty());
    EXPECT_TRUE(light_view_grid(5, 0, 0, lights, {}, {}).empty());
}

TEST(LightMap, QueuedCellsBecomeClampedRoundedBytes) {
    const std::vector<Color> cells = {{0, 0.5f, 1, 1}, {-1, 2, 0.2f, 0}};
    const LightMap map = make_light_map(2, 1, cells, {0, 0, 64, 32}, {0, 0, 10, 10});
    EXPECT_EQ(map.cells, (std::vector<std::uint8_t>{0, 128, 255, 255, 0, 255, 51, 0}));
    EXPECT_EQ(map.width, 2u);
    EXPECT_EQ(map.height, 1u);
}

TEST(LightMap, CellBytesRoundHalfAwayFromZeroAtEveryStep) {
    // Each byte's halfway point, the floats on either side of it, and a fine sweep of the whole range, as
    // lround rounds them.
    std::vector<float> channels = {std::nanf(""), -0.0f, 1.0f, std::nextafter(1.0f, 2.0f)};
    for (int k = 0; k < 256; ++k) {
        const float tie = (static_cast<float>(k) + 0.5f) / 255.0f;
        channels.insert(channels.end(), {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1.0f)});
    }
    for (int i = 0; i <= 100000; ++i) channels.push_back(static_cast<float>(i) / 100000.0f);
    std::vector<Color> cells;
    for (float c : channels) cells.push_back({c, c, c, c});
    const LightMap map = make_light_map(static_cast<std::uint32_t>(cells.size()), 1, cells, {}, {});
    ASSERT_EQ(map.cells.size(), 4 * cells.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const float c = std::isnan(channels[i]) ? 0.0f : std::clamp(channels[i], 0.0f, 1.0f);
        EXPECT_EQ(map.cells[4 * i], std::lround(c * 255.0f)) << channels[i];
    }
}

TEST(LightMap, TheCachedGridFollowsEveryChangeOfWhatItIsMadeFrom) {
    struct Step {
        const char* name;
        std::uint32_t ambient;
        std::vector<LightSource> lights;
        std::vector<std::uint64_t> start;
        std::vector<std::uint64_t> spill;
    };
    const std::vector<LightSource> one = {{0.5f, 0.5f, 3, 215}};
    // Each step against the one before it; the first and the repeats are answered from the cache.
    const std::vector<Step> steps = {
        {"first", 0x202020, one, {}, {}},
        {"the same again", 0x202020, one, {}, {}},
        {"darker ambient", 0x101010, one, {}, {}},
        {"the light moved", 0x101010, {{1.5f, 0.5f, 3, 215}}, {}, {}},
        {"another colour", 0x101010, {{1.5f, 0.5f, 3, 180}}, {}, {}},
        {"a second light", 0x101010, {{1.5f, 0.5f, 3, 180}, {3.5f, 0.5f, 2, 215}}, {}, {}},
        {"start indexes", 0x101010, {{1.5f, 0.5f, 3, 180}, {3.5f, 0.5f, 2, 215}}, {0, 0, 1, 1}, {}},
        {"fringes", 0x101010, {{1.5f, 0.5f, 3, 180}, {3.5f, 0.5f, 2, 215}}, {0, 0, 1, 1}, {1, 1, 1, 1}},
        {"no lights", 0x101010, {}, {}, {}},
    };
    LightGridCache cache;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(cache.grid(4, 2, s.ambient, s.lights, s.start, s.spill),
                  light_view_grid(4, 2, s.ambient, s.lights, s.start, s.spill));
    }
    EXPECT_EQ(cache.grid(2, 1, 0x101010, {}, {}, {}).size(), 8u * 4u) << "another size";
}

}  // namespace
}  // namespace kemu::graphics
