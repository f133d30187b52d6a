#include <utility>

#include "game/game_state.hpp"

namespace kemu::game {

GameState GameState::take_snapshot() {
    // The state is copied: the map and the groups cost a pointer each (the state clones what it changes
    // next, see world.hpp and shared_group.hpp). The news moves over whole, and the state's starts
    // empty again; nothing of it is copied.
    SessionNews& news = *this;
    GameState snapshot(*this, std::move(news));
    news = SessionNews{};
    return snapshot;
}

}  // namespace kemu::game
