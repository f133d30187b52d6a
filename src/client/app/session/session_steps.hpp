#pragma once
// The core's own steps of the session's chains, which app/features.cpp declares between the features' steps (the
// session reset, a character's first entry into the world, the end of a batch of network events). UI thread
// only.

namespace vandel {
class ClientApp;
}

namespace vandel::app::session {

// ---- The session reset (session.cpp)
// The UI-side copy of the game state goes, with the predicted step, the hits, the footsteps and the hover mark
// drawn over it.
void drop_game_copy(ClientApp& app);
// The timed texts over the map and the messages on the game view.
void clear_view_texts(ClientApp& app);
// The connection-failing flag and the last ping.
void forget_connection_state(ClientApp& app);
// The attack and follow targets, the map's animations, the creature marks and the light's fade.
void forget_targets_and_animations(ClientApp& app);
// The default combat modes until the next character's record is read.
void default_combat_modes(ClientApp& app);

// ---- A character's first entry into the world (world_entry.cpp)
// The combat modes of the record "combat_modes"; the defaults when there is none.
void load_combat_modes(ClientApp& app);
// The character that entered is the one the character list selects when the player comes back to it.
void remember_character(ClientApp& app);

// ---- After a batch of network events (net_events.cpp)
// The batch's common time of its world updates ends.
void end_batch_time(ClientApp& app);

}  // namespace vandel::app::session
