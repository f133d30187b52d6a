#pragma once
// The house controller: its state is `HousesUi` (held in the cyclopedia's UI state), the house cache it drives
// is `CyclopediaCache::houses`, and everything else it needs (the time, the character in play with the record
// store, the network thread) comes in a `PageEnv`, so that it runs without an application. The cyclopedia
// feature's house steps, named as these, call them in a line each; they stand below the steps they call, in
// houses_app.cpp and flow.cpp. UI thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "client/app/cyclopedia/houses/houses.hpp"
#include "client/app/cyclopedia/page_env.hpp"
#include "client/settings/house_journal.hpp"
#include "game/cyclopedia/houses/cache.hpp"
#include "game/cyclopedia/houses/message.hpp"

namespace vandel::app::cyclopedia::houses {

// ---- The controller (houses_app.cpp).

// The journal check, which ties the controller to the character in play: takes the journal's lock and loads the
// journal once per character; what belonged to the last character goes.
void ensure_house_journal(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env);
// Writes the journal of the character in play: the pending operation, or none. A record the journal's reader
// would refuse is not written and fails with the reader's text.
std::expected<void, std::string> save_house_pending(HousesUi& ui, const PageEnv& env,
                                                    const std::optional<settings::HousePending>& pending);
// Asks for the catalogue and the listing: deferred while either is still arriving, nothing offline.
void request_house_listing(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env);
// Selects a house and asks for its state and its preview.
void select_house(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, std::uint32_t house_id);
// Opening the Houses tab: the journal check, the listing, then the pending operation's or the selected house.
void enter_houses(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env);
// The reaction to one house answer after the cache applied it, the flow's included.
void absorb_house_message(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, const wire::HouseMsg& message);
// Every frame: the journal check, the cache's deadlines, the deferred listing, the time-outs and the terms' expiry.
void house_upkeep(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env);
// The action the form describes for an action kind (0 bid ... 6 keep), when it is valid.
std::optional<wire::HouseAction> house_action(const HousesUi& ui, const wire::HousesCache& cache, std::uint8_t kind);
// The page's notice line: the controller's notice, else the selected house's own notice or refund.
std::optional<std::string> house_notice(const HousesUi& ui, const wire::HousesCache& cache);

// ---- The operation flow (flow.cpp).

// Asks for the terms of an action of the selected house.
void request_house_terms(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, std::uint8_t kind);
// Confirms the held terms: the mutation is journaled before it is sent.
void confirm_house_action(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env);
// Sends the pending operation again unchanged, when `house_retry_enabled`.
void retry_house_operation(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env);
bool house_retry_enabled(const HousesUi& ui, const wire::HousesCache& cache, const std::optional<persist::CharacterKey>& identity);
// The flow's reactions to quotes, results and errors, and its time-outs.
void absorb_house_flow(HousesUi& ui, wire::HousesCache& cache, const PageEnv& env, const wire::HouseMsg& message);
void house_flow_upkeep(HousesUi& ui, const PageEnv& env);

}  // namespace vandel::app::cyclopedia::houses
