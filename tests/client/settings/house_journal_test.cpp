// The house journal's codec: what it writes (compact, members in byte order, null when nothing is pending), what
// reads back equal, and each refusal with its text: the size limit, the identity and shape, the pending entry,
// the readers of its mutation and quote, and the terms that must agree.

#include <gtest/gtest.h>

#include <string>

#include "client/settings/house_journal.hpp"
#include "game/cyclopedia/json.hpp"

namespace vandel::settings {
namespace {

namespace houses = kemu::game::cyclopedia::houses;
namespace json = kemu::game::cyclopedia::json;

// A bid quote for house 3 with a maximum of 5000, built by parsing JSON so that the fixture goes
// through the same reader as a stored quote. Generation 4 and revision 5 differ, so the two cannot
// be swapped unnoticed.
houses::HouseQuote quote() {
    const std::string text = R"({"house_id":3,"generation":"4","revision":"5","action":{"op":"bid","maximum":"5000"},
        "quote_id":"q-1","eligible":true,"reason":null,"cost":[null,"5000","1200","9000",null],"server_now":"100",
        "quote_expires_at":"160","duration_hours":null,"estimated_deadline":null,"deadline":"2000","recipient":null})";
    return houses::HouseQuote::deserialize(json::parse(text).value()).value();
}

// A pending pair whose halves agree: the mutation takes its house, generation, revision, quote id
// and action from the quote itself. The refusal cases rely on this, since each then breaks one
// term and nothing else.
HousePending pending() {
    const auto q = quote();
    // The request id is the one value the quote does not supply. 48 letters pass as a token, while
    // the "a.b" used further down is refused.
    return {houses::HouseMutation{std::string(48, 'f'), q.house_id, q.generation, q.revision, *q.quote_id, q.action}, q};
}

// The record of (World, Name) with the pending pair changed by `change`, written by hand so that it may be wrong.
template <class Change>
std::string record_with(Change change) {
    // Each call gets a fresh pair, so a change made for one case cannot leak into the next.
    auto p = pending();
    change(p);
    json::Value entry = json::Value::object(json::Object{}
                                                .set("mutation", p.first.serialize().value())
                                                .set("quote", p.second.serialize().value()));
    // This bypasses encode_house_pending, so the identity and version must be right here.
    // Otherwise a case would stop at the identity check before its changed term is looked at. The
    // version has to be the integer 1, as both 1.0 and "1" are refused.
    return json::write(json::Value::object(json::Object{}
                                               .set("character", json::Value::text("Name"))
                                               .set("pending", std::move(entry))
                                               .set("version", json::Value::integer(1))
                                               .set("world", json::Value::text("World"))));
}

// Exact text is compared as well as values, because the byte form itself is part of the contract.
TEST(HouseJournal, WritesCompactSortedRecordsThatReadBack) {
    const auto empty = encode_house_pending("World", "Name", std::nullopt).value();
    EXPECT_EQ(empty, R"({"character":"Name","pending":null,"version":1,"world":"World"})");
    // Success holding nothing differs from an error: value() must exist and be an empty optional.
    EXPECT_EQ(decode_house_pending(empty, "World", "Name").value(), std::nullopt);

    const auto full = encode_house_pending("World", "Name", pending()).value();
    // Nested objects are sorted too: the bid puts "maximum" before "op", although the quote above
    // was written with "op" first.
    EXPECT_TRUE(full.starts_with(R"({"character":"Name","pending":{"mutation":{"action":{"maximum":"5000","op":"bid"},)"));
    EXPECT_TRUE(full.ends_with(R"("revision":"5","server_now":"100"}},"version":1,"world":"World"})"));
    const auto decoded = decode_house_pending(full, "World", "Name");
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    ASSERT_TRUE(decoded->has_value());
    // The first star opens the decode result, the second the optional pending entry inside it.
    EXPECT_EQ(**decoded, pending());
    // Encoding what was decoded must give the same bytes, so loading and saving a record without a
    // change leaves it as it was.
    EXPECT_EQ(encode_house_pending("World", "Name", **decoded).value(), full);
}

TEST(HouseJournal, RefusesWhatItCannotTrust) {
    const auto empty = encode_house_pending("World", "Name", std::nullopt).value();
    // Padded with blanks to exactly `size` bytes (blanks after the value are valid JSON).
    const auto padded = [](std::string text, std::size_t size) {
        // resize only pads because the empty record is far shorter than both sizes used; a longer
        // text would be cut instead.
        text.resize(size, ' ');
        return text;
    };
    struct Case {
        std::string name, text;
        // The message is compared in full, so changing a refusal's wording means changing this
        // table.
        std::optional<std::string> error;  // none: read
    };
    // The size limit is inclusive: 8192 bytes are read and 8193 refused. Names are compared with
    // their case, so "world" does not match "World", and exactly the four known members are
    // accepted. The identity, the shape of the pending entry and the agreement of its terms each
    // have their own message, while a bad request id keeps the token reader's message.
    const Case cases[] = {
        {"8192 bytes", padded(empty, 8192), std::nullopt},
        {"8193 bytes", padded(empty, 8193), "Oversized house journal"},
        {"another character", R"({"character":"Other","pending":null,"version":1,"world":"World"})",
         "House journal identity mismatch"},
        {"another world", R"({"character":"Name","pending":null,"version":1,"world":"world"})",
         "House journal identity mismatch"},
        {"version 2", R"({"character":"Name","pending":null,"version":2,"world":"World"})",
         "House journal identity mismatch"},
        {"version 1.0", R"({"character":"Name","pending":null,"version":1.0,"world":"World"})",
         "House journal identity mismatch"},
        {"version \"1\"", R"({"character":"Name","pending":null,"version":"1","world":"World"})",
         "House journal identity mismatch"},
        {"a fifth member", R"({"character":"Name","pending":null,"version":1,"world":"World","x":0})",
         "House journal identity mismatch"},
        {"World spelled World and world", R"({"character":"Name","pending":null,"version":1,"World":"World"})",
         "House journal identity mismatch"},
        {"an array", "[]", "House journal identity mismatch"},
        {"pending with the mutation only",
         R"({"character":"Name","pending":{"mutation":null},"version":1,"world":"World"})", "Invalid house journal"},
        {"pending a number", R"({"character":"Name","pending":5,"version":1,"world":"World"})", "Invalid house journal"},
        {"a quote that is not eligible", record_with([](auto& p) { p.second.eligible = false; }),
         "House journal terms mismatch"},
        {"another quote id", record_with([](auto& p) { p.first.quote_id = "q-2"; }), "House journal terms mismatch"},
        {"another revision", record_with([](auto& p) { p.first.expected_revision = 6; }), "House journal terms mismatch"},
        {"another action", record_with([](auto& p) {
             // The quote's action is a bid of at most 5000, so a difference of one is enough to
             // count as another action.
             p.first.action = houses::HouseAction{houses::HouseAction::Bid{5001, std::nullopt}};
         }), "House journal terms mismatch"},
        {"another house", record_with([](auto& p) { p.first.house_id = 4; }), "House journal terms mismatch"},
        {"a request id that is not a token", record_with([](auto& p) { p.first.request_id = "a.b"; }), "invalid token"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_house_pending(c.text, "World", "Name");
        if (!c.error) {
            EXPECT_TRUE(decoded.has_value()) << decoded.error();
        } else {
            // ASSERT rather than EXPECT, since error() may only be asked for once the decode is
            // known to have failed.
            ASSERT_FALSE(decoded.has_value());
            EXPECT_EQ(decoded.error(), *c.error);
        }
    }
    // For text that is not JSON at all only the refusal is checked, not its wording.
    EXPECT_FALSE(decode_house_pending("{", "World", "Name").has_value());
}

}  // namespace
}  // namespace vandel::settings
