#pragma once
// The art of the map-mark windows: the twenty mark icons of "mapmarks", the three faces of "ui/button.png",
// the mini-window title buttons and the progress-bar frame every HUD bar is drawn with. Loaded whenever the
// window is resumed; read-only afterwards.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "client/chrome/pixel_art.hpp"

namespace vandel::mapmarks {

inline constexpr std::size_t mark_icon_count = 20;

struct MarkIcons {
    // Entry i from "mapmarks/flag<i>.png".
    std::array<std::optional<chrome::PixelArt>, mark_icon_count> icons;
    // The normal, hovered and pressed faces: 22 x 23 regions of "ui/button.png" at y 0, 23 and 46.
    std::optional<std::array<chrome::PixelArt, 3>> button;
    // "ui/miniwindow_buttons.png", whole.
    std::shared_ptr<const chrome::PixelArt> title_buttons;
    // "ui/progressbar.png", handed to the HUD chrome by every frame.
    std::shared_ptr<const chrome::PixelArt> progressbar;
};

// A file that cannot be read or does not decode leaves its entry absent, without a message.
MarkIcons load_mark_icons(const std::filesystem::path& assets);

}  // namespace vandel::mapmarks
