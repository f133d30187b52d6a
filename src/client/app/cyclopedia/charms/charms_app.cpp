// The cyclopedia feature's charm steps: each hands the controller what it needs in one line. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/core.hpp"

namespace vandel::app::cyclopedia {

// The environment refers to the feature's cache and the core's character and records instead of
// copying them, so each step builds its own and drops it on return.
charms::CharmEnv CyclopediaFeature::charm_env(kemu::base::SteadyTime now) {
    charms::CharmEnv env{now, cache, core.character, core.unreadable_records, {}, charms::os_random};
    // Without a network `send` stays an empty function, which is how the controller sees that it
    // is offline.
    if (core.net) env.send = [this](net::CyclopediaRequest request) { return core.send_game_command(net::cmd::Cyclopedia{std::move(request)}); };
    // Both counts stay 0 until the window has been built with a charms page.
    if (const auto& key = ui.window_key; key && key->charms) {
        env.built_rows = key->charms->rows.size();
        env.built_lines = key->charms->lines.size();
    }
    return env;
}

void CyclopediaFeature::request_charms() {
    auto env = charm_env(core.clock.now());
    charms::request_charms(ui.charms, env);
}

void CyclopediaFeature::absorb_charms(const kemu::game::cyclopedia::CyclopediaMsg& message) {
    // A message in a batch takes the batch's time; outside one the clock is read.
    auto env = charm_env(core.batch_time.value_or(core.clock.now()));
    charms::absorb_charms(ui.charms, env, message);
}

void CyclopediaFeature::ensure_charm_journal() {
    auto env = charm_env(core.clock.now());
    charms::ensure_charm_journal(ui.charms, env);
}

std::expected<void, std::string> CyclopediaFeature::save_charm_pending(
    const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation) {
    auto env = charm_env(core.clock.now());
    return charms::save_charm_pending(ui.charms, env, mutation);
}

void CyclopediaFeature::press_creature_charm(std::optional<std::string> name, std::uint8_t category) {
    // Only a switch to the tab requests the charms, and does so before the press is handled; with
    // the tab already open the press goes straight to the controller.
    if (ui.tab != CyclopediaTab::Charms) {
        ui.tab = CyclopediaTab::Charms;
        request_charms();
    }
    auto env = charm_env(core.clock.now());
    charms::press_creature_charm(ui.charms, env, std::move(name), category);
}

}  // namespace vandel::app::cyclopedia
