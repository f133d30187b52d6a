#pragma once
// ClientApp's names for the entries of the chat console. The record inherits them; each forwards to the feature
// method of the same name (chat_feature.hpp), which the feature host owns. UI thread only.

#include <optional>
#include <string>
#include <string_view>

#include "client/app/entries.hpp"
#include "client/chat_model/tabs/tab.hpp"

namespace kemu::ui::text {
class TextMetrics;
}
namespace vandel::chat_model::console {
struct ChatKey;
}

namespace vandel::app::chat {

class ChatEntries : public EntriesBase {
public:
    void send_chat_line(const std::string& line);
    void scroll_chat_to_thumb(float x, float y);

    std::optional<chat_model::console::ChatKey> chat_key(const kemu::ui::text::TextMetrics& metrics, float vw,
                                                             float vh) const;
    std::optional<std::string> say_mode_tooltip_at(float x, float y) const;
    std::optional<std::string> chat_toggle_tooltip_at(float x, float y) const;

    void commit_channel_picker();
    void set_player_ignored(std::string_view name, bool on);

    void save_chat_tab(chat_model::tabs::ChatTab tab);
};

}  // namespace vandel::app::chat
