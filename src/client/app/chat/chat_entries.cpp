// ClientApp's chat console entries, each forwarded to the feature. UI thread only.

#include "client/app/chat/chat_entries.hpp"

#include "client/app/chat/chat_feature.hpp"

namespace vandel::app::chat {

std::vector<::vandel::chat::ScreenMessage> ChatEntries::visible_overlays(kemu::base::SteadyTime now) const {
    return chat_feature->visible_overlays(now);
}

::vandel::input::TakerResult ChatEntries::chat_keys(const kemu::platform::InputEvent& event) {
    return chat_feature->chat_keys(event);
}

void ChatEntries::send_chat_line(const std::string& line) { chat_feature->send_chat_line(line); }

void ChatEntries::scroll_chat_to_thumb(float x, float y) { chat_feature->scroll_chat_to_thumb(x, y); }

std::optional<::vandel::chat::console::ChatKey> ChatEntries::chat_key(const kemu::ui::text::TextMetrics& metrics,
                                                                      float vw, float vh) const {
    return chat_feature->chat_key(metrics, vw, vh);
}

void ChatEntries::sync_chat_root(kemu::ui::tree::Ui& tree) { chat_feature->sync_chat_root(tree); }

void ChatEntries::draw_chat_selection() { chat_feature->draw_chat_selection(); }

void ChatEntries::apply_ignore_window_message(const ::vandel::chat::comm_window::IgnoreWindowMsg& msg) {
    chat_feature->apply_ignore_window_message(msg);
}

std::optional<std::string> ChatEntries::say_mode_tooltip_at(float x, float y) const {
    return chat_feature->say_mode_tooltip_at(x, y);
}

std::optional<std::string> ChatEntries::chat_toggle_tooltip_at(float x, float y) const {
    return chat_feature->chat_toggle_tooltip_at(x, y);
}

void ChatEntries::open_channel_picker() { chat_feature->open_channel_picker(); }

void ChatEntries::click_picker_row(std::uint16_t id) { chat_feature->click_picker_row(id); }

void ChatEntries::commit_channel_picker() { chat_feature->commit_channel_picker(); }

void ChatEntries::invite_to_own_channel(std::string_view name) { chat_feature->invite_to_own_channel(name); }

void ChatEntries::exclude_from_own_channel(std::string_view name) { chat_feature->exclude_from_own_channel(name); }

void ChatEntries::set_player_ignored(std::string_view name, bool on) { chat_feature->set_player_ignored(name, on); }

std::vector<kemu::graphics::Rect> ChatEntries::chat_selection_rects() const {
    return chat_feature->chat_selection_rects();
}

bool ChatEntries::chat_rows_press(float x, float y) { return chat_feature->chat_rows_press(x, y); }

void ChatEntries::chat_rows_drag(float x, float y) { chat_feature->chat_rows_drag(x, y); }

void ChatEntries::chat_rows_release() { chat_feature->chat_rows_release(); }

bool ChatEntries::chat_rows_click(float x, float y, bool shift) { return chat_feature->chat_rows_click(x, y, shift); }

bool ChatEntries::chat_wheel(float x, float y, float amount) { return chat_feature->chat_wheel(x, y, amount); }

void ChatEntries::save_chat_tab(::vandel::chat::tabs::ChatTab tab) { chat_feature->save_chat_tab(tab); }

bool ChatEntries::chat_rows_menu(float x, float y) { return chat_feature->chat_rows_menu(x, y); }

bool ChatEntries::perform_console_action(const ::vandel::windows::context_menu::ContextAction& action) {
    return chat_feature->perform_console_action(action);
}

}  // namespace vandel::app::chat
