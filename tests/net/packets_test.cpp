/*
 * Pins down the bytes that each game command turns into, and what happens to commands that have no
 * valid packet. A table pairs commands with their expected bytes and goes through build_packet,
 * whose result has two layers: an error when a packet cannot be built, and an empty optional when
 * the command is refused. A count over the command variant makes sure that no game command is left
 * out of the table. The last test covers the printed form of commands, which must not reveal
 * passwords.
 */
#include "client/net/packets.hpp"

#include <gtest/gtest.h>

#include "support/wire_bytes.hpp"

namespace vandel::net {
namespace {

using kemu::protocol::Bytes;

struct Case {
    NetCommand command;
    Bytes expected;
};

using vandel::testing::cat;

// Texts go out as a two-byte length, low byte first, and then the characters: "hi" becomes 02 00
// 68 69.
Bytes text(std::string_view s) { return vandel::testing::counted(s); }

// Position (100, 200, 7) and (0xFFFF, 0x41, 3) on the wire.
const Position here{100, 200, 7};
// Two bytes each for x and y, low byte first, and one for z: 200 is C8 00.
const Bytes here_b{0x64, 0x00, 0xC8, 0x00, 0x07};
const Position slot{0xFFFF, 0x41, 3};
// Its x of 0xFFFF fills both bytes and its y of 0x41 needs only the low one, so swapped bytes or
// swapped fields would show.
const Bytes slot_b{0xFF, 0xFF, 0x41, 0x00, 0x03};

TEST(GamePackets, EveryCommandBecomesItsExactPacket) {
    // 300 steps are more than the one-byte step count can hold, so the packet must stop at 255
    // steps and say 0xFF. The values run 1 to 8 over and over, which shows whether the first 255
    // were kept in order.
    Bytes steps300(300);
    for (std::size_t i = 0; i < steps300.size(); ++i) steps300[i] = static_cast<std::uint8_t>(1 + i % 8);
    // Numbers go out low byte first, and values such as 0x0102 have differing bytes so that a
    // wrong order shows. Walk opcodes have a gap: directions 0 to 3 are 0x65 to 0x68, 4 to 7 are
    // 0x6A to 0x6D, and 0x69 between them is StopWalk.
    const Case cases[] = {
        {cmd::Walk{0}, {0x65}},
        {cmd::Walk{3}, {0x68}},
        {cmd::Walk{4}, {0x6A}},
        {cmd::Walk{7}, {0x6D}},
        {cmd::Turn{0}, {0x6F}},
        {cmd::Turn{3}, {0x72}},
        {cmd::AutoWalk{{1, 2, 8}}, {0x64, 3, 1, 2, 8}},
        {cmd::AutoWalk{{}}, {0x64, 0}},
        {cmd::AutoWalk{steps300}, cat({{0x64, 0xFF}, Bytes(steps300.begin(), steps300.begin() + 255)})},
        {cmd::StopWalk{}, {0x69}},
        {cmd::Stop{}, {0xBE}},
        {cmd::Look{here, 1}, {0x8C, 0x64, 0x00, 0xC8, 0x00, 0x07, 0x00, 0x00, 0x01}},
        {cmd::UseItem{slot, 0x0B0A, 2, 5}, cat({{0x82}, slot_b, {0x0A, 0x0B, 0x02, 0x05}})},
        {cmd::QuickLoot{here, 0x0102, 3}, cat({{0x8F, 0x00}, here_b, {0x02, 0x01, 0x03}})},
        {cmd::SetLootContainer{4, here, 0x0102, 3}, cat({{0x90, 0x00, 0x04}, here_b, {0x02, 0x01, 0x03}})},
        {cmd::OpenLootContainer{4}, {0x90, 0x02, 0x04}},
        {cmd::OpenStoreInbox{}, cat({{0x32, 0x35}, text("inbox")})},
        {cmd::Cyclopedia{{CyclopediaRequest::Item{42}}}, cat({{0x32, 0x36}, text(R"({"id":42,"t":"item"})")})},
        {cmd::SetTorchColor{"blue"}, cat({{0x32, 0x35}, text("blue")})},
        {cmd::UseWith{here, 0x0102, 1, slot, 0x0304, 2}, cat({{0x83}, here_b, {0x02, 0x01, 0x01}, slot_b, {0x04, 0x03, 0x02}})},
        {cmd::UseOnCreature{here, 0x0102, 1, 0x11223344}, cat({{0x84}, here_b, {0x02, 0x01, 0x01, 0x44, 0x33, 0x22, 0x11}})},
        {cmd::RotateItem{here, 0x0102, 1}, cat({{0x85}, here_b, {0x02, 0x01, 0x01}})},
        {cmd::MoveItem{here, 0x0102, 1, slot, 9}, cat({{0x78}, here_b, {0x02, 0x01, 0x01}, slot_b, {0x09}})},
        {cmd::Attack{7}, {0xA1, 7, 0, 0, 0}},
        {cmd::Follow{0}, {0xA2, 0, 0, 0, 0}},
        {cmd::FightModes{1, 2, 3}, {0xA0, 1, 2, 3}},
        {cmd::Say{"hi"}, {0x96, 0x01, 0x02, 0x00, 0x68, 0x69}},
        {cmd::SayAs{3, "hi"}, cat({{0x96, 0x03}, text("hi")})},
        {cmd::SayChannelAs{2, 9, "hi"}, cat({{0x96, 0x02, 0x09, 0x00}, text("hi")})},
        {cmd::RequestChannels{}, {0x97}},
        {cmd::OpenChannel{0x0102}, {0x98, 0x02, 0x01}},
        {cmd::CloseChannel{0x0102}, {0x99, 0x02, 0x01}},
        {cmd::RequestQuestLog{}, {0xF0}},
        {cmd::RequestQuestLine{0x0102}, {0xF1, 0x02, 0x01}},
        {cmd::SayChannel{9, "yo"}, cat({{0x96, 0x05, 0x09, 0x00}, text("yo")})},
        {cmd::SayChannelTo{9, "hi", 7}, {0x96, 0x05, 0x09, 0x00, 0x02, 0x00, 'h', 'i', 0x07, 0x00, 0x00, 0x00}},
        {cmd::OpenPrivateChannel{"Brisa"}, cat({{0x9A}, text("Brisa")})},
        {cmd::SayPrivate{"Brisa", "yo"}, cat({{0x96, 0x04}, text("Brisa"), text("yo")})},
        {cmd::CreatePrivateChannel{}, {0xAA}},
        {cmd::InviteToChannel{"Brisa"}, cat({{0xAB}, text("Brisa")})},
        {cmd::ExcludeFromChannel{"Brisa"}, cat({{0xAC}, text("Brisa")})},
        {cmd::CloseContainer{3}, {0x87, 3}},
        {cmd::OpenParentContainer{3}, {0x88, 3}},
        {cmd::SeekInContainer{3, 0x0102}, {0xCC, 3, 0x02, 0x01}},
        {cmd::EditText{0x01020304, "ab"}, cat({{0x89, 0x04, 0x03, 0x02, 0x01}, text("ab")})},
        {cmd::EditList{6, 0x01020304, "ab"}, cat({{0x8A, 0x06, 0x04, 0x03, 0x02, 0x01}, text("ab")})},
        {cmd::AnswerModalDialog{0x01020304, 2, 3}, {0xF9, 0x04, 0x03, 0x02, 0x01, 2, 3}},
        {cmd::RequestTrade{here, 0x0102, 1, 9}, cat({{0x7D}, here_b, {0x02, 0x01, 0x01, 9, 0, 0, 0}})},
        {cmd::AcceptTrade{}, {0x7F}},
        {cmd::RejectTrade{}, {0x80}},
        {cmd::InspectTrade{1, 4}, {0x7E, 1, 4}},
        {cmd::RequestOutfit{}, {0xD2}},
        {cmd::SetOutfit{0x0180, 1, 2, 3, 4, 5, 0x0A, 0x0B, 0x0C, "Wolf"},
         cat({{0xD3, 0x80, 0x01, 1, 2, 3, 4, 5, 0x0A, 0, 0x0B, 0, 0x0C, 0}, text("Wolf")})},
        {cmd::ToggleMount{1}, {0xD4, 1}},
        {cmd::AddVip{"Brisa"}, cat({{0xDC}, text("Brisa")})},
        {cmd::RemoveVip{0x01020304}, {0xDD, 0x04, 0x03, 0x02, 0x01}},
        {cmd::ReportBug{"x"}, cat({{0xE6}, text("x")})},
        {cmd::InviteToParty{5}, {0xA3, 5, 0, 0, 0}},
        {cmd::JoinParty{5}, {0xA4, 5, 0, 0, 0}},
        {cmd::RevokePartyInvite{5}, {0xA5, 5, 0, 0, 0}},
        {cmd::PassPartyLeadership{5}, {0xA6, 5, 0, 0, 0}},
        {cmd::LeaveParty{}, {0xA7}},
        {cmd::EnableSharedPartyExperience{1}, {0xA8, 1}},
        {cmd::LookInBattleList{5}, {0x8D, 5, 0, 0, 0}},
        {cmd::ReportRuleViolation{"x"}, cat({{0x96, 0x06}, text("x")})},
        {cmd::ProcessRuleViolation{"Brisa"}, cat({{0x9B}, text("Brisa")})},
        {cmd::CloseRuleViolation{"Brisa"}, cat({{0x9C}, text("Brisa")})},
        {cmd::CancelRuleViolation{}, {0x9D}},
        {cmd::AnswerRuleViolation{"Brisa", "ok"}, cat({{0x96, 0x07}, text("Brisa"), text("ok")})},
        {cmd::ContinueRuleViolation{"x"}, cat({{0x96, 0x08}, text("x")})},
        {cmd::InspectShop{0x0102, 3}, {0x79, 0x02, 0x01, 3}},
        {cmd::BuyItem{0x0102, 1, 20, 0, 1}, {0x7A, 0x02, 0x01, 1, 20, 0, 1}},
        {cmd::SellItem{0x0102, 1, 20, 1}, {0x7B, 0x02, 0x01, 1, 20, 1}},
        {cmd::CloseShop{}, {0x7C}},
        {cmd::MarketLeave{}, {0xF4}},
        {cmd::MarketBrowse{0x0102}, {0xF5, 0x02, 0x01}},
        {cmd::MarketCreateOffer{1, 0x0102, 0x0304, 0x0807060504030201ull, 1},
         {0xF6, 1, 0x02, 0x01, 0x04, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 1}},
        {cmd::MarketCancelOffer{0x01020304, 0x0506}, {0xF7, 0x04, 0x03, 0x02, 0x01, 0x06, 0x05}},
        {cmd::MarketAcceptOffer{0x01020304, 0x0506, 0x0708}, {0xF8, 0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07}},
    };
    // One mark for each alternative of the command variant, set when a row of the table uses it.
    std::vector<bool> covered(std::variant_size_v<NetCommand>, false);
    for (const auto& c : cases) {
        // Names the command in a failure message, as the rows share the same assertions.
        SCOPED_TRACE(command_name(c.command));
        covered[c.command.index()] = true;
        const auto built = build_packet(c.command);
        ASSERT_TRUE(built.has_value());
        // The outer check rules out an error, this one a refusal; both must hold before the bytes
        // can be read.
        ASSERT_TRUE(built->has_value());
        EXPECT_EQ(**built, c.expected);
    }
    // Alternatives before first_game_command have no row here. From there on, a command added to
    // the variant without a row in the table fails with its index.
    for (std::size_t tag = first_game_command; tag < covered.size(); ++tag) EXPECT_TRUE(covered[tag]) << tag;
}

// Walk accepts 0 to 7 and Turn 0 to 3. Without the range check a byte sum could land on another
// valid packet: for Walk{255}, 0x66 + 255 is 0x165, whose low byte 0x65 is Walk{0}.
TEST(GamePackets, DirectionsWithoutAnOpcodeAreRefusedNotSentAsAnother) {
    for (const NetCommand& c : {NetCommand{cmd::Walk{8}}, NetCommand{cmd::Walk{255}}, NetCommand{cmd::Turn{4}},
                                NetCommand{cmd::Turn{7}}}) {
        // Prints the whole command, because the name alone would not tell Walk{8} from Walk{255}.
        SCOPED_TRACE(fmt::format("{}", c));
        const auto built = build_packet(c);
        // A refusal is not an error: the outer result holds a value and only the inner optional is
        // empty.
        ASSERT_TRUE(built.has_value());
        EXPECT_FALSE(built->has_value());
    }
}

TEST(GamePackets, TextsTooLongForTheirCountAreTooLarge) {
    // One more than 65535, the largest length two bytes can hold; cut to two bytes, the count
    // would read 0 while all the characters followed.
    const std::string huge(65536, 'x');
    // The long text sits in different places: alone, behind a channel number, as the second of two
    // texts, and at the end of an outfit.
    for (const NetCommand& c : {NetCommand{cmd::Say{huge}}, NetCommand{cmd::SayChannelAs{1, 2, huge}},
                                NetCommand{cmd::SayPrivate{"a", huge}},
                                NetCommand{cmd::SetOutfit{1, 0, 0, 0, 0, 0, 0, 0, 0, huge}}}) {
        SCOPED_TRACE(command_name(c));
        // The error carries the length that was refused.
        EXPECT_EQ(build_packet(c).error(), kemu::protocol::ProtocolError::too_large(65536));
    }
}

TEST(NetCommandFormat, NeverShowsPasswords) {
    // The literal is split after \x1F because a hex escape takes in all hex digits that follow,
    // and would swallow 123456. Both halves of the secret are searched for below.
    const NetCommand login = cmd::Login{7, {"127.0.0.1", 7171}, kemu::base::Secret("hunter2\x1F" "123456")};
    const NetCommand enter = cmd::EnterWorld{7, {"127.0.0.1", 7172}, std::nullopt, "Aldric", kemu::base::Secret("hunter2")};
    for (const auto& c : {login, enter}) {
        const std::string shown = fmt::format("{}", c);
        EXPECT_EQ(shown.find("hunter2"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("123456"), std::string::npos) << shown;
        // The address must still be there, so an empty or fully hidden text does not pass.
        EXPECT_NE(shown.find("127.0.0.1"), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace vandel::net
