// The house operation flow: terms asked for an action of the selected house, the quote taken or refused, the
// held terms confirmed into a mutation that is journaled before it is sent, the pending mutation sent again
// unchanged, the result and error answers, and the time-outs. Only a result that answers the pending request
// id resolves it. Then the cyclopedia feature's steps of the flow, a line each, and the houses' messages of the
// cyclopedia window. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/houses/controller.hpp"
#include "client/app/cyclopedia/houses/form.hpp"
#include "client/app/cyclopedia/houses/list.hpp"
#include "client/app/cyclopedia/houses/messages.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/houses/texts.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

using Request = net::CyclopediaRequest;
using namespace std::chrono_literals;

constexpr auto reply_wait = 5s;
constexpr const char* checking_notice = "Checking the price and requirements...";
constexpr const char* waiting_notice = "Waiting for server receipt...";

// Whole seconds from `since` to `now`, never negative.
std::int64_t elapsed_seconds(kemu::base::SteadyTime since, kemu::base::SteadyTime now) {
    return now <= since ? 0 : std::chrono::duration_cast<std::chrono::seconds>(now - since).count();
}

// The local instant `seconds` after `now`; none when the monotonic clock cannot hold it (the terms then lapse at
// the next frame). The span is compared in whole seconds, never scaled to the clock's nanoseconds, where it would
// overflow.
std::optional<kemu::base::SteadyTime> deadline_after(kemu::base::SteadyTime now, std::int64_t seconds) {
    const auto room = std::chrono::floor<std::chrono::seconds>(kemu::base::SteadyTime::max() - now).count();
    if (seconds > room) return std::nullopt;
    return now + std::chrono::seconds(seconds);
}

// 24 bytes of the system's random source; none when it fails.
std::optional<std::array<std::uint8_t, 24>> random_request_bytes() {
    std::array<std::uint8_t, 24> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n <= 0) return std::nullopt;
        filled += static_cast<std::size_t>(n);
    }
    return bytes;
}

// The guards terms, confirm and retry share: the journal belongs to the character in play, the selected
// house's state is current and held, and house changes are not blocked.
bool house_ready(const HousesUi& ui, const wire::HousesCache& cache, const std::optional<persist::CharacterKey>& identity) {
    return identity && ui.journal.identity() == identity && ui.state_fresh && cache.state && ui.selected &&
           *ui.selected == cache.state->house_id && !ui.blocked;
}

}  // namespace

void request_house_terms(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, std::uint8_t kind) {
    const auto action = house_action(ui, cache, kind);
    if (!action) return;
    ensure_house_journal(ui, cache, env);
    if (!house_ready(ui, cache, env.identity) || ui.pending || ui.terms_request || !action->valid()) return;
    if (!house_permission(*cache.state, kind).enabled) return;
    Request request{Request::HouseQuote{cache.state->house_id, cache.state->generation, cache.state->revision, *action}};
    if (!env.send || request.to_json().empty()) return;
    if (!env.send(request)) return;
    ui.terms_request = HouseTermsRequest{*action, cache.state->generation, cache.state->revision,
                                         cache.state->house_id, env.now};
    ui.shortfall.reset();
    ui.notice = checking_notice;
}

void confirm_house_action(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env) {
    ensure_house_journal(ui, cache, env);
    const auto now = env.now;
    // 1. Every guard, silently.
    if (!house_ready(ui, cache, env.identity) || ui.pending || !env.send || !ui.quote) return;
    const wire::HouseQuote quote = *ui.quote;
    if (!quote.eligible || !ui.quote_deadline || now >= *ui.quote_deadline) return;
    if (cache.state->house_id != quote.house_id || cache.state->generation != quote.generation ||
        cache.state->revision != quote.revision || !house_permission(*cache.state, quote.action.value.index()).enabled) {
        return;
    }
    if (!quote.quote_id) return;
    // 2. The mutation with a fresh request id, on exactly the quoted terms.
    const auto bytes = random_request_bytes();
    if (!bytes) return;
    wire::HouseMutation mutation{house_request_id(*bytes), quote.house_id, quote.generation, quote.revision,
                                 *quote.quote_id, quote.action};
    if (!mutation.valid()) return;
    Request request{Request::HouseMutate{mutation}};
    if (request.to_json().empty()) return;
    // 3. Journaled before anything is sent.
    if (!save_house_pending(ui, env, settings::HousePending{mutation, quote})) {
        ui.notice = "Could not save recovery. No request was sent.";
        return;
    }
    ui.pending = mutation;
    ui.pending_quote = quote;
    ui.quote.reset();
    ui.quote_deadline.reset();
    // 4. Sent. A send the network side no longer takes shows as not sent: the journaled operation waits for Retry.
    if (!env.send(std::move(request))) {
        ui.mutation_sent_at.reset();
        ui.notice = std::string(journaled_not_sent);
        spdlog::warn("cyclopedia: house operation not sent house={} op={}", mutation.house_id, mutation.action.op());
        return;
    }
    ui.mutation_sent_at = now;
    ui.notice = waiting_notice;
    spdlog::info("cyclopedia: house operation sent house={} op={}", mutation.house_id, mutation.action.op());
}

bool house_retry_enabled(const HousesUi& ui, const wire::HousesCache& cache, const std::optional<persist::CharacterKey>& identity) {
    return ui.pending && house_ready(ui, cache, identity) && !ui.mutation_sent_at;
}

void retry_house_operation(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env) {
    ensure_house_journal(ui, cache, env);
    if (!house_retry_enabled(ui, cache, env.identity) || !env.send) return;
    if (!env.send(Request{Request::HouseMutate{*ui.pending}})) return;
    ui.mutation_sent_at = env.now;
    ui.notice = "Retrying the exact pending operation...";
}

void absorb_house_flow(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, const wire::HouseMsg& message) {
    const auto now = env.now;
    if (const auto* q = std::get_if<wire::HouseQuote>(&message.value)) {
        // 1. Only the answer to the terms asked, within 4 whole seconds, for the state held.
        const auto& asked = ui.terms_request;
        if (asked && asked->house_id == q->house_id && asked->generation == q->generation &&
            asked->revision == q->revision && asked->action == q->action && elapsed_seconds(asked->sent_at, now) <= 4 &&
            cache.state && cache.state->house_id == q->house_id && cache.state->generation == q->generation &&
            cache.state->revision == q->revision) {
            ui.terms_request.reset();
            if (q->eligible && q->quote_id && q->quote_expires_at > q->server_now) {
                ui.quote = *q;
                ui.quote_deadline = deadline_after(now, q->quote_expires_at - q->server_now);
                ui.editing_field.reset();
                ui.notice.reset();
            } else if (!q->reason) {
                ui.notice.reset();
            } else if (std::holds_alternative<wire::HouseAction::Bid>(q->action.value) &&
                       (*q->reason == "insufficient_spendable_gold" || *q->reason == "insufficient_funds")) {
                // 2. A bid short of gold: how much it needs (the first rent and the maximum).
                std::optional<std::uint64_t> rent;
                if (q->cost.first_rent) {
                    rent = static_cast<std::uint64_t>(*q->cost.first_rent);
                } else if (cache.catalog) {
                    const auto it = std::ranges::find(cache.catalog->rows, q->house_id, &wire::HouseCatalogRow::id);
                    if (it != cache.catalog->rows.end()) rent = static_cast<std::uint64_t>(it->rent);
                }
                const auto maximum = static_cast<std::uint64_t>(
                    q->cost.maximum.value_or(std::get<wire::HouseAction::Bid>(q->action.value).maximum));
                HouseShortfall shortfall;
                if (rent && *rent <= UINT64_MAX - maximum) shortfall.gold = *rent + maximum;
                ui.shortfall = shortfall;
                ui.notice.reset();
            } else {
                ui.notice = house_reason(*q->reason);
            }
        }
    } else if (const auto* r = std::get_if<wire::HouseResult>(&message.value)) {
        if (ui.pending && ui.pending->request_id == r->request_id && ui.pending->house_id == r->state.house_id) {
            ui.mutation_sent_at.reset();
            const std::uint32_t house = r->state.house_id;
            // Only a committed "ok" is a success, or a replayed one: the server confirms a change it had made
            // before (a retry after the answer was lost). A rejected or stale answer says what the server says,
            // and one that says nothing still ends in words.
            const bool made = r->status == wire::HouseResultStatus::Committed ||
                              r->status == wire::HouseResultStatus::Replayed;
            const bool done = made && r->code == "ok";
            std::string text = done ? std::string(house_done_text(ui.pending->action.value.index())) : r->message;
            if (text.empty()) text = house_reason(r->code);
            // 1. A store error keeps the operation; any other answer resolves it once the journal says so.
            if (r->code == "store_error") {
                ui.notice = r->message + " Retry the same operation.";
            } else if (!save_house_pending(ui, env, std::nullopt)) {
                ui.notice = "Receipt received, but recovery could not be saved. Retry the same operation.";
            } else {
                ui.pending.reset();
                ui.pending_quote.reset();
                ui.notice = ui.selected == house ? text : "House #" + std::to_string(house) + ": " + text;
                spdlog::info("cyclopedia: house operation resolved house={} status={} code={}", house,
                             static_cast<int>(r->status), r->code);
            }
            // 2. The selected house's state: confirmed by the result, or asked for again.
            bool refresh = false;
            if (ui.selected == house) {
                ui.state_fresh = cache.state && *cache.state == r->state;
                refresh = !ui.state_fresh;
                if (ui.state_fresh) ui.state_requested_at.reset();
            } else {
                ui.state_fresh = false;
                refresh = ui.selected.has_value();
            }
            if (refresh) {
                ui.state_requested_at = now;
                if (ui.notice) *ui.notice += " Refreshing selected house...";
                if (env.send) env.send(Request{Request::HouseState{*ui.selected}});
            }
            if (r->code != "store_error") request_house_listing(ui, cache, env);
        }
    } else if (const auto* e = std::get_if<wire::HouseServerError>(&message.value)) {
        if (!e->house_id || ui.selected == e->house_id) {
            ui.state_fresh = false;
            ui.state_requested_at.reset();
            ui.quote.reset();
            ui.quote_deadline.reset();
            ui.terms_request.reset();
            ui.mutation_sent_at.reset();
            ui.notice = e->message + " Refresh, then retry any pending operation unchanged.";
        }
    }
    // After every house message: held terms for a state that moved on go.
    if (ui.quote && (!cache.state || cache.state->house_id != ui.quote->house_id ||
                     cache.state->generation != ui.quote->generation || cache.state->revision != ui.quote->revision)) {
        ui.quote.reset();
        ui.quote_deadline.reset();
        ui.notice = "State changed. Request fresh terms.";
    }
}

void house_flow_upkeep(HousesUi& ui, const PageEnv& env) {
    const auto now = env.now;
    const auto overdue = [&](const std::optional<kemu::base::SteadyTime>& since) {
        return since && elapsed_seconds(*since, now) >= reply_wait.count();
    };
    if (overdue(ui.mutation_sent_at)) {
        ui.mutation_sent_at.reset();
        ui.notice = "No reply yet. Retry the same operation safely.";
    }
    if (ui.terms_request && overdue(ui.terms_request->sent_at)) {
        ui.terms_request.reset();
        ui.notice = "Terms request timed out. Refresh and try again.";
    }
    if (overdue(ui.state_requested_at)) {
        ui.state_requested_at.reset();
        ui.state_fresh = false;
        ui.notice = "House state unavailable. Refresh to retry.";
    }
    if (ui.quote && (!ui.quote_deadline || now >= *ui.quote_deadline)) {
        ui.quote.reset();
        ui.quote_deadline.reset();
        ui.notice = "Terms expired. Request a fresh quote.";
    }
}

}  // namespace vandel::app::cyclopedia::houses

// ---- The feature's steps of the flow.

namespace vandel {

namespace h = app::cyclopedia::houses;

void app::cyclopedia::CyclopediaFeature::request_house_terms(std::uint8_t kind) {
    h::request_house_terms(ui.houses, cache.houses, page_env(core.clock.now()), kind);
}

void app::cyclopedia::CyclopediaFeature::confirm_house_action() {
    // While a mouse button other than the left one is held, confirming is ignored.
    if (core.routing.other_button_held) return;
    h::confirm_house_action(ui.houses, cache.houses, page_env(core.clock.now()));
}

void app::cyclopedia::CyclopediaFeature::retry_house_operation() {
    h::retry_house_operation(ui.houses, cache.houses, page_env(core.clock.now()));
}

bool app::cyclopedia::CyclopediaFeature::house_retry_enabled() const {
    return h::house_retry_enabled(ui.houses, cache.houses, core.character);
}

void app::cyclopedia::CyclopediaFeature::absorb_house_flow(const kemu::game::cyclopedia::houses::HouseMsg& message, kemu::base::SteadyTime now) {
    h::absorb_house_flow(ui.houses, cache.houses, page_env(now), message);
}

void app::cyclopedia::CyclopediaFeature::house_flow_upkeep(kemu::base::SteadyTime now) { h::house_flow_upkeep(ui.houses, page_env(now)); }

namespace app::cyclopedia::houses {

bool apply_house_message(app::Core& core, const app::cyclopedia::CyclopediaMsg& msg) {
    auto& cyclopedia = core.feature<CyclopediaFeature>();
    using Tag = app::cyclopedia::CyclopediaMsg::Tag;
    auto& ui = cyclopedia.ui.houses;
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    const auto* amount = std::get_if<float>(&msg.payload);
    switch (msg.tag) {
        case Tag::SelectHouse:
            if (number && *number <= UINT32_MAX) cyclopedia.select_house(static_cast<std::uint32_t>(*number));
            return true;
        case Tag::RefreshHouses: cyclopedia.enter_houses(); return true;
        case Tag::RequestHouseQuote:
            if (number && *number <= 6) cyclopedia.request_house_terms(static_cast<std::uint8_t>(*number));
            return true;
        case Tag::ConfirmHouseAction: cyclopedia.confirm_house_action(); return true;
        case Tag::RetryHouseOperation: cyclopedia.retry_house_operation(); return true;
        case Tag::DropHouseQuote:
            ui.quote.reset();
            ui.quote_deadline.reset();
            return true;
        case Tag::NextHouseFilter: {
            const auto& catalog = cyclopedia.cache.houses.catalog;
            switch (number ? *number : 4) {
                case 0: ui.town_filter = next_house_town(catalog ? catalog->rows : decltype(catalog->rows){}, ui.town_filter); break;
                case 1: ui.state_filter = next_house_option(house_state_options, ui.state_filter); break;
                case 2: ui.kind_filter = next_house_option(house_kind_options, ui.kind_filter); break;
                case 3: ui.sort = next_house_option(house_sort_options, ui.sort); break;
                default: return true;
            }
            ui.list_scroll = 0;
            std::string shown;
            for (const auto* row : shown_houses(ui, cyclopedia.cache.houses,
                                                core.character ? std::optional<std::string_view>(core.character->character) : std::nullopt)) {
                shown += (shown.empty() ? "" : ",") + std::to_string(row->id);
            }
            spdlog::info("houses: list filtered town={} state={} kind={} sort={} shown={}", ui.town_filter.value_or(0),
                         ui.state_filter, ui.kind_filter, ui.sort, shown.empty() ? "-" : shown);
            return true;
        }
        case Tag::HouseListScrollTo:
            if (amount) scroll_house_list_to(core, *amount);
            return true;
        case Tag::HouseListScroll:
            if (amount) scroll_house_list(core, *amount);
            return true;
        case Tag::FocusHouseField:
            if (number && *number <= 3) focus_house_field(core, static_cast<std::uint8_t>(*number));
            return true;
        case Tag::ShowHouseOnMap: show_house_on_map(core); return true;
        case Tag::SelectHouseFloor:
            if (number && *number <= 15) pick_house_floor(ui, static_cast<std::uint8_t>(*number));
            return true;
        case Tag::HousePreviewButton:
            if (number) house_preview_control(ui, static_cast<std::uint8_t>(std::min<std::uint64_t>(*number, 255)));
            return true;
        case Tag::HousePreviewWheel:
            if (amount) house_preview_wheel(ui, *amount);
            return true;
        default: return false;
    }
}

}  // namespace app::cyclopedia::houses

}  // namespace vandel
