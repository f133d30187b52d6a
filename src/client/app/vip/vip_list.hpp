#pragma once
// The VIP list's model beside the server's list: the display order (three sorts, an optional hide-offline
// filter, ties by name then id), the per-VIP markers and the two view preferences with their records
// "vip" and "vipinfo", the rows in view, and the last-seen text of the row tooltip. UI thread.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "game/game_state.hpp"

namespace vandel::app::vip {

inline constexpr float row_height = 16;
inline constexpr std::uint8_t sort_name = 0, sort_status = 1, sort_type = 2;

struct VipInfo {
    std::string description;
    std::uint8_t icon = 0;  // 0 none, 1 to 10
    bool operator==(const VipInfo&) const = default;
};
using Markers = std::map<std::uint32_t, VipInfo>;

struct VipRow {
    std::string name;
    std::uint32_t id = 0;
    bool online = false;
    std::uint8_t icon = 0;
    bool operator==(const VipRow&) const = default;
};

inline bool is_online(const kemu::game::VipEntry& e) { return e.status != 0; }

// The entries shown, in display order.
std::vector<const kemu::game::VipEntry*> vip_display_order_with(const std::vector<kemu::game::VipEntry>& list,
                                                                bool hide_offline, std::uint8_t sort,
                                                                const Markers& markers);

// Record "vip": (hide_offline, sort), from the defaults (false, 1). `lines`, when given, counts the lines
// taken and those skipped (a key it does not know, a value its writer never writes), and as missing either
// key the text lacks.
std::pair<bool, std::uint8_t> parse_vip_prefs(std::string_view text, kemu::base::Decoded* lines = nullptr);
std::string vip_prefs_blob(bool hide_offline, std::uint8_t sort);
// Record "vipinfo": "{id}\t{icon}\t{description}" lines. Both sides keep a marker as its line holds it: tabs,
// line breaks and the other control characters of a description are spaces, and a marker without description
// and icon is left out.
Markers parse_vip_info(std::string_view text, kemu::base::Decoded* lines = nullptr);
std::string vip_info_blob(const Markers& markers);

// (index, top) of the rows that overlap a view of that height.
std::vector<std::pair<std::size_t, float>> vip_rows_in_view(std::size_t count, float scroll, float view_height);

// "Online", "Offline", or how long ago the VIP was seen going offline.
std::string vip_status_line(bool online, std::optional<std::chrono::nanoseconds> since);

}  // namespace vandel::app::vip
