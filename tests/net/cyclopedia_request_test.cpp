// Cyclopedia requests byte for byte: each kind's canonical text (keys in byte order, never in the order they were
// set; versions as strings, null only for the house kinds), the 1024-byte cap of the house kinds, the refused
// kinds, and the extended message that carries the text.

#include "client/net/cyclopedia_request.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vandel::net {
namespace {

using R = CyclopediaRequest;

TEST(CyclopediaRequest, EveryKindWritesItsExactText) {
    struct Case {
        CyclopediaRequest request;
        std::string text;
    };
    const Case cases[] = {
        {{R::Houses{}}, R"({"t":"houses","v":null})"},
        {{R::Houses{"c9"}}, R"({"t":"houses","v":"c9"})"},
        {{R::HousePreview{5, std::nullopt}}, R"({"house_id":5,"t":"house_preview","v":null})"},
        {{R::HousePreview{5, "p1"}}, R"({"house_id":5,"t":"house_preview","v":"p1"})"},
        {{R::HouseState{4294967295u}}, R"({"house_id":4294967295,"t":"house_state"})"},
        // Terms and mutations the house rules do not pass are refused: the empty text.
        {{R::HouseQuote{1, 0, 0, {}}}, ""},
        {{R::HouseQuote{1, -1, 0, {}}}, ""},
        {{R::HouseMutate{}}, ""},
        {{R::Items{""}}, R"({"t":"items","v":""})"},
        {{R::Item{42}}, R"({"id":42,"t":"item"})"},
        {{R::Skip{7, true}}, R"({"id":7,"on":true,"t":"skip"})"},
        {{R::Skip{65535, false}}, R"({"id":65535,"on":false,"t":"skip"})"},
        {{R::Spells{"v\"1\\\n\x01"}}, R"({"t":"spells","v":"v\"1\\\n\u0001"})"},
        {{R::Spell{0}}, R"({"id":0,"t":"spell"})"},
        {{R::Bestiary{"Kr\xC3\xA4he \xE2\x80\xA6"}}, "{\"t\":\"bestiary\",\"v\":\"Kr\xC3\xA4he \xE2\x80\xA6\"}"},
        {{R::Creature{301}}, R"({"id":301,"t":"creature"})"},
        {{R::Charms{""}}, R"({"t":"charms","v":""})"},
        // "t" comes last in the charm quote and mutation, first in "charms"; revisions are decimal strings.
        {{R::CharmQuote{{kemu::game::cyclopedia::charms::CharmAction::Reset{}}, 3}},
         R"({"action":{"op":"reset"},"expected_revision":"3","t":"charm_quote"})"},
        {{R::CharmQuote{{kemu::game::cyclopedia::charms::CharmAction::Purchase{kemu::game::cyclopedia::charms::CharmKey::FrostBite, 2}},
                        18446744073709551615u}},
         R"({"action":{"key":"frost_bite","next_grade":2,"op":"purchase"},"expected_revision":"18446744073709551615","t":"charm_quote"})"},
        {{R::CharmMutate{{"ab", 0, "q1", {kemu::game::cyclopedia::charms::CharmAction::Assign{
                                              kemu::game::cyclopedia::charms::CharmKey::EmberBrand, "cave_rat"}}}}},
         R"({"action":{"key":"ember_brand","monster":"cave_rat","op":"assign"},"expected_revision":"0","quote_id":"q1","request_id":"ab","t":"charm_mutate"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.kind_text());
        EXPECT_EQ(c.request.to_json(), c.text);
    }
    EXPECT_EQ(R{R::Item{42}}.to_json().size(), 20u);
}

TEST(CyclopediaRequest, HouseKindsStopAt1024Bytes) {
    // {"t":"houses","v":""} is 21 bytes.
    EXPECT_EQ(R{R::Houses{std::string(1003, 'a')}}.to_json().size(), 1024u);
    EXPECT_EQ(R{R::Houses{std::string(1004, 'a')}}.to_json(), "");
    EXPECT_EQ((R{R::HousePreview{1, std::string(2000, 'a')}}.to_json()), "");
    // The list kinds have no cap.
    EXPECT_EQ(R{R::Items{std::string(2000, 'a')}}.to_json().size(), 2020u);
    EXPECT_EQ(R{R::Charms{std::string(5000, 'a')}}.to_json().size(), 5021u);
}

TEST(CyclopediaRequest, PacketsFrameTheTextAsExtendedMessage54) {
    const auto item = R{R::Item{42}}.packet();
    ASSERT_TRUE(item);
    kemu::protocol::Bytes expected{0x32, 0x36, 20, 0};
    for (const char c : std::string(R"({"id":42,"t":"item"})")) expected.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(*item, expected);
    // A refused request is still framed, with length 0; a text past 65535 bytes is too large, never cut.
    EXPECT_EQ(*R{R::HouseMutate{}}.packet(), (kemu::protocol::Bytes{0x32, 0x36, 0, 0}));
    EXPECT_FALSE(R{R::Items{std::string(65536, 'a')}}.packet());
}

}  // namespace
}  // namespace vandel::net
