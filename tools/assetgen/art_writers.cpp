#include "assetgen/art_writers.hpp"

#include <array>

#include "assetgen/art_canvas.hpp"

namespace kemu::assetgen {

// Declarations of the art writers, each defined in its own source file.

std::span<const ArtWriter> art_writers() {
    // One line per writer: {"what it draws", &function}.
    static constexpr std::array<ArtWriter, 12> writers{{
        {"login background", &art::write_login_background},
        {"skull icons", &art::write_skull_icons},
        {"shield icons", &art::write_shield_icons},
        {"progress bar", &art::write_progressbar},
        {"condition icons", &art::write_condition_icons},
        {"combat-mode buttons", &art::write_combat_mode_art},
        {"VIP icons", &art::write_vip_icons},
        {"map-mark icons", &art::write_map_mark_icons},
        {"window buttons", &art::write_window_buttons},
        {"title buttons", &art::write_title_buttons},
        {"cyclopedia art", &art::write_cyclopedia_art},
        {"container pager arrows", &art::write_pager_arrows},
    }};
    return writers;
}

}  // namespace kemu::assetgen
