// The console's two context menus in the client: a tab's (a right click on it) and a row's (a right click on a
// console row), the target they remember, and what their console rows do. UI thread only.

#include <algorithm>

#include "client/app/client_app.hpp"
#include "client/app/walk/walk.hpp"
#include "client/chat/names.hpp"
#include "client/windows/context_menu/rows.hpp"
#include "game/game_state.hpp"

namespace vandel {

namespace cm = windows::context_menu;

bool ClientApp::chat_rows_menu(float x, float y) {
    follow_chat_selection();
    const auto& rows = chat_lines.visible;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        const auto& b = r.second;
        return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
    });
    if (row == rows.end() || modal_open_except(255)) return false;
    const auto& meta = chat_lines.meta.at(static_cast<std::size_t>(row - rows.begin()));
    auto selected = chat_char_selection_text();
    if (!selected && chat_selection.rows) selected = chat_selection_text();

    cm::ConsoleLine line;
    line.speaker = meta.speaker;
    line.own_name = character_name;
    line.owns_channel = chat.own_channel_name.has_value();
    line.has_selection = selected.has_value();
    if (meta.speaker) {
        const auto& name = *meta.speaker;
        line.speaker_ignored = std::ranges::any_of(chat.ignore.ignored, [&](const std::string& n) { return chat::names_equal(n, name); });
        if (game) {
            line.speaker_is_vip = std::ranges::any_of(game->social->vip, [&](const auto& v) { return chat::names_equal(v.name, name); });
        }
    }
    chat_state.menu_target = app::chat::ConsoleMenuTarget{meta.speaker, meta.text, std::move(selected), chat_lines.tab};
    open_context_menu_rows(cm::console_line_menu_entries(line), x, y);
    return true;
}

bool ClientApp::perform_console_action(const cm::ContextAction& action) {
    if (action.kind != cm::ContextKind::Console) return false;
    if (!chat_state.menu_target) return true;
    const auto target = *chat_state.menu_target;
    const std::string name = target.speaker.value_or("");
    using S = cm::ConsoleSub;
    const auto sub = static_cast<S>(action.index);
    if (sub <= S::Unignore && name.empty()) return true;
    const auto send = [&](net::NetCommand command) {
        if (!send_game_command(std::move(command))) show_walk_failure(app::walk::not_sent_text);
    };
    switch (sub) {
        case S::MessageTo: send(net::cmd::OpenPrivateChannel{name}); break;
        case S::AddToVip: send(net::cmd::AddVip{name}); break;
        case S::InviteToChat: invite_to_own_channel(name); break;
        case S::ExcludeFromChat: exclude_from_own_channel(name); break;
        case S::Ignore: set_player_ignored(name, true); break;
        case S::Unignore: {
            const bool was_ignored = chat.ignore.is_ignored(name);
            set_player_ignored(name, false);
            if (was_ignored) offer_undo(app::dialogs::RemovedIgnored{name});
            break;
        }
        case S::CopyName:
            if (target.speaker) copy_to_clipboard(*target.speaker);
            break;
        case S::Copy:
            if (target.selected) copy_to_clipboard(*target.selected);
            break;
        case S::CopyMessage:
            if (target.message) copy_to_clipboard(*target.message);
            break;
        case S::SelectAll:
            follow_chat_selection();
            chat_selection.chars.reset();
            chat_selection.press.reset();
            chat_selection.rows.reset();
            if (!chat_lines.visible.empty()) chat_selection.rows = std::pair{std::size_t{0}, chat_lines.visible.size() - 1};
            follow_chat_selection();
            break;
        case S::Close: close_chat_tab(target.tab); break;
        case S::ClearMessages:
            chat.clear_history(target.tab);
            chat_selection.clear();
            break;
        case S::SaveMessages: save_chat_tab(target.tab); break;
    }
    return true;
}

}  // namespace vandel
