#pragma once
// What the VIP feature (vip_feature.hpp) holds: the list's preferences and markers of the character in play,
// this frame's rows, the online flags of the last frame and when each VIP went offline, the last row click (for
// double clicks); and what the add and edit dialogs hold. UI thread.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/clock.hpp"
#include "client/app/vip/vip_list.hpp"
#include "client/persist/records.hpp"
#include "graphics/color.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::vip {

// A VIP addition sent to the server, kept for 3 s to match a refusal.
struct PendingVipAdd {
    std::string name;
    kemu::base::SteadyTime sent;
};

// The add dialog while it is open: the name typed, the server's refusal shown under it, and the field's
// caret and selection.
struct VipAddDialog {
    std::string name;
    std::optional<std::string> error;
    kemu::ui::widgets::field::cursor::TextField field;  // its limit is the name limit below
};

// The edit dialog of one listed VIP: the description and marker being chosen for it.
struct VipEditDialog {
    std::string name;
    std::string description;
    std::uint32_t vip_id = 0;
    std::uint8_t marker = 0;  // 0 none, 1 to 10 a marker icon
};

inline constexpr std::size_t max_vip_name = 32;
inline constexpr std::size_t max_vip_description = 128;
// A refusal the server sends this long after the addition no longer concerns it.
inline constexpr auto refusal_window = std::chrono::seconds(3);

// The server texts that refuse an addition.
bool is_vip_refusal(std::string_view text);

struct State {
    std::vector<VipRow> rows;
    std::optional<persist::CharacterKey> loaded;
    std::unordered_map<std::uint32_t, bool> last_online;
    std::unordered_map<std::uint32_t, kemu::base::SteadyTime> went_offline_at;
    Markers markers;
    bool hide_offline = false;
    std::uint8_t sort = vip::sort_status;
    // The last left click on a row: when and on which VIP.
    std::optional<std::pair<kemu::base::SteadyTime, std::uint32_t>> last_click;
    // The panel body's rectangle in the last laid-out frame, for right clicks beside its rows.
    std::optional<kemu::graphics::Rect> panel_rect;
};

}  // namespace vandel::app::vip
