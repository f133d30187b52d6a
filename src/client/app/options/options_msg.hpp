#pragma once
// What the options window sends, its hotkeys page's included: a kind and the few values its kinds carry; and
// the top menu's options button. The window and the menu build these (options_root.cpp, topmenu_root.cpp); the
// options feature applies them, which it tells the host of features.

#include <cstdint>
#include <optional>
#include <utility>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::options {

struct ToggleOptions {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Hud, "options_toggle"};
};

struct OptionsMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "options"};

    enum class Kind : std::uint8_t {
        SelectOptionsTab,   // arg: tab 0-5
        ToggleSetting,      // arg: setting row 0-30
        DragSlider,         // arg: slider row; number: the value in the row's units
        ChooseOption,       // arg: choice row 0-7; index: the chosen option
        OpenWebsite, AskLogout, CloseOptions,
        SelectHotkeysTab,   // arg: 0 "My hotkeys", 1 "Keys in use"
        ClickKeyLine,       // cell: an action-bar cell (bar, slot), else index: a hotkey
        AddHotkey, EditKeyLine, ClearKeyLine,
        SelectShortcut,     // arg: shortcut id
        RebindShortcut, AskDefaultKeys,
        AnswerDefaultKeys,  // arg: 1 yes
    };
    Kind kind = Kind::CloseOptions;
    std::uint8_t arg = 0;
    std::int32_t number = 0;
    std::uint64_t index = 0;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> cell;
};

}  // namespace vandel::app::options
