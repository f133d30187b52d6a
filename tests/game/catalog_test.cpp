// The item catalogue: lookups at its edges, the corpse ids, and its rows held to our generated items.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "assetgen/ids.hpp"
#include "dat/things.hpp"
#include "game/catalog.hpp"

namespace kemu::game::catalog {
namespace {

TEST(Catalog, IdsWithoutARowTakeTheDefaults) {
    for (const std::uint16_t id : {std::uint16_t{0}, std::uint16_t{132}, std::uint16_t{65535},
                                   std::uint16_t(MARKET_CATALOG.front().id - 1),
                                   std::uint16_t(MARKET_CATALOG.back().id + 1)}) {
        EXPECT_EQ(name(id), std::nullopt) << id;
        EXPECT_EQ(category(id), categories::others) << id;
        EXPECT_FALSE(stackable(id)) << id;
        EXPECT_FALSE(two_handed(id)) << id;
        EXPECT_TRUE(is_market_browsable(id)) << id;
    }
}

TEST(Catalog, EveryRowIsFoundByEveryLookup) {
    ASSERT_FALSE(MARKET_CATALOG.empty());
    for (std::size_t i = 0; i < MARKET_CATALOG.size(); ++i) {
        const CatalogItem& row = MARKET_CATALOG[i];
        if (i > 0) {
            EXPECT_LT(MARKET_CATALOG[i - 1].id, row.id);
        }
        EXPECT_EQ(name(row.id), row.name);
        EXPECT_EQ(category(row.id), row.category);
        EXPECT_GE(row.category, 1);
        EXPECT_LE(row.category, 21);
        EXPECT_EQ(stackable(row.id), row.stackable);
        EXPECT_EQ(two_handed(row.id), row.two_handed);
        EXPECT_EQ(is_market_browsable(row.id), !row.hidden);
    }
    // A few rows by name, first and last included.
    EXPECT_EQ(name(MARKET_CATALOG.front().id), "grass");
    EXPECT_EQ(name(MARKET_CATALOG.back().id), "cask");
    EXPECT_EQ(category(2132), categories::valuables);
    EXPECT_TRUE(stackable(2132));
    EXPECT_FALSE(is_market_browsable(2132));  // coins are money, not wares
    EXPECT_TRUE(two_handed(2905));
    EXPECT_EQ(category(2905), categories::swords);
}

TEST(Catalog, CorpseIdsAreTheGivenRanges) {
    EXPECT_EQ(CORPSE_IDS.size(), 673u);
    EXPECT_EQ(CORPSE_IDS.front(), 3987);
    EXPECT_EQ(CORPSE_IDS.back(), 17205);
    for (const std::uint16_t id : {3987, 4000, 4248, 4311, 4318, 4392, 5013, 6515, 8112, 17151, 17205}) {
        EXPECT_TRUE(is_corpse(id)) << id;
    }
    for (const std::uint16_t id : {0, 3986, 4249, 4310, 4312, 5538, 6022, 6336, 8113, 17150, 17206, 65535}) {
        EXPECT_FALSE(is_corpse(id)) << id;
    }
    for (std::uint32_t id = 0; id <= 65535; ++id) {
        const bool player = id == 4240 || id == 4241 || id == 4247 || id == 4248;
        EXPECT_EQ(is_player_corpse(std::uint16_t(id)), player) << id;
        if (player) {
            EXPECT_TRUE(is_corpse(std::uint16_t(id))) << id;
        }
    }
}

// The items of the generated type file as catalog.txt lists them: id -> (name, flag bits).
std::map<std::uint16_t, std::pair<std::string, std::set<int>>> generated_items() {
    std::ifstream in(std::string(VANDEL_GENERATED_ASSETS_DIR) + "/things/800/catalog.txt");
    EXPECT_TRUE(in) << "the generated catalog.txt";
    std::map<std::uint16_t, std::pair<std::string, std::set<int>>> items;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, id, name, bits;
        if (!std::getline(fields, kind, '\t') || kind != "item") continue;
        std::getline(fields, id, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, bits, '\t');
        std::set<int> flags;
        std::istringstream list(bits);
        for (std::string bit; std::getline(list, bit, ',');) {
            if (bit != "-") flags.insert(std::stoi(bit));
        }
        items[std::uint16_t(std::stoi(id))] = {name, flags};
    }
    return items;
}

// Every item the generated type file draws has a row under the name the generator gave it, and carries that
// name in its type record, so that no tooltip or label falls back to the bare id; and every row is such an item.
TEST(Catalog, HasARowForEveryItemTheGeneratedTypeFileDraws) {
    const auto loaded = dat::load_dat(std::string(VANDEL_GENERATED_ASSETS_DIR) + "/things/800/Velka.dat");
    ASSERT_TRUE(loaded) << dat::to_string(loaded.error());
    const auto items = generated_items();
    std::set<std::uint16_t> drawn;
    for (const dat::ThingType& type : loaded->lists[std::size_t(dat::ThingCategory::Item)]) {
        if (type.placeholder || std::ranges::all_of(type.sprites, [](std::uint16_t s) { return s == 0; })) continue;
        drawn.insert(type.id);
        const auto it = items.find(type.id);
        ASSERT_NE(it, items.end()) << type.id << " is drawn but not listed in catalog.txt";
        EXPECT_EQ(name(type.id), it->second.first) << type.id;
        // The type file names it too, whether or not it is a ware: tooltips read the name from there.
        EXPECT_EQ(type.market_name, it->second.first) << type.id;
    }
    ASSERT_FALSE(drawn.empty());
    std::set<std::uint16_t> rows;
    for (const CatalogItem& row : MARKET_CATALOG) {
        rows.insert(row.id);
        const auto it = items.find(row.id);
        ASSERT_NE(it, items.end()) << row.id << " " << row.name << " is not generated";
        EXPECT_EQ(row.stackable, it->second.second.contains(5)) << row.id << " " << row.name;
        EXPECT_EQ(row.hidden, !it->second.second.contains(33)) << row.id << " " << row.name;
    }
    EXPECT_EQ(rows, drawn);
    EXPECT_EQ(name(assetgen::ids::wooden_chest), "wooden chest");
    EXPECT_EQ(category(assetgen::ids::wooden_chest), categories::containers);
    EXPECT_EQ(category(assetgen::ids::grass), categories::others);
}

TEST(Catalog, GeneratedCorpsesSitAtCorpseIds) {
    const auto items = generated_items();
    for (const std::uint16_t id : assetgen::ids::corpses) {
        EXPECT_TRUE(items.contains(id)) << id;
        EXPECT_TRUE(is_corpse(id)) << id;
    }
    std::set<std::uint16_t> player;
    for (const std::uint16_t id : assetgen::ids::player_corpses) {
        EXPECT_TRUE(items.contains(id)) << id;
        player.insert(id);
    }
    EXPECT_EQ(player, (std::set<std::uint16_t>{4240, 4241, 4247, 4248}));
    // Every generated container that lies where a corpse may lie is one of them.
    for (const auto& [id, item] : items) {
        if (is_corpse(id)) {
            EXPECT_TRUE(item.second.contains(4)) << id << " " << item.first << " is no container";
        }
    }
}

}  // namespace
}  // namespace kemu::game::catalog
