// The one road from the interface into the application: every message a widget sends is applied here, one at
// a time: by the feature that declared its type to the host, else by the handler of its group. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/ui_host/msg.hpp"

namespace vandel::ui_host {

bool cyclopedia_passes(const CyclopediaMsg& msg, bool window_open, bool menu_open_at_event) {
    using Tag = CyclopediaMsg::Tag;
    if (!window_open) return false;
    return !menu_open_at_event || msg.tag == Tag::ClearItemFilters || msg.tag == Tag::SpellsVocation;
}

}  // namespace vandel::ui_host

namespace vandel {

void ClientApp::apply_ui_message(ui_host::UiMsg msg) {
    // A message a window declares beside its widgets goes to the feature that applies its type.
    if (features.apply(msg)) return;
    if (const auto* page = msg.get<ui_host::CyclopediaMsg>()) {
        if (!ui_host::cyclopedia_passes(*page, cyclopedia->ui.open, cyclopedia->ui.menu_open)) {
            spdlog::debug("ui: cyclopedia message dropped tag={}", static_cast<int>(page->tag));
            return;
        }
        apply_cyclopedia_msg(*page);
        return;
    }
    // A message that no feature claims and no group handler takes changes nothing.
    spdlog::debug("ui: message not handled group={} type={}", ui_host::group_name(msg), msg.name());
}

}  // namespace vandel
