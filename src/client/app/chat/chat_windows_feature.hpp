#pragma once
// The chat's windows (the channel picker, the ignore list) as a feature of the application.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::chat {

std::unique_ptr<Feature> make_chat_windows_feature(ClientApp& app);

}  // namespace vandel::app::chat
