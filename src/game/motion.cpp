/*
 * Works out the timing and geometry of walking: how long a step lasts, how far a creature is drawn
 * from its square, and whether a square can be stepped on. The table in direction_step ties it
 * together: walk_offset looks a direction up in it, and facing_from_delta searches it the other
 * way round. The tile tests walk a square's things in order and judge items by their type. No
 * state is kept between calls; read_position alone changes an argument, by moving the message
 * forward.
 */
#include "game/motion.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "base/numeric.hpp"
#include "game/item_types.hpp"

namespace kemu::game::motion {
namespace {

using std::chrono::milliseconds;

struct Step {
    int column = 0;
    int row = 0;
};

// Columns grow to the east and rows to the south. A byte of 8 or more gives no step, so
// walk_offset then returns a zero offset instead of reading past the table.
Step direction_step(std::uint8_t direction) {
    static constexpr Step steps[8] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    return direction < 8 ? steps[direction] : Step{};
}

// floor(a / 32) for any sign.
std::int64_t floor_div32(std::int64_t a) { return a >= 0 ? a / 32 : -((-a + 31) / 32); }

// The cell holding the last pixel of a 32-pixel square moved by the offset and pulled back by the
// displacement. Offset -0.75 and displacement 8 give -24 + 32 - 8 + 31 = 31, which divides to 0,
// so cell -1; offset 0 gives 55, so cell 0. The sum is 64-bit because the saturated offset may
// already be at the 32-bit limit.
std::int32_t draw_cell_axis(float offset, std::uint16_t displacement) {
    const std::int64_t shifted = base::saturating_cast<std::int32_t>(32.0f * offset);
    return static_cast<std::int32_t>(floor_div32(shifted + 32 - displacement + 32 - 1) - 1);
}

}  // namespace

// Rounds up to whole 50 ms ticks, with one tick as the least. Ground 150 and speed 220 give 150000
// / 220 = 681, then 14 ticks, so 700 ms. A zero speed counts as 1 to avoid dividing by zero.
milliseconds step_duration(std::uint16_t creature_speed, std::uint16_t ground_speed) {
    const std::uint32_t g = ground_speed == 0 ? default_ground_speed : ground_speed;
    const std::uint32_t s = std::max<std::uint32_t>(creature_speed, 1);
    const std::uint32_t q = g * 1000 / s;
    return milliseconds(std::max<std::uint32_t>((q + 49) / 50, 1) * 50);
}

milliseconds foot_delay(milliseconds step, std::uint8_t phases) {
    // Step lengths come from step_duration; the clamp only keeps the sums below defined.
    const std::int64_t m = std::clamp<std::int64_t>(step.count(), 0, std::numeric_limits<std::int32_t>::max());
    // Fewer than two phases would divide by zero or less, so the whole step is used. A 700 ms step
    // with 3 phases gives 720 / 2 + 10 = 370 ms.
    const std::int64_t d = phases >= 2 ? (m + 20) / (phases - 1) : m;
    return milliseconds(std::max<std::int64_t>(d + 10, 20));
}

std::pair<float, float> walk_offset(std::uint8_t direction, float progress) {
    // fmax first: a NaN progress counts as the start of the step.
    const float p = std::fmin(std::fmax(progress, 0.0f), 1.0f);
    const Step step = direction_step(direction);
    const float back = -(1.0f - p);
    return {static_cast<float>(step.column) * back, static_cast<float>(step.row) * back};
}

bool is_diagonal(std::uint8_t direction) { return direction >= 4 && direction <= 7; }

std::optional<std::uint8_t> facing_from_delta(std::pair<std::uint16_t, std::uint16_t> from,
                                              std::pair<std::uint16_t, std::uint16_t> to) {
    // The same square gives (0, 0), which matches no table entry, so it has no facing. From (100,
    // 100) to (101, 99) gives (1, -1), direction 4.
    const int dx = int{to.first} - int{from.first};
    const int dy = int{to.second} - int{from.second};
    for (std::uint8_t direction = 0; direction < 8; ++direction) {
        const Step step = direction_step(direction);
        if (step.column == dx && step.row == dy) return direction;
    }
    return std::nullopt;
}

protocol::Result<world::Position> read_position(protocol::InputMessage& message) {
    world::Position p;
    // The whole position at once when its five bytes are there (nearly always); else field by field,
    // so that a short message fails at the field it lacks.
    if (const auto bytes = message.rest(); bytes.size() >= 5) {
        // Low byte first, as 0x2C 0x01 makes 300. The size was checked just above, so the result
        // of the skip can be dropped.
        p.x = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
        p.y = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
        p.z = bytes[4];
        (void)message.skip(5);
        return p;
    }
    auto x = message.get_u16();
    if (!x) return std::unexpected(x.error());
    auto y = message.get_u16();
    if (!y) return std::unexpected(y.error());
    auto z = message.get_u8();
    if (!z) return std::unexpected(z.error());
    p.x = *x, p.y = *y, p.z = *z;
    return p;
}

// The first item in tile order whose type has a ground speed decides.
std::uint16_t ground_speed_at(const world::WorldMap& map, const dat::Things& things, world::Position p) {
    const world::TileView* tile = map.tile(p);
    if (tile == nullptr) return default_ground_speed;
    for (const world::Thing& thing : *tile) {
        const auto* item = std::get_if<world::Item>(&thing);
        if (item == nullptr) continue;
        const dat::ThingType* type = item_type(things, item->id);
        if (type != nullptr && type->ground_speed) return *type->ground_speed;
    }
    return default_ground_speed;
}

// The walk goes on after ground is found, since a blocking item may lie above it. Items of unknown
// type neither block nor count as ground.
bool tile_walkable_ignoring_creatures(const world::WorldMap& map, const dat::Things& things, world::Position p) {
    const world::TileView* tile = map.tile(p);
    if (tile == nullptr) return false;
    bool ground = false;
    for (const world::Thing& thing : *tile) {
        const auto* item = std::get_if<world::Item>(&thing);
        if (item == nullptr) continue;
        const dat::ThingType* type = item_type(things, item->id);
        if (type == nullptr) continue;
        if (type->has_flag(dat::flag::blocks_walking)) return false;
        ground = ground || type->has_flag(dat::flag::ground);
    }
    return ground;
}

bool tile_prewalkable(const world::WorldMap& map, const dat::Things& things, world::Position p) {
    if (!tile_walkable_ignoring_creatures(map, things, p)) return false;
    // Not null here: the test above already fails for a square without a tile.
    const world::TileView* tile = map.tile(p);
    return std::none_of(tile->begin(), tile->end(), [](const world::Thing& thing) {
        const auto* creature = std::get_if<world::Creature>(&thing);
        if (creature == nullptr) return false;
        // A creature with a visible outfit blocks. One with both looks at zero blocks only when
        // its id is from 0x10000000 to 0x3FFFFFFF.
        if (creature->outfit.look_type != 0 || creature->outfit.look_item != 0) return true;
        return creature->id >= (1u << 28) && creature->id < (1u << 30);
    });
}

std::pair<std::int32_t, std::int32_t> walking_draw_cell(std::uint8_t direction, float progress,
                                                        std::uint16_t displacement_x, std::uint16_t displacement_y) {
    const auto [ox, oy] = walk_offset(direction, progress);
    return {draw_cell_axis(ox, displacement_x), draw_cell_axis(oy, displacement_y)};
}

}  // namespace kemu::game::motion
