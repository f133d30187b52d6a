// The charm controller: price requests, quotes, confirmation with its journal entry, the mutation and its
// resend, results, time-outs and the page's messages. UI thread.

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/numeric.hpp"
#include "client/app/cyclopedia/charms/charms.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/persist/paths.hpp"
#include "client/settings/charm_pending.hpp"

namespace vandel::app::cyclopedia::charms {

namespace {

using kemu::game::cyclopedia::CyclopediaCache;
using kemu::game::cyclopedia::CyclopediaMsg;
using Request = net::CyclopediaRequest;
using Tag = cyclopedia::CyclopediaMsg::Tag;

constexpr std::string_view requesting_price = "Requesting a price...";
constexpr std::string_view action_unavailable = "This action is unavailable.";
constexpr std::string_view price_timed_out = "Price request timed out. Try again.";
constexpr std::string_view state_changed = "State changed. Request a new price.";
constexpr std::string_view no_secure_request = "Could not create a secure request. Please retry.";
constexpr std::string_view request_too_large = "The quoted request is too large. Refresh and try again.";
constexpr std::string_view recovery_not_saved = "Could not save local recovery. Please try again.";
constexpr std::string_view waiting = "Waiting for the server...";
constexpr std::string_view retrying = "Retrying the same operation...";
constexpr std::string_view no_reply = "No reply yet. Retry the same operation safely.";
constexpr std::string_view reply_not_saved = "Server replied, but recovery could not be saved. Retry the same operation.";
constexpr std::string_view journal_unreadable = "Pending operation could not be read. Purchases are blocked to protect recovery.";
constexpr std::string_view journal_in_use =
    "Another client is using this character's charms. Purchases are blocked to protect recovery.";
constexpr std::string_view unresolved = "An operation is unresolved. Refreshing state before retry.";
constexpr std::string_view not_done = "This action is unavailable. Refresh to continue.";

void set_status(CharmsUi& ui, std::string_view text) { ui.status = std::string(text); }

bool online(const CharmEnv& env) { return static_cast<bool>(env.send); }

// Elapsed whole seconds from `since` to `now`, 0 when the clock reads earlier.
bool overdue(kemu::base::SteadyTime since, kemu::base::SteadyTime now) {
    if (now <= since) return false;
    return std::chrono::duration_cast<std::chrono::seconds>(now - since) >= reply_timeout;
}

// The state matches the quote: same revision and catalogue.
bool quote_matches_state(const kc::CharmQuote& quote, const CyclopediaCache& cache) {
    return cache.charm_state && cache.charm_state->revision == quote.expected_revision &&
           cache.charm_state->catalog_hash == quote.catalog_hash;
}

std::string request_id(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const auto b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

// The text of the result of a mutation: "Charm change saved." only for a change the server committed (a replay is
// the server confirming the change it had already made); a code of "ok" on any other outcome says what the server
// said instead.
std::string result_text(const kc::CharmResult& result) {
    const bool made = result.status == kc::CharmResultStatus::Committed || result.status == kc::CharmResultStatus::Replayed;
    if (result.code == "ok" && !made) {
        return result.message.empty() || result.message == result.code ? std::string(not_done) : result.message;
    }
    return charm_message(result.code, result.message);
}

float clamp_offset(float offset, float max) { return std::max(0.0f, std::min(offset, max)); }

// One wheel step of a list: the offset first limited to its maximum, moved, then kept in 0 to max.
float wheel(float offset, float max, float step, float notches) {
    if (!std::isfinite(notches)) return offset;
    return clamp_offset(std::min(offset, max) - step * notches, max);
}

}  // namespace

bool os_random(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t n = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

bool ready(const CharmsUi& ui, const CyclopediaCache& cache) {
    return ui.state_fresh && cache.charm_state && cache.charms_list && cache.charms_list->version == cache.charm_state->catalog_hash;
}

void request_charms(CharmsUi& ui, CharmEnv& env) {
    ensure_charm_journal(ui, env);
    std::string version = env.cache.charms_list ? env.cache.charms_list->version : std::string();
    // Offline the list cannot be asked: the tab shows that it could not be loaded, with Retry.
    if (!online(env)) {
        env.cache.charms_unavailable = true;
        return;
    }
    env.cache.charms_unavailable = false;
    env.cache.expect_charms(env.now);
    // A send the network side can no longer take runs into the list's deadline.
    env.send(Request{Request::Charms{std::move(version)}});
}

void begin_charm_action(CharmsUi& ui, CharmEnv& env, kc::CharmAction action) {
    ensure_charm_journal(ui, env);
    if (ui.pending || ui.blocked || !ready(ui, env.cache) || !online(env)) return;
    const std::uint64_t revision = env.cache.charm_state->revision;
    if (!env.send(Request{Request::CharmQuote{action, revision}})) return;
    ui.quote_request = CharmQuoteRequest{std::move(action), revision, env.now};
    ui.quote.reset();
    set_status(ui, requesting_price);
}

void confirm_charm_action(CharmsUi& ui, CharmEnv& env) {
    ensure_charm_journal(ui, env);
    if (ui.pending || ui.blocked || !ready(ui, env.cache) || !ui.quote || !ui.quote->eligible ||
        !quote_matches_state(*ui.quote, env.cache) || !online(env)) {
        return;
    }
    // 1. A request id from the system's secure source.
    std::array<std::uint8_t, 24> bytes{};
    if (!env.random || !env.random(bytes)) {
        set_status(ui, no_secure_request);
        return;
    }
    kc::CharmMutation mutation{request_id(bytes), ui.quote->expected_revision, ui.quote->quote_id, ui.quote->action};
    // 2. A request too long to send is refused before anything is written; so is one the journal could not read
    //    back (its record would be over the reader's limit), which no request within the limit can be. Without a
    //    character the journal cannot be written at all: the save below says so.
    Request request{Request::CharmMutate{mutation}};
    const bool journal_readable = !env.identity || ui.journal.text_for(env.identity, mutation).has_value();
    if (request.to_json().size() > max_mutate_bytes || !journal_readable) {
        set_status(ui, request_too_large);
        return;
    }
    // 3. Journaled before it is sent.
    if (auto saved = save_charm_pending(ui, env, mutation); !saved) {
        spdlog::error("charms: pending operation could not be saved e={}", saved.error());
        set_status(ui, recovery_not_saved);
        return;
    }
    ui.pending = mutation;
    ui.quote.reset();
    ui.quote_request.reset();
    // 4. Sent. A send the network side no longer takes shows as not sent: the journaled mutation waits for Retry.
    if (env.send(std::move(request))) {
        ui.sent_at = env.now;
        set_status(ui, waiting);
    } else {
        ui.sent_at.reset();
        set_status(ui, journaled_not_sent);
    }
}

void retry_charm_action(CharmsUi& ui, CharmEnv& env) {
    ensure_charm_journal(ui, env);
    if (!ready(ui, env.cache) || ui.sent_at || ui.blocked || !ui.pending || !online(env)) return;
    if (!env.send(Request{Request::CharmMutate{*ui.pending}})) return;
    ui.sent_at = env.now;
    set_status(ui, retrying);
}

void absorb_charms(CharmsUi& ui, CharmEnv& env, const CyclopediaMsg& message) {
    ensure_charm_journal(ui, env);
    if (std::holds_alternative<kc::CharmState>(message.value)) {
        ui.state_fresh = true;
    } else if (const auto* quote = std::get_if<kc::CharmQuote>(&message.value)) {
        // Only the answer to the outstanding request, at the revision sent and still held, for this catalogue.
        if (ui.quote_request && quote->action == ui.quote_request->action &&
            quote->expected_revision == ui.quote_request->expected_revision && quote_matches_state(*quote, env.cache)) {
            ui.quote_request.reset();
            if (quote->eligible) {
                ui.quote = *quote;
                ui.status.reset();
            } else {
                ui.status = quote->reason ? charm_message(*quote->reason, *quote->reason) : std::string(action_unavailable);
            }
        }
    } else if (const auto* result = std::get_if<kc::CharmResult>(&message.value)) {
        ui.state_fresh = true;
        ensure_charm_journal(ui, env);
        if (ui.pending && result->request_id == ui.pending->request_id) {
            if (save_charm_pending(ui, env, std::nullopt)) {
                ui.pending.reset();
                ui.sent_at.reset();
                ui.status = result_text(*result);
            } else {
                ui.sent_at.reset();
                set_status(ui, reply_not_saved);
            }
        }
    }
    // After any message: a held quote whose state has gone is dropped.
    if (ui.quote && !quote_matches_state(*ui.quote, env.cache)) {
        ui.quote.reset();
        set_status(ui, state_changed);
    }
}

void poll_charm_timeouts(CharmsUi& ui, CharmEnv& env) {
    if (ui.sent_at && overdue(*ui.sent_at, env.now)) {
        ui.sent_at.reset();
        set_status(ui, no_reply);
    }
    if (ui.quote_request && overdue(ui.quote_request->requested_at, env.now)) {
        ui.quote_request.reset();
        set_status(ui, price_timed_out);
    }
}

std::expected<void, std::string> save_charm_pending(CharmsUi& ui, CharmEnv& env, const std::optional<kc::CharmMutation>& mutation) {
    return ui.journal.write(env.identity, env.records, mutation);
}

void ensure_charm_journal(CharmsUi& ui, CharmEnv& env) {
    if (!env.identity || ui.journal.identity() == env.identity) return;
    // The journal is held by one client at a time; while another client of this configuration directory holds
    // it, or its record cannot be read, this one changes nothing.
    const auto opened = ui.journal.open(*env.identity, env.records);
    ui.state_fresh = false;
    ui.pending = opened.entry;
    ui.sent_at.reset();
    ui.blocked = opened.blocked();
    using Found = Journal<kc::CharmMutation>::Found;
    switch (opened.found) {
        case Found::InUse: set_status(ui, journal_in_use); break;
        case Found::Unreadable: set_status(ui, journal_unreadable); break;
        case Found::Pending: set_status(ui, unresolved); break;
        case Found::Nothing: break;
    }
}

void refuse_charm_purchase(CharmsUi& ui, CharmEnv& env) {
    ensure_charm_journal(ui, env);
    if (auto why = purchase_refusal(ui, env.cache, ready(ui, env.cache))) ui.status = std::move(*why);
}

bool is_charm_msg(const app::cyclopedia::CyclopediaMsg& msg) {
    return msg.tag >= Tag::CharmCategory && msg.tag <= Tag::CharmCreaturesScrollTo;
}

void apply_charm_msg(CharmsUi& ui, CharmEnv& env, const app::cyclopedia::CyclopediaMsg& msg) {
    const auto& cache = env.cache;
    const bool is_ready = ready(ui, cache);
    const auto bits = charm_controls(ui, cache, is_ready);
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    const float amount = [&] {
        const auto* f = std::get_if<float>(&msg.payload);
        return f && std::isfinite(*f) ? *f : 0.0f;
    }();
    // A scroll bar's offset is kept in 0 to the list's end; one that is not a finite number is refused.
    const auto scroll_to = [&](float& offset, float max) {
        const auto* f = std::get_if<float>(&msg.payload);
        if (const auto to = f ? kemu::base::finite_clamped(*f, 0, max) : std::nullopt) offset = *to;
    };
    const auto key_payload = [&]() -> std::optional<kc::CharmKey> {
        if (number && *number < kc::charm_key_names.size()) return static_cast<kc::CharmKey>(*number);
        if (const auto* text = std::get_if<std::string>(&msg.payload)) {
            const auto it = std::ranges::find(kc::charm_key_names, *text);
            if (it != kc::charm_key_names.end()) return static_cast<kc::CharmKey>(it - kc::charm_key_names.begin());
        }
        return std::nullopt;
    };
    const float cards_max = [&] {
        const std::size_t n = env.built_rows;
        const float content = n == 0 ? 0.0f : static_cast<float>((n + 2) / 3) * card_pitch + 4;
        return std::max(content - cards_view, 0.0f);
    }();
    const float description_max = std::max(line_pitch * static_cast<float>(env.built_lines) - description_view, 0.0f);
    const auto creatures_max = [&] {
        return std::max(creature_pitch * static_cast<float>(charm_creatures(ui, cache).size()) - creatures_view, 0.0f);
    };

    switch (msg.tag) {
        case Tag::CharmCategory:
            if (!number || *number > 1) return;
            ui.tab = static_cast<std::uint8_t>(*number);
            ui.cards_offset = 0;
            ui.selected.reset();
            ui.picked_creature.reset();
            return;
        case Tag::SelectCharm: {
            const auto key = key_payload();
            if (!key) return;
            ui.selected = key;
            const auto* state = cache.charm_state ? &*cache.charm_state : nullptr;
            ui.grade = state && state->grades.contains(*key) ? static_cast<std::uint8_t>(std::min(state->owned(*key) + 1, 3)) : 1;
            ui.description_offset = 0;
            ui.creatures_offset = 0;
            return;
        }
        case Tag::SelectGrade:
            if (!number || *number > 255) return;
            ui.grade = static_cast<std::uint8_t>(*number);
            ui.description_offset = 0;
            return;
        case Tag::SelectCreature: {
            if (!number || !cache.charm_state) return;
            for (const auto& c : cache.charm_state->creatures) {
                if (c.id == *number) {
                    ui.picked_creature = c.monster;
                    return;
                }
            }
            return;
        }
        case Tag::FocusCreatureSearch: ui.search_focus = true; return;
        case Tag::ClearCreatureSearch:
            ui.search.clear();
            ui.creatures_offset = 0;
            return;
        case Tag::PurchaseCharm:
            if (bits.purchase && ui.selected) begin_charm_action(ui, env, kc::CharmAction{kc::CharmAction::Purchase{*ui.selected, ui.grade}});
            return;
        case Tag::AssignCharm:
            if (bits.assign && ui.picked_creature && ui.selected) {
                begin_charm_action(ui, env, kc::CharmAction{kc::CharmAction::Assign{*ui.selected, *ui.picked_creature}});
            }
            return;
        case Tag::ClearCharm:
            if (bits.clear && ui.selected) begin_charm_action(ui, env, kc::CharmAction{kc::CharmAction::Clear{*ui.selected}});
            return;
        case Tag::ResetCharms:
            if (bits.reset) begin_charm_action(ui, env, kc::CharmAction{kc::CharmAction::Reset{}});
            return;
        case Tag::RequestCharms: request_charms(ui, env); return;
        case Tag::RetryCharmOperation: retry_charm_action(ui, env); return;
        case Tag::ConfirmCharmAction: confirm_charm_action(ui, env); return;
        case Tag::DropCharmQuote: ui.quote.reset(); return;
        case Tag::CharmCardsScroll: ui.cards_offset = wheel(ui.cards_offset, cards_max, card_pitch, amount); return;
        case Tag::CharmCardsScrollTo: scroll_to(ui.cards_offset, cards_max); return;
        case Tag::CharmDescriptionScroll:
            ui.description_offset = wheel(ui.description_offset, description_max, 32, amount);
            return;
        case Tag::CharmDescriptionScrollTo: scroll_to(ui.description_offset, description_max); return;
        case Tag::CharmCreaturesScroll:
            ui.creatures_offset = wheel(ui.creatures_offset, creatures_max(), creature_pitch, amount);
            return;
        case Tag::CharmCreaturesScrollTo: scroll_to(ui.creatures_offset, creatures_max()); return;
        default: return;
    }
}

}  // namespace vandel::app::cyclopedia::charms
