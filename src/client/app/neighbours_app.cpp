// The least that the HUD frame, the windows and the UI host must do for the frame build
// until their owners build them: the HUD pass draws only the status line, and no window, menu or modal is open.

#include <algorithm>
#include <cmath>

#include "client/app/client_app.hpp"
#include "graphics/renderer.hpp"
#include "ui/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"

namespace vandel {

kemu::graphics::HudLayout ClientApp::hud(float width, float height) const {
    return kemu::graphics::hud_layout_strips(dock.left, dock.right, hud_strips(), width, height, chat_height);
}

// The top-bar record is not read yet: the character's preferences are the defaults (every item off).
void ClientApp::ensure_topbar_prefs() {
    if (character && !topbar_prefs) topbar_prefs = hud::topbar::TopbarPrefs{};
    if (!character) topbar_prefs.reset();
}
std::optional<hud::topbar::TopbarPrefs> ClientApp::current_topbar_prefs() const { return topbar_prefs; }

void ClientApp::render_hud(frame::FrameCtx&, const kemu::ui::tokens::PanelStyle&, kemu::base::SteadyTime now) {
    // The status line is one of the modal band's overlay messages.
    draw_container_windows(now);
}

bool ClientApp::modal_open() const { return false; }
bool ClientApp::any_window_open() const { return context_menu.has_value() || mark_dialog.has_value(); }

void ClientApp::open_context_menu_rows(windows::context_menu::Rows rows, float x, float y) {
    context_menu = windows::context_menu::ContextMenu{std::move(rows), x, y};
}

// The top menu holds only its options button, where the bar puts it (20 x 20 at (4, 2)), until the bar with
// its entries comes.
void ClientApp::sync_topmenu_root() {
    namespace w = kemu::ui::widgets;
    using kemu::ui::layout::Size;
    constexpr std::string_view name = "hud/topmenu";
    const bool wanted = screen == Screen::InGame && in_world && !top_menu_hidden;
    with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
        if (!wanted) {
            tree.close(name);
            return;
        }
        if (tree.is_open(name)) return;
        auto options_button = w::button::Button::toggle("options", kemu::ui::strings::Text::literal("O"),
                                                        [](const ClientApp& app) { return app.options.open; })
                                  .on_click(kemu::ui::Msg(ui_host::UiMsg{ui_host::HudMsg{ui_host::HudMsg::ToggleOptions{}}}))
                                  .size(Size::fixed(20), Size::fixed(20))
                                  .left(w::to_parent(w::Edge::Left, 4))
                                  .top(w::to_parent(w::Edge::Top, 2));
        auto bar = w::flex::Row{}.named(name).size(Size::fixed(28), Size::fixed(24)).child(std::move(options_button));
        kemu::ui::tree::RootSpec spec{kemu::ui::tree::Element(std::move(bar)), {}, kemu::ui::tree::RootKind::bar(), {}, {}, {}, {}};
        spec.placement = kemu::ui::layout::RootPlacement::at({0, 0, 28, 24});
        tree.open(std::move(spec));
    });
}

}  // namespace vandel
