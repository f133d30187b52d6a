// How the dock's own root opens: its column buttons and grips with the character in the world. The side panels
// it frames are declared by the features that fill them. UI thread only.

#include "client/app/dock/dock_feature.hpp"

namespace vandel::app::dock {

void DockFeature::window_roots(std::vector<RootOpening>& roots) { roots.push_back({"hud/dock", "", false, [] {}}); }

}  // namespace vandel::app::dock
