#pragma once
// The names of the game windows' UI roots that more than their own window's code needs: the input routing
// lets keys pass them to the keys of open windows, and the keys of a window name its roots, so that what is
// typed reaches only the window on top.

#include <string_view>

namespace vandel::ui_bridge::roots {

inline constexpr std::string_view outfit = "outfit";
inline constexpr std::string_view channels = "channels";
inline constexpr std::string_view ignore_list = "ignore_list";
inline constexpr std::string_view item_select = "item_select";
inline constexpr std::string_view quest_log = "quest_log";
inline constexpr std::string_view quest_line = "quest_line";
inline constexpr std::string_view trade = "trade";
// The full map's toolbar; the map itself is drawn in the modal band, under every window.
inline constexpr std::string_view fullmap = "fullmap";
// The cyclopedia's window and the two confirm dialogs that stand over it.
inline constexpr std::string_view cyclopedia = "cyclopedia";
inline constexpr std::string_view cyc_charm_confirm = "cyc_charm_confirm";
inline constexpr std::string_view cyc_house_confirm = "cyc_house_confirm";
inline constexpr std::string_view move = "move";
inline constexpr std::string_view map_mark = "map_mark";
inline constexpr std::string_view vip_add = "vip_add";
inline constexpr std::string_view vip_edit = "vip_edit";
inline constexpr std::string_view bug_report = "bug_report";
inline constexpr std::string_view rule_violation = "rvr_report";
// Each text window's root is "text_window/<slot>".
inline constexpr std::string_view text_window_owner = "text_window";

}  // namespace vandel::ui_bridge::roots
