#include "client/app/input/window_key_passing.hpp"

#include <string>
#include <vector>

#include "client/app/client_app.hpp"
#include "client/ui_host/window_root_names.hpp"
#include "ui/tree.hpp"

namespace vandel::app::input {

void pass_keys_to_window_keys(ClientApp& app, bool keyboard) {
    if (app.ui.state != vandel::ui_host::UiSlot::State::Ready) return;
    namespace roots = vandel::ui_host::roots;
    app.with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
        for (const auto name : {roots::outfit, roots::move, roots::map_mark, roots::vip_add, roots::vip_edit}) {
            tree.set_inert(name, keyboard);
        }
        const std::string prefix = std::string(roots::text_window_owner) + "/";
        std::vector<std::string> text_windows;
        for (const auto& root : tree.roots()) {
            if (root.key.starts_with(prefix)) text_windows.push_back(root.key);
        }
        // The text windows' synchroniser clears their flag for every other event (a wheel turn passes them too).
        if (keyboard) {
            for (const auto& name : text_windows) tree.set_inert(name, true);
        }
        // The composers' synchroniser sets their flag for every other event.
        if (keyboard) {
            tree.set_inert(roots::bug_report, true);
            tree.set_inert(roots::rule_violation, true);
        }
    });
}

}  // namespace vandel::app::input
