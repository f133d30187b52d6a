// What the console panel's widgets and the Ignore List window send, applied to the application.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <type_traits>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/core.hpp"
#include "client/chat_model/console/selection.hpp"

namespace vandel::app::chat {

using H = chat_model::console::ConsoleMsg;

// Dispatches on the message's type at compile time. Branches either change the panel and input
// state directly or hand over to another ChatFeature method; those that need the server go through
// core.send_game_command and show a refusal when it could not be sent.
void ChatFeature::apply_chat_message(const H& msg) {
    // Every message but the tab menu drops the mouse selections; all but those two take the keyboard from
    // the invite field.
    const bool menu = std::holds_alternative<H::TabMenu>(msg.value);
    if (!menu) selection.clear();
    if (!menu && !std::holds_alternative<H::FocusInput>(msg.value)) panel.invite_focused = false;

    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, H::ToggleChatOn>) {
                // The switch takes effect at once and is then stored for the character as "1" or
                // "0". A failed save is only logged, so the new mode still holds while the client
                // runs.
                console.chat_on = !console.chat_on;
                if (console.chat_on) {
                    state.input.open = true;
                } else {
                    state.input.clear_and_close();
                }
                if (const auto saved = core.char_blob_save("chat_on", console.chat_on ? "1" : "0"); !saved) {
                    spdlog::error("chat mode: saving failed e={}", saved.error().message());
                }
            } else if constexpr (std::is_same_v<M, H::OpenIgnoreList>) {
                // A window already open is left alone, so a second request does not throw away
                // edits in progress.
                if (!ignore_window) ignore_window = chat_model::comm_window::CommunicationWindow::open(panel.ignore);
            } else if constexpr (std::is_same_v<M, H::ClearActiveTab>) {
                panel.clear_history(panel.active);
            } else if constexpr (std::is_same_v<M, H::CycleSayMode>) {
                // Steps through 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0.
                state.say_mode = static_cast<std::uint8_t>((state.say_mode + 1) % 3);
            } else if constexpr (std::is_same_v<M, H::SelectTab>) {
                panel.set_active(m.tab);
            } else if constexpr (std::is_same_v<M, H::TabMenu>) {
                // Close for a tab of kind 2 or more; Clear and Save for the active one.
                auto rows = context_menu::console_tab_menu_entries(m.tab.kind >= 2, m.tab == panel.active);
                // With no rows to show, the menu stays closed and the earlier target is kept.
                if (rows.empty()) return;
                // Only the tab is filled in; speaker, message and selected text stay empty.
                // perform_console_action therefore does nothing for the entries that need a name
                // or a text, and Close, Clear and Save act on this tab, which need not be the
                // active one.
                state.menu_target = ConsoleMenuTarget{{}, {}, {}, m.tab};
                core.feature<context_menu::ContextMenuFeature>().open_context_menu_rows(std::move(rows), core.pointer.first, core.pointer.second);
            } else if constexpr (std::is_same_v<M, H::CloseTab>) {
                close_chat_tab(m.tab);
            } else if constexpr (std::is_same_v<M, H::OpenChannelList>) {
                open_channel_picker();
            } else if constexpr (std::is_same_v<M, H::PlaceInputCaret>) {
                if (state.input.open) {
                    // The position is clamped to the text's end: position 9 in a text of 5 bytes
                    // puts the caret at 5. Dropping the anchor afterwards ends any selection in
                    // the line, so the caret stands alone.
                    state.input.caret.caret =
                        std::min<std::size_t>(m.position, state.input.text.size());
                    state.input.caret.anchor.reset();
                }
            } else if constexpr (std::is_same_v<M, H::FocusInput>) {
                // FocusInput is exempt from the common loss of focus above, so a press into a
                // field that already has the keyboard does not drop it in between.
                panel.invite_focused = true;
            } else if constexpr (std::is_same_v<M, H::InviteToOwnChannel>) {
                commit_channel_invite();
            } else if constexpr (std::is_same_v<M, H::ExcludeFromOwnChannel>) {
                // The name is taken out of the invite field; when there is none, nothing is
                // excluded.
                if (const auto name = panel.take_invite_name()) exclude_from_own_channel(*name);
                panel.invite_focused = false;
            } else if constexpr (std::is_same_v<M, H::EditInviteName>) {
                panel.set_invite_draft(m.text);
            } else if constexpr (std::is_same_v<M, H::SelectReport>) {
                panel.selected_report = m.reporter;
            } else if constexpr (std::is_same_v<M, H::ProcessReport>) {
                if (!panel.selected_report) return;
                // Copied out of the panel, so the name holds through the calls below even if they
                // change the selected report.
                const std::string reporter = *panel.selected_report;
                // A reporter who has left the list since the choice is still taken: the server decides, and the
                // conversation opens without the report's first line.
                std::string text;
                // The text is looked up before the command goes out and starts empty, so without a
                // game or a matching report the tab is opened with an empty message.
                if (core.game) {
                    const auto& reports = core.game->reports->rule_violation_reports;
                    const auto it = std::find_if(reports.begin(), reports.end(),
                                                 [&](const auto& r) { return r.name == reporter; });
                    if (it != reports.end()) text = it->message;
                }
                // The conversation opens only once the server was told the report is taken.
                if (!core.send_game_command(net::cmd::ProcessRuleViolation{reporter})) {
                    return chat_refusal(app::not_sent_text);
                }
                panel.open_rvr_chat_tab(reporter, std::move(text));
            } else if constexpr (std::is_same_v<M, H::CloseReport>) {
                // Without a chosen report nothing is sent. The choice itself is not cleared here,
                // whether or not the command goes out.
                if (panel.selected_report && !core.send_game_command(net::cmd::CloseRuleViolation{*panel.selected_report})) {
                    chat_refusal(app::not_sent_text);
                }
            }
            // BlurInput (a press into the input line) has only the common effect.
        },
        msg.value);
}

// Edits go to the open window; of the messages handled here only Save writes to panel.ignore. Save
// and Cancel both end the window.
void ChatFeature::apply_ignore_window_message(const chat_model::comm_window::IgnoreWindowMsg& msg) {
    using W = chat_model::comm_window::IgnoreWindowMsg;
    // A message that comes in when the window is already gone has nothing to act on and is
    // dropped.
    if (!ignore_window) return;
    // This reference dies with ignore_window.reset(), so no branch may touch w after the reset.
    auto& w = *ignore_window;
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, W::ToggleFlag>) {
                w.toggle_flag(m.flag);
            } else if constexpr (std::is_same_v<M, W::SelectRow>) {
                w.select_row(m.list, m.index);
            } else if constexpr (std::is_same_v<M, W::FocusField>) {
                w.focus_field(m.list);
            } else if constexpr (std::is_same_v<M, W::Add>) {
                w.add(m.list);
            } else if constexpr (std::is_same_v<M, W::Remove>) {
                w.remove(m.list);
            } else if constexpr (std::is_same_v<M, W::Save>) {
                // The order matters: the window must write its state into panel.ignore before it
                // is destroyed, and encode() must run after that to store the new list. If storing
                // fails, the error is logged and the list in memory keeps the changes.
                w.save_into(panel.ignore);
                ignore_window.reset();
                if (const auto saved = core.char_blob_save("ignore", panel.ignore.encode()); !saved) {
                    spdlog::error("ignore list: save failed e={}", saved.error().message());
                }
            } else if constexpr (std::is_same_v<M, W::Cancel>) {
                // Closes the window without writing anything to panel.ignore.
                ignore_window.reset();
            }
        },
        msg.value);
}

}  // namespace vandel::app::chat
