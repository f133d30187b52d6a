#pragma once
// What the world view keeps on the UI thread between frames and snapshots: the map zoom, the floor fade, the
// walk and ambient animators, the creatures the last frame drew, the ambient light fade and the running
// predicted step of client-side walking. The snapshot it is drawn from is the core's UI-side copy
// (`Core::game`).

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "graphics/light_map.hpp"
#include "client/frame/floor_fade.hpp"
#include "client/app/render/world.hpp"
#include "client/app/render/light.hpp"
#include "client/frame/ambient_animator.hpp"
#include "client/frame/creature_hit.hpp"
#include "client/frame/map_marks.hpp"
#include "client/frame/walk_animator.hpp"
#include "game/world.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::app::render {

// A timed creature mark from the world updates: it runs from `start` for `duration_ms`; the frame build
// draws it by its flag until it has run out.
struct TimedMark {
    kemu::base::SteadyTime start;
    std::uint32_t duration_ms = 0;
    bool flag = false;
    bool operator==(const TimedMark&) const = default;
};
using CreatureMarks = std::unordered_map<std::uint32_t, TimedMark>;

// The world snapshot and the type table something was made from. Both are immutable and watched, not held:
// while both are alive and the same objects, what was made from them alone would be made again unchanged.
struct SnapshotKey {
    std::weak_ptr<const kemu::game::GameState> game;
    std::weak_ptr<const kemu::dat::Things> types;

    bool matches(const std::shared_ptr<const kemu::game::GameState>& g,
                 const std::shared_ptr<const kemu::dat::Things>& t) const {
        return g && t && game.lock() == g && types.lock() == t;
    }
};

// The last frame's draw list with everything it was made from: a frame whose inputs are all equal reuses it.
struct DrawListMemo {
    SnapshotKey source;
    std::optional<kemu::game::view::CellOffset> player_offset;
    kemu::game::view::CreatureOffsets offsets;
    kemu::game::world::Position centre;
    std::uint8_t first_floor = 0;
    std::vector<kemu::game::world::Position> effects, missiles;
    std::vector<kemu::game::view::VisibleThing> list;
    std::uint64_t builds = 0;  // lists made so far
};

// A creature's turning light, at its cell's centre.
struct TurningLight {
    std::uint8_t level = 0;
    float x = 0, y = 0;
};

// The last frame's light sources with what they were gathered from: the turning lights move with time, so
// only where they stand is kept.
struct LightMemo {
    SnapshotKey source;
    kemu::game::world::Position centre;
    std::uint8_t first_visible = 0;
    light::GatheredLights gathered;
    std::vector<TurningLight> turning;
    std::uint64_t builds = 0;  // gatherings so far
};

// Where each creature of the centre's floor stands, by id, with the snapshot it was read from: the overhead
// pass asks every frame, and the answer changes only with the snapshot.
struct CreatureSquaresMemo {
    SnapshotKey source;
    std::unordered_map<std::uint32_t, kemu::game::world::Position> squares;
};

struct WorldScene {
    explicit WorldScene(kemu::base::SteadyTime now) : walk(now) {}

    // Changed by the zoom shortcuts; levels above 3 show as 3.
    std::uint32_t map_zoom_level = 0;
    frame::FloorFade floor_fade;
    frame::WalkAnimator walk;
    frame::AmbientAnimator ambient;
    // The creatures the last frame drew, in drawing order: picking between frames sees them; the frame build
    // empties them at its start and sets them after its world pass.
    std::vector<frame::CreatureHit> creature_hits;
    light::LightFade light_fade;
    kemu::graphics::LightGridCache light_grid;
    LightMemo lights;
    // The player's predicted step (columns, rows) while client-side walking has one in force, and the
    // square the player stepped from.
    std::optional<std::pair<std::int32_t, std::int32_t>> predicted_step;
    DrawListMemo draw_list;
    CreatureSquaresMemo creature_squares;
    // Each drawn creature's foot frame clock; creatures that left the map lose theirs every frame.
    world::FootClocks foot_clocks;
    // The thing highlighted under the pointer, refreshed at most every 100 ms, and the square the use-with
    // crosshair marks this frame.
    std::optional<frame::HoverMark> hover_mark;
    std::optional<kemu::base::SteadyTime> hover_refreshed;
    std::optional<kemu::game::world::Position> crosshair_square;
    // Timed creature marks from the world updates, by creature id.
    CreatureMarks creature_marks;
    kemu::game::world::Position predicted_origin;
};

}  // namespace vandel::app::render
