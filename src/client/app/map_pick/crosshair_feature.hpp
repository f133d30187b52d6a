#pragma once
// The crosshair of a use-with or a map pick as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::map_pick {

std::unique_ptr<Feature> make_crosshair_feature(ClientApp& app);

}  // namespace vandel::app::map_pick
