// The charm controller's ClientApp entries: each hands the controller what it needs in one line. UI thread.

#include "client/app/client_app.hpp"

namespace vandel {

namespace ch = app::cyclopedia::charms;

ch::CharmEnv ClientApp::charm_env(kemu::base::SteadyTime now) {
    ch::CharmEnv env{now, cyclopedia.cache, character, unreadable_records, {}, ch::os_random};
    if (net) env.send = [this](net::CyclopediaRequest request) { return send_game_command(net::cmd::Cyclopedia{std::move(request)}); };
    if (const auto& key = cyclopedia.ui.window_key; key && key->charms) {
        env.built_rows = key->charms->rows.size();
        env.built_lines = key->charms->lines.size();
    }
    return env;
}

void ClientApp::request_charms() {
    auto env = charm_env(clock.now());
    ch::request_charms(cyclopedia.ui.charms, env);
}

void ClientApp::begin_charm_action(kemu::game::cyclopedia::charms::CharmAction action) {
    auto env = charm_env(clock.now());
    ch::begin_charm_action(cyclopedia.ui.charms, env, std::move(action));
}

void ClientApp::confirm_charm_action() {
    auto env = charm_env(clock.now());
    ch::confirm_charm_action(cyclopedia.ui.charms, env);
}

void ClientApp::absorb_charms(const kemu::game::cyclopedia::CyclopediaMsg& message) {
    auto env = charm_env(batch_time.value_or(clock.now()));
    ch::absorb_charms(cyclopedia.ui.charms, env, message);
}

void ClientApp::ensure_charm_journal() {
    auto env = charm_env(clock.now());
    ch::ensure_charm_journal(cyclopedia.ui.charms, env);
}

void ClientApp::press_creature_charm(std::optional<std::string> name, std::uint8_t category) {
    if (cyclopedia.ui.tab != windows::cyclopedia::CyclopediaTab::Charms) {
        cyclopedia.ui.tab = windows::cyclopedia::CyclopediaTab::Charms;
        request_charms();
    }
    auto env = charm_env(clock.now());
    ch::press_creature_charm(cyclopedia.ui.charms, env, std::move(name), category);
}

}  // namespace vandel
