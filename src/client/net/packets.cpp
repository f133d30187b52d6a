/*
 * Turns one NetCommand into the bytes of its packet. build_packet visits the variant, and the
 * lambda for the command's type hands its fields to a builder in kemu::protocol::live, or in a few
 * cases gets the bytes another way. The from overloads then bring the different return types to
 * one, Built, which has three outcomes: bytes to send, success with nothing to send, or a protocol
 * error. Nothing is sent here and no state is kept, so the result depends on the command alone.
 */
#include "client/net/packets.hpp"

#include "protocol/live.hpp"

namespace vandel::net {
namespace {

namespace live = kemu::protocol::live;
using kemu::protocol::Bytes;
using kemu::protocol::ProtocolError;
using Built = std::expected<std::optional<Bytes>, ProtocolError>;

// Copies a client position into the protocol's own type, field by field in the order x, y, z;
// every position in a packet below goes through here.
live::Pos pos(const Position& p) { return {p.x, p.y, p.z}; }

// The from overloads exist because std::visit needs the same return type from every lambda. Which
// one runs follows from what the builder returns, so a builder can change among these three types
// without an edit to its lambda. Bytes given here count as a packet even when there are none of
// them, which differs from an empty optional.
Built from(Bytes b) { return std::optional<Bytes>(std::move(b)); }
// An empty optional becomes a Built that holds a value, so testing the Built alone does not tell
// whether there is a packet; the optional inside must be tested too.
Built from(std::optional<Bytes> b) { return b; }
// For builders that can fail: the error passes through unchanged, and on success the bytes are
// moved into the optional, not copied.
Built from(kemu::protocol::Result<Bytes> b) {
    if (!b) return std::unexpected(b.error());
    return std::optional<Bytes>(std::move(*b));
}

// Inherits from every lambda it is given and brings their call operators into one overload set, so
// that std::visit can choose among them by the command's type as it would among ordinary
// functions.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang 16, which the fuzz build uses).
template <class... F>
Overload(F...) -> Overload<F...>;

// A view of the text's bytes without a copy or a terminating zero: "inbox" gives 5 bytes. The text
// must outlive the span, which holds for both uses below, a string literal and a field of the
// command being visited. Both go out under the same extended opcode, 0x35, so only the text tells
// them apart.
std::span<const std::uint8_t> text_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

// Each lambda with a named command type wins over the generic one at the end, because a plain
// function is preferred to a template when both match equally well. The generic one therefore
// takes whatever is left and returns an empty optional. A new command type without a lambda of its
// own still compiles and lands there, producing no packet and no error, so add its lambda together
// with the type.
Built build_packet(const NetCommand& command) {
    return std::visit(
        Overload{
            [](const cmd::Walk& c) { return from(live::walk8(c.direction)); },
            [](const cmd::Turn& c) { return from(live::turn(c.direction)); },
            [](const cmd::AutoWalk& c) { return from(live::auto_walk(c.steps)); },
            [](const cmd::StopWalk&) { return from(live::stop_walk()); },
            [](const cmd::Stop&) { return from(live::stop()); },
            [](const cmd::Look& c) { return from(live::look(pos(c.pos), c.stack)); },
            [](const cmd::UseItem& c) { return from(live::use_item(pos(c.pos), c.stack, c.item, c.index)); },
            [](const cmd::QuickLoot& c) { return from(live::quick_loot(pos(c.pos), c.item, c.stack)); },
            [](const cmd::SetLootContainer& c) {
                return from(live::set_loot_container(c.category, pos(c.pos), c.item, c.stack));
            },
            [](const cmd::OpenLootContainer& c) { return from(live::open_loot_container(c.category)); },
            [](const cmd::OpenStoreInbox&) { return from(live::extended_opcode(0x35, text_bytes("inbox"))); },
            [](const cmd::Cyclopedia& c) { return from(c.request.packet()); },
            [](const cmd::SetTorchColor& c) { return from(live::extended_opcode(0x35, text_bytes(c.color))); },
            [](const cmd::UseWith& c) {
                return from(live::use_with(pos(c.from), c.from_item, c.from_stack, pos(c.to), c.to_item, c.to_stack));
            },
            [](const cmd::UseOnCreature& c) {
                // Argument order differs between builders: here and in quick_loot the item
                // precedes the stack, while look and use_item take the stack straight after the
                // position. Check the builder's declaration before copying a line.
                return from(live::use_on_creature(pos(c.pos), c.item, c.stack, c.creature));
            },
            [](const cmd::RotateItem& c) { return from(live::rotate_item(pos(c.pos), c.item, c.stack)); },
            [](const cmd::MoveItem& c) {
                // The stack belongs to the source position only; the target is given by position
                // alone, and the count comes last.
                return from(live::move_item(pos(c.from), c.item, c.from_stack, pos(c.to), c.count));
            },
            [](const cmd::Attack& c) { return from(live::attack(c.creature)); },
            [](const cmd::Follow& c) { return from(live::follow(c.creature)); },
            [](const cmd::FightModes& c) { return from(live::fight_modes(c.fight, c.chase, c.secure)); },
            [](const cmd::Say& c) { return from(live::say(c.text)); },
            [](const cmd::SayAs& c) { return from(live::say_as(c.talk_mode, c.text)); },
            [](const cmd::SayChannelAs& c) {
                // Written out field by field here: the opcode byte 0x96, one byte of talk mode,
                // two bytes of channel, then the text. The order of the add calls is the order on
                // the wire, so they must not be rearranged.
                kemu::protocol::OutputMessage out;
                out.add_u8(0x96);
                out.add_u8(c.talk_mode);
                out.add_u16(c.channel);
                // add_string can refuse the text; the half-written message is then dropped with
                // out and only the error leaves. Built is spelled out because both returns of the
                // lambda must deduce the same type.
                if (auto r = out.add_string(c.text); !r) return Built(std::unexpected(r.error()));
                return from(out.take());
            },
            [](const cmd::RequestChannels&) { return from(live::request_channels()); },
            [](const cmd::OpenChannel& c) { return from(live::open_channel(c.channel)); },
            [](const cmd::CloseChannel& c) { return from(live::close_channel(c.channel)); },
            [](const cmd::RequestQuestLog&) { return from(live::request_quest_log()); },
            [](const cmd::RequestQuestLine& c) { return from(live::request_quest_line(c.quest)); },
            [](const cmd::SayChannel& c) { return from(live::say_channel(c.channel, c.text)); },
            [](const cmd::SayChannelTo& c) { return from(live::say_channel_to(c.channel, c.text, c.creature)); },
            [](const cmd::OpenPrivateChannel& c) { return from(live::open_private_channel(c.name)); },
            [](const cmd::SayPrivate& c) { return from(live::say_private(c.receiver, c.text)); },
            [](const cmd::CreatePrivateChannel&) { return from(live::create_private_channel()); },
            [](const cmd::InviteToChannel& c) { return from(live::invite_to_channel(c.name)); },
            [](const cmd::ExcludeFromChannel& c) { return from(live::exclude_from_channel(c.name)); },
            [](const cmd::CloseContainer& c) { return from(live::close_container(c.container)); },
            [](const cmd::OpenParentContainer& c) { return from(live::open_parent_container(c.container)); },
            [](const cmd::SeekInContainer& c) { return from(live::seek_in_container(c.container, c.first_index)); },
            [](const cmd::EditText& c) { return from(live::edit_text(c.window, c.text)); },
            [](const cmd::EditList& c) { return from(live::edit_list(c.kind, c.window, c.text)); },
            [](const cmd::AnswerModalDialog& c) {
                return from(live::answer_modal_dialog(c.dialog, c.button, c.choice));
            },
            [](const cmd::RequestTrade& c) {
                return from(live::request_trade(pos(c.pos), c.item, c.stack, c.creature));
            },
            [](const cmd::AcceptTrade&) { return from(live::accept_trade()); },
            [](const cmd::RejectTrade&) { return from(live::reject_trade()); },
            [](const cmd::InspectTrade& c) { return from(live::inspect_trade(c.side, c.index)); },
            [](const cmd::RequestOutfit&) { return from(live::request_outfit()); },
            [](const cmd::SetOutfit& c) {
                return from(live::set_outfit(c.look_type, c.head, c.body, c.legs, c.feet, c.addons, c.first, c.second,
                                             c.third, c.name));
            },
            [](const cmd::ToggleMount& c) { return from(live::toggle_mount(c.on)); },
            [](const cmd::AddVip& c) { return from(live::add_vip(c.name)); },
            [](const cmd::RemoveVip& c) { return from(live::remove_vip(c.id)); },
            [](const cmd::ReportBug& c) { return from(live::report_bug(c.text)); },
            [](const cmd::InviteToParty& c) { return from(live::invite_to_party(c.creature)); },
            [](const cmd::JoinParty& c) { return from(live::join_party(c.creature)); },
            [](const cmd::RevokePartyInvite& c) { return from(live::revoke_party_invite(c.creature)); },
            [](const cmd::PassPartyLeadership& c) { return from(live::pass_party_leadership(c.creature)); },
            [](const cmd::LeaveParty&) { return from(live::leave_party()); },
            [](const cmd::EnableSharedPartyExperience& c) {
                return from(live::enable_shared_party_experience(c.on));
            },
            [](const cmd::LookInBattleList& c) { return from(live::look_in_battle_list(c.creature)); },
            [](const cmd::ReportRuleViolation& c) { return from(live::report_rule_violation(c.text)); },
            [](const cmd::ProcessRuleViolation& c) { return from(live::process_rule_violation(c.reporter)); },
            [](const cmd::CloseRuleViolation& c) { return from(live::close_rule_violation(c.reporter)); },
            [](const cmd::CancelRuleViolation&) { return from(live::cancel_rule_violation()); },
            [](const cmd::AnswerRuleViolation& c) { return from(live::answer_rule_violation(c.reporter, c.text)); },
            [](const cmd::ContinueRuleViolation& c) { return from(live::continue_rule_violation(c.text)); },
            [](const cmd::InspectShop& c) { return from(live::inspect_shop(c.item, c.sub_type)); },
            [](const cmd::BuyItem& c) {
                return from(live::buy_item(c.item, c.sub_type, c.amount, c.flag, c.in_backpack));
            },
            [](const cmd::SellItem& c) { return from(live::sell_item(c.item, c.sub_type, c.amount, c.flag)); },
            [](const cmd::CloseShop&) { return from(live::close_shop()); },
            [](const cmd::MarketLeave&) { return from(live::market_leave()); },
            [](const cmd::MarketBrowse& c) { return from(live::market_browse(c.item)); },
            [](const cmd::MarketCreateOffer& c) {
                return from(live::market_create_offer(c.kind, c.item, c.amount, c.piece_price, c.anonymous));
            },
            [](const cmd::MarketCancelOffer& c) { return from(live::market_cancel_offer(c.offer_time, c.counter)); },
            [](const cmd::MarketAcceptOffer& c) {
                // An offer is named by its time and counter together, the same pair that
                // market_cancel_offer takes; accepting adds the amount wanted.
                return from(live::market_accept_offer(c.offer_time, c.counter, c.amount));
            },
            // Session commands have no packet of their own.
            [](const auto&) { return from(std::optional<Bytes>{}); },
        },
        command);
}

}  // namespace vandel::net
