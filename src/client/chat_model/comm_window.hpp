#pragma once
// The "Ignore List" window's working copy of the ignore settings: both name lists, the five switches, the two
// name fields and the selected row. Nothing reaches the live settings until `save_into`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "client/chat_model/ignore.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::chat_model::comm_window {

// List 0 is the ignored players, list 1 the allowed (white-listed) players.
inline constexpr std::uint8_t kIgnoredList = 0;
inline constexpr std::uint8_t kAllowedList = 1;
inline constexpr std::size_t kNameChars = 32;

struct CommunicationWindow {
    kemu::ui::widgets::field::cursor::TextField ignore_caret, white_caret;
    std::vector<std::string> ignored, allowed;
    std::string ignore_text, white_text;
    std::optional<std::pair<std::uint8_t, std::size_t>> selection;  // (list, row)
    // use_ignore, use_white, ignore_private, ignore_yelling, allow_vips
    std::array<bool, 5> flags{};
    std::optional<std::uint8_t> focused;  // the name field with the keyboard

    static CommunicationWindow open(const ignore::IgnoreList& live);

    void toggle_flag(std::size_t flag);
    void select_row(std::uint8_t list, std::size_t index);
    // Unless the field has the keyboard already, its caret goes to the end of its text.
    void focus_field(std::uint8_t list);
    // Appends the trimmed field text unless it is blank or already listed (ASCII case-insensitive).
    void add(std::uint8_t list);
    void remove(std::uint8_t list);
    bool can_add(std::uint8_t list) const;
    bool can_remove(std::uint8_t list) const;
    // Replaces the lists and switches of `live`; the own name stays.
    void save_into(ignore::IgnoreList& live) const;

    std::vector<std::string>& names(std::uint8_t list) { return list == kIgnoredList ? ignored : allowed; }
    const std::vector<std::string>& names(std::uint8_t list) const { return list == kIgnoredList ? ignored : allowed; }
    std::string& text(std::uint8_t list) { return list == kIgnoredList ? ignore_text : white_text; }
    const std::string& text(std::uint8_t list) const { return list == kIgnoredList ? ignore_text : white_text; }
    kemu::ui::widgets::field::cursor::TextField& caret(std::uint8_t list) {
        return list == kIgnoredList ? ignore_caret : white_caret;
    }
};

// The window's messages (sub-kinds 0 to 6).
struct IgnoreWindowMsg {
    struct ToggleFlag { std::uint8_t flag = 0; };
    struct SelectRow { std::uint8_t list = 0; std::size_t index = 0; };
    struct FocusField { std::uint8_t list = 0; };
    struct Add { std::uint8_t list = 0; };
    struct Remove { std::uint8_t list = 0; };
    struct Save {};
    struct Cancel {};
    std::variant<ToggleFlag, SelectRow, FocusField, Add, Remove, Save, Cancel> value;
};

}  // namespace vandel::chat_model::comm_window
