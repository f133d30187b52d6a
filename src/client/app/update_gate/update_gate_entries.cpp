// ClientApp's update-gate entries, each forwarded to the feature. UI thread only.

#include "client/app/update_gate/update_gate_entries.hpp"

#include <utility>

#include "client/app/core.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"

namespace vandel::app::update_gate {

bool UpdateGateEntries::update_box_up() const { return entries_core().feature<UpdateGateFeature>().update_box_up(); }

void UpdateGateEntries::start_update_check_with(UpdateFetch fetch) {
    entries_core().feature<UpdateGateFeature>().start_update_check_with(std::move(fetch));
}

void UpdateGateEntries::poll_update_check() { entries_core().feature<UpdateGateFeature>().poll_update_check(); }

}  // namespace vandel::app::update_gate
