// The Options window's hotkeys page in the application: its rows kept in step with the hotkeys, the bars and
// the reserved keys, and its messages (selection, double clicks, add, edit, remove, rebinding a reserved key
// and putting them all back on their defaults). UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/options/hotkey_lines.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/options/setting_rows.hpp"
#include "client/input_model/reserved_keys.hpp"
#include "client/persist/hotkeys.hpp"

namespace vandel::app::options {

using Kind = OptionsMsg::Kind;

namespace {

// Two clicks on one row less than this apart are a double click.
constexpr auto kDoubleClick = std::chrono::milliseconds(400);
// The same 255 marks a row without a shortcut id, so code that compares a row with the capture
// must first rule this value out.
constexpr std::uint8_t kNone = 255;

}  // namespace

// Rebuilds the rows of the shown sub-page from the settings or the hotkeys feature.
// sync_options_root calls it each frame while the Hotkeys tab is shown, before it measures the key
// labels for the column width, so the capture prompt counts towards that width too.
void OptionsFeature::refresh_hotkey_lines() {
    auto& page = hotkey_page;
    std::vector<options::HotkeyLine> lines;
    if (page.sub_page == 1) {
        const auto& settings = core.settings;
        const auto reserved = input_model::reserved_keys::reserved_keys(settings.wasd_walking, settings.shortcut_overrides);
        lines = options::usage_list_lines(options::key_usages(reserved));
        for (auto& line : lines) {
            // Without the kNone test, each walking key's row, whose shortcut is 255, would show
            // the prompt while nothing is being captured.
            if (page.usage_capture != kNone && line.shortcut == page.usage_capture && !line.header) {
                line.key_label = options::kPressAKey;
            }
        }
    } else {
        lines = options::mine_list_lines(core.feature<app::hotkeys::HotkeysFeature>().my_hotkey_lines());
        if (page.rebinding) {
            for (auto& line : lines) {
                // The variant comparison checks the kind as well as the numbers, so a cell row
                // never matches, nor does a heading, whose line is unset.
                if (line.line == options::LineRef{options::HotkeyRow{*page.rebinding}}) line.key_label = options::kPressAKey;
            }
        }
    }
    if (lines != page.lines) page.lines = std::move(lines);

    // A selection whose row is gone is dropped.
    if (page.sub_page == 0 && page.selection &&
        std::none_of(page.lines.begin(), page.lines.end(), [&](const options::HotkeyLine& l) { return l.line == page.selection; })) {
        page.selection.reset();
    }
}

// Handles the message kinds that apply_options_msg passes on. It changes only state; the rows and
// windows follow at the next sync_options_root.
void OptionsFeature::apply_hotkeys_page_msg(const OptionsMsg& msg) {
    auto& page = hotkey_page;
    auto& hotkeys = core.feature<app::hotkeys::HotkeysFeature>();
    switch (msg.kind) {
        case Kind::SelectHotkeysTab:
            // Choosing the sub-page already shown returns here and leaves a running capture alone.
            if (msg.arg > 1 || msg.arg == page.sub_page) return;
            page.rebinding.reset();
            page.usage_capture = kNone;
            page.sub_page = msg.arg;
            return;
        case Kind::ClickKeyLine: {
            // The row is taken as a hotkey line unless the message carries a cell. Either way the
            // indexes are checked before they are stored as the selection.
            options::LineRef line = options::HotkeyRow{static_cast<std::size_t>(msg.index)};
            if (msg.cell) {
                const auto [bar, cell] = *msg.cell;
                if (bar >= app::hotkeys::kBars || cell >= actionbar::kCells) return;
                line = options::CellRow{static_cast<std::size_t>(bar), static_cast<std::size_t>(cell)};
            } else if (msg.index >= hotkeys.state.hotkeys.lines.size()) {
                return;
            }
            const auto now = core.input_time();
            // Both clicks must name the same row: clicks at 0 and 300 ms on one row are a double
            // click, at 0 and 400 ms they are not.
            const bool twice = page.last_click && page.last_click->second == line && now - page.last_click->first < kDoubleClick;
            page.selection = line;
            if (!twice) {
                page.last_click = std::pair{now, line};
                return;
            }
            // Forgetting the click makes a third quick click start a new pair instead of counting
            // as another double click.
            page.last_click.reset();
            if (const auto* hotkey = std::get_if<options::HotkeyRow>(&line)) {
                // Its key is captured next.
                page.selected_line = hotkey->line;
                page.rebinding = hotkey->line;
                page.rebind_error.reset();
                page.rebind_pending.reset();
            } else {
                const auto& cell = std::get<options::CellRow>(line);
                // A cell's key is captured in a window of the hotkeys feature, not in the row
                // itself, so page.rebinding is not set here.
                hotkeys.open_cell_key_capture(cell.bar, cell.cell);
            }
            return;
        }
        case Kind::SelectShortcut:
            page.selected_usage = msg.arg;
            // Selecting a row ends a running capture; the key is waited for only after
            // RebindShortcut.
            page.usage_capture = kNone;
            page.rebind_error.reset();
            return;
        case Kind::RebindShortcut:
            // Walking keys carry 255 too, so selecting one of them starts no capture.
            if (page.selected_usage == kNone) return;
            page.usage_capture = page.selected_usage;
            page.rebind_error.reset();
            return;
        case Kind::AddHotkey:
            page.rebinding.reset();
            // Sets the outer optional and leaves the inner one empty: the capture is open with no
            // refusal or question to show yet.
            page.add_capture.emplace();
            page.add_pending.reset();
            page.add_captured.reset();
            return;
        case Kind::EditKeyLine: {
            // Edit and clear act on the selection, which refresh_hotkey_lines drops once its row
            // is gone from "My hotkeys".
            if (!page.selection) return;
            page.rebinding.reset();
            if (const auto* hotkey = std::get_if<options::HotkeyRow>(&*page.selection)) {
                page.selected_line = hotkey->line;
                hotkeys.open_hotkey_assign(hotkey->line);
            } else {
                const auto& cell = std::get<options::CellRow>(*page.selection);
                hotkeys.open_action_text_assign_on(cell.bar, cell.cell);
            }
            return;
        }
        case Kind::ClearKeyLine: {
            if (!page.selection) return;
            auto& held = hotkeys.state;
            if (const auto* hotkey = std::get_if<options::HotkeyRow>(&*page.selection)) {
                auto& lines = held.hotkeys.lines;
                // The selection holds an index, not the line itself, so it is checked against the
                // present size before erasing.
                if (hotkey->line < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(hotkey->line));
                page.selected_line.reset();
                // Without a character's hotkeys file the removal stays in memory.
                if (held.hotkeys_path) (void)persist::save_hotkeys_to(*held.hotkeys_path, held.hotkeys);
            } else if (!hotkeys.bars_locked_notice()) {
                const auto& cell = std::get<options::CellRow>(*page.selection);
                hotkeys.ensure_action_bars();
                // Works on a copy of the bar; the cleared cell takes effect through
                // set_action_bar_cfg.
                auto cfg = held.bar(cell.bar);
                actionbar::clear_slot(cfg, cell.cell);
                hotkeys.set_action_bar_cfg(cell.bar, std::move(cfg));
            }
            // Reached for both kinds of row, also when the bars are locked and nothing was
            // cleared. After an erase the old index would name the following line.
            page.selection.reset();
            hotkeys.drop_hotkey_capture();
            return;
        }
        case Kind::AskDefaultKeys:
            // Ends a running capture before the question opens; the flag makes sync_options_root
            // open the question's root and turn the window behind it inert.
            page.usage_capture = kNone;
            page.defaults_confirm = true;
            return;
        case Kind::AnswerDefaultKeys:
            // The question closes on either answer; 0 declines and any other value confirms.
            page.defaults_confirm = false;
            if (msg.arg == 0) return;
            // Only the reserved keys go back; hotkeys and action bars stay as they are.
            core.settings.shortcut_overrides.clear();
            // The overrides feed reserved_keys, so the next refresh lists the defaults. A capture
            // must not outlive the reset, or the next press would rebind a key again.
            page.usage_capture = kNone;
            page.rebind_error.reset();
            core.save_settings();
            return;
        default: spdlog::debug("options: message not handled kind={}", static_cast<int>(msg.kind)); return;
    }
}

}  // namespace vandel::app::options
