// The cyclopedia feature's charm steps: each hands the controller what it needs in one line. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/core.hpp"

namespace vandel {

namespace ch = app::cyclopedia::charms;

ch::CharmEnv app::cyclopedia::CyclopediaFeature::charm_env(kemu::base::SteadyTime now) {
    ch::CharmEnv env{now, cache, core.character, core.unreadable_records, {}, ch::os_random};
    if (core.net) env.send = [this](net::CyclopediaRequest request) { return core.send_game_command(net::cmd::Cyclopedia{std::move(request)}); };
    if (const auto& key = ui.window_key; key && key->charms) {
        env.built_rows = key->charms->rows.size();
        env.built_lines = key->charms->lines.size();
    }
    return env;
}

void app::cyclopedia::CyclopediaFeature::request_charms() {
    auto env = charm_env(core.clock.now());
    ch::request_charms(ui.charms, env);
}

void app::cyclopedia::CyclopediaFeature::begin_charm_action(kemu::game::cyclopedia::charms::CharmAction action) {
    auto env = charm_env(core.clock.now());
    ch::begin_charm_action(ui.charms, env, std::move(action));
}

void app::cyclopedia::CyclopediaFeature::confirm_charm_action() {
    auto env = charm_env(core.clock.now());
    ch::confirm_charm_action(ui.charms, env);
}

void app::cyclopedia::CyclopediaFeature::absorb_charms(const kemu::game::cyclopedia::CyclopediaMsg& message) {
    auto env = charm_env(core.batch_time.value_or(core.clock.now()));
    ch::absorb_charms(ui.charms, env, message);
}

void app::cyclopedia::CyclopediaFeature::ensure_charm_journal() {
    auto env = charm_env(core.clock.now());
    ch::ensure_charm_journal(ui.charms, env);
}

std::expected<void, std::string> app::cyclopedia::CyclopediaFeature::save_charm_pending(
    const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation) {
    auto env = charm_env(core.clock.now());
    return ch::save_charm_pending(ui.charms, env, mutation);
}

void app::cyclopedia::CyclopediaFeature::press_creature_charm(std::optional<std::string> name, std::uint8_t category) {
    if (ui.tab != app::cyclopedia::CyclopediaTab::Charms) {
        ui.tab = app::cyclopedia::CyclopediaTab::Charms;
        request_charms();
    }
    auto env = charm_env(core.clock.now());
    ch::press_creature_charm(ui.charms, env, std::move(name), category);
}

}  // namespace vandel
