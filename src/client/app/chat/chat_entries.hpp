#pragma once
// ClientApp's names for the entries of the chat console. The record inherits them; each forwards to the feature
// (chat_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "client/chat/tabs/tab.hpp"
#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace kemu::graphics {
struct Rect;
}
namespace kemu::ui::text {
class TextMetrics;
}
namespace kemu::ui::tree {
class Ui;
}
namespace vandel::chat {
struct ScreenMessage;
}
namespace vandel::chat::comm_window {
struct IgnoreWindowMsg;
}
namespace vandel::chat::console {
struct ChatKey;
}
namespace vandel::ui_host {
}
namespace vandel::windows::context_menu {
struct ContextAction;
}

namespace vandel::app::chat {

class ChatFeature;

class ChatEntries {
public:
    std::vector<::vandel::chat::ScreenMessage> visible_overlays(kemu::base::SteadyTime now) const;
    ::vandel::input::TakerResult chat_keys(const kemu::platform::InputEvent& event);
    void send_chat_line(const std::string& line);
    void scroll_chat_to_thumb(float x, float y);

    std::optional<::vandel::chat::console::ChatKey> chat_key(const kemu::ui::text::TextMetrics& metrics, float vw,
                                                             float vh) const;
    void sync_chat_root(kemu::ui::tree::Ui& tree);
    void draw_chat_selection();
    void apply_ignore_window_message(const ::vandel::chat::comm_window::IgnoreWindowMsg& msg);
    std::optional<std::string> say_mode_tooltip_at(float x, float y) const;
    std::optional<std::string> chat_toggle_tooltip_at(float x, float y) const;

    void open_channel_picker();
    void click_picker_row(std::uint16_t id);
    void commit_channel_picker();
    void invite_to_own_channel(std::string_view name);
    void exclude_from_own_channel(std::string_view name);
    void set_player_ignored(std::string_view name, bool on);

    std::vector<kemu::graphics::Rect> chat_selection_rects() const;
    bool chat_rows_press(float x, float y);
    void chat_rows_drag(float x, float y);
    void chat_rows_release();
    bool chat_rows_click(float x, float y, bool shift);
    bool chat_wheel(float x, float y, float amount);
    void save_chat_tab(::vandel::chat::tabs::ChatTab tab);

    bool chat_rows_menu(float x, float y);
    bool perform_console_action(const ::vandel::windows::context_menu::ContextAction& action);


    // Set once when the features are declared.
    ChatFeature* chat_feature = nullptr;
};

}  // namespace vandel::app::chat
