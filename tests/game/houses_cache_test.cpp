// The house cache: chunk assembly (order, gaps, repeats, disagreement, sizes at and past the limits, counts,
// unique ids and positions), deadlines, the unchanged answers, the preview limits (two under way, eight kept,
// least recently used first, eight errors), and the selected house's state, quote, result and error.

#include <gtest/gtest.h>

#include <chrono>

#include "game/cyclopedia/cache.hpp"
#include "support/house_answers.hpp"

namespace kemu::game::cyclopedia::houses {
namespace {

using namespace test;
using namespace std::chrono_literals;

const base::SteadyTime t0{std::chrono::seconds(100)};

HouseMsg msg(const json::Value& v, std::uint64_t bytes = 100) { return parse_house(v, bytes).value(); }

json::Array catalog_rows(std::uint32_t from, std::uint32_t count) {
    json::Array rows;
    for (std::uint32_t i = 0; i < count; ++i) rows.push_back(catalog_row(from + i));
    return rows;
}

std::vector<std::uint32_t> ids(const std::vector<HouseCatalogRow>& rows) {
    std::vector<std::uint32_t> out;
    for (const auto& r : rows) out.push_back(r.id);
    return out;
}

struct HousesCacheTest : ::testing::Test {
    HousesCache cache;
    void apply(const json::Value& v, std::uint64_t bytes = 100, base::SteadyTime at = t0) {
        const auto m = msg(v, bytes);
        cache.apply(m, m.bytes(), at);
    }
    // A one-tile preview of house `house` in version `version`.
    void finish_preview(std::uint32_t house, std::string_view version = "p") {
        ASSERT_FALSE(cache.expect_preview(house, t0));
        apply(preview_chunk(house, version, 0, 1, 1, {tile(0, 0)}, 1));
        ASSERT_NE(cache.preview(house), nullptr) << house;
    }
};

TEST_F(HousesCacheTest, JoinsCatalogueChunksInPartOrder) {
    cache.expect_catalog(t0);
    apply(catalog_chunk("v1", 2, 3, 5, catalog_rows(4, 1)));
    apply(catalog_chunk("v1", 0, 3, 5, catalog_rows(0, 2)));
    EXPECT_FALSE(cache.catalog);
    apply(catalog_chunk("v1", 1, 3, 5, catalog_rows(2, 2)));
    ASSERT_TRUE(cache.catalog);
    EXPECT_EQ(cache.catalog->version, "v1");
    EXPECT_EQ(ids(cache.catalog->rows), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(cache.catalog_assembly);
    EXPECT_FALSE(cache.catalog_error);
}

TEST_F(HousesCacheTest, AFaultyChunkClosesTheAssemblyAndKeepsTheHeldCatalogue) {
    struct Case {
        std::string name;
        json::Value second;
        std::uint64_t first_bytes = 100, second_bytes = 100;
        std::optional<HouseCacheError> error;
    };
    const Case cases[] = {
        {"a repeated part", catalog_chunk("v2", 0, 2, 2, catalog_rows(1, 1)), 100, 100, HouseCacheError::Invalid},
        {"another version", catalog_chunk("v3", 1, 2, 2, catalog_rows(1, 1)), 100, 100, HouseCacheError::Invalid},
        {"other parts", catalog_chunk("v2", 1, 3, 2, catalog_rows(1, 1)), 100, 100, HouseCacheError::Invalid},
        {"another total", catalog_chunk("v2", 1, 2, 3, catalog_rows(1, 1)), 100, 100, HouseCacheError::Invalid},
        {"2097152 bytes in all", catalog_chunk("v2", 1, 2, 2, catalog_rows(1, 1)), 2097152 - 60000, 60000, std::nullopt},
        {"2097153 bytes in all", catalog_chunk("v2", 1, 2, 2, catalog_rows(1, 1)), 2097152 - 59999, 60000,
         HouseCacheError::Invalid},
        {"fewer rows than total at the end", catalog_chunk("v2", 1, 2, 3, catalog_rows(1, 1)), 100, 100,
         HouseCacheError::Invalid},
        {"one id in two chunks", catalog_chunk("v2", 1, 2, 2, catalog_rows(0, 1)), 100, 100, HouseCacheError::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache = HousesCache{};
        cache.catalog = HouseCatalog{"v1", {}};
        cache.expect_catalog(t0);
        // The first chunk fixes version v2, 2 parts, 2 rows (a chunk's own bytes stay within 60000).
        auto first = catalog_chunk("v2", 0, 2, 2, catalog_rows(0, 1));
        if (c.name == "fewer rows than total at the end") first = catalog_chunk("v2", 0, 2, 3, catalog_rows(0, 1));
        const std::uint64_t first_bytes = c.first_bytes;
        // Large sizes are spread over fake parts of the same version first.
        if (first_bytes > 60000) {
            auto head = catalog_chunk("v2", 0, 2, 2, catalog_rows(0, 1));
            const auto m = msg(head, 60000);
            cache.apply(m, 60000, t0);
            // Top up the assembly's count of bytes directly; what is tested is the limit on the sum.
            cache.catalog_assembly->bytes = first_bytes;
        } else {
            apply(first, first_bytes);
        }
        apply(c.second, c.second_bytes);
        EXPECT_EQ(cache.catalog_error, c.error);
        EXPECT_FALSE(cache.catalog_assembly);
        EXPECT_EQ(cache.catalog->version, c.error ? "v1" : "v2");
    }
}

TEST_F(HousesCacheTest, TooManyRowsFailOnTheChunkThatBringsThem) {
    cache.expect_catalog(t0);
    apply(catalog_chunk("v", 0, 3, 3, catalog_rows(0, 2)));
    apply(catalog_chunk("v", 1, 3, 3, catalog_rows(2, 2)));
    EXPECT_EQ(cache.catalog_error, HouseCacheError::Invalid);
    EXPECT_FALSE(cache.catalog_assembly);
}

TEST_F(HousesCacheTest, DeadlinesEndAssemblies) {
    cache.expect_catalog(t0);
    // A chunk 5 s after arming is too late, even one that would complete the list.
    apply(catalog_chunk("v", 0, 1, 1, catalog_rows(0, 1)), 100, t0 + 5s);
    EXPECT_EQ(cache.catalog_error, HouseCacheError::TimedOut);
    EXPECT_FALSE(cache.catalog);

    cache.expect_catalog(t0);
    cache.expect_listing(t0);
    EXPECT_FALSE(cache.catalog_error);
    cache.poll(t0 + 4999ms);
    EXPECT_TRUE(cache.catalog_assembly && cache.listing_assembly);
    cache.poll(t0 + 5s);
    EXPECT_EQ(cache.catalog_error, HouseCacheError::TimedOut);
    EXPECT_EQ(cache.listing_error, HouseCacheError::TimedOut);
    // An unchanged answer after the expiry is too late as well.
    cache.catalog = HouseCatalog{"v", {}};
    apply(parsed(R"({"t":"house_catalog","same":true,"v":"v"})"), 0);
    EXPECT_EQ(cache.catalog_error, HouseCacheError::TimedOut);
    // A chunk that nothing waits for is invalid.
    apply(catalog_chunk("v", 0, 1, 1, catalog_rows(0, 1)));
    EXPECT_EQ(cache.catalog_error, HouseCacheError::Invalid);
}

TEST_F(HousesCacheTest, UnchangedCatalogueConfirmsOnlyTheHeldVersion) {
    cache.catalog = HouseCatalog{"v", {}};
    cache.expect_catalog(t0);
    apply(parsed(R"({"t":"house_catalog","same":true,"v":"v"})"), 0);
    EXPECT_FALSE(cache.catalog_assembly);
    EXPECT_FALSE(cache.catalog_error);
    cache.expect_catalog(t0);
    apply(parsed(R"({"t":"house_catalog","same":true,"v":"w"})"), 0);
    EXPECT_EQ(cache.catalog_error, HouseCacheError::Invalid);
    EXPECT_EQ(cache.catalog->version, "v");
}

TEST_F(HousesCacheTest, ListingTakesOnlyNewerSnapshots) {
    cache.expect_listing(t0);
    apply(listing_chunk(8, 0, 1, 1, {list_row(1)}));
    ASSERT_TRUE(cache.listing);
    cache.expect_listing(t0);
    apply(listing_chunk(8, 0, 1, 2, {list_row(5)}));
    apply(listing_chunk(7, 0, 1, 2, {list_row(5)}));
    EXPECT_TRUE(cache.listing_assembly);
    EXPECT_FALSE(cache.listing_error);
    apply(listing_chunk(9, 0, 2, 2, {list_row(2)}));
    apply(listing_chunk(10, 1, 2, 2, {list_row(3)}));
    EXPECT_EQ(cache.listing_error, HouseCacheError::Invalid);
    cache.expect_listing(t0);
    apply(listing_chunk(9, 1, 2, 2, {list_row(3)}));
    apply(listing_chunk(9, 0, 2, 2, {list_row(2)}));
    ASSERT_TRUE(cache.listing);
    EXPECT_EQ(cache.listing->snapshot, 9);
    ASSERT_EQ(cache.listing->rows.size(), 2u);
    EXPECT_EQ(cache.listing->rows[0].id, 2u);
}

TEST_F(HousesCacheTest, PreviewsAreJoinedAndChecked) {
    struct Case {
        std::string name;
        json::Array first, second;
        std::uint32_t tile_count;
        bool done;
    };
    json::Array crowded;  // 8 items on each of 12 tiles is 96; the item limit is checked with a large count below
    const Case cases[] = {
        {"two parts", {tile(0, 0)}, {tile(1, 0)}, 2, true},
        {"one position twice", {tile(0, 0)}, {tile(0, 0)}, 2, false},
        {"a floor count that differs", {tile(0, 0)}, {tile(1, 0)}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache = HousesCache{};
        ASSERT_FALSE(cache.expect_preview(5, t0));
        apply(preview_chunk(5, "p", 1, 2, 2, c.second, c.tile_count));
        apply(preview_chunk(5, "p", 0, 2, 2, c.first, c.tile_count));
        EXPECT_EQ(cache.preview(5) != nullptr, c.done);
        EXPECT_EQ(cache.preview_errors.contains(5), !c.done);
        EXPECT_TRUE(cache.preview_assemblies.empty());
    }
    // Floors that differ between chunks, and sizes at and past 524288 bytes.
    cache = HousesCache{};
    ASSERT_FALSE(cache.expect_preview(5, t0));
    auto other_floor = preview_chunk(5, "p", 1, 2, 2, {tile(1, 0)}, 3);
    apply(preview_chunk(5, "p", 0, 2, 2, {tile(0, 0)}, 2));
    apply(other_floor);
    EXPECT_EQ(cache.preview_errors.at(5), HouseCacheError::Invalid);
    for (const auto& [bytes, done] : {std::pair{524288u - 60000u, true}, std::pair{524288u - 59999u, false}}) {
        cache = HousesCache{};
        ASSERT_FALSE(cache.expect_preview(5, t0));
        apply(preview_chunk(5, "p", 0, 2, 2, {tile(0, 0)}, 2), 60000);
        cache.preview_assemblies.at(5).bytes = bytes;
        apply(preview_chunk(5, "p", 1, 2, 2, {tile(1, 0)}, 2), 60000);
        EXPECT_EQ(cache.preview(5) != nullptr, done) << bytes;
    }
}

TEST_F(HousesCacheTest, APreviewHoldsAtMost8192Items) {
    // 2048 tiles of 4 items make 8192; one more item makes 8193. A floor of 128 x 16 holds them, 256 a chunk.
    for (const auto& [extra, done] : {std::pair{0u, true}, std::pair{1u, false}}) {
        SCOPED_TRACE(extra);
        cache = HousesCache{};
        ASSERT_FALSE(cache.expect_preview(5, t0));
        constexpr std::uint32_t parts = 8, per_part = 256;
        for (std::uint32_t part = 0; part < parts; ++part) {
            HousePreviewChunk chunk{5, "p", part, parts, 2048, {HouseFloor{7, 100, 200, 128, 16, 2048}}, {}, 1000};
            for (std::uint32_t i = 0; i < per_part; ++i) {
                const std::uint32_t n = part * per_part + i;
                HouseTile t{static_cast<std::uint16_t>(100 + n % 128), static_cast<std::uint16_t>(200 + n / 128), 7,
                            HouseItem{102, 0}, std::vector<HouseItem>(n == 0 ? 3 + extra : 3, HouseItem{1500, 1}), {}};
                chunk.tiles.push_back(std::move(t));
            }
            cache.apply(HouseMsg{std::move(chunk)}, 1000, t0);
        }
        EXPECT_EQ(cache.preview(5) != nullptr, done);
    }
}

TEST_F(HousesCacheTest, TwoPreviewsUnderWayEightKeptLeastRecentlyUsedFirst) {
    ASSERT_FALSE(cache.expect_preview(1, t0));
    ASSERT_FALSE(cache.expect_preview(2, t0));
    EXPECT_EQ(cache.expect_preview(3, t0), HouseCacheError::Busy);
    EXPECT_EQ(cache.preview_assemblies.size(), 2u);
    EXPECT_FALSE(cache.expect_preview(2, t0 + 1s));  // one of the two restarts
    EXPECT_EQ(cache.preview_assemblies.at(2).deadline, t0 + 6s);
    cache = HousesCache{};

    for (std::uint32_t h = 1; h <= 8; ++h) finish_preview(h);
    cache.preview(1);  // house 1 is now the most recently used
    finish_preview(9);
    EXPECT_EQ(cache.previews.size(), 8u);
    EXPECT_NE(cache.preview(1), nullptr);
    EXPECT_EQ(cache.preview(2), nullptr);
}

TEST_F(HousesCacheTest, PreviewFailuresAndUnchangedPreviews) {
    finish_preview(4, "p");
    // A refresh that times out marks the held preview stale; an unchanged answer after that is too late too.
    ASSERT_FALSE(cache.expect_preview(4, t0));
    cache.poll(t0 + 5s);
    EXPECT_EQ(cache.preview_errors.at(4), HouseCacheError::TimedOut);
    EXPECT_TRUE(cache.stale_previews.contains(4));
    apply(parsed(R"({"t":"house_preview","same":true,"house_id":4,"v":"p"})"), 0);
    EXPECT_EQ(cache.preview_errors.at(4), HouseCacheError::TimedOut);
    // A fresh request confirmed unchanged clears the error.
    ASSERT_FALSE(cache.expect_preview(4, t0));
    EXPECT_FALSE(cache.stale_previews.contains(4));
    apply(parsed(R"({"t":"house_preview","same":true,"house_id":4,"v":"p"})"), 0);
    EXPECT_FALSE(cache.preview_errors.contains(4));
    // Another version, or no preview held, is unmatched.
    apply(parsed(R"({"t":"house_preview","same":true,"house_id":4,"v":"q"})"), 0);
    EXPECT_EQ(cache.preview_errors.at(4), HouseCacheError::Unmatched);
    apply(parsed(R"({"t":"house_preview","same":true,"house_id":77,"v":"p"})"), 0);
    EXPECT_EQ(cache.preview_errors.at(77), HouseCacheError::Unmatched);
    // Eight errors at most: a ninth house displaces the lowest house id.
    cache = HousesCache{};
    for (std::uint32_t h = 10; h < 18; ++h) apply(preview_chunk(h, "p", 0, 1, 1, {tile(0, 0)}, 1));
    EXPECT_EQ(cache.preview_errors.size(), 8u);
    apply(preview_chunk(30, "p", 0, 1, 1, {tile(0, 0)}, 1));
    EXPECT_EQ(cache.preview_errors.size(), 8u);
    EXPECT_FALSE(cache.preview_errors.contains(10));
    EXPECT_TRUE(cache.preview_errors.contains(30));
}

TEST_F(HousesCacheTest, TheSelectedHouseKeepsItsNewestStateQuoteAndResult) {
    apply(state(3, 2, 5));
    EXPECT_FALSE(cache.state);  // nothing selected
    cache.select(3);
    apply(state(3, 2, 5));
    apply(state(3, 2, 4));
    EXPECT_EQ(cache.state->revision, 5);
    apply(state(3, 2, 5));
    apply(quote(3, 1, 9));
    EXPECT_FALSE(cache.quote);  // an older generation
    apply(quote(3, 2, 5));
    ASSERT_TRUE(cache.quote);
    apply(quote(4, 2, 5));
    EXPECT_EQ(cache.quote->house_id, 3u);
    // An error for another house leaves the quote; one for no house clears it.
    apply(parsed(R"({"t":"house_error","house_id":4,"code":"busy","message":"B"})"));
    EXPECT_TRUE(cache.quote);
    apply(parsed(R"({"t":"house_error","house_id":null,"code":"busy","message":"B"})"));
    EXPECT_FALSE(cache.quote);
    EXPECT_TRUE(cache.server_error);
    // A result with an older state still replaces the result; the newer state stays.
    auto result = parsed(R"({"t":"house_result","request_id":"r1","status":"committed","code":"ok","message":"M",
        "generation":"2","revision":"1"})");
    at(result, "state") = state(3, 2, 1);
    apply(result);
    ASSERT_TRUE(cache.result);
    EXPECT_EQ(cache.state->revision, 5);
    // A newer state clears the server error that named no house.
    apply(state(3, 2, 6));
    EXPECT_FALSE(cache.server_error);
    // Selecting another house drops the state, quote and result; the same house changes nothing.
    cache.select(3);
    EXPECT_TRUE(cache.state);
    cache.select(4);
    EXPECT_FALSE(cache.state || cache.quote || cache.result);
}

TEST(HousesCacheRouting, TheListCacheHandsHouseMessagesOnAndClearsThemOnLeaving) {
    CyclopediaCache lists;
    lists.houses.expect_catalog(t0);
    const std::string text = json::write(catalog_chunk("v", 0, 1, 1, catalog_rows(0, 1)));
    lists.apply(parse(text).value(), t0);
    ASSERT_TRUE(lists.houses.catalog);
    lists.clear_session();
    EXPECT_FALSE(lists.houses.catalog);
}

}  // namespace
}  // namespace kemu::game::cyclopedia::houses
