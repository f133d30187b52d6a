#pragma once
// The bug and rule violation reports as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app {

std::unique_ptr<Feature> make_reports_feature(ClientApp& app);

}  // namespace vandel::app
