// The console's two context menus in the client: a tab's (a right click on it) and a row's (a right click on a
// console row), the target they remember, and what their console rows do. UI thread only.

#include <algorithm>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/chat_model/names.hpp"
#include "game/game_state.hpp"

namespace vandel::app::chat {

namespace cm = app::context_menu;

// Returns false when no row lies under the point or a modal window is open, so the right click
// stays unclaimed. Otherwise it gathers what the menu's rows depend on, remembers the target for
// perform_console_action and opens the menu at the point.
bool ChatFeature::chat_rows_menu(float x, float y) {
    follow_chat_selection();
    const auto& rows = lines.visible;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        const auto& b = r.second;
        return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
    });
    if (row == rows.end() || core.modal_open()) return false;
    // meta runs parallel to visible, so the index of the row that was hit serves both.
    const auto& meta = lines.meta.at(static_cast<std::size_t>(row - rows.begin()));
    // A character selection wins over a row selection, the same precedence copy_chat_selection
    // uses.
    auto selected = chat_char_selection_text();
    if (!selected && selection.rows) selected = chat_selection_text();

    cm::ConsoleLine line;
    line.speaker = meta.speaker;
    line.own_name = core.character_name;
    line.owns_channel = panel.own_channel_name.has_value();
    line.has_selection = selected.has_value();
    if (meta.speaker) {
        const auto& name = *meta.speaker;
        line.speaker_ignored = std::ranges::any_of(panel.ignore.ignored, [&](const std::string& n) { return chat_model::names_equal(n, name); });
        if (core.game) {
            line.speaker_is_vip = std::ranges::any_of(core.game->social->vip, [&](const auto& v) { return chat_model::names_equal(v.name, name); });
        }
    }
    // The texts are stored rather than the row's index, because the rows may scroll before an
    // entry is chosen.
    state.menu_target = ConsoleMenuTarget{meta.speaker, meta.text, std::move(selected), lines.tab};
    core.feature<context_menu::ContextMenuFeature>().open_context_menu_rows(cm::console_line_menu_entries(line), x, y);
    return true;
}

// False means the action belongs to another kind of menu. Every console action returns true, even
// when there is nothing to act on.
bool ChatFeature::perform_console_action(const cm::ContextAction& action) {
    if (action.kind != cm::ContextKind::Console) return false;
    if (!state.menu_target) return true;
    // Worked on as a copy, so a call below that changes menu_target cannot alter the action
    // halfway.
    const auto target = *state.menu_target;
    const std::string name = target.speaker.value_or("");
    using S = cm::ConsoleSub;
    const auto sub = static_cast<S>(action.index);
    // This relies on the order of ConsoleSub: the values up to and including Unignore need a
    // speaker's name, the later ones check what they need themselves. A new entry must go on the
    // right side of Unignore.
    if (sub <= S::Unignore && name.empty()) return true;
    const auto send = [&](net::NetCommand command) {
        if (!core.send_game_command(std::move(command))) core.show_walk_failure(app::not_sent_text);
    };
    switch (sub) {
        case S::MessageTo: send(net::cmd::OpenPrivateChannel{name}); break;
        case S::AddToVip: send(net::cmd::AddVip{name}); break;
        case S::InviteToChat: invite_to_own_channel(name); break;
        case S::ExcludeFromChat: exclude_from_own_channel(name); break;
        case S::Ignore: set_player_ignored(name, true); break;
        case S::Unignore: {
            // Read before the removal; afterwards the name would no longer be found and the undo
            // would never be offered.
            const bool was_ignored = panel.ignore.is_ignored(name);
            set_player_ignored(name, false);
            if (was_ignored) core.feature<dialogs::undo::UndoFeature>().offer(dialogs::undo::RemovedIgnored{name});
            break;
        }
        case S::CopyName:
            if (target.speaker) core.copy_to_clipboard(*target.speaker);
            break;
        case S::Copy:
            if (target.selected) core.copy_to_clipboard(*target.selected);
            break;
        case S::CopyMessage:
            if (target.message) core.copy_to_clipboard(*target.message);
            break;
        case S::SelectAll:
            follow_chat_selection();
            selection.chars.reset();
            selection.press.reset();
            selection.rows.reset();
            // Selects the rows on screen, not the whole history. The pair is inclusive: 5 visible
            // rows give {0, 4}. With no rows the selection stays empty, since size() - 1 would
            // wrap around.
            if (!lines.visible.empty()) selection.rows = std::pair{std::size_t{0}, lines.visible.size() - 1};
            follow_chat_selection();
            break;
        case S::Close: close_chat_tab(target.tab); break;
        case S::ClearMessages:
            panel.clear_history(target.tab);
            selection.clear();
            break;
        case S::SaveMessages: save_chat_tab(target.tab); break;
    }
    return true;
}

}  // namespace vandel::app::chat
