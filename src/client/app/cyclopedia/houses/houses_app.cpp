// The house controller (controller.hpp): the journal check that ties it to the character in play, the journal
// writer, the listing and house requests, the reactions to house answers in the world merge and the per-frame
// upkeep; then the cyclopedia feature's house steps, each handing it the controller's state, the house cache and
// the page's environment in a line. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/houses/controller.hpp"
#include "client/app/cyclopedia/houses/form.hpp"
#include "client/app/cyclopedia/houses/texts.hpp"
#include "client/persist/paths.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

using Request = net::CyclopediaRequest;

}  // namespace

// Compares the journal's identity with the character in play and acts only when they differ, so it
// can run before each step and on each frame. Callers must expect it to replace the whole of `ui`,
// the selection and the pending operation included.
void ensure_house_journal(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env) {
    const auto& character = env.identity;
    // 1. No character in play: what belonged to the last one goes.
    if (!character) {
        // Only a journal tied to a character triggers the reset; later calls without a character
        // leave the state alone.
        if (ui.journal.identity()) {
            ui = HousesUi{};
            cache.clear_session();
        }
        return;
    }
    // 2. Loaded for this character already.
    if (ui.journal.identity() == character) return;
    // A change of character clears first and opens after, so nothing pending or selected for the
    // last one mixes with the new journal. On a first open there is no identity yet, and selection
    // and filters stay.
    if (ui.journal.identity()) {
        cache.clear_session();
        ui = HousesUi{};
    }
    // 3. The journal is held by one client at a time: while another client of this configuration directory
    //    holds it, or its record cannot be read, this one changes nothing.
    auto opened = ui.journal.open(*character, env.records);
    // A state received before the journal was opened does not count: `house_ready` refuses terms,
    // confirm and retry until the selected house's state arrives again.
    ui.state_fresh = false;
    ui.blocked = opened.blocked();
    // The restored operation gets no `mutation_sent_at`, so it is not awaited;
    // `house_retry_enabled` allows it once the house state is fresh and nothing is blocked.
    if (opened.entry) {
        ui.pending = std::move(opened.entry->first);
        ui.pending_quote = std::move(opened.entry->second);
    }
    using Found = Journal<settings::HousePending>::Found;
    switch (opened.found) {
        case Found::InUse: ui.notice = journal_in_use_notice; break;
        case Found::Unreadable: ui.notice = blocked_notice; break;
        case Found::Pending: ui.notice = unresolved_notice; break;
        case Found::Nothing: break;
    }
}

// Writes the record only and leaves `ui.pending` to the caller. `confirm_house_action` must see it
// succeed before sending, and `absorb_house_flow` passes none to clear the record before it
// forgets the operation.
std::expected<void, std::string> save_house_pending(HousesUi& ui, const PageEnv& env,
                                                    const std::optional<settings::HousePending>& pending) {
    return ui.journal.write(env.identity, env.records, pending);
}

// One request covers both the catalogue and the listing. Without a sender it returns before
// touching `listing_deferred`, so a listing already deferred stays due.
void request_house_listing(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env) {
    if (!env.send) return;
    // The cache's deadlines run before the assemblies are looked at, so the decision to defer
    // rests on their state as of now.
    cache.poll(env.now);
    if (cache.catalog_assembly || cache.listing_assembly) {
        // Picked up again by `absorb_house_message` or `house_upkeep` once neither assembly is
        // open.
        ui.listing_deferred = true;
        return;
    }
    ui.listing_deferred = false;
    cache.expect_catalog(env.now);
    cache.expect_listing(env.now);
    // The version of the held catalogue goes with the request; with none held, no version is sent.
    std::optional<std::string> version;
    if (cache.catalog) version = cache.catalog->version;
    spdlog::debug("cyclopedia: house listing asked version={}", version.value_or("none"));
    env.send(Request{Request::Houses{std::move(version)}});
}

// Also serves as a refresh: choosing the selected house again keeps its view, typed bid and held
// terms but asks for its state anew. The pending operation is left alone whichever house is
// chosen.
void select_house(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, std::uint32_t house_id) {
    ensure_house_journal(ui, cache, env);
    // 1. Another house starts a fresh view, bid and terms.
    if (ui.selected != house_id) {
        ui.preview_floor.reset();
        ui.preview_pan_x = ui.preview_pan_y = 0;
        ui.preview_zoom = 1.0f;
        ui.maximum_text.clear();
        ui.editing_field.reset();
        ui.quote.reset();
        ui.quote_deadline.reset();
        ui.terms_request.reset();
        ui.shortfall.reset();
    }
    // Until the answer arrives the house counts as not current, which holds back terms, confirm
    // and retry. The wait starts even without a sender, so `house_flow_upkeep` ends it with a
    // notice after 5 seconds.
    ui.selected = house_id;
    ui.state_fresh = false;
    ui.state_requested_at = env.now;
    cache.select(house_id);
    // 2. Its state, and its preview unless two others are under way.
    if (!env.send) return;
    env.send(Request{Request::HouseState{house_id}});
    std::optional<std::string> version;
    if (const auto* held = cache.preview(house_id)) version = held->version;
    // A true result means that the preview must not be asked for now, so the request is skipped.
    if (cache.expect_preview(house_id, env.now)) return;
    env.send(Request{Request::HousePreview{house_id, std::move(version)}});
}

// The journal comes first because it may reset the selection or restore a pending operation. That
// operation's house then takes precedence over the one selected before.
void enter_houses(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env) {
    ensure_house_journal(ui, cache, env);
    request_house_listing(ui, cache, env);
    if (ui.pending) {
        select_house(ui, cache, env, ui.pending->house_id);
    } else if (ui.selected) {
        select_house(ui, cache, env, *ui.selected);
    }
}

// Runs after the cache has applied the message, so it judges by what the cache now holds rather
// than by the message alone.
void absorb_house_message(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, const wire::HouseMsg& message) {
    if (const auto* chunk = std::get_if<wire::HouseChunk>(&message.value)) {
        // True only for the chunk that finished the catalogue: no assembly is open, no error is
        // set, and the held version is the chunk's.
        if (!cache.catalog_assembly && !cache.catalog_error && cache.catalog && cache.catalog->version == chunk->v) {
            spdlog::debug("cyclopedia: house catalogue complete version={} rows={}", chunk->v, cache.catalog->rows.size());
        }
    } else if (const auto* listing = std::get_if<wire::HouseListingChunk>(&message.value)) {
        if (!cache.listing_assembly && !cache.listing_error && cache.listing && cache.listing->snapshot == listing->snapshot) {
            spdlog::debug("cyclopedia: house listing complete snapshot={} rows={}", listing->snapshot,
                          cache.listing->rows.size());
        }
    } else if (const auto* state = std::get_if<wire::HouseState>(&message.value)) {
        // The selected house's state, when the cache kept it, is current.
        if (ui.selected == state->house_id && cache.state == *state) {
            ui.state_fresh = true;
            ui.state_requested_at.reset();
            // Only an empty field is filled, so a bid being typed survives a refresh. A leading
            // maximum of 5000 becomes "5000", which `house_number` reads back unchanged.
            if (ui.maximum_text.empty() && state->own.leading_maximum) {
                ui.maximum_text = std::to_string(*state->own.leading_maximum);
            }
        }
    } else if (const auto* same = std::get_if<wire::PreviewSame>(&message.value)) {
        // A preview the cache cannot match is asked for whole.
        const auto error = cache.preview_errors.find(same->house_id);
        // The sender is tested before `expect_preview`, so no preview is expected that could not
        // be asked for.
        if (error != cache.preview_errors.end() && error->second == wire::HouseCacheError::Unmatched && env.send &&
            !cache.expect_preview(same->house_id, env.now)) {
            env.send(Request{Request::HousePreview{same->house_id, std::nullopt}});
        }
    }
    // The flow comes after the freshness update and may ask for the listing itself. That clears or
    // sets `listing_deferred`, so the check below does not send a second request.
    absorb_house_flow(ui, cache, env, message);
    // After every house message: the deferred listing once nothing is arriving.
    if (ui.listing_deferred && !cache.catalog_assembly && !cache.listing_assembly) request_house_listing(ui, cache, env);
}

// The order matters: the journal check first, so the time-outs act on the current character's
// state, then the cache's deadlines, so an assembly that ends there frees the deferred listing in
// the same frame.
void house_upkeep(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env) {
    ensure_house_journal(ui, cache, env);
    cache.poll(env.now);
    if (ui.listing_deferred && !cache.catalog_assembly && !cache.listing_assembly) request_house_listing(ui, cache, env);
    house_flow_upkeep(ui, env);
}

// Builds the action from the form and the cached state without changing either.
// `request_house_terms` starts from it, so an incomplete form asks for nothing.
std::optional<wire::HouseAction> house_action(const HousesUi& ui, const wire::HousesCache& cache, std::uint8_t kind) {
    const auto& state = cache.state;
    if (!state || kind > 6) return std::nullopt;
    // The first operation of the house of this kind that still waits for an answer.
    const auto operation = [&](wire::HouseOperationKind of) -> std::optional<wire::HouseNumber> {
        // The list's order decides between several matches; operations of another house, kind or
        // status are passed over.
        for (const auto& op : state->own.operations) {
            const bool waiting = op.status == wire::HouseOwnOperationStatus::Proposed ||
                                 op.status == wire::HouseOwnOperationStatus::Scheduled ||
                                 op.status == wire::HouseOwnOperationStatus::RetryPending;
            if (op.house_id == state->house_id && op.kind == of && waiting) return op.id;
        }
        return std::nullopt;
    };
    std::optional<wire::HouseAction> action;
    switch (kind) {
        case 0:
            if (const auto maximum = house_number(ui.maximum_text)) action = wire::HouseAction{wire::HouseAction::Bid{*maximum, std::nullopt}};
            break;
        case 1: {
            const auto price = house_number(ui.price_text);
            const auto date = house_date(ui.date_text);
            // A price of "0" is a valid number, but an unreadable price or date leaves the action
            // empty. The recipient goes in as typed and is left to `valid()` below.
            if (price && date) action = wire::HouseAction{wire::HouseAction::ProposeTransfer{ui.recipient_text, *price, *date}};
            break;
        }
        case 2:
        case 3:
        case 4:
            // Accept, reject and cancel all act on the same waiting transfer; without one there is
            // no action.
            if (const auto id = operation(wire::HouseOperationKind::Transfer)) {
                if (kind == 2) action = wire::HouseAction{wire::HouseAction::AcceptTransfer{*id}};
                if (kind == 3) action = wire::HouseAction{wire::HouseAction::RejectTransfer{*id}};
                if (kind == 4) action = wire::HouseAction{wire::HouseAction::CancelTransfer{*id}};
            }
            break;
        case 5:
            if (const auto date = house_date(ui.date_text)) action = wire::HouseAction{wire::HouseAction::Leave{*date}};
            break;
        // Only 6, keep, gets here, since larger kinds were refused above. It names the waiting
        // leave operation that it calls off.
        default:
            if (const auto id = operation(wire::HouseOperationKind::Leave)) action = wire::HouseAction{wire::HouseAction::Keep{*id}};
            break;
    }
    if (!action || !action->valid()) return std::nullopt;
    return action;
}

// The first source with something to say wins, so a controller notice hides the house's own until
// it is reset.
std::optional<std::string> house_notice(const HousesUi& ui, const wire::HousesCache& cache) {
    const auto& state = cache.state;
    if (ui.notice) return ui.notice;
    // A state still cached for another house must not speak for the selected one; with no
    // selection the comparison fails as well.
    if (!state || ui.selected != state->house_id) return std::nullopt;
    if (state->notice) return state->notice->message;
    // Only the first escrow awaiting its refund is shown, even when there are several.
    for (const auto& escrow : state->own.escrows) {
        if (escrow.status == wire::HouseEscrowStatus::RefundPending) {
            return house_refund_notice(static_cast<std::uint64_t>(escrow.amount), escrow.reason);
        }
    }
    return std::nullopt;
}

}  // namespace vandel::app::cyclopedia::houses

// ---- The feature's steps of the controller.

namespace vandel::app::cyclopedia {

void CyclopediaFeature::ensure_house_journal() {
    houses::ensure_house_journal(ui.houses, cache.houses, page_env(core.clock.now()));
}

std::expected<void, std::string> CyclopediaFeature::save_house_pending(const std::optional<settings::HousePending>& pending) {
    return houses::save_house_pending(ui.houses, page_env(core.clock.now()), pending);
}

void CyclopediaFeature::request_house_listing() {
    houses::request_house_listing(ui.houses, cache.houses, page_env(core.clock.now()));
}

void CyclopediaFeature::select_house(std::uint32_t house_id) {
    houses::select_house(ui.houses, cache.houses, page_env(core.clock.now()), house_id);
}

void CyclopediaFeature::enter_houses() { houses::enter_houses(ui.houses, cache.houses, page_env(core.clock.now())); }

// Works with the caller's instant instead of reading the clock, as `house_upkeep` does, so
// deadlines and sent times set on the way share one `now`.
void CyclopediaFeature::absorb_house_message(const kemu::game::cyclopedia::houses::HouseMsg& message, kemu::base::SteadyTime now) {
    houses::absorb_house_message(ui.houses, cache.houses, page_env(now), message);
}

void CyclopediaFeature::house_upkeep(kemu::base::SteadyTime now) {
    houses::house_upkeep(ui.houses, cache.houses, page_env(now));
}

std::optional<kemu::game::cyclopedia::houses::HouseAction> CyclopediaFeature::house_action(std::uint8_t kind) const {
    return houses::house_action(ui.houses, cache.houses, kind);
}

std::optional<std::string> CyclopediaFeature::house_notice() const {
    return houses::house_notice(ui.houses, cache.houses);
}

}  // namespace vandel::app::cyclopedia
