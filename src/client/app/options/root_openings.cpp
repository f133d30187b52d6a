// How the Options window opens: from the top menu's button, on each of its tabs (the hotkeys tab on both of its
// lists), and the question its "Default" button asks. UI thread only.

#include <string>

#include "client/app/core.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/app/options/setting_rows.hpp"

namespace vandel::app::options {

void OptionsFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto send = [this](OptionsMsg::Kind kind, std::uint8_t arg = 0) {
        OptionsMsg msg;
        msg.kind = kind;
        msg.arg = arg;
        core.features.apply(ui_bridge::UiMsg{msg});
    };
    const auto on_tab = [this, send](std::uint8_t tab) {
        if (!window.open) core.features.apply(ui_bridge::UiMsg{ToggleOptions{}});
        send(OptionsMsg::Kind::SelectOptionsTab, tab);
    };
    for (std::uint8_t tab = 0; tab < kTabs; ++tab) {
        roots.push_back({std::string(kRootName), "tab " + std::to_string(tab), false, [on_tab, tab] { on_tab(tab); }});
    }
    // The hotkeys tab opens on "Keys in use"; "My hotkeys" is its other list.
    roots.push_back({std::string(kRootName), "my hotkeys", false, [on_tab, send] {
                         on_tab(kTabHotkeys);
                         send(OptionsMsg::Kind::SelectHotkeysTab, 0);
                     }});
    roots.push_back({std::string(kDefaultsRootName), "", false, [on_tab, send] {
                         on_tab(kTabHotkeys);
                         send(OptionsMsg::Kind::AskDefaultKeys);
                     }});
}

}  // namespace vandel::app::options
