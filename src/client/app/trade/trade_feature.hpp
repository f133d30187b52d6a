#pragma once
// The trade between players as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app {

std::unique_ptr<Feature> make_trade_feature(ClientApp& app);

}  // namespace vandel::app
