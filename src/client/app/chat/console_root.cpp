// The console root "hud/chat" in the client: rebuilt only when its memo key changes, bound to the chat panel,
// the input line and this frame's rows; and the highlight of the console's mouse selection, painted by the
// HUD pass over the rows. UI thread only.

#include "client/app/client_app.hpp"
#include "client/chat/console/console_root.hpp"
#include "client/windows/containers/container_view.hpp"
#include "graphics/renderer.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

namespace cc = chat::console;
constexpr std::string_view chat_root_id = "hud/chat";

const ClientApp& of(kemu::ui::AppRef app) { return app.get<ClientApp>(); }

// (other end, caret) of a text field's state over its text.
cc::Caret caret_of(const kemu::ui::widgets::field::cursor::TextField& f, std::string_view text) {
    const std::size_t caret = f.cursor(text);
    return std::pair{f.anchor ? kemu::ui::widgets::field::cursor::clamp_offset(text, *f.anchor) : caret, caret};
}

cc::ConsoleBindings console_bindings() {
    return {
        .active = [](kemu::ui::AppRef app) { return of(app).chat.active; },
        .attention = [](kemu::ui::AppRef app, std::uint16_t id) {
            const auto* tab = of(app).chat.private_tab(id);
            return tab && tab->attention;
        },
        .line_text = [](kemu::ui::AppRef app) {
            const auto& line = of(app).chat_state.input;
            return line.open ? line.text : std::string();
        },
        .line_caret = [](kemu::ui::AppRef app) -> cc::Caret {
            const auto& line = of(app).chat_state.input;
            return line.open ? caret_of(line.caret, line.text) : std::nullopt;
        },
        .invite_text = [](kemu::ui::AppRef app) { return of(app).chat.invite_text; },
        .invite_caret = [](kemu::ui::AppRef app) -> cc::Caret {
            const auto& chat = of(app).chat;
            return chat.invite_focused ? caret_of(chat.invite_caret, chat.invite_text) : std::nullopt;
        },
        .row = [](kemu::ui::AppRef app, std::size_t i) -> std::optional<cc::ChatRow> {
            const auto& lines = of(app).chat_lines;
            if (i >= lines.visible.size()) return std::nullopt;
            return cc::ChatRow{lines.spans.at(i), lines.visible[i].first, lines.colours.at(i)};
        },
        .scroll = [](kemu::ui::AppRef app) { return chat::console::scroll_triple(of(app).chat_lines); },
        .selected_report = [](kemu::ui::AppRef app) { return of(app).chat.selected_report; },
        .resizing = [](kemu::ui::AppRef app) { return of(app).console_grip_drag; },
        .display_name = [](std::string_view name) { return windows::containers::capitalize_first(name); },
    };
}

}  // namespace

void ClientApp::sync_chat_root(kemu::ui::tree::Ui& tree) {
    // The viewport the frame pass lays the rows out in.
    const float vw = renderer ? static_cast<float>(renderer->width()) : 1280.0f;
    const float vh = renderer ? static_cast<float>(renderer->height()) : 720.0f;
    auto key = chat_key(tree.metrics, vw, vh);
    if (!key) {
        tree.close(chat_root_id);
        chat_root_key.reset();
        return;
    }
    if (chat_root_key == key && tree.is_open(chat_root_id)) return;
    // Opened over the old tree: a press on a tab or a button held while a line arrives still clicks.
    tree.open(cc::chat_root(*key, console_bindings()));
    tree.frame_root(chat_root_id, kemu::ui::AppRef(std::as_const(*this)), clock.now());
    chat_root_key = std::move(key);
}

void ClientApp::draw_chat_selection() {
    if (!renderer) return;
    const auto fill = kemu::graphics::Color::from_srgb8(74, 122, 200, 0.35f);
    for (const auto& rect : chat_selection_rects()) renderer->queue_fill(rect, fill);
}

}  // namespace vandel
