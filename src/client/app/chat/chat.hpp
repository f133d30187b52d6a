#pragma once
// The application side of the console: the input line beside the chat panel, the overlay cascade, and what
// the input routing keeps for the line.

#include <cstdint>
#include <optional>
#include <string>

#include "client/app/emerging/emerging.hpp"
#include "client/chat_model/input.hpp"
#include "client/chat_model/console/panel.hpp"

namespace vandel::app::chat {

// The console's chat mode: letters type into the line rather than walk ("Allow chat to stay on").
struct Console {
    bool chat_on = false;
};

// A console menu's target: a row's speaker and message with the text selected when it opened, and the tab.
struct ConsoleMenuTarget {
    std::optional<std::string> speaker, message, selected;
    chat_model::tabs::ChatTab tab;
};

struct State {
    chat_model::input::ChatInput input;
    emerging::EmergingCascade emerging;
    // 0 whisper, 1 say, 2 yell: how a plain line is talked where the active tab has no target.
    std::uint8_t say_mode = 1;
    // The sent-line history is read once per run, at the first key press in the game world.
    bool sent_history_loaded = false;
    // Drawn by the console panel; its thumb is dragged through `scroll_chat_to_thumb`.
    chat_model::console::ConsoleScrollbar scrollbar;
    // What the last console menu was opened on; its actions read it.
    std::optional<ConsoleMenuTarget> menu_target;
};

}  // namespace vandel::app::chat
