// The item tooltip over our generated type file: an item is named by its type's market name, which every
// generated item has; an id the table lacks shows as its number.

#include <gtest/gtest.h>

#include "assetgen/ids.hpp"
#include "client/app/panels/item_tooltip.hpp"
#include "dat/things.hpp"

namespace vandel::app::panels {
namespace {

namespace ids = kemu::assetgen::ids;

TEST(ItemTooltip, NamesAnItemByItsTypesMarketNameAndAnyOtherByItsNumber) {
    const auto things = kemu::dat::load_dat(VANDEL_BINARY_DIR "/assets/things/800/Velka.dat");
    ASSERT_TRUE(things) << kemu::dat::to_string(things.error());
    struct Case {
        std::uint16_t id;
        std::uint8_t count;
        const char* text;
    };
    const Case cases[] = {
        {ids::apple, 3, "apple (3)\nStackable\nID 2150"},
        {2850, 1, "green backpack\nContainer\nID 2850"},
        // Items that are no ware carry their names in the type file as well: the chest and the meadow's grass.
        {ids::wooden_chest, 1, "wooden chest\nContainer, blocks\nID 2862"},
        {ids::grass, 1, "grass\nID 100"},
        // Past the table: no traits either.
        {60000, 1, "Item #60000\nID 60000"},
    };
    for (const Case& c : cases) EXPECT_EQ(item_tooltip_text(*things, c.id, c.count), c.text) << c.id;
}

}  // namespace
}  // namespace vandel::app::panels
