#pragma once
// The death dialog, the quit dialog and the reconnect banner as features of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::session {

std::unique_ptr<Feature> make_death_feature(ClientApp& app);
std::unique_ptr<Feature> make_quit_feature(ClientApp& app);
std::unique_ptr<Feature> make_reconnect_feature(ClientApp& app);

}  // namespace vandel::app::session
