#pragma once
// The quest log, quest line and quest tracker as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::quests {

std::unique_ptr<Feature> make_quests_feature(ClientApp& app);

}  // namespace vandel::app::quests
