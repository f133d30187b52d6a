/*
 * Defines the messages handed to the network thread as small structs of plain data, joined in a
 * single variant. A caller fills in one struct, which converts to NetCommand, and the receiver
 * tells them apart by the type held or by its index. The order of the variant's list therefore
 * carries meaning: the name table in command.cpp follows it entry by entry, and first_game_command
 * marks where session commands end. A new session command has to go before that mark and move it
 * up.
 */
#pragma once
// What the UI thread asks of the network thread: one variant per client action. Tags 0 to 9 steer
// the session; tags 10 to 82 each become exactly one packet. The tag is the variant's index.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/secret.hpp"
#include "client/net/cyclopedia_request.hpp"
#include "game/world.hpp"

namespace vandel::net {

using Position = kemu::game::world::Position;

// An IP literal and a port; the game protocol never looks a host name up.
struct SocketAddress {
    std::string ip;
    std::uint16_t port = 0;
    // Compares the IP as text, so two spellings of the same address count as different.
    bool operator==(const SocketAddress&) const = default;
};

namespace cmd {

// Like the other commands this is an aggregate, filled by position in braces, so changing the
// order of fields changes what existing callers mean.
struct Connect { SocketAddress address; };
struct Login { std::uint32_t account = 0; SocketAddress address; kemu::base::Secret password; };
struct EnterWorld {
    std::uint32_t account = 0;
    SocketAddress address;
    // Absent and empty are different values here; a caller with nothing to pass leaves it unset.
    std::optional<std::string> extra;
    std::string character;
    kemu::base::Secret password;
};
// Holds what EnterWorld does apart from `extra`, but with the password before the character, so a
// braced list cannot be copied from one to the other.
struct Reconnect { std::uint32_t account = 0; SocketAddress address; kemu::base::Secret password; std::string character; };
struct Cancel {};
struct ForgetReconnect {};
// The one written default in these structs that is not zero: a default-made command switches the
// setting on.
struct SetAutoReconnect { bool on = true; };
// The bytes belong to the command, so the caller's buffer may go once it is built.
struct SendRaw { std::vector<std::uint8_t> body; };
struct Disconnect {};
struct Logout {};

struct Walk { std::uint8_t direction = 0; };
struct Turn { std::uint8_t direction = 0; };
// One byte per step, in a list of any length; the type does not rule out an empty one.
struct AutoWalk { std::vector<std::uint8_t> steps; };
struct StopWalk {};
struct Stop {};
struct Look { Position pos; std::uint8_t stack = 0; };
struct UseItem { Position pos; std::uint16_t item = 0; std::uint8_t stack = 0; std::uint8_t index = 0; };
struct QuickLoot { Position pos; std::uint16_t item = 0; std::uint8_t stack = 0; };
struct SetLootContainer { std::uint8_t category = 0; Position pos; std::uint16_t item = 0; std::uint8_t stack = 0; };
struct OpenLootContainer { std::uint8_t category = 0; };
struct OpenStoreInbox {};
// One cyclopedia request, written as JSON when it is sent.
struct Cyclopedia { CyclopediaRequest request; };
struct SetTorchColor { std::string color; };
// Source and target are each described in full by position, item and stack, source first.
// UseOnCreature keeps the source half and names the target by creature id instead.
struct UseWith {
    Position from;
    std::uint16_t from_item = 0;
    std::uint8_t from_stack = 0;
    Position to;
    std::uint16_t to_item = 0;
    std::uint8_t to_stack = 0;
};
struct UseOnCreature { Position pos; std::uint16_t item = 0; std::uint8_t stack = 0; std::uint32_t creature = 0; };
struct RotateItem { Position pos; std::uint16_t item = 0; std::uint8_t stack = 0; };
// The item and stack describe the source square; the destination is a position alone. The 8-bit
// count limits one command to 255.
struct MoveItem { Position from; std::uint16_t item = 0; std::uint8_t from_stack = 0; Position to; std::uint8_t count = 0; };
struct Attack { std::uint32_t creature = 0; };
struct Follow { std::uint32_t creature = 0; };
// The three modes travel together, so changing one means sending the current values of the other
// two; a field left out goes as 0, not as "unchanged".
struct FightModes { std::uint8_t fight = 0, chase = 0, secure = 0; };
struct Say { std::string text; };
struct SayAs { std::uint8_t talk_mode = 0; std::string text; };
// The mode comes before the channel. Both are integers, so small constants given in the wrong
// order still compile.
struct SayChannelAs { std::uint8_t talk_mode = 0; std::uint16_t channel = 0; std::string text; };
struct RequestChannels {};
struct OpenChannel { std::uint16_t channel = 0; };
struct CloseChannel { std::uint16_t channel = 0; };
struct RequestQuestLog {};
struct RequestQuestLine { std::uint16_t quest = 0; };
struct SayChannel { std::uint16_t channel = 0; std::string text; };
// The creature follows the text, so the first two fields match SayChannel.
struct SayChannelTo { std::uint16_t channel = 0; std::string text; std::uint32_t creature = 0; };
struct OpenPrivateChannel { std::string name; };
struct SayPrivate { std::string receiver; std::string text; };
struct CreatePrivateChannel {};
struct InviteToChannel { std::string name; };
struct ExcludeFromChannel { std::string name; };
struct CloseContainer { std::uint8_t container = 0; };
struct OpenParentContainer { std::uint8_t container = 0; };
// The index is 16 bits wide, so it can reach past slot 255, while the container number stays
// within 8 bits.
struct SeekInContainer { std::uint8_t container = 0; std::uint16_t first_index = 0; };
struct EditText { std::uint32_t window = 0; std::string text; };
struct EditList { std::uint8_t kind = 0; std::uint32_t window = 0; std::string text; };
// Button and choice have the same type, so swapping them goes unnoticed by the compiler.
struct AnswerModalDialog { std::uint32_t dialog = 0; std::uint8_t button = 0; std::uint8_t choice = 0; };
struct RequestTrade { Position pos; std::uint16_t item = 0; std::uint8_t stack = 0; std::uint32_t creature = 0; };
struct AcceptTrade {};
struct RejectTrade {};
struct InspectTrade { std::uint8_t side = 0; std::uint8_t index = 0; };
struct RequestOutfit {};
// Describes a whole outfit, not a change to one: fields left at their defaults are zero or empty,
// so start from the current values when altering a single part.
struct SetOutfit {
    std::uint16_t look_type = 0;
    std::uint8_t head = 0, body = 0, legs = 0, feet = 0, addons = 0;
    std::uint16_t first = 0, second = 0, third = 0;
    std::string name;
};
// A byte rather than a bool, so the type itself does not hold the value to 0 or 1.
struct ToggleMount { std::uint8_t on = 0; };
struct AddVip { std::string name; };
// Removal goes by numeric id, whereas AddVip takes a name.
struct RemoveVip { std::uint32_t id = 0; };
struct ReportBug { std::string text; };
struct InviteToParty { std::uint32_t creature = 0; };
struct JoinParty { std::uint32_t creature = 0; };
struct RevokePartyInvite { std::uint32_t creature = 0; };
struct PassPartyLeadership { std::uint32_t creature = 0; };
struct LeaveParty {};
struct EnableSharedPartyExperience { std::uint8_t on = 0; };
struct LookInBattleList { std::uint32_t creature = 0; };
struct ReportRuleViolation { std::string text; };
struct ProcessRuleViolation { std::string reporter; };
struct CloseRuleViolation { std::string reporter; };
struct CancelRuleViolation {};
// The reporter's name says which report is meant, as in the process and close commands; the cancel
// and continue commands carry no name.
struct AnswerRuleViolation { std::string reporter; std::string text; };
struct ContinueRuleViolation { std::string text; };
struct InspectShop { std::uint16_t item = 0; std::uint8_t sub_type = 0; };
// The last four fields are all bytes, so their order needs care, and one command can ask for at
// most 255. SellItem has the same fields without `in_backpack`.
struct BuyItem { std::uint16_t item = 0; std::uint8_t sub_type = 0, amount = 0, flag = 0, in_backpack = 0; };
struct SellItem { std::uint16_t item = 0; std::uint8_t sub_type = 0, amount = 0, flag = 0; };
struct CloseShop {};
struct MarketLeave {};
struct MarketBrowse { std::uint16_t item = 0; };
// The amount is 16 bits, at most 65535, and the price is 64 bits, so keep any product of the two
// in 64 bits.
struct MarketCreateOffer {
    std::uint8_t kind = 0;
    std::uint16_t item = 0;
    std::uint16_t amount = 0;
    std::uint64_t piece_price = 0;
    std::uint8_t anonymous = 0;
};
// An offer is identified by time and counter together, so both must be kept from the offer being
// shown. MarketAcceptOffer uses the same pair and adds an amount.
struct MarketCancelOffer { std::uint32_t offer_time = 0; std::uint16_t counter = 0; };
struct MarketAcceptOffer { std::uint32_t offer_time = 0; std::uint16_t counter = 0; std::uint16_t amount = 0; };

}  // namespace cmd

using NetCommand = std::variant<
    cmd::Connect, cmd::Login, cmd::EnterWorld, cmd::Reconnect, cmd::Cancel, cmd::ForgetReconnect,
    cmd::SetAutoReconnect, cmd::SendRaw, cmd::Disconnect, cmd::Logout,  // 0-9
    cmd::Walk, cmd::Turn, cmd::AutoWalk, cmd::StopWalk, cmd::Stop, cmd::Look, cmd::UseItem, cmd::QuickLoot,
    cmd::SetLootContainer, cmd::OpenLootContainer,  // 10-19
    cmd::OpenStoreInbox, cmd::Cyclopedia, cmd::SetTorchColor, cmd::UseWith, cmd::UseOnCreature, cmd::RotateItem,
    cmd::MoveItem, cmd::Attack, cmd::Follow, cmd::FightModes,  // 20-29
    cmd::Say, cmd::SayAs, cmd::SayChannelAs, cmd::RequestChannels, cmd::OpenChannel, cmd::CloseChannel,
    cmd::RequestQuestLog, cmd::RequestQuestLine, cmd::SayChannel, cmd::SayChannelTo,  // 30-39
    cmd::OpenPrivateChannel, cmd::SayPrivate, cmd::CreatePrivateChannel, cmd::InviteToChannel,
    cmd::ExcludeFromChannel, cmd::CloseContainer, cmd::OpenParentContainer, cmd::SeekInContainer, cmd::EditText,
    cmd::EditList,  // 40-49
    cmd::AnswerModalDialog, cmd::RequestTrade, cmd::AcceptTrade, cmd::RejectTrade, cmd::InspectTrade,
    cmd::RequestOutfit, cmd::SetOutfit, cmd::ToggleMount, cmd::AddVip, cmd::RemoveVip,  // 50-59
    cmd::ReportBug, cmd::InviteToParty, cmd::JoinParty, cmd::RevokePartyInvite, cmd::PassPartyLeadership,
    cmd::LeaveParty, cmd::EnableSharedPartyExperience, cmd::LookInBattleList, cmd::ReportRuleViolation,
    cmd::ProcessRuleViolation,  // 60-69
    cmd::CloseRuleViolation, cmd::CancelRuleViolation, cmd::AnswerRuleViolation, cmd::ContinueRuleViolation,
    cmd::InspectShop, cmd::BuyItem, cmd::SellItem, cmd::CloseShop, cmd::MarketLeave, cmd::MarketBrowse,  // 70-79
    cmd::MarketCreateOffer, cmd::MarketCancelOffer, cmd::MarketAcceptOffer>;  // 80-82

// Tags below this steer the session; the rest are game actions.
inline constexpr std::size_t first_game_command = 10;

// The variant's name ("Login", "Walk", ...), for logs.
std::string_view command_name(const NetCommand& command);

}  // namespace vandel::net

// The debug form shows the command's name and, for the session commands, where it goes; passwords and
// texts never appear.
template <>
struct fmt::formatter<vandel::net::NetCommand> : fmt::formatter<std::string_view> {
    // Parsing is inherited from the string_view formatter, but the output is written directly, so
    // a width or fill in the format string has no effect.
    auto format(const vandel::net::NetCommand& c, fmt::format_context& ctx) const -> decltype(ctx.out());
};
