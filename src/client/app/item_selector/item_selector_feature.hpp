#pragma once
// The item selector as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app {

std::unique_ptr<Feature> make_item_selector_feature(ClientApp& app);

}  // namespace vandel::app
