#pragma once
// The full map as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::minimap {

std::unique_ptr<Feature> make_fullmap_feature(ClientApp& app);

}  // namespace vandel::app::minimap
