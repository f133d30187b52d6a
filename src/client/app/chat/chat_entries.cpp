// ClientApp's chat console entries, each forwarded to the feature. UI thread only.

#include "client/app/chat/chat_entries.hpp"

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"

namespace vandel::app::chat {

// Looks the feature up at each call and keeps nothing here. Checks and logging belong in
// ChatFeature, so that callers inside the application, which go to it directly, get them too.
void ChatEntries::send_chat_line(const std::string& line) {
    entries_core().feature<ChatFeature>().send_chat_line(line);
}

// Both coordinates are passed on, though the feature uses only y.
void ChatEntries::scroll_chat_to_thumb(float x, float y) {
    entries_core().feature<ChatFeature>().scroll_chat_to_thumb(x, y);
}

std::optional<chat_model::console::ChatKey> ChatEntries::chat_key(const kemu::ui::text::TextMetrics& metrics,
                                                                      float vw, float vh) const {
    return entries_core().feature<ChatFeature>().chat_key(metrics, vw, vh);
}

std::optional<std::string> ChatEntries::say_mode_tooltip_at(float x, float y) const {
    return entries_core().feature<ChatFeature>().say_mode_tooltip_at(x, y);
}

std::optional<std::string> ChatEntries::chat_toggle_tooltip_at(float x, float y) const {
    return entries_core().feature<ChatFeature>().chat_toggle_tooltip_at(x, y);
}

// Afterwards the picker is closed, whether or not a command went out.
void ChatEntries::commit_channel_picker() { entries_core().feature<ChatFeature>().commit_channel_picker(); }

// Writes the changed list to the character's record at once; a failed save is logged, not reported
// to the caller.
void ChatEntries::set_player_ignored(std::string_view name, bool on) {
    entries_core().feature<ChatFeature>().set_player_ignored(name, on);
}

void ChatEntries::save_chat_tab(chat_model::tabs::ChatTab tab) {
    entries_core().feature<ChatFeature>().save_chat_tab(tab);
}

}  // namespace vandel::app::chat
