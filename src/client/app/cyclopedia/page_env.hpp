#pragma once
// What the cyclopedia's items, spells and bestiary pages work with beyond their own state: the time, the list
// cache, the character in play with the record store, the network thread and the status line. The feature builds
// one per step (`CyclopediaFeature::page_env`), so the pages' controllers run without an application. UI thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "client/chat_model/screen_messages.hpp"
#include "client/net/cyclopedia_request.hpp"
#include "client/persist/records.hpp"
#include "game/cyclopedia/cache.hpp"

namespace vandel::app::cyclopedia {

struct PageEnv {
    kemu::base::SteadyTime now{};
    const kemu::game::cyclopedia::CyclopediaCache& cache;
    const std::optional<persist::CharacterKey>& identity;
    persist::UnreadableRecords& records;
    // Hand a request, or words to say, to the network thread: empty while offline.
    std::function<bool(net::CyclopediaRequest)> send;
    std::function<bool(std::string)> say;
    // Asks for a list with its deadline armed; offline it marks it unavailable.
    std::function<void(kemu::game::cyclopedia::Catalog)> ask_list;
    // Replaces the status line.
    std::function<void(std::string_view, chat_model::StatusTone)> status;
};

}  // namespace vandel::app::cyclopedia
