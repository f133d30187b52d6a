/*
 * Answers creature and bestiary requests from a map of kill counts, and raises those counts when
 * the rat or the bat is struck down. A request is JSON text behind a four-byte header: a creature
 * request gets a detail record built from its count, while a bestiary request gets the list from
 * the CyclopediaDesk with the progress added behind it. The stage is worked out from the count at
 * each call and stored nowhere, so a kill reported through SmallWorld::attack shows in the next
 * answer without a further step.
 */
#include "testserver/bestiary.hpp"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/cyclopedia.hpp"
#include "testserver/map_wire.hpp"
#include "testserver/small_world.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using nlohmann::json;

// The rat's and the bat's map creatures.
constexpr std::uint32_t rat_creature = 0x40000002, bat_creature = 0x40000003;

// The stage a kill count reaches on the trivial creatures' thresholds (5, 10, 25) and the others' (10, 100, 250).
std::uint8_t stage_of(std::uint16_t id, std::uint32_t kills) {
    const bool trivial = id == BestiaryDesk::rat || id == BestiaryDesk::bat || id == 3 || id == 10 || id == 12 || id == 13;
    const std::array<std::uint32_t, 3> t = trivial ? std::array<std::uint32_t, 3>{5, 10, 25} : std::array<std::uint32_t, 3>{10, 100, 250};
    // The thresholds ascend, so the number of them passed is the stage. The rat's 4 starting kills
    // give 0 and a fifth gives 1; creature 2 with 120 kills passes 10 and 100 and gives 2.
    return static_cast<std::uint8_t>((kills >= t[0]) + (kills >= t[1]) + (kills >= t[2]));
}

// What the server tells of a creature at its stage: statistics from stage 1, elements and places from stage 2.
json creature_detail(std::uint16_t id, std::uint32_t kills) {
    const std::uint8_t stage = stage_of(id, kills);
    json d{{"t", "creature"}, {"id", id}, {"stage", stage}, {"kills", kills}};
    // The figures are made up from the id, so that creatures differ: id 6 gets 125 hp, 30 exp,
    // speed 156 and armor 6.
    if (stage >= 1) d["stats"] = {{"hp", 5 + 20 * id}, {"exp", 5 * id}, {"speed", 150 + id}, {"armor", id}};
    if (stage >= 2) {
        d["elements"] = {{"physical", 100}, {"fire", 110}, {"energy", 90}, {"earth", 80}, {"lifedrain", 100}, {"drown", 100}};
        d["locations"] = json::array({{{"town", "Velka"}, {"floors", {0, 1}}, {"spawns", 3}}});
    }
    // Loot is told at stage 0 too.
    d["loot"] = json::array({{{"item", ids::gold_coin}, {"max", 12}, {"rarity", "common"}},
                             {{"item", ids::meat}, {"max", 2}, {"rarity", "common"}},
                             {{"item", ids::ruby}, {"max", 1}, {"rarity", "rare"}}});
    return d;
}

}  // namespace

std::uint8_t BestiaryDesk::stage(std::uint16_t creature) const {
    // A lookup that adds no entry, since each entry of kills is listed in the progress message.
    const auto it = kills.find(creature);
    return stage_of(creature, it == kills.end() ? 0 : it->second);
}

std::optional<std::vector<Bytes>> BestiaryDesk::answer(const Bytes& message, CyclopediaDesk& lists, std::uint32_t charm_points) {
    // No value means the message is not for this desk; an empty vector means it was, but nothing
    // is to be sent.
    if (!is_cyclopedia_request(message)) return std::nullopt;
    // The length is little-endian in bytes 2 and 3 and the text starts at byte 4. The subtraction
    // below is unsigned, so it needs a message of at least four bytes.
    const std::size_t length = message[2] | message[3] << 8;
    if (message.size() - 4 < length) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which the is_object test turns
    // away.
    const json request = json::parse(message.begin() + 4, message.begin() + 4 + static_cast<std::ptrdiff_t>(length),
                                     nullptr, false);
    if (!request.is_object() || !request.contains("t") || !request["t"].is_string()) return std::nullopt;
    const std::string kind = request["t"];
    if (kind == "creature" && request.contains("id") && request["id"].is_number_unsigned()) {
        const auto id = request["id"].get<std::uint16_t>();
        const auto it = kills.find(id);
        return std::vector<Bytes>{cyclopedia_answer(creature_detail(id, it == kills.end() ? 0 : it->second))};
    }
    if (kind != "bestiary") return std::nullopt;
    // The list (or its confirmation), then the character's progress.
    auto out = lists.answer(message).value_or(std::vector<Bytes>{});
    // Without a list the progress is left out as well, since it is news that follows the list.
    if (out.empty()) return out;  // kept silent
    json progress{{"t", "progress"}, {"kills", json::array()}, {"charm_points", charm_points}};
    // Goes out as pairs in ascending id order, beginning [1, 4] for the rat's starting count.
    for (const auto& [id, count] : kills) progress["kills"].push_back({id, count});
    out.push_back(cyclopedia_answer(progress));
    return out;
}

Bytes BestiaryDesk::killed(std::uint16_t creature) {
    // A creature without an entry starts from zero, so the bat's first kill reports 1.
    const std::uint32_t now = ++kills[creature];
    return cyclopedia_answer(json{{"t", "kill"}, {"id", creature}, {"kills", now}});
}

std::vector<Bytes> SmallWorld::attack(const Bytes& message) {
    // 0xA1, u32 creature: the rat and the bat die at the first blow of a player beside them (an attack from afar
    // only marks them), and the bestiary counts the kill.
    if (message.size() < 5) return {};
    // The top byte is widened before its shift because it could otherwise reach the sign bit of an
    // int.
    const std::uint32_t target = message[1] | message[2] << 8 | message[3] << 16 | static_cast<std::uint32_t>(message[4]) << 24;
    const std::optional<mapwire::WirePosition> at =
        target == rat_creature ? std::optional(mapwire::WirePosition{108, 104, 7})
        : target == bat_creature ? std::optional(mapwire::WirePosition{108, 97, 8}) : std::nullopt;
    // Beside includes the diagonals and the square itself, on the same floor: for the rat x 107 to
    // 109 and y 103 to 105.
    if (!at || m_player.z != at->z || std::abs(m_player.x - at->x) > 1 || std::abs(m_player.y - at->y) > 1) return {};
    // Once dead it stays gone.
    const auto* things = square(*at);
    const auto alive = [&](const mapwire::WireThing& t) {
        const auto* c = std::get_if<mapwire::WireCreature>(&t);
        return c != nullptr && c->id == target;
    };
    // Checked before anything is taken, so a blow at a creature already gone counts no second
    // kill.
    if (!things || std::ranges::none_of(*things, alive)) return {};
    const auto [creature, index] = take_creature(*at, target);
    (void)creature;
    // The removal goes first, then the kill news; killed also raises the count.
    return {mapwire::remove_thing_message(*at, index), bestiary.killed(target == rat_creature ? BestiaryDesk::rat : BestiaryDesk::bat)};
}

}  // namespace kemu::testserver
