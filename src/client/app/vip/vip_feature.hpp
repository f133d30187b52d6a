#pragma once
// The VIP list's dialogs as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::vip {

std::unique_ptr<Feature> make_vip_feature(ClientApp& app);

}  // namespace vandel::app::vip
