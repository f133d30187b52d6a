// The console's mouse selection over the rows shown this frame, its copy to the clipboard, and "Save
// messages" of a whole tab; the console's steps in the mouse routes: its rows, its top edge that a drag moves
// and its scrollbar's thumb, with the record of where the HUD pass last painted that scrollbar.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include <fmt/format.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/chat_model/console/save_file.hpp"
#include "client/persist/paths.hpp"
#include "ui/layout.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::chat {

namespace sel = chat_model::console;

namespace {

// The row under the point, by index (0 the bottom row).
std::optional<std::size_t> row_at(const std::vector<sel::Row>& rows, float x, float y) {
    // Left and top edges belong to a row, right and bottom edges do not, so a point on the border
    // of two adjoining rows hits just one.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i].second;
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return i;
    }
    return std::nullopt;
}

// A container window stands over the point: what lies beneath it takes no pointer.
bool under_container_window(const Core& core, float x, float y) {
    return containers::point_in_any(core.feature<containers::ContainersFeature>().windows, x, y);
}

// Uses the caller-owned buffer of localtime_r instead of shared static storage. A failed
// conversion gives an empty text.
std::string local_time_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    char buf[64];
    const auto n = std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &local);
    return std::string(buf, n);
}

// The console's text at size 10; without a widget tree yet, nothing has been drawn to measure against.
sel::Measure console_measure(const ui_bridge::UiSlot& ui) {
    // The returned function keeps this pointer into the tree, so it is meant to be used right away
    // and not stored beyond the tree's life.
    const kemu::ui::text::TextMetrics* metrics = ui.tree ? &ui.tree->metrics : nullptr;
    return [metrics](std::string_view text) {
        return metrics ? metrics->measure(text, kemu::ui::scale::TextSize{10}.px()) : 0.0f;
    };
}

}  // namespace

// Brings the selection in line with the rows now visible. The handlers below call it before they
// read or change a row index, since rows may have moved since the last event, and most call it
// again after a change.
void ChatFeature::follow_chat_selection() { sel::follow_lines(selection, lines.visible); }

std::optional<std::string> ChatFeature::chat_selection_text() const {
    return sel::row_selection_text(selection, lines.visible);
}

std::optional<std::string> ChatFeature::chat_char_selection_text() const {
    return sel::char_selection_text(selection, lines.visible);
}

std::vector<kemu::graphics::Rect> ChatFeature::chat_selection_rects() const {
    return sel::chat_selection_fills(lines.visible, selection, console_measure(core.ui));
}

// Starts a possible character selection. A row selection is left standing, because a shift click
// that follows needs it to extend from.
bool ChatFeature::chat_rows_press(float x, float y) {
    follow_chat_selection();
    const auto row = row_at(lines.visible, x, y);
    if (!row) return false;
    const auto& [text, rect] = lines.visible[*row];
    // The point's x is made relative to the row's left edge before it is turned into a character
    // index.
    selection.press = sel::Point{*row, sel::char_index_at(text, x - rect.x, console_measure(core.ui))};
    selection.chars.reset();
    follow_chat_selection();
    return true;
}

// Works only after a press on a row. When the pointer leaves the rows, the selection stays as it
// last was.
void ChatFeature::chat_rows_drag(float x, float y) {
    follow_chat_selection();
    if (!selection.press) return;
    const auto row = row_at(lines.visible, x, y);
    if (!row) return;
    const auto& [text, rect] = lines.visible[*row];
    // Built anew from the press point on each move, so the start stays fixed and dragging
    // backwards works. A character selection replaces any row selection.
    selection.chars =
        sel::CharSel{*selection.press, {*row, sel::char_index_at(text, x - rect.x, console_measure(core.ui))}};
    selection.rows.reset();
    follow_chat_selection();
}

// Ends all three drags without a release event. The exchange clears the flag and tells whether it
// was set, so the settings are written only if the edge was being dragged.
void ChatFeature::end_console_drags() {
    if (std::exchange(grip_drag, false)) core.save_settings();
    thumb_drag = false;
    selection.press.reset();
}

// Only the press ends here; the characters selected by the drag stay, ready to be copied.
void ChatFeature::chat_rows_release() {
    selection.press.reset();
    follow_chat_selection();
}

// A plain click on row 2 selects {2, 2}; a shift click on row 5 then makes it {2, 5}. The first
// number stays the anchor, so a shift click on row 0 gives {2, 0} and the pair need not be
// ascending. A click beside the rows clears the selection.
bool ChatFeature::chat_rows_click(float x, float y, bool shift) {
    follow_chat_selection();
    const auto row = row_at(lines.visible, x, y);
    selection.chars.reset();
    selection.press.reset();
    if (!row) {
        selection.rows.reset();
    } else if (shift && selection.rows) {
        selection.rows->second = *row;
    } else {
        selection.rows = std::pair{*row, *row};
    }
    follow_chat_selection();
    return row.has_value();
}

bool ChatFeature::chat_wheel(float x, float y, float amount) {
    // Only over the rows of the active tab, with no modal window in the way.
    const auto& r = lines.clip;
    // The rows laid out may still be those of the previous tab until the next lay_out; comparing
    // the tabs keeps the wheel from scrolling by them.
    if (!lines.present || lines.tab != panel.active || core.modal_open()) return false;
    if (!(x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)) return false;
    const std::size_t offset = chat_model::console::chat_wheel_offset(lines, amount);
    // The offset is passed with the count recorded at layout, the state it was worked out from.
    // lines.scroll is updated too, so a second wheel step before the next layout continues from
    // the new offset.
    panel.scroll_history(lines.tab, offset, lines.pushed_at_layout);
    lines.scroll = offset;
    follow_chat_selection();
    return true;
}

input_model::TakerResult ChatFeature::console_wheel(input_model::GameEvent& game) {
    const auto* wheel = std::get_if<kemu::platform::input::MouseWheel>(&game.event);
    if (!wheel || !chat_wheel(core.pointer.first, core.pointer.second, wheel->dy)) return input_model::TakerResult::NotTaken;
    return input_model::TakerResult::Taken;
}

// Characters come before rows; with neither selected the clipboard is left alone.
void ChatFeature::copy_chat_selection() {
    follow_chat_selection();
    auto text = chat_char_selection_text();
    if (!text) text = chat_selection_text();
    if (text) core.copy_to_clipboard(*text);
}

// Appends the tab's entries to a file named after the world, the character and the tab's label.
// Without a character or a label there is no name to build, so nothing is written.
void ChatFeature::save_chat_tab(chat_model::tabs::ChatTab tab) {
    if (!core.character) return;
    const auto label = panel.tab_name(tab);
    if (!label) return;
    // This local hides the member of the same name: it holds the whole history, not just the rows
    // on screen.
    std::vector<std::string> lines;
    if (const auto* history = panel.history_of(tab)) {
        for (const auto& entry : history->entries) {
            lines.push_back(chat_model::history::entry_line(entry, core.settings.show_timestamps));
        }
    }
    const std::string name =
        chat_model::console::console_save_file_name(core.character->world, core.character->character, *label);
    const auto path = (save_dir ? *save_dir : persist::config_dir()) / name;
    // The directories must exist before the file is appended to. Either failure ends in the one
    // check below, and the status message appears only after a successful write.
    const auto saved = [&]() -> std::expected<void, std::error_code> {
        if (const auto e = persist::create_parent_dirs(path)) return std::unexpected(e);
        return chat_model::console::append_console_save(path, local_time_text(), lines);
    }();
    if (!saved) {
        spdlog::error("save messages: write failed e={}", saved.error().message());
        return;
    }
    core.status_message(fmt::format("Channel appended to {}", name));
}

// Acts on the side and returns false, so the click itself is not claimed.
bool ChatFeature::click_closes_invite_field(kemu::platform::Modifiers, float, float) {
    panel.invite_focused = false;
    return false;
}

bool ChatFeature::click_drops_selections(kemu::platform::Modifiers, float x, float y) {
    follow_chat_selection();
    selection.chars.reset();
    selection.press.reset();
    // On a row the row selection is kept, because chat_rows_click needs it to extend on a shift
    // click. Elsewhere it goes.
    if (!row_at(lines.visible, x, y)) selection.rows.reset();
    follow_chat_selection();
    return false;
}

// While the picker is open every click that gets here is claimed, so it does not act on what lies
// behind.
bool ChatFeature::click_behind_channel_picker(kemu::platform::Modifiers, float, float) { return channel_picker.open; }

bool ChatFeature::click_on_rows(kemu::platform::Modifiers modifiers, float x, float y) { return chat_rows_click(x, y, modifiers.shift); }

bool ChatFeature::right_click_on_rows(kemu::platform::Modifiers, float x, float y) {
    // The window test comes first: under a container no menu is opened and no target is stored.
    return !under_container_window(core, x, y) && chat_rows_menu(x, y);
}

bool ChatFeature::press_on_console_edge(kemu::platform::Modifiers, float x, float y) {
    if (!core.renderer || !core.live_panels.chat) return false;
    const auto [w, h] = core.window_size();
    const auto console = core.feature<hud_frame::HudFrameFeature>().hud(w, h).console;
    // The edge can be grabbed within 3 units either side: with the console's top at 500, y from
    // 497 to 503 counts.
    if (!(console.x <= x && x <= console.x + console.w && console.y - 3 <= y && y <= console.y + 3)) return false;
    // Set before the cursor is refreshed, so that the refresh already finds the drag under way.
    grip_drag = true;
    core.feature<map_pick::MapPickFeature>().update_hover_cursor();
    return true;
}

bool ChatFeature::drag_console_edge(float, float, float dy) {
    if (grip_drag && core.renderer) {
        const float window_h = core.window_size().second;
        // Dragging up gives a negative dy and makes the console taller: 200 with dy of -15 becomes
        // 215. The height stays between 90 and the window's height less 260, so at most 460 in a
        // window of 720. In a window of 300 that limit would be 40, so it is raised to 90.
        core.chat_height = std::min(std::max(core.chat_height - dy, 90.0f), std::max(window_h - 260.0f, 90.0f));
    }
    return false;
}

bool ChatFeature::release_console_edge(LeftRelease&) {
    // The height is saved once at the end of the drag, not on every move. A release without an
    // edge drag saves nothing.
    if (std::exchange(grip_drag, false)) core.save_settings();
    return false;
}

bool ChatFeature::press_on_scrollbar(kemu::platform::Modifiers, float x, float y) {
    const auto& bar = state.scrollbar;
    // The bar is a record of what was last painted, so it is checked against the active tab before
    // it is used.
    if (bar.tab != panel.active || core.modal_open() || !sel::on_thumb_strip(bar, x, y)) return false;
    thumb_drag = true;
    // The history jumps to the pressed place at once, without waiting for a move.
    scroll_chat_to_thumb(x, y);
    return true;
}

bool ChatFeature::drag_scrollbar_thumb(float x, float y, float) {
    if (thumb_drag) scroll_chat_to_thumb(x, y);
    return false;
}

bool ChatFeature::press_on_rows(kemu::platform::Modifiers, float x, float y) {
    return !under_container_window(core, x, y) && chat_rows_press(x, y);
}

bool ChatFeature::drag_selects_rows(float x, float y, float) {
    chat_rows_drag(x, y);
    return false;
}

bool ChatFeature::release_rows(LeftRelease&) {
    // Cleared on every left release that gets here, wherever the pointer is, so the thumb cannot
    // stay attached.
    thumb_drag = false;
    chat_rows_release();
    return false;
}

// Records the scrollbar for press_on_scrollbar and the thumb drag. When the history is not in the
// tree or there is nothing to scroll, only shown is cleared and the other fields keep their old
// values.
void ChatFeature::note_scrollbar(const kemu::ui::tree::Ui& tree) {
    auto& bar = state.scrollbar;
    const auto history = tree.logical_rect("hud/chat/history");
    if (!history || !sel::scroll_triple(lines)) {
        bar.shown = false;
        return;
    }
    // The tree's logical rectangle is scaled to physical pixels first, and the strip is cut from
    // that.
    const auto strip = sel::scrollbar_strip(kemu::ui::layout::physical(*history, tree.scale));
    // The total is what fits plus what can be scrolled: 10 rows and a max_scroll of 40 give 50.
    bar = {.shown = true,
           .tab = lines.tab,
           .track_top = strip.y,
           .track_height = strip.h,
           .visible = lines.rows,
           .total = lines.rows + lines.max_scroll,
           .max_offset = lines.max_scroll,
           .newest = lines.pushed_at_layout,
           .track_left = strip.x,
           .track_width = strip.w};
}

}  // namespace vandel::app::chat
