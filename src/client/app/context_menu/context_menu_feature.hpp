#pragma once
// The context menu as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::context_menu {

std::unique_ptr<Feature> make_context_menu_feature(ClientApp& app);

}  // namespace vandel::app::context_menu
