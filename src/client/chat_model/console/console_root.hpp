#pragma once
// The console panel's root "hud/chat": built from its memo key, placed at the console rectangle and painted
// by the HUD pass. What changes every frame (the active tab's highlight, a private tab's ring, the input line,
// the invite field, the rows, the scroll bar, the selected report, the grip) is read through the bindings.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/chat_model/console/console_key.hpp"
#include "client/chat_model/console/console_widgets.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::chat_model::console {

// (other end, caret) of an edited line while it has the keyboard.
using Caret = std::optional<std::pair<std::size_t, std::size_t>>;

struct ConsoleBindings {
    std::function<tabs::ChatTab(ku::AppRef)> active;
    // Whether the private tab with this id still asks for attention.
    std::function<bool(ku::AppRef, std::uint16_t)> attention;
    std::function<std::string(ku::AppRef)> line_text;
    std::function<Caret(ku::AppRef)> line_caret;
    std::function<std::string(ku::AppRef)> invite_text;
    std::function<Caret(ku::AppRef)> invite_caret;
    // Row `index` of this frame (0 the bottom one), none past the last.
    std::function<std::optional<ChatRow>(ku::AppRef, std::size_t)> row;
    std::function<std::optional<ScrollTriple>(ku::AppRef)> scroll;
    std::function<std::optional<std::string>(ku::AppRef)> selected_report;
    std::function<bool(ku::AppRef)> resizing;
    // A reporter's name as the pane shows it (first letter capitalised).
    std::function<std::string(std::string_view)> display_name;
};

// The widget key of a console tab: "local", "server_log", "loot", "rvr_report", "rule_violations",
// "rvr_chat_{id}", "channel_{id}", "private_{id}".
std::string tab_widget_key(tabs::ChatTab tab);

// The root description: a base root owned by "hud", named "chat", host-painted, at the key's rectangle.
ku::tree::RootSpec chat_root(const ChatKey& key, const ConsoleBindings& bindings);

}  // namespace vandel::chat_model::console
