/*
 * Turns reason codes and action kinds into fixed sentences, and recognises the completion
 * sentences again inside a notice. Reason codes are looked up by name in one table, with a general
 * sentence as the fallback, and the refund notice ends with the result of that lookup. Completion
 * texts sit in a second table that is both indexed by action kind and searched by text, so a
 * change of wording there changes what counts as done.
 */
#include "client/app/cyclopedia/houses/texts.hpp"

#include <array>
#include <utility>

#include "ui/format.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

// Sentences shared by several codes are named once, so those codes cannot drift apart in wording.
constexpr std::string_view premium = "A Premium Account is required.";
constexpr std::string_view limit = "Your account has reached its house limit.";
constexpr std::string_view refund = "The refund is waiting to be returned to your bank.";
constexpr std::string_view owner = "Only the owner can do this.";
constexpr std::string_view paused = "Houses are temporarily unavailable. Refresh to retry.";
constexpr std::string_view level = "Your level is too low to acquire this house.";
constexpr std::string_view town = "This house is outside the towns you can acquire in.";
constexpr std::string_view accepted = "An accepted transfer cannot be changed or cancelled.";
constexpr std::string_view funds =
    "Not enough gold in your bank for this, including the first rent. Deposit gold at a banker.";

// The size must equal the number of entries: too small does not compile, and too large leaves
// empty pairs that an empty code would match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 34> reasons{{
    {"bid", "Auction bid."},
    {"premium", premium},
    {"premium_required", premium},
    {"capacity", limit},
    {"house_limit", limit},
    {"normal_limit", limit},
    {"guildhall_limit", limit},
    {"account_house_limit", limit},
    {"overflow", refund},
    {"refund_pending", refund},
    {"not_owner", owner},
    {"owner_required", owner},
    {"ineligible", "This action is not available for this house."},
    {"house_owned", "This house already has an owner."},
    {"unavailable", paused},
    {"world_unavailable", paused},
    {"clock_unavailable", paused},
    {"same_account", "Another character on your account leads this auction."},
    {"minimum_level", level},
    {"level_required", level},
    {"auction_expired", "The auction has ended. Refresh for the result."},
    {"town_ineligible", town},
    {"mainland_required", town},
    {"accepted_binding", accepted},
    {"accepted_terms_immutable", accepted},
    {"proposal_expired", "This transfer offer has expired."},
    {"identity_changed", "Your character changed. Log in again to refresh Houses."},
    {"operation_pending", "Finish or cancel the scheduled change first."},
    {"operation_missing", "There is no matching transfer or move-out request."},
    {"character_missing", "Log in again to load your character."},
    {"insufficient_funds", funds},
    {"insufficient_spendable_gold", funds},
    {"calendar_unavailable", "The next server-save date is unavailable. Try again later."},
    {"guild_leader_required", "Only a guild leader can acquire a guildhall."},
}};

// The position is the action kind, so entries must not be reordered. None may be empty, because
// every notice starts with an empty text and would count as done.
constexpr std::array<std::string_view, 7> done_texts{"Bid placed.",          "Transfer offer sent.",
                                                     "Transfer accepted.",   "Transfer offer rejected.",
                                                     "Transfer offer cancelled.", "Move-out scheduled.",
                                                     "Move-out cancelled."};

}  // namespace

// Codes match exactly, including case, and the first match wins.
std::string house_reason(std::string_view code) {
    for (const auto& [known, text] : reasons) {
        if (known == code) return std::string(text);
    }
    return "This action is unavailable. Refresh for current requirements.";
}

// A kind past the table gives an empty text. The view points at a literal and stays valid for the
// whole run.
std::string_view house_done_text(std::size_t kind) { return kind < done_texts.size() ? done_texts[kind] : ""; }

// Text may follow or precede the completion, but one in the middle with words on both sides does
// not count.
bool house_notice_is_done(std::string_view text) {
    for (const auto done : done_texts) {
        if (text.starts_with(done) || text.ends_with(done)) return true;
    }
    return false;
}

// An unknown reason still yields a full notice, ending in the general sentence.
std::string house_refund_notice(std::uint64_t amount, std::string_view reason) {
    return "Refund pending: " + kemu::ui::format::amount(amount) + " gold. " + house_reason(reason);
}

}  // namespace vandel::app::cyclopedia::houses
