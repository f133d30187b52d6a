// The cyclopedia window's own messages (close, select a tab, back, retry) and the routing's left-press rule.
// The pages' messages come with their pages; until then they change nothing. UI thread.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/houses/messages.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

constexpr std::string_view filter_menu = "cyc_filter_menu", vocation_menu = "cyc_vocation_menu";

}  // namespace

void ClientApp::apply_cyclopedia_msg(const ui_host::CyclopediaMsg& msg) {
    using Tag = ui_host::CyclopediaMsg::Tag;
    if (msg.tag >= Tag::OpenClass && msg.tag <= Tag::BestiaryLocationsScrollTo) return apply_bestiary_msg(msg);
    if (app::cyclopedia::houses::apply_house_message(*this, msg)) return;
    switch (msg.tag) {
        case Tag::CloseWindow: cyclopedia.ui.open = false; return;
        case Tag::SelectTab: {
            const auto* index = std::get_if<std::uint64_t>(&msg.payload);
            if (index && *index < windows::cyclopedia::tab_count) {
                select_cyclopedia_tab(static_cast<windows::cyclopedia::CyclopediaTab>(*index));
            }
            return;
        }
        case Tag::Back: cyclopedia.ui.back(); return;
        case Tag::Retry: retry_cyclopedia(); return;
        default:
            if (apply_cyclopedia_items_msg(msg)) return;
            if (apply_cyclopedia_archive_msg(msg)) return;
            if (app::cyclopedia::charms::is_charm_msg(msg)) {
                auto env = charm_env(clock.now());
                return app::cyclopedia::charms::apply_charm_msg(cyclopedia.ui.charms, env, msg);
            }
            spdlog::debug("ui: cyclopedia message not handled tag={}", static_cast<int>(msg.tag));
            return;
    }
}

void ClientApp::cyclopedia_left_press() {
    auto& ui = cyclopedia.ui;
    if (!ui.open) return;
    ui.drop_search_focus();
    bool filter = false, vocation = false;
    if (this->ui.state == ui_host::UiSlot::State::Ready) {
        filter = this->ui.tree->is_open(filter_menu);
        vocation = this->ui.tree->is_open(vocation_menu);
    }
    ui.archive.filter_menu_open = filter;
    ui.menu_open = filter || vocation;
}

void ClientApp::refresh_cyclopedia_menus() {
    cyclopedia.ui.archive.filter_menu_open =
        ui.state == ui_host::UiSlot::State::Ready && ui.tree->is_open(filter_menu);
}

}  // namespace vandel
