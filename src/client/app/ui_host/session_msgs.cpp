// The messages of the login screen, the character list, the update notice, the connect, waiting-list and
// reconnect notices, the death dialog and the quit dialog. Most call the login and session steps (the quit
// answers go to `answer_quit`); the double click and the cancel paths are carried out here.

#include <spdlog/spdlog.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/store/site.hpp"
#include "client/app/update_gate/update_gate.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"

namespace vandel {

namespace {

constexpr std::string_view download_path = "/download";

}  // namespace

void ClientApp::apply_session_message(ui_host::SessionMsg msg) {
    using M = ui_host::SessionMsg;
    std::visit(
        [this](auto&& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, M::FocusLoginField>) {
                // Account, password, two-factor code, server address.
                if (kind.field <= 3) login->form.focus = kind.field;
            } else if constexpr (std::is_same_v<K, M::SubmitLogin>) {
                submit_login();
            } else if constexpr (std::is_same_v<K, M::ToggleRemember>) {
                toggle_remember(kind.which == 0 ? 0 : 1);
            } else if constexpr (std::is_same_v<K, M::OpenSite>) {
                open_site_page_with("");
            } else if constexpr (std::is_same_v<K, M::OpenSitePage>) {
                open_site_page_with(kind.path ? kind.path : "");
            } else if constexpr (std::is_same_v<K, M::DismissLoginNotice>) {
                login->form.error.reset();
            } else if constexpr (std::is_same_v<K, M::CancelConnect>) {
                // Cancels the attempt under way (late answers of it are dropped), or only clears the notice.
                cancel_login();
            } else if constexpr (std::is_same_v<K, M::LeaveWaitingList>) {
                login->state.waiting.reset();
            } else if constexpr (std::is_same_v<K, M::DismissAssetError>) {
                login->state.asset_error_shown = false;
            } else if constexpr (std::is_same_v<K, M::UpdateClient>) {
                const auto dir = app::update_gate::install_dir();
                const auto launcher = dir ? app::update_gate::installed_launcher(*dir) : std::nullopt;
                if (launcher && app::update_gate::launch_launcher(services, *launcher)) {
                    quit_requested = true;
                    return;
                }
                update_gate->launcher_missing = true;
                if (login->form.site) {
                    app::store::open_in_browser(services, app::store::site_page(*login->form.site, download_path));
                }
            } else if constexpr (std::is_same_v<K, M::OpenDownloadPage>) {
                if (login->form.site && update_gate->launcher_missing) {
                    app::store::open_in_browser(services, app::store::site_page(*login->form.site, download_path));
                }
            } else if constexpr (std::is_same_v<K, M::ClickCharacter>) {
                if (kind.index < charlist->characters.size()) char_row_clicked(static_cast<std::size_t>(kind.index));
            } else if constexpr (std::is_same_v<K, M::PlaySelected>) {
                play_selected();
            } else if constexpr (std::is_same_v<K, M::CharListLogout>) {
                if (!in_world) {
                    char_list_escape();
                    return;
                }
                set_screen(Screen::InGame);
                safe_logout();
                // The completed logout ends on the login screen.
                logout_to_login = true;
            } else if constexpr (std::is_same_v<K, M::CharListEscape>) {
                char_list_escape();
            } else if constexpr (std::is_same_v<K, M::ScrollCharacters>) {
                scroll_char_list(kind.delta);
            } else if constexpr (std::is_same_v<K, M::DeathOk>) {
                dead = false;
                if (charlist->characters.empty()) {
                    logout();
                    return;
                }
                // The same character enters the world again.
                leave_game();
                set_screen(Screen::CharSelect);
                play_selected();
            } else if constexpr (std::is_same_v<K, M::DeathLogout>) {
                dead = false;
                if (net) net->send(net::cmd::Logout{});
                logout();
            } else if constexpr (std::is_same_v<K, M::QuitAnswer>) {
                answer_quit(kind.action);
            } else if constexpr (std::is_same_v<K, M::CancelReconnect>) {
                cancel_reconnect();
            } else {
                static_assert(std::is_same_v<K, M::Noop>);
            }
        },
        std::move(msg.value));
}

}  // namespace vandel
