// The cave's fire: three burning squares west of the stairs' landing. A step into the fire burns the player, and
// fire that leaves no hit points kills: the client hears of the death, and the session is over for the player
// (the world answers nothing the player sends) until the character enters the world again.

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/small_world.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using namespace mapwire;

// The generated effects' sixth, a burst of flames; the palette's pure red for the damage's number.
constexpr std::uint8_t fire_burst_effect = ids::effect_first + 5;
constexpr std::uint8_t damage_colour = 180;

}  // namespace

bool SmallWorld::burning(WirePosition p) {
    return p.z == fire_first.z && p.y == fire_first.y && p.x >= fire_first.x && p.x < fire_first.x + 3;
}

void SmallWorld::lay_fire() {
    for (std::uint16_t x = fire_first.x; x < fire_first.x + 3; ++x) {
        put(x, fire_first.y, fire_first.z, {WireItem{ids::cave_floor, std::nullopt}, WireItem{ids::big_fire_field, std::nullopt}});
    }
}

void SmallWorld::burn(std::vector<Bytes>& out) {
    if (!burning(m_player)) return;
    m_health = static_cast<std::uint16_t>(m_health > fire_damage ? m_health - fire_damage : 0);
    base::ByteWriter effect;
    effect.u8(0x83);
    write_position(effect, m_player);
    effect.u8(fire_burst_effect);
    out.push_back(effect.take());
    base::ByteWriter damage;
    damage.u8(0x84);
    write_position(damage, m_player);
    damage.u8(damage_colour);
    if (!damage.string_u16(std::to_string(fire_damage))) return;
    out.push_back(damage.take());
    // The health bar over the player, then the player's own statistics.
    const auto percent = static_cast<std::uint8_t>(m_health * 100 / max_health);
    if (auto* me = player_creature()) me->health = percent;
    base::ByteWriter bar;
    bar.u8(0x8C);
    bar.u32(m_player_id);
    bar.u8(percent);
    out.push_back(bar.take());
    out.push_back(stats_message());
    if (m_health > 0) return;
    // Dead, with the full penalty: no fight to call unfair.
    m_dead = true;
    out.push_back(Bytes{0x28, 0, 100});
}

}  // namespace kemu::testserver
