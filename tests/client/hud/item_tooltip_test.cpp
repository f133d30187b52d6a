// The item tooltip over our generated type file: items the market does not list are named by the
// catalogue, and only an id nothing names shows as its number.

#include <gtest/gtest.h>

#include "assetgen/ids.hpp"
#include "client/hud/item_tooltip.hpp"
#include "dat/things.hpp"

namespace vandel::hud::equipment {
namespace {

namespace ids = kemu::assetgen::ids;

TEST(ItemTooltip, NamesEveryGeneratedItemAndOnlyAnUnknownIdByItsNumber) {
    const auto things = kemu::dat::load_dat(VANDEL_BINARY_DIR "/assets/things/800/Velka.dat");
    ASSERT_TRUE(things) << kemu::dat::to_string(things.error());
    struct Case {
        std::uint16_t id;
        std::uint8_t count;
        const char* text;
    };
    const Case cases[] = {
        {ids::wooden_chest, 1, "wooden chest\nContainer\nID 2862"},
        {ids::grass, 1, "grass\nID 100"},
        {ids::gold_coin, 37, "gold coin (37)\nStackable\nID 2132"},
        {60000, 1, "Item #60000\nID 60000"},
    };
    for (const Case& c : cases) EXPECT_EQ(item_tooltip_text(*things, c.id, c.count), c.text) << c.id;
}

}  // namespace
}  // namespace vandel::hud::equipment
