// How the quit dialog opens: the window's close control in the world ("Exit"), the Options window's Log Out, the
// same while the connection is failing, and a text the server wants shown. UI thread only.

#include "client/app/core.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/app/quit/quit_feature.hpp"
#include "client/app/session/quit.hpp"

namespace vandel::app::quit {

void QuitFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto log_out = [this] {
        options::OptionsMsg ask;
        ask.kind = options::OptionsMsg::Kind::AskLogout;
        core.features.apply(ui_bridge::UiMsg{ask});
    };
    roots.push_back({"quit", "close window", false, [this] { core.quit_dialog.mode = session::QuitKind::CloseWindow; }});
    roots.push_back({"quit", "log out", false, log_out});
    roots.push_back({"quit", "force log out", false, [this, log_out] {
                         core.connection_failing = true;
                         log_out();
                     }});
    roots.push_back({"quit", "information", false, [this] {
                         core.quit_dialog.info = "You are too tired to log out now. Rest a while in a protection zone first.";
                         core.quit_dialog.mode = session::QuitKind::Info;
                     }});
}

}  // namespace vandel::app::quit
