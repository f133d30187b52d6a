#pragma once
// The VIP list's part of the application: the preferences and markers of the character in play, this
// frame's rows, the online flags of the last frame and when each VIP went offline, the last row click (for
// double clicks) and the last removal the undo banner offers. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/clock.hpp"
#include "client/hud/vip/vip_list.hpp"
#include "client/persist/records.hpp"
#include "graphics/color.hpp"

namespace vandel::app::vip {

struct State {
    std::vector<hud::vip::VipRow> rows;
    std::optional<persist::CharacterKey> loaded;
    std::unordered_map<std::uint32_t, bool> last_online;
    std::unordered_map<std::uint32_t, kemu::base::SteadyTime> went_offline_at;
    hud::vip::Markers markers;
    bool hide_offline = false;
    std::uint8_t sort = hud::vip::sort_status;
    // The last left click on a row: when and on which VIP.
    std::optional<std::pair<kemu::base::SteadyTime, std::uint32_t>> last_click;
    // A removal that was sent: the name the undo banner adds back, and when.
    std::optional<std::pair<std::string, kemu::base::SteadyTime>> removed;
    // The panel body's rectangle in the last laid-out frame, for right clicks beside its rows.
    std::optional<kemu::graphics::Rect> panel_rect;
};

}  // namespace vandel::app::vip
