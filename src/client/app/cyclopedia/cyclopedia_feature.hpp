#pragma once
// The cyclopedia, its charms and houses included, as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::cyclopedia {

std::unique_ptr<Feature> make_cyclopedia_feature(ClientApp& app);

}  // namespace vandel::app::cyclopedia
