// The channel picker, the own private channel's invitations and putting players on the ignore list.

#include <algorithm>

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/chat_model/names.hpp"

namespace vandel::app::chat {

namespace {

// The channel the help shortcut opens.
constexpr std::uint16_t help_channel = 7;

}  // namespace

// The picker opens at once, without waiting for the server's answer. picker_requested is set only
// when the request went out, so without a connection no list is marked as awaited.
void ChatFeature::open_channel_picker() {
    channel_picker.open = true;
    if (core.send_game_command(net::cmd::RequestChannels{})) panel.picker_requested = true;
}

void ChatFeature::show_server_channels() {
    channel_picker.open = true;
    using Row = std::pair<std::uint16_t, std::string>;
    const auto rows = panel.picker_rows();
    // The selection is a channel id, looked up among the ids of the new rows. Left standing after
    // its row is gone, it would let commit_channel_picker join a channel the list no longer
    // offers.
    if (channel_picker.selection && std::ranges::find(rows, *channel_picker.selection, &Row::first) == rows.end()) {
        channel_picker.selection.reset();
    }
    core.feature<quests::QuestsFeature>().windows.close_both();
}

void ChatFeature::click_picker_row(std::uint16_t id) {
    // A joining double click closes the picker, so a click message that arrives after that is
    // dropped here.
    if (!channel_picker.open) return;
    const bool twice = channel_picker.click_row(id, core.input_time());
    spdlog::info("channels: picker row clicked id={} join={}", id, twice);
    if (twice) {
        join_picker_row(id);
        channel_picker.close();
    }
}

void ChatFeature::join_picker_row(std::uint16_t id) {
    using namespace chat_model::picker;
    // The loot row and the own channel's row are ids with a meaning of their own, so both are
    // tested before an id goes to the server as a channel. The loot tab is local: it is shown,
    // made active (kind 2) and scrolled to 0, and nothing is sent.
    if (id == kLootRow) {
        panel.loot_shown = true;
        panel.loot_unread = false;
        panel.invite_focused = false;
        panel.active.kind = 2;
        panel.loot.scroll = 0;
        panel.loot.scroll_mark = 0;
        return;
    }
    if (id == kOwnChannelRow) {
        // An own channel that already exists only becomes the active tab; the server is asked to
        // create one just when there is none.
        if (panel.own_channel_name) {
            panel.set_active({6, panel.own_channel_id});
        } else {
            core.send_game_command(net::cmd::CreatePrivateChannel{});
        }
        return;
    }
    if (panel.dismissed_gm_channel == id) panel.dismissed_gm_channel.reset();
    core.send_game_command(net::cmd::OpenChannel{id});
}

void ChatFeature::open_help_channel() { core.send_game_command(net::cmd::OpenChannel{help_channel}); }

void ChatFeature::commit_channel_picker() {
    // Only printable characters reach the server, whatever was pasted into the field.
    const std::string name(kemu::base::trim(kemu::base::strip_control(channel_picker.name)));
    // A typed name wins over the selected row: with "Brisa" typed and row 7 selected, only the
    // conversation with Brisa is asked for. A field of blanks trims to nothing and falls through
    // to the selection. The picker closes in each case, after the refusal too.
    if (!name.empty()) {
        if (chat_model::names_equal(name, core.character_name)) {
            core.status_message("You cannot create a private chat channel with yourself.");
        } else {
            core.send_game_command(net::cmd::OpenPrivateChannel{name});
        }
    } else if (channel_picker.selection) {
        join_picker_row(*channel_picker.selection);
    }
    channel_picker.close();
}

void ChatFeature::commit_channel_invite() {
    const std::string name(kemu::base::trim(kemu::base::strip_control(panel.invite_text)));
    if (name.empty()) return;
    // The name was copied above, so the field can be emptied before the invitation is sent. Caret
    // and anchor are reset with it, since they would otherwise point past the end of the empty
    // text.
    panel.invite_text.clear();
    panel.invite_caret.anchor.reset();
    panel.invite_caret.caret = 0;
    invite_to_own_channel(name);
    panel.invite_focused = false;
}

// The channel's notes follow only what reached the server.
void ChatFeature::invite_to_own_channel(std::string_view name) {
    if (!core.send_game_command(net::cmd::InviteToChannel{kemu::base::strip_control(name)})) {
        return core.show_walk_failure(app::not_sent_text);
    }
    panel.note_channel_invite(name, core.clock.now());
}

void ChatFeature::exclude_from_own_channel(std::string_view name) {
    if (!core.send_game_command(net::cmd::ExcludeFromChannel{kemu::base::strip_control(name)})) {
        return core.show_walk_failure(app::not_sent_text);
    }
    panel.note_channel_exclude(kemu::base::trim(name));
}

void ChatFeature::set_player_ignored(std::string_view name, bool on) {
    if (on) {
        panel.ignore.add_ignored(name);
    } else {
        panel.ignore.remove_ignored(name);
    }
    // The change is already in effect in the panel here. A failed save is logged and does not undo
    // it.
    if (const auto saved = core.char_blob_save("ignore", panel.ignore.encode()); !saved) {
        spdlog::error("ignore list: save failed e={}", saved.error().message());
    }
}

}  // namespace vandel::app::chat
