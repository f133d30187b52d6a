#pragma once
// The top menu's overflow menu as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::hud_frame {

std::unique_ptr<Feature> make_topmenu_feature(ClientApp& app);

}  // namespace vandel::app::hud_frame
