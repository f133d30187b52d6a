/*
 * Gives each network command a printable name and a debug form for logs. The name is looked up by
 * the variant's index in a table that runs parallel to the variant's list of types. The formatter
 * adds fields for three session commands and falls back to the bare name for the others.
 */
#include "client/net/command.hpp"

namespace vandel::net {
namespace {

// Entry i names the variant's alternative i, for example 10 is "Walk". A command inserted into the
// variant needs its name at the same place here.
constexpr std::string_view names[] = {
    "Connect", "Login", "EnterWorld", "Reconnect", "Cancel", "ForgetReconnect", "SetAutoReconnect", "SendRaw",
    "Disconnect", "Logout", "Walk", "Turn", "AutoWalk", "StopWalk", "Stop", "Look", "UseItem", "QuickLoot",
    "SetLootContainer", "OpenLootContainer", "OpenStoreInbox", "Cyclopedia", "SetTorchColor", "UseWith",
    "UseOnCreature", "RotateItem", "MoveItem", "Attack", "Follow", "FightModes", "Say", "SayAs", "SayChannelAs",
    "RequestChannels", "OpenChannel", "CloseChannel", "RequestQuestLog", "RequestQuestLine", "SayChannel",
    "SayChannelTo", "OpenPrivateChannel", "SayPrivate", "CreatePrivateChannel", "InviteToChannel",
    "ExcludeFromChannel", "CloseContainer", "OpenParentContainer", "SeekInContainer", "EditText", "EditList",
    "AnswerModalDialog", "RequestTrade", "AcceptTrade", "RejectTrade", "InspectTrade", "RequestOutfit",
    "SetOutfit", "ToggleMount", "AddVip", "RemoveVip", "ReportBug", "InviteToParty", "JoinParty",
    "RevokePartyInvite", "PassPartyLeadership", "LeaveParty", "EnableSharedPartyExperience", "LookInBattleList",
    "ReportRuleViolation", "ProcessRuleViolation", "CloseRuleViolation", "CancelRuleViolation",
    "AnswerRuleViolation", "ContinueRuleViolation", "InspectShop", "BuyItem", "SellItem", "CloseShop",
    "MarketLeave", "MarketBrowse", "MarketCreateOffer", "MarketCancelOffer", "MarketAcceptOffer",
};
// Compares the counts only: a forgotten name stops the build, but two names in the wrong order
// would compile.
static_assert(std::size(names) == std::variant_size_v<NetCommand>);

}  // namespace

// The view points at a string literal, so it stays valid after the command is gone.
std::string_view command_name(const NetCommand& command) { return names[command.index()]; }

}  // namespace vandel::net

auto fmt::formatter<vandel::net::NetCommand>::format(const vandel::net::NetCommand& c,
                                                     fmt::format_context& ctx) const -> decltype(ctx.out()) {
    using namespace vandel::net;
    const std::string_view name = command_name(c);
    // get_if returns null unless the command holds that type, so at most one of these branches
    // runs. Doubled braces print as single ones.
    if (const auto* login = std::get_if<cmd::Login>(&c))
        return fmt::format_to(ctx.out(), "Login {{ account: {}, address: {}:{}, password: {} }}", login->account,
                              login->address.ip, login->address.port, login->password);
    // The optional `extra` is not part of the printed form.
    if (const auto* enter = std::get_if<cmd::EnterWorld>(&c))
        return fmt::format_to(ctx.out(), "EnterWorld {{ account: {}, address: {}:{}, character: {}, password: {} }}",
                              enter->account, enter->address.ip, enter->address.port, enter->character,
                              enter->password);
    if (const auto* re = std::get_if<cmd::Reconnect>(&c))
        return fmt::format_to(ctx.out(), "Reconnect {{ account: {}, address: {}:{}, character: {}, password: {} }}",
                              re->account, re->address.ip, re->address.port, re->character, re->password);
    // Connect ends here too, so its address is not printed; chat texts and names in game commands
    // are likewise left out.
    return fmt::format_to(ctx.out(), "{}", name);
}
