// The small world's cyclopedia desk as the client reads it: each list comes in several pieces that the client's
// reader takes and its cache assembles, a request naming the current version gets a "same", and a kind it is
// silent on goes unanswered the number of times asked.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/net/cyclopedia_request.hpp"
#include "game/cyclopedia/cache.hpp"
#include "testserver/cyclopedia.hpp"

namespace kemu::testserver {
namespace {

using vandel::net::CyclopediaRequest;
namespace gc = kemu::game::cyclopedia;

// The texts of the desk's answers to one request.
std::vector<std::string> answer_texts(CyclopediaDesk& desk, const CyclopediaRequest& request) {
    const auto answers = desk.answer(*request.packet());
    EXPECT_TRUE(answers);
    std::vector<std::string> texts;
    for (const auto& m : *answers) {
        EXPECT_GE(m.size(), 4u);
        EXPECT_EQ(m[0], 0x32);
        EXPECT_EQ(m[1], 54);
        EXPECT_EQ(static_cast<std::size_t>(m[2] | m[3] << 8), m.size() - 4);
        texts.emplace_back(m.begin() + 4, m.end());
    }
    return texts;
}

TEST(CyclopediaDesk, ListsComeInPiecesTheClientAssembles) {
    CyclopediaDesk desk;
    const base::SteadyTime now{};
    struct Case {
        CyclopediaRequest request;
        gc::Catalog catalog;
        std::size_t pieces, rows;
        std::string version;
    };
    const Case cases[] = {
        {{CyclopediaRequest::Items{""}}, gc::Catalog::Items, 3, CyclopediaDesk::item_count(), CyclopediaDesk::items_version},
        {{CyclopediaRequest::Spells{""}}, gc::Catalog::Spells, 2, CyclopediaDesk::spell_count(), CyclopediaDesk::spells_version},
        {{CyclopediaRequest::Bestiary{"old"}}, gc::Catalog::Bestiary, 2, CyclopediaDesk::creature_count(),
         CyclopediaDesk::bestiary_version},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.kind_text());
        gc::CyclopediaCache cache;
        cache.expect(c.catalog, now);
        const auto texts = answer_texts(desk, c.request);
        ASSERT_EQ(texts.size(), c.pieces);
        for (const auto& text : texts) {
            const auto message = gc::parse(text);
            ASSERT_TRUE(message) << text;
            cache.apply(*message, now);
        }
        EXPECT_EQ(cache.version(c.catalog), c.version);
        EXPECT_FALSE(cache.unavailable(c.catalog));
        const std::size_t held = cache.items_list ? cache.items_list->rows.size()
                                 : cache.spells_list ? cache.spells_list->rows.size()
                                                     : cache.bestiary_list->rows.size();
        EXPECT_EQ(held, c.rows);
        // Asked again with that version, the desk confirms it.
        CyclopediaRequest again = c.request;
        std::visit([&](auto& r) {
            if constexpr (requires { r.v; }) r.v = c.version;
        }, again.value);
        const auto same = answer_texts(desk, again);
        ASSERT_EQ(same.size(), 1u);
        const auto confirmation = gc::parse(same[0]);
        ASSERT_TRUE(confirmation);
        EXPECT_TRUE(confirmation->kind() == 7 || confirmation->kind() == 10 || confirmation->kind() == 13);
    }
}

TEST(CyclopediaDesk, ASilentKindGoesUnansweredAsOftenAsSet) {
    CyclopediaDesk desk;
    desk.silent["spells"] = 1;
    EXPECT_TRUE(answer_texts(desk, {CyclopediaRequest::Spells{""}}).empty());
    EXPECT_EQ(answer_texts(desk, {CyclopediaRequest::Spells{""}}).size(), 2u);
    EXPECT_EQ(answer_texts(desk, {CyclopediaRequest::Items{""}}).size(), 3u);
    // Not a cyclopedia request: not the desk's.
    EXPECT_FALSE(desk.answer(Bytes{0x32, 0x35, 0, 0}));
}

}  // namespace
}  // namespace kemu::testserver
