// The Options window in the application: opening, rebuilding, closing and making inert its root and the
// defaults question, applying the window's setting messages, and its part in the core's loops. UI thread only.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/app/options/setting_rows.hpp"
#include "graphics/renderer.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::options {

using Kind = OptionsMsg::Kind;
using kemu::ui::tree::Ui;

void OptionsFeature::routes(MessageRoutes& routes) {
    routes.add(*this, &OptionsFeature::apply_options_msg);
    routes.add(*this, &OptionsFeature::apply);
}

void OptionsFeature::sync_roots(const SyncPass& pass) { sync_options_root(pass.keyboard); }

bool OptionsFeature::covers_world(float, float) { return window.open; }

bool OptionsFeature::modal_open(std::optional<ToggleId>) const { return window.open; }

void OptionsFeature::leave_game() { window.open = false; }

void OptionsFeature::sync_options_root(bool key_event) {
    auto& page = hotkey_page;
    auto& hotkeys = core.feature<hotkeys::HotkeysFeature>();
    const bool in_game = core.screen == Screen::InGame;
    const bool wanted = window.open && in_game && !hotkeys.object_selection_active();

    // The hotkeys page's rows follow the state every frame while they are shown.
    if (wanted && window.tab == options::kTabHotkeys) refresh_hotkey_lines();

    std::optional<OptionsKey> next;
    if (wanted) {
        OptionsKey key;
        key.circles = core.settings.health_mana_circles ? 1 : 0;
        key.tab = window.tab;
        key.text_zoom = kemu::ui::scale::text_zoom();
        if (window.tab == options::kTabHotkeys) {
            const bool usage = page.sub_page == 1;
            const bool capturing = usage ? page.usage_capture != 255 : page.rebinding.has_value();
            key.keys_in_use = usage;
            key.error_line = page.rebind_error.has_value() && capturing;
            if (core.ui.state == ui_bridge::UiSlot::State::Ready) {
                const float px = kemu::ui::scale::TextSize{10}.px();
                for (const auto& line : page.lines) {
                    key.key_column = std::max(key.key_column, std::ceil(core.ui.tree->metrics.measure(line.key_label, px)) + 2);
                }
            }
        }
        next = key;
    }
    const bool defaults_wanted = wanted && page.defaults_confirm;
    // The window takes no input while a window of its own stands over it. Keys and typed text pass it as they
    // pass every window root: the keys of open windows serve it in their order (Escape closes it, a capture of
    // its hotkeys page takes the key it waits for) and typed text goes on to the windows after it.
    const bool inert = key_event || core.feature<item_selector::ItemSelectorFeature>().open() ||
                       hotkeys.windows.assign_open || page.add_capture.has_value() || hotkeys.windows.cell_key_capture.has_value() ||
                       page.defaults_confirm;

    core.with_ui([&](Ui& tree) {
        const auto name = kRootName;
        if (!next) {
            if (tree.close(name)) spdlog::info("options: closed");
            window.key.reset();
        } else if (window.key != next || !tree.is_open(name)) {
            // Opened over the old tree, not after closing it: a press held across the rebuild still clicks.
            const bool was_open = tree.is_open(name);
            tree.open(options_root(*next, tree.metrics));
            tree.frame_root(name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
            window.key = next;
            if (const auto r = tree.rect(name); r && !was_open) {
                spdlog::info("options: opened tab={} rect={},{},{},{}", next->tab, r->x, r->y, r->w, r->h);
            }
            // Where the window and its tab strip landed, the Interface tab with its text size boxes, and the
            // hotkeys page's controls: its tab, its "My hotkeys" strip and its Add button.
            const auto at = [&](std::string_view path) {
                const auto r = tree.rect(path);
                return r ? fmt::format("{},{},{},{}", r->x, r->y, r->w, r->h) : std::string("-");
            };
            spdlog::info("options: shown tab={} sub_page={} hotkeys_tab={} my_hotkeys={} add={} window={} strip={} "
                         "interface_tab={} zoom0={} zoom1={} zoom2={}",
                         next->tab, page.sub_page, at("options/strip/4"), at("options/tabs/hotkeys/view/0"),
                         at("options/tabs/hotkeys/buttons/add"), at("options"), at("options/strip"), at("options/strip/3"),
                         at("options/tabs/interface/zoom/box0"), at("options/tabs/interface/zoom/box1"),
                         at("options/tabs/interface/zoom/box2"));
        }
        if (next) tree.set_inert(name, inert);

        // The defaults question: opened once and never rebuilt while open.
        const auto question = kDefaultsRootName;
        if (!defaults_wanted) {
            tree.close(question);
        } else if (!tree.is_open(question)) {
            tree.open(hotkey_defaults_root(tree.metrics));
            tree.frame_root(question, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
        }
        if (defaults_wanted) tree.set_inert(question, key_event);
    });
    // The hotkey windows follow, placed against the window as it stands now.
    hotkeys.sync_hotkey_windows(key_event);
}

void OptionsFeature::apply(const ToggleOptions&) { toggle_options(); }

void OptionsFeature::toggle_options() {
    if (window.open) {
        close_options();
    } else {
        window.open = true;
    }
}

void OptionsFeature::close_options() {
    window.open = false;
    auto& hotkeys = core.feature<hotkeys::HotkeysFeature>();
    hotkeys.windows.assign_open = false;
    hotkeys.drop_hotkey_capture();
}

void OptionsFeature::apply_options_msg(const OptionsMsg& msg) {
    auto& settings = core.settings;
    switch (msg.kind) {
        case Kind::SelectOptionsTab:
            core.feature<hotkeys::HotkeysFeature>().drop_hotkey_capture();
            if (msg.arg >= options::kTabs) return;
            // Entering the Hotkeys tab shows "Keys in use".
            if (msg.arg == options::kTabHotkeys && window.tab != options::kTabHotkeys) hotkey_page.sub_page = 1;
            window.tab = msg.arg;
            return;
        case Kind::ToggleSetting: {
            const std::uint8_t row = msg.arg;
            if (row == options::kRowChatPanel) {
                core.live_panels.chat = !core.live_panels.chat;
            } else if (row == options::kRowExtraLeft || row == options::kRowExtraRight) {
                const bool left_side = row == options::kRowExtraLeft;
                auto& dock_feature = core.feature<dock::DockFeature>();
                dock_feature.adjust_cols(left_side, (left_side ? dock_feature.dock.left : dock_feature.dock.right) < 2);
            } else if (const auto* row_def = options::setting_row(row); row_def && row_def->flag) {
                bool& flag = settings.*(row_def->flag);
                flag = !flag;
                if (row == options::kRowVsync && core.renderer) core.renderer->set_vsync(settings.vsync);
                if (row == options::kRowAutoReconnect && core.net) {
                    core.net->send(net::cmd::SetAutoReconnect{settings.auto_reconnect});
                }
            }
            core.save_settings();
            return;
        }
        case Kind::DragSlider: {
            const auto* row_def = options::slider_row(msg.arg);
            if (!row_def) return;
            options::apply(row_def->kind, settings, options::track_t(row_def->kind, msg.number));
            // Saved once, when the button is released.
            pending_slider_save = msg.arg;
            return;
        }
        case Kind::ChooseOption: {
            const bool changed = options::choose_option(msg.arg, msg.index, settings);
            core.save_settings();
            if (changed && msg.arg == options::kChoiceBigSlot) big_slot_cleanup();
            return;
        }
        case Kind::OpenWebsite: core.feature<login::LoginFeature>().open_site_page_with(""); return;
        case Kind::AskLogout:
            core.quit_dialog.mode = core.connection_failing ? session::QuitKind::ForceLogout
                                                                : session::QuitKind::Logout;
            return;
        case Kind::CloseOptions: close_options(); return;
        default: apply_hotkeys_page_msg(msg); return;
    }
}

void OptionsFeature::big_slot_cleanup() {
    auto& dock_feature = core.feature<dock::DockFeature>();
    auto& dock = dock_feature.dock;
    const auto in_slot = [](std::uint64_t column, bool left_side) {
        return left_side ? column >= dock_model::left_big_slot_first && column < dock_model::unplaced_column
                         : column >= dock_model::right_big_slot_first && column < dock_model::left_big_slot_first;
    };
    const bool left_on = (core.settings.extra_big & 1u) != 0, right_on = (core.settings.extra_big & 2u) != 0;
    bool moved = false;
    for (const bool left_side : {true, false}) {
        if (left_side ? left_on : right_on) continue;
        const bool other_on = left_side ? right_on : left_on;
        const std::uint64_t other_slot = left_side ? dock_model::right_big_slot : dock_model::left_big_slot;
        for (auto& item : dock.items) {
            if (!in_slot(item.column, left_side)) continue;
            moved = true;
            // 1. The other side's Big Slot, when it is on and takes the item.
            if (other_on && dock_feature.big_slot_accepts(item.kind, !left_side)) {
                const auto there = std::count_if(dock.items.begin(), dock.items.end(),
                                                 [&](const dock_model::DockItem& i) { return in_slot(i.column, !left_side); });
                item.column = other_slot;
                item.order = static_cast<std::uint32_t>(there);
                continue;
            }
            // 2. The Map View heads the first right-hand column.
            if (item.kind == dock_model::minimap_kind) {
                const std::uint64_t column = dock.left;
                for (auto& other : dock.items) {
                    if (&other != &item && other.column == column && !other.floating) ++other.order;
                }
                item.column = column;
                item.order = 0;
                continue;
            }
            // 3. Anything else goes to the end of the last column.
            const std::uint64_t column = dock.left + dock.right > 0 ? dock.left + dock.right - 1 : 0;
            std::optional<std::uint32_t> highest;
            for (const auto& other : dock.items) {
                if (&other != &item && other.column == column && !other.floating) {
                    highest = std::max(highest.value_or(0), other.order);
                }
            }
            item.column = column;
            item.order = highest ? *highest + 1 : 0;
        }
    }
    if (moved) {
        dock_feature.fit_dock_columns();
        dock_feature.persist_dock();
    }
    dock_feature.fit_dock_columns();
}

void OptionsFeature::end_slider_drag() {
    if (std::exchange(pending_slider_save, std::nullopt)) core.save_settings();
}

bool OptionsFeature::save_after_slider(const kemu::platform::InputEvent& event) {
    const auto* button = std::get_if<kemu::platform::input::MouseButton>(&event);
    if (button && !button->pressed && button->button.kind == kemu::platform::MouseButton::Kind::Left &&
        pending_slider_save) {
        pending_slider_save.reset();
        core.save_settings();
    }
    return false;
}

}  // namespace vandel::app::options
