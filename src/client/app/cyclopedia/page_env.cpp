// What the cyclopedia's pages work with, from the application's state. UI thread.

#include "client/app/client_app.hpp"

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/cyclopedia/page_env.hpp"

namespace vandel {

app::cyclopedia::PageEnv app::cyclopedia::CyclopediaFeature::page_env(kemu::base::SteadyTime now) {
    app::cyclopedia::PageEnv env{now, cache, client.character, client.unreadable_records, {}, {}, {}, {}};
    if (client.net) {
        env.send = [this](net::CyclopediaRequest request) { return client.send_game_command(net::cmd::Cyclopedia{std::move(request)}); };
        env.say = [this](std::string words) { return client.send_game_command(net::cmd::Say{std::move(words)}); };
    }
    env.ask_list = [this](std::uint8_t kind) { request_cyclopedia_list(kind); };
    env.status = [this](std::string_view text, ::vandel::chat::StatusTone tone) { client.status_message(text, tone); };
    return env;
}

}  // namespace vandel
