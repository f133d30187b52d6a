// The death dialog's answers, and its part in the core's loops: the dialog is modal, stands over the map and
// does not outlive the session.

#include "client/app/death/death_feature.hpp"

#include <fmt/format.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/death/death.hpp"
#include "client/app/death/death_msg.hpp"
#include "client/app/login/login_feature.hpp"

namespace vandel::app::death {

namespace {

// The death notice's two values as the dialog reads them: a death of a kind other than 0 carries no penalty
// and is the blessed one.
std::pair<bool, std::uint8_t> death_values(const std::optional<kemu::game::Death>& notice) {
    if (!notice) return {false, 0};
    return {notice->kind != 0, notice->penalty};
}

}  // namespace

void DeathFeature::death_dialog(std::vector<EntryDialog>& wanted) {
    if (!core.dead) return;
    const auto [blessed, percent] = death_values(core.death_notice);
    wanted.push_back({"death", fmt::format("{}|{}", blessed, percent),
                      [this](const kemu::ui::text::TextMetrics& metrics) {
                          const auto [blessed, percent] = death_values(core.death_notice);
                          return app::death::death_root(blessed, percent, metrics);
                      },
                      [this] { core.death_arrival_steps.run(); }});
}

using app::death::DeathMsg;

void DeathFeature::routes(MessageRoutes& routes) { routes.add(*this, &DeathFeature::apply); }

bool DeathFeature::covers_world(float, float) { return core.dead; }

bool DeathFeature::modal_open(std::optional<ToggleId>) const { return core.dead; }

void DeathFeature::leave_game() {
    core.dead = false;
    core.death_notice.reset();
}

void DeathFeature::apply(const DeathMsg& msg) {
    core.dead = false;
    auto& login = core.feature<login::LoginFeature>();
    if (msg.kind == DeathMsg::Kind::LogOut) {
        if (core.net) core.net->send(net::cmd::Logout{});
        login.logout();
        return;
    }
    auto& list = core.feature<charlist::CharListFeature>();
    if (list.characters.empty()) {
        login.logout();
        return;
    }
    core.leave_game();
    core.set_screen(Screen::CharSelect);
    list.play_selected();
}

}  // namespace vandel::app::death
