// The channel picker, the own private channel's invitations and putting players on the ignore list.

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/app/client_app.hpp"
#include "client/app/walk/walk.hpp"
#include "client/chat/names.hpp"

namespace vandel {

void ClientApp::open_channel_picker() {
    channel_picker.open = true;
    if (send_game_command(net::cmd::RequestChannels{})) chat.picker_requested = true;
}

void ClientApp::click_picker_row(std::uint16_t id) {
    if (!channel_picker.open) return;
    const bool twice = channel_picker.click_row(id, input_time());
    spdlog::info("channels: picker row clicked id={} join={}", id, twice);
    if (twice) {
        join_picker_row(id);
        channel_picker.close();
    }
}

void ClientApp::join_picker_row(std::uint16_t id) {
    using namespace chat::picker;
    if (id == kLootRow) {
        chat.loot_shown = true;
        chat.loot_unread = false;
        chat.invite_focused = false;
        chat.active.kind = 2;
        chat.loot.scroll = 0;
        chat.loot.scroll_mark = 0;
        return;
    }
    if (id == kOwnChannelRow) {
        if (chat.own_channel_name) {
            chat.set_active({6, chat.own_channel_id});
        } else {
            send_game_command(net::cmd::CreatePrivateChannel{});
        }
        return;
    }
    if (chat.dismissed_gm_channel == id) chat.dismissed_gm_channel.reset();
    send_game_command(net::cmd::OpenChannel{id});
}

void ClientApp::commit_channel_picker() {
    // Only printable characters reach the server, whatever was pasted into the field.
    const std::string name(kemu::base::trim(kemu::base::strip_control(channel_picker.name)));
    if (!name.empty()) {
        if (chat::names_equal(name, character_name)) {
            status_message("You cannot create a private chat channel with yourself.");
        } else {
            send_game_command(net::cmd::OpenPrivateChannel{name});
        }
    } else if (channel_picker.selection) {
        join_picker_row(*channel_picker.selection);
    }
    channel_picker.close();
}

void ClientApp::commit_channel_invite() {
    const std::string name(kemu::base::trim(kemu::base::strip_control(chat.invite_text)));
    if (name.empty()) return;
    chat.invite_text.clear();
    chat.invite_caret.anchor.reset();
    chat.invite_caret.caret = 0;
    invite_to_own_channel(name);
    chat.invite_focused = false;
}

// The channel's notes follow only what reached the server.
void ClientApp::invite_to_own_channel(std::string_view name) {
    if (!send_game_command(net::cmd::InviteToChannel{kemu::base::strip_control(name)})) {
        return show_walk_failure(app::walk::not_sent_text);
    }
    chat.note_channel_invite(name, clock.now());
}

void ClientApp::exclude_from_own_channel(std::string_view name) {
    if (!send_game_command(net::cmd::ExcludeFromChannel{kemu::base::strip_control(name)})) {
        return show_walk_failure(app::walk::not_sent_text);
    }
    chat.note_channel_exclude(kemu::base::trim(name));
}

void ClientApp::set_player_ignored(std::string_view name, bool on) {
    if (on) {
        chat.ignore.add_ignored(name);
    } else {
        chat.ignore.remove_ignored(name);
    }
    if (const auto saved = char_blob_save("ignore", chat.ignore.encode()); !saved) {
        spdlog::error("ignore list: save failed e={}", saved.error().message());
    }
}

}  // namespace vandel
