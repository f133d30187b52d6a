// The console root "hud/chat" in the client: rebuilt only when its memo key changes, bound to the chat panel,
// the input line and this frame's rows; and the highlight of the console's mouse selection, painted by the
// HUD pass over the rows. UI thread only.

#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/shown_log.hpp"
#include "client/chat_model/console/console_root.hpp"
#include "graphics/renderer.hpp"
#include "ui/id.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::chat {

namespace {

namespace cc = chat_model::console;
constexpr std::string_view chat_root_id = "hud/chat";

const ChatFeature& of(kemu::ui::AppRef app) { return app.get<ChatFeature>(); }

// (other end, caret) of a text field's state over its text.
cc::Caret caret_of(const kemu::ui::widgets::field::cursor::TextField& f, std::string_view text) {
    const std::size_t caret = f.cursor(text);
    return std::pair{f.anchor ? kemu::ui::widgets::field::cursor::clamp_offset(text, *f.anchor) : caret, caret};
}

cc::ConsoleBindings console_bindings() {
    return {
        .active = [](kemu::ui::AppRef app) { return of(app).panel.active; },
        .attention = [](kemu::ui::AppRef app, std::uint16_t id) {
            const auto* tab = of(app).panel.private_tab(id);
            return tab && tab->attention;
        },
        .line_text = [](kemu::ui::AppRef app) {
            const auto& line = of(app).state.input;
            return line.open ? line.text : std::string();
        },
        .line_caret = [](kemu::ui::AppRef app) -> cc::Caret {
            const auto& line = of(app).state.input;
            return line.open ? caret_of(line.caret, line.text) : std::nullopt;
        },
        .invite_text = [](kemu::ui::AppRef app) { return of(app).panel.invite_text; },
        .invite_caret = [](kemu::ui::AppRef app) -> cc::Caret {
            const auto& panel = of(app).panel;
            return panel.invite_focused ? caret_of(panel.invite_caret, panel.invite_text) : std::nullopt;
        },
        .row = [](kemu::ui::AppRef app, std::size_t i) -> std::optional<cc::ChatRow> {
            const auto& lines = of(app).lines;
            if (i >= lines.visible.size()) return std::nullopt;
            return cc::ChatRow{lines.spans.at(i), lines.visible[i].first, lines.colours.at(i)};
        },
        .scroll = [](kemu::ui::AppRef app) { return chat_model::console::scroll_triple(of(app).lines); },
        .selected_report = [](kemu::ui::AppRef app) { return of(app).panel.selected_report; },
        .resizing = [](kemu::ui::AppRef app) { return of(app).grip_drag; },
        .display_name = [](std::string_view name) { return kemu::ui::widgets::panel::capitalize_first(name); },
    };
}

}  // namespace

void ChatFeature::sync_chat_root(kemu::ui::tree::Ui& tree) {
    // The viewport the frame pass lays the rows out in.
    const float vw = core.renderer ? static_cast<float>(core.renderer->width()) : 1280.0f;
    const float vh = core.renderer ? static_cast<float>(core.renderer->height()) : 720.0f;
    auto key = chat_key(tree.metrics, vw, vh);
    if (!key) {
        tree.close(chat_root_id);
        root_key.reset();
        return;
    }
    if (root_key == key && tree.is_open(chat_root_id)) return;
    // Opened over the old tree: a press on a tab or a button held while a line arrives still clicks.
    tree.open(cc::chat_root(*key, console_bindings()));
    tree.frame_root(chat_root_id, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
    // Where its say-mode button, its line and its Ignore List button stand, for whoever drives the client from
    // outside.
    spdlog::info("chat: console shown say_mode={} line={} ignore={}", part_rect_text(tree, chat_root_id, "say_mode"),
                 part_rect_text(tree, chat_root_id, "line"), part_rect_text(tree, chat_root_id, "ignore"));
    // The tabs shown, the owner strip's controls and the report pane's rows and buttons, by their keys.
    std::string parts = fmt::format("plus={}", part_rect_text(tree, chat_root_id, "plus"));
    for (const auto& tab : key->tabs) {
        const std::string name = cc::tab_widget_key(tab.tab);
        parts += fmt::format(" tab_{}={}", name, part_rect_text(tree, chat_root_id, "tabs/" + name));
    }
    if (key->strip) {
        for (const char* part : {"invite_field", "invite", "exclude"}) {
            parts += fmt::format(" {}={}", part, part_rect_text(tree, chat_root_id, part));
        }
        std::string members;
        for (const auto& m : key->strip->members) {
            members += (members.empty() ? "" : ",") + m.name + (m.invited ? "(pending)" : "");
        }
        parts += " members=" + members;
    }
    if (key->rvr) {
        for (const auto& [reporter, text] : key->rvr->rows) {
            parts += fmt::format(" report_{}={}", reporter, part_rect_text(tree, chat_root_id, "rvr/" + kemu::ui::id::widget_key(reporter)));
        }
        for (const char* part : {"rvr_process", "rvr_remove"}) {
            parts += fmt::format(" {}={}", part, part_rect_text(tree, chat_root_id, part));
        }
    }
    spdlog::info("chat: console parts {}", parts);
    root_key = std::move(key);
}

void ChatFeature::draw_chat_selection() {
    if (!core.renderer) return;
    const auto fill = kemu::graphics::Color::from_srgb8(74, 122, 200, 0.35f);
    for (const auto& rect : chat_selection_rects()) core.renderer->queue_fill(rect, fill);
}

}  // namespace vandel::app::chat
