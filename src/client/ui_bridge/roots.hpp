#pragma once
// The names of the game windows' UI roots that more than their own window's code needs: the input routing
// lets keys pass them to the keys of open windows.

#include <string_view>

namespace vandel::ui_bridge::roots {

inline constexpr std::string_view outfit = "outfit";
inline constexpr std::string_view move = "move";
inline constexpr std::string_view map_mark = "map_mark";
inline constexpr std::string_view vip_add = "vip_add";
inline constexpr std::string_view vip_edit = "vip_edit";
inline constexpr std::string_view bug_report = "bug_report";
inline constexpr std::string_view rule_violation = "rvr_report";
// Each text window's root is "text_window/<slot>".
inline constexpr std::string_view text_window_owner = "text_window";

}  // namespace vandel::ui_bridge::roots
