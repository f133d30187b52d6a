#pragma once
// The merchant's shop as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app {

std::unique_ptr<Feature> make_shop_feature(ClientApp& app);

}  // namespace vandel::app
