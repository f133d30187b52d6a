#pragma once
// Client-side walking as a feature of the application: the goal, route, pending action and walk lock the client
// keeps (`State`, walk.hpp), planning and sending an auto-walk with its first step predicted, walking up to a
// target to use it, walking by keys, and the world-update merge's answer to where the server put the player. The
// merge reaches that answer through the host; the frame loop calls its other steps at their places through
// ClientApp's walking entries (walk_entries.hpp). UI thread only.

#include <cstdint>
#include <optional>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/walk/walk.hpp"
#include "game/world.hpp"
#include "input/action.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::app::walk {

class WalkFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // Accepts the goal and routes to it, or refuses an unwalkable one ("Sorry, not possible.") (walk_app.cpp).
    void autowalk_to(Position goal);
    // Plans the route, sends it as one auto-walk and predicts its first step; "There is no way." when no
    // route is found. Offline nothing is planned or predicted and the status line says nothing was sent.
    void route_autowalk(Position goal);
    // Walks to the square (to the free square beside it when nobody may stand on it) and uses what lies
    // there on arrival; false (nothing done) when an unwalkable square has no free square beside it.
    bool walk_then_use(Position target);
    // The square beside the target to walk to, nearest to the player.
    std::optional<Position> stand_beside(Position target) const;
    // Predicts one step of the player: its glide starts now and the view follows it before the server answers.
    void install_prewalk(std::uint8_t direction, bool diagonal, SteadyTime now);
    // Holds off predicted steps for 200 ms.
    void lock_walk_for();
    // Each redraw in the world: a re-plan whose time has come routes the auto-walk again.
    void replan_autowalk(SteadyTime now);
    // The auto-walk, the pending action and the walk lock go with the session that started them.
    void forget_walking();
    // The character died: the auto-walk goes, with what it was to use on arrival.
    void forget_autowalk() { state.reset_autowalk(); }
    // The way the player turned, or toward a step the server refused, while the creature still shows the
    // facing it had then.
    std::optional<std::uint8_t> player_facing(std::uint8_t shown) const override;
    // Its step in the left click's route (app/features.cpp), the last: walk to the square under the point, moved
    // onto the player's floor.
    bool click_walks(kemu::platform::Modifiers modifiers, float x, float y);

    // The world-update merge's walk step (walk_reconcile.cpp): the update's walking against the UI-side copy
    // it follows, at the update's batch time.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // Confirms or abandons the predicted step, advances or ends the auto-walk, carries out a walk-then-use on
    // arrival and answers a refused step. Skipped without a map.
    void reconcile_walk(const kemu::game::GameState* previous, const kemu::game::GameState& next, SteadyTime now);

    // Each redraw in the game world: a walking key's step is taken when the walk lock and the step pace allow
    // it; it is predicted, ends the auto-walk, following and (when asked) chasing, and is sent (key_walk.cpp).
    void walk_by_keys(SteadyTime now);
    // A turning key the mapper reports, in the game world (key_walk.cpp): the turn is sent and shown at once
    // where the pacing allows it; letting go of Ctrl while the arrow stays down holds the walk back a moment.
    // Any other action changes nothing here. True when the action was a turning key's.
    bool key_turn(const kemu::input::Action& action);
    // Among the game world's takers (app/features.cpp), before the mapper sees any event: walking with the
    // letter keys follows the settings, and in chat mode letters type instead. Never takes the event.
    input_model::TakerResult letter_key_walking(input_model::GameEvent& game);
    // The player's creature is mid-step in `direction` with no auto-walk running: a turn that way is ignored.
    bool player_stepping_toward(std::uint8_t direction, SteadyTime now) const;

    // The goal, route, pending action, walk lock and what the merge keeps for it.
    State state;
};

}  // namespace vandel::app::walk
