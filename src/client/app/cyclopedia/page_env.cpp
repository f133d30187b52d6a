// What the cyclopedia's pages work with, from the application's state. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/core.hpp"
#include "client/app/cyclopedia/page_env.hpp"

namespace vandel::app::cyclopedia {

PageEnv CyclopediaFeature::page_env(kemu::base::SteadyTime now) {
    // The cache, identity and records are bound by reference and the callbacks below capture this,
    // so the result must not outlive the feature or its core.
    PageEnv env{now, cache, core.character, core.unreadable_records, {}, {}, {}, {}};
    // Offline, send and say stay empty; calling an empty std::function throws, so a page has to
    // test them first.
    if (core.net) {
        env.send = [this](net::CyclopediaRequest request) { return core.send_game_command(net::cmd::Cyclopedia{std::move(request)}); };
        env.say = [this](std::string words) { return core.send_game_command(net::cmd::Say{std::move(words)}); };
    }
    env.ask_list = [this](kemu::game::cyclopedia::Catalog list) { request_cyclopedia_list(list); };
    env.status = [this](std::string_view text, chat_model::StatusTone tone) { core.status_message(text, tone); };
    return env;
}

}  // namespace vandel::app::cyclopedia
