#pragma once
// The hotkeys as a feature: their key captures come before any window, their windows count as modal.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::hotkeys {

std::unique_ptr<Feature> make_hotkeys_feature(ClientApp& app);

}  // namespace vandel::app::hotkeys
