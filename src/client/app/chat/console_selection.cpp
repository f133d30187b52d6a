// The console's mouse selection over the rows shown this frame, its copy to the clipboard, and "Save
// messages" of a whole tab.

#include <spdlog/spdlog.h>

#include <ctime>

#include <fmt/format.h>

#include "client/app/client_app.hpp"
#include "client/chat/console/save_file.hpp"
#include "client/persist/paths.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace sel = chat::console;

namespace {

// The row under the point, by index (0 the bottom row).
std::optional<std::size_t> row_at(const std::vector<sel::Row>& rows, float x, float y) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i].second;
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return i;
    }
    return std::nullopt;
}

std::string local_time_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    char buf[64];
    const auto n = std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &local);
    return std::string(buf, n);
}

// The console's text at size 10; without a widget tree yet, nothing has been drawn to measure against.
sel::Measure console_measure(const ui_host::UiSlot& ui) {
    const kemu::ui::text::TextMetrics* metrics = ui.tree ? &ui.tree->metrics : nullptr;
    return [metrics](std::string_view text) {
        return metrics ? metrics->measure(text, kemu::ui::scale::TextSize{10}.px()) : 0.0f;
    };
}

}  // namespace

void ClientApp::follow_chat_selection() { sel::follow_lines(chat_selection, chat_lines.visible); }

std::optional<std::string> ClientApp::chat_selection_text() const {
    return sel::row_selection_text(chat_selection, chat_lines.visible);
}

std::optional<std::string> ClientApp::chat_char_selection_text() const {
    return sel::char_selection_text(chat_selection, chat_lines.visible);
}

std::vector<kemu::graphics::Rect> ClientApp::chat_selection_rects() const {
    return sel::chat_selection_fills(chat_lines.visible, chat_selection, console_measure(ui));
}

bool ClientApp::chat_rows_press(float x, float y) {
    follow_chat_selection();
    const auto row = row_at(chat_lines.visible, x, y);
    if (!row) return false;
    const auto& [text, rect] = chat_lines.visible[*row];
    chat_selection.press = sel::Point{*row, sel::char_index_at(text, x - rect.x, console_measure(ui))};
    chat_selection.chars.reset();
    follow_chat_selection();
    return true;
}

void ClientApp::chat_rows_drag(float x, float y) {
    follow_chat_selection();
    if (!chat_selection.press) return;
    const auto row = row_at(chat_lines.visible, x, y);
    if (!row) return;
    const auto& [text, rect] = chat_lines.visible[*row];
    chat_selection.chars =
        sel::CharSel{*chat_selection.press, {*row, sel::char_index_at(text, x - rect.x, console_measure(ui))}};
    chat_selection.rows.reset();
    follow_chat_selection();
}

void ClientApp::chat_rows_release() {
    chat_selection.press.reset();
    follow_chat_selection();
}

bool ClientApp::chat_rows_click(float x, float y, bool shift) {
    follow_chat_selection();
    const auto row = row_at(chat_lines.visible, x, y);
    chat_selection.chars.reset();
    chat_selection.press.reset();
    if (!row) {
        chat_selection.rows.reset();
    } else if (shift && chat_selection.rows) {
        chat_selection.rows->second = *row;
    } else {
        chat_selection.rows = std::pair{*row, *row};
    }
    follow_chat_selection();
    return row.has_value();
}

bool ClientApp::chat_wheel(float x, float y, float amount) {
    // Only over the rows of the active tab, with no modal window in the way.
    const auto& lines = chat_lines;
    const auto& r = lines.clip;
    if (!lines.present || lines.tab != chat.active || modal_open_except(255)) return false;
    if (!(x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)) return false;
    const std::size_t offset = chat::console::chat_wheel_offset(lines, amount);
    chat.scroll_history(lines.tab, offset, lines.pushed_at_layout);
    chat_lines.scroll = offset;
    follow_chat_selection();
    return true;
}

void ClientApp::copy_chat_selection() {
    follow_chat_selection();
    auto text = chat_char_selection_text();
    if (!text) text = chat_selection_text();
    if (text) copy_to_clipboard(*text);
}

void ClientApp::save_chat_tab(chat::tabs::ChatTab tab) {
    if (!character) return;
    const auto label = chat.tab_name(tab);
    if (!label) return;
    std::vector<std::string> lines;
    if (const auto* history = chat.history_of(tab)) {
        for (const auto& entry : history->entries) lines.push_back(chat::history::entry_line(entry, settings.show_timestamps));
    }
    const std::string name = chat::console::console_save_file_name(character->world, character->character, *label);
    const auto path = (chat_save_dir ? *chat_save_dir : persist::config_dir()) / name;
    const auto saved = [&]() -> std::expected<void, std::error_code> {
        if (const auto e = persist::create_parent_dirs(path)) return std::unexpected(e);
        return chat::console::append_console_save(path, local_time_text(), lines);
    }();
    if (!saved) {
        spdlog::error("save messages: write failed e={}", saved.error().message());
        return;
    }
    status_message(fmt::format("Channel appended to {}", name));
}

}  // namespace vandel
