#pragma once
// The Options window as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::options {

std::unique_ptr<Feature> make_options_feature(ClientApp& app);

}  // namespace vandel::app::options
