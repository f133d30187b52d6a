// The quit dialog's answers. Its exit choice saves what leaving the world saves before the run ends, so nothing
// the player changed in the session is lost by closing the window.

#include "client/app/quit/quit_feature.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/quit/quit_confirm_root.hpp"
#include "client/app/session/quit.hpp"

namespace vandel::app::quit {

using session::QuitAction;
using session::QuitKind;

namespace {

// The name is half of the dialog's key in quit_question, so two kinds with one name and the same
// text would share a key. A value outside the enumerators leaves the switch and counts as "Info".
std::string_view kind_name(QuitKind kind) {
    switch (kind) {
        case QuitKind::CloseWindow: return "CloseWindow";
        case QuitKind::Logout: return "Logout";
        case QuitKind::ForceLogout: return "ForceLogout";
        case QuitKind::Info: return "Info";
    }
    return "Info";
}

}  // namespace

void QuitFeature::routes(MessageRoutes& routes) { routes.add(*this, &QuitFeature::apply); }

void QuitFeature::apply(const app::quit::QuitConfirmMsg& msg) { answer_quit(msg.action); }

void QuitFeature::quit_question(std::vector<EntryDialog>& wanted) {
    if (!core.quit_dialog.mode) return;
    const auto shown = session::shown_question(*core.quit_dialog.mode, core.connection_failing, core.quit_dialog.info);
    // The key joins kind and text with a bar, so a question whose kind or text changes while it is
    // open gets a different key.
    wanted.push_back({"quit", fmt::format("{}|{}", kind_name(shown.kind), shown.text),
                      [this](const kemu::ui::text::TextMetrics& metrics) {
                          // The quit question, as it is shown now.
                          const auto shown = session::shown_question(core.quit_dialog.mode.value_or(QuitKind::Info),
                                                                     core.connection_failing, core.quit_dialog.info);
                          // The builder asks the core again instead of keeping the values behind
                          // the key, so it shows the state of the moment it runs. If the mode is
                          // gone by then, Info stands in.
                          return app::quit::quit_root(shown.kind, shown.text, metrics);
                      },
                      {}});
}

// The point is ignored: an open question covers the whole map, not just its own rectangle.
bool QuitFeature::covers_world(float, float) { return core.quit_dialog.mode.has_value(); }

bool QuitFeature::modal_open(std::optional<ToggleId>) const { return core.quit_dialog.mode.has_value(); }

void QuitFeature::leave_game() { core.quit_dialog = {}; }

void QuitFeature::answer_quit(QuitAction answer) {
    auto& dialog = core.quit_dialog;
    switch (answer) {
        case QuitAction::ForceExit:
            // The character may stay in the game, but what belongs to it on disk is saved first.
            spdlog::info("quit: exit chosen in_world={}", core.in_world);
            if (core.in_world) core.save_leaving_records();
            dialog.mode.reset();
            dialog.force_exit = true;
            core.quit_confirmed = true;
            core.quit_requested = true;
            if (core.net) core.net->stale_results = true;
            return;
        case QuitAction::LogOut:
            // Cleared before safe_logout, so that a mode found afterwards can only have been set
            // during the logout. Such a question stays; otherwise a waiting information text is
            // shown next.
            dialog.mode.reset();
            if (core.screen == Screen::CharSelect) core.set_screen(Screen::InGame);
            core.safe_logout();
            if (!dialog.mode && dialog.info) dialog.mode = QuitKind::Info;
            return;
        case QuitAction::Cancel:
            // An information text that waited behind the question comes up now; without one the
            // dialog closes.
            dialog.mode = dialog.info ? std::optional(QuitKind::Info) : std::nullopt;
            return;
        case QuitAction::ForceLogout:
            dialog.mode.reset();
            core.logout_pending = false;
            core.switch_target.reset();
            // No answer is awaited: the character list follows at once, and also when there is no
            // network object to send through.
            if (core.net) core.net->send(net::cmd::Logout{});
            core.feature<charlist::CharListFeature>().back_to_char_list();
            return;
        case QuitAction::InfoOk:
            // Both go together, since a text left in info would bring the Info dialog back at the
            // next Cancel or LogOut.
            dialog.mode.reset();
            dialog.info.reset();
            return;
    }
}

}  // namespace vandel::app::quit
