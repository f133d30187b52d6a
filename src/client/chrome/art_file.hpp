#pragma once
// A piece of pixel art read from the assets directory, for the panels' widgets.

#include <memory>
#include <string>

#include "ui/art.hpp"

namespace vandel::chrome {

// The art at `relative` under the assets directory; none when the file is missing or does not decode.
std::shared_ptr<const kemu::ui::art::PixelArt> load_art_file(const std::string& relative);

}  // namespace vandel::chrome
