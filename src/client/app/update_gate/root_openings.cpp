// How the update gate opens: the web site's latest version is newer than this client's. UI thread only.

#include "client/app/update_gate/update_gate_feature.hpp"

namespace vandel::app::update_gate {

void UpdateGateFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"update_gate", "", true, [this] { latest_version = "99.0.0"; }});
}

}  // namespace vandel::app::update_gate
