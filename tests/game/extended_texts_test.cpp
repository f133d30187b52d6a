// The texts of the extension message: each sub-opcode's reader, and where an unread text goes.

#include <gtest/gtest.h>

#include "support/frame.hpp"

namespace kemu::game {
namespace {

using testing::Bytes;
using testing::DecodeCase;
using testing::Wire;

// Builds a whole message: opcode 0x32, the sub-opcode byte, then the text through `str`. The chain
// yields a `Wire`, which converts to `Bytes` on return.
Bytes extended(std::uint8_t sub_opcode, std::string_view text) { return Wire().u8(0x32).u8(sub_opcode).str(text); }

// The expected effect when no reader takes a text: one more entry with its sub-opcode and the text
// exactly as sent, neither trimmed nor split.
void keeps(GameState& s, std::uint8_t sub_opcode, std::string text) { s.extended_texts.push_back({sub_opcode, std::move(text)}); }

// A row holds a name, the message, the change expected in the state and, in some rows, a last
// function that seeds the state beforehand. Seeding is what makes a removal visible: emblem 0 must
// erase creature 77 yet leave 78, and an empty party text must clear a list that held an entry.
std::vector<DecodeCase> extended_text_cases() {
    // A text ends in one of three ways: read into its field, kept through `keeps`, or dropped with
    // `no_change`. Frags are all or nothing, so three pieces, a negative or 4294967296 (one past
    // u32) keep the whole text, while owned items and party positions skip only the bad pieces:
    // "1,a,+3,-4" gives 1 and 3. A pouch slot of 7 and a refused cyclopedia answer are dropped,
    // not kept. The size limit is inclusive: the JSON is 29 bytes, so 59971 spaces make 60000,
    // which is read, and one more space makes 60001, which is dropped.
    return {
        {"frags trim their pieces and ignore a fifth", extended(50, " 1 ,2,3,4 ,9"),
         [](GameState& s) { s.frags = std::array<std::uint32_t, 4>{1, 2, 3, 4}; }},
        {"frags take a plus sign and unicode spaces", extended(50, "+1,\xC2\xA0" "2\xE3\x80\x80,3,4294967295"),
         [](GameState& s) { s.frags = std::array<std::uint32_t, 4>{1, 2, 3, 4294967295u}; }},
        {"three frags are kept as text", extended(50, "1,2,3"), [](GameState& s) { keeps(s, 50, "1,2,3"); }},
        {"frags past u32 are kept as text", extended(50, "1,2,3,4294967296"),
         [](GameState& s) { keeps(s, 50, "1,2,3,4294967296"); }},
        {"negative frags are kept as text", extended(50, "1,-2,3,4"), [](GameState& s) { keeps(s, 50, "1,-2,3,4"); }},
        {"emblem set", extended(51, "77,3"), [](GameState& s) { s.social.edit().emblems[77] = 3; }},
        {"emblem 0 removes the creature", extended(51, "77,0"), [](GameState& s) { s.social.edit().emblems.erase(77); },
         [](GameState& s) { s.social.edit().emblems[77] = 3; s.social.edit().emblems[78] = 1; }},
        {"emblem past u8 is kept as text", extended(51, "77,256"), [](GameState& s) { keeps(s, 51, "77,256"); }},
        {"party positions skip malformed entries", extended(52, "1,2,3,4,5|x|1,2,3,4,5,6"),
         [](GameState& s) { s.social.edit().party_nav = {{1, 2, 3, 4, 5}}; }, [](GameState& s) { s.social.edit().party_nav = {{9, 9, 9, 9, 9}}; }},
        {"empty party positions empty the list", extended(52, ""), [](GameState& s) { s.social.edit().party_nav.clear(); },
         [](GameState& s) { s.social.edit().party_nav = {{9, 9, 9, 9, 9}}; }},
        {"torch random with spaces", extended(53, "torch: random , red"),
         [](GameState& s) { s.belongings.edit().torch_color = "random,red"; }},
        {"torch colour", extended(53, "torch: rainbow "), [](GameState& s) { s.belongings.edit().torch_color = "rainbow"; }},
        {"torch random with a word it cannot pair is kept", extended(53, "torch:random,off"),
         [](GameState& s) { keeps(s, 53, "torch:random,off"); }},
        {"prefixes are case-sensitive", extended(53, "Torch:red"), [](GameState& s) { keeps(s, 53, "Torch:red"); }},
        {"pouch slot past the five is dropped", extended(53, "pouchp:7,5,1"), testing::no_change},
        {"pouch slot", extended(53, "pouchp:2,5, 1 ,x"),
         [](GameState& s) { s.pouch_protection_slots[2] = {5, true}; }},
        {"owned items keep the valid pieces", extended(53, "owned:1,a,+3,-4"),
         [](GameState& s) { s.belongings.edit().owned_items = std::vector<std::uint16_t>{1, 3}; }},
        {"owned alone is an empty list", extended(53, "owned:"),
         [](GameState& s) { s.belongings.edit().owned_items = std::vector<std::uint16_t>{}; }},
        {"pouch without a comma is kept", extended(53, "pouch:5"), [](GameState& s) { keeps(s, 53, "pouch:5"); }},
        {"pouch flag is set only by exactly 1", extended(53, "pouch:3,1,2"),
         [](GameState& s) { s.pouch_protection = PouchProtection{3, false}; }},
        {"pouch flag", extended(53, "pouch:3, 1"), [](GameState& s) { s.pouch_protection = PouchProtection{3, true}; }},
        {"a cyclopedia answer becomes its message", extended(54, R"({"t":"kill","id":7,"kills":3})"),
         [](GameState& s) { s.cyclopedia_messages.push_back({cyclopedia::Kill{7, 3}}); }},
        {"a cyclopedia answer its reader refuses is dropped", extended(54, R"({"type":"kill","id":7,"kills":3})"),
         testing::no_change},
        {"a cyclopedia answer over 60000 bytes is dropped",
         extended(54, std::string(R"({"t":"kill","id":7,"kills":3})").append(60001 - 29, ' ')), testing::no_change},
        {"a cyclopedia answer of 60000 bytes is read",
         extended(54, std::string(R"({"t":"kill","id":7,"kills":3})").append(60000 - 29, ' ')),
         [](GameState& s) { s.cyclopedia_messages.push_back({cyclopedia::Kill{7, 3}}); }},
        {"other sub-opcodes are kept with their text", extended(60, "hello"), [](GameState& s) { keeps(s, 60, "hello"); }},
    };
}

// A new sub-opcode or text form needs only a row in the table, and the truncation test below then
// picks it up too if its message is short.
TEST(ExtendedTexts, EachSubOpcodeReadsItsTextIntoTheState) {
    testing::expect_decodes(extended_text_cases());
}

// Reuses the valid messages above, so even a text that would be dropped or kept when whole has to
// fail once its bytes run out.
TEST(ExtendedTexts, AMessageCutShortFailsAndChangesNothing) {
    std::vector<DecodeCase> short_ones;
    for (const DecodeCase& c : extended_text_cases()) {
        // Leaves out the two cyclopedia rows padded to about 60000 bytes; the other rows all fit
        // under 64 bytes, so each sub-opcode in the table is still covered.
        if (c.message.size() < 64) short_ones.push_back(c);
    }
    testing::expect_cut_short_fails(short_ones);
}

}  // namespace
}  // namespace kemu::game
