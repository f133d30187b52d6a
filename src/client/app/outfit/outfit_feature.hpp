#pragma once
// The outfit window as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::outfit {

std::unique_ptr<Feature> make_outfit_feature(ClientApp& app);

}  // namespace vandel::app::outfit
