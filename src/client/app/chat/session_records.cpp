// The console's share of the character's session: the ignore list, the open channels and the chat switch read
// from the character's records as it enters the world, the channels asked for again after a reconnect, the open
// channels saved as it leaves, and what the console forgets of the session that ended.

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/text.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/chat_model/ignore.hpp"

namespace vandel::app::chat {

using kemu::base::trim;

void ChatFeature::load_ignore_list() {
    const auto ignore = core.char_blob_load("ignore");
    kemu::base::Decoded lines;
    panel.ignore = chat_model::ignore::IgnoreList::loaded(ignore, core.character->character, &lines);
    // Its writer always writes the five flags.
    if (ignore) core.char_blob_decoded("ignore", *ignore, lines, {.empty_valid = false});
}

void ChatFeature::reopen_saved_channels() {
    const auto record = core.char_blob_load("open_channels");
    if (!record) return;
    std::vector<std::string_view> lines;
    kemu::base::Decoded decoded;
    for (std::string_view rest = *record; !rest.empty();) {
        const auto end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!trim(lines.back()).empty()) {
            decoded.count(trim(lines.back()) == "loot_closed" ||
                          kemu::base::parse_unsigned<std::uint16_t>(lines.back()).has_value());
        }
    }
    core.char_blob_decoded("open_channels", *record, decoded);
    for (const auto line : lines) {
        if (trim(line) == "loot_closed") {
            panel.loot_shown = false;
            if (panel.active.kind == 2) panel.set_active({0, 0});
        }
    }
    if (!core.net) return;
    for (const auto line : lines) {
        if (const auto channel = kemu::base::parse_unsigned<std::uint16_t>(line)) {
            core.net->send(net::cmd::OpenChannel{*channel});
        }
    }
}

void ChatFeature::load_chat_switch() {
    const auto chat = core.char_blob_load("chat_on");
    console.chat_on = chat && trim(*chat) == "1";
    // The switch writes "1" or "0", without a line feed.
    if (chat) {
        kemu::base::Decoded value;
        if (!trim(*chat).empty()) value.count(trim(*chat) == "1" || trim(*chat) == "0");
        core.char_blob_decoded("chat_on", *chat, value, {.lines_end = false, .empty_valid = false});
    }
    if (!console.chat_on) state.input.clear_and_close();
}

void ChatFeature::rejoined_world() {
    const auto reopen = panel.reopenable_channels();
    if (panel.own_channel_name) panel.close_channel_tab(panel.own_channel_id);
    if (!core.net) return;
    // Their tabs are open already: the server's answers do not make them the active tab.
    panel.reopen_pending = reopen;
    for (const auto channel : reopen) core.net->send(net::cmd::OpenChannel{channel});
}

void ChatFeature::save_open_channels() {
    std::string text;
    for (const auto tab : panel.reopenable_channels()) text += fmt::format("{}\n", tab);
    if (!panel.loot_shown) text += "loot_closed\n";
    // A failure is logged by the record layer; leaving goes on.
    (void)core.char_blob_save("open_channels", text);
}

void ChatFeature::clear_emerging() { state.emerging.clear(); }

void ChatFeature::forget_console() {
    console = {};
    panel.on_leave_world();
    state.input.clear_and_close();
}

}  // namespace vandel::app::chat
