#include "testserver/small_world.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/announcements.hpp"
#include "testserver/cyclopedia_details.hpp"

namespace kemu::testserver {

namespace ids = assetgen::ids;
using namespace mapwire;

namespace {

// How the client orders a stack: grounds and borders, then bottom items (walls, doors, stairs), then
// creatures, then everything else.
int stack_class(const WireThing& thing) {
    const auto* item = std::get_if<WireItem>(&thing);
    return item == nullptr ? 2 : facts(item->id).stack_class;
}

}  // namespace

bool SmallWorld::blocks(std::uint16_t id) {
    switch (id) {
        case ids::water:
        case ids::deep_water:
        case ids::void_ground:
        case ids::door_closed_h:
        case ids::door_closed_v:
        case ids::rock:
        case ids::wooden_chest:
        case ids::oak_tree: return true;
        default: break;
    }
    const bool wall = id >= ids::wall_first && id < ids::stone_window_h;
    const bool window = id >= ids::stone_window_h && id <= ids::wood_window_v;
    return wall || window;
}

namespace {

WireItem item(std::uint16_t id) { return {id, std::nullopt}; }

WireCreature creature(std::uint32_t id, std::string name, std::uint16_t look_type, std::uint8_t direction) {
    WireCreature c;
    c.id = id;
    c.name = std::move(name);
    c.direction = direction;
    c.outfit.look_type = look_type;
    c.outfit.head = 78;
    c.outfit.body = 69;
    c.outfit.legs = 58;
    c.outfit.feet = 76;
    return c;
}

struct Delta {
    int dx = 0;
    int dy = 0;
};

// The client's walk opcodes 0x65 to 0x68 and 0x6A to 0x6D: north, east, south, west, then the
// diagonals north-east, south-east, south-west and north-west.
constexpr Delta steps[8] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

// The side a creature faces after a step (or an attempt at one): east or west when it moves sideways at
// all, else north or south.
std::uint8_t facing_after(Delta s, std::uint8_t before) {
    if (s.dx != 0) return s.dx > 0 ? 1 : 3;
    if (s.dy != 0) return s.dy > 0 ? 2 : 0;
    return before;
}

WirePosition moved(WirePosition p, Delta s) {
    return {static_cast<std::uint16_t>(p.x + s.dx), static_cast<std::uint16_t>(p.y + s.dy), p.z};
}

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

void write_text(base::ByteWriter& out, const std::string& text) {
    if (!out.string_u16(text)) throw std::length_error("world text too long");
}

// Twenty apples in stacks of 1 to 20: the backpack in the chest shows them on three pages.
std::vector<Item> backpack_apples() {
    std::vector<Item> apples;
    for (std::uint8_t n = 1; n <= 20; ++n) apples.push_back(make_item(ids::apple, n));
    return apples;
}

}  // namespace

void SmallWorld::dress(Belongings& belongings) {
    // Slots 1 to 10; the arrows are a stack of 25, the backpack holds a bag with two rubies, bread and a shovel.
    belongings.worn = {make_item(2926),
                       make_item(2950),
                       container_of(ids::backpack, {container_of(ids::bag, {make_item(ids::ruby, 2)}),
                                                    make_item(ids::bread, 3), make_item(ids::shovel)}),
                       make_item(2936),
                       make_item(ids::short_sword),
                       make_item(ids::wooden_shield),
                       make_item(2941),
                       make_item(2943),
                       make_item(2946),
                       make_item(ids::arrow, 25)};
    belongings.inbox = std::make_shared<Contents>(Contents{{make_item(ids::short_sword), make_item(ids::apple, 5)}});
    belongings.gold_pouch = std::make_shared<Contents>(Contents{{make_item(ids::gold_coin, 12)}});
    Merchant::furnish(belongings);
    SmallMarket::furnish(belongings);
}

std::function<std::unique_ptr<LiveWorld>(std::uint32_t, const std::string&)> SmallWorld::sessions(
    std::optional<std::filesystem::path> file) {
    auto keep = file ? std::make_shared<WorldKeep>(std::move(*file)) : std::make_shared<WorldKeep>();
    return [keep = std::move(keep)](std::uint32_t player_id, const std::string& name) {
        return std::make_unique<SmallWorld>(player_id, name, keep);
    };
}

SmallWorld::SmallWorld(std::uint32_t player_id, std::string player_name, std::shared_ptr<WorldKeep> keep)
    : m_player_id(player_id),
      m_player_name(std::move(player_name)),
      m_keep(std::move(keep)),
      m_purse([&]() -> Purse& {
          const std::scoped_lock lock(m_keep->mutex);
          return m_keep->purses[m_player_name];
      }()),
      m_belongings([&]() -> Belongings& {
          const std::scoped_lock lock(m_keep->mutex);
          auto [it, fresh] = m_keep->belongings.try_emplace(m_player_name);
          if (fresh) dress(it->second);
          return it->second;
      }()) {
    const std::scoped_lock lock(m_keep->mutex);
    // 1. Floor 7: a meadow with a pond and a few trees and rocks.
    for (int x = 80; x <= 124; ++x)
        for (int y = 84; y <= 116; ++y) put(x, y, 7, {item((x + y) % 7 == 0 ? ids::dark_grass : ids::grass)});
    for (int x = 112; x <= 115; ++x)
        for (int y = 94; y <= 96; ++y) put(x, y, 7, {item(ids::water)});
    put(110, 106, 7, {item(ids::grass), item(ids::rock)});
    put(86, 92, 7, {item(ids::grass), item(ids::oak_tree)});
    put(101, 103, 7, {item(ids::grass), WireItem{ids::gold_coin, 12}});

    // 2. A stone house (92..98, 96..101) with a wooden floor, a door in the south wall, a chest and a
    //    torch; a wooden floor above it on floor 6.
    for (int x = 92; x <= 98; ++x)
        for (int y = 96; y <= 101; ++y) {
            const bool vertical = x == 92 || x == 98;
            const bool horizontal = y == 96 || y == 101;
            if (vertical || horizontal) {
                const auto piece = vertical && horizontal ? ids::WallPiece::Corner
                                   : vertical             ? ids::WallPiece::Vertical
                                                          : ids::WallPiece::Horizontal;
                put(x, y, 7, {item(ids::cobblestone), item(ids::wall(ids::WallMaterial::Stone, piece))});
            } else {
                put(x, y, 7, {item(ids::wooden_floor)});
            }
            put(x, y, 6, {item(ids::wooden_floor)});
        }
    put(95, 101, 7, {item(ids::wooden_floor), item(ids::door_open_h)});
    put(chest.x, chest.y, chest.z, {item(ids::wooden_floor), item(ids::wooden_chest)});
    m_held[{chest.x, chest.y, chest.z}] = {container_of(ids::wooden_chest,
                                                         {make_item(ids::gold_coin, 37), make_item(ids::short_sword),
                                                          make_item(ids::apple, 3), make_item(ids::vial, 1),
                                                          container_of(ids::backpack, backpack_apples())})
                                               .contents};
    put(97, 97, 7, {item(ids::wooden_floor), item(ids::lit_torch)});
    put(rune.x, rune.y, rune.z, {item(ids::wooden_floor), WireItem{ids::energy_rune, 1}});  // chargeable: one charge
    put(book.x, book.y, book.z, {item(ids::wooden_floor), item(ids::small_table), item(ids::book)});
    put(letter.x, letter.y, letter.z, {item(ids::wooden_floor), item(ids::letter)});

    // 3. Stairs down into a cave on floor 8, with a ladder back up; rock floors below it.
    put(stairs.x, stairs.y, stairs.z, {item(ids::grass), item(ids::stairs_down)});
    for (int x = 96; x <= 112; ++x)
        for (int y = 94; y <= 106; ++y) put(x, y, 8, {item(ids::cave_floor)});
    put(ladder.x, ladder.y, ladder.z, {item(ids::cave_floor), item(ids::ladder)});
    lay_fire();
    for (int z : {9, 10})
        for (int x = 98; x <= 110; ++x)
            for (int y = 96; y <= 104; ++y) put(x, y, z, {item(ids::rock_floor)});

    // 4. What the character changed in earlier sessions, in place of what the world first had there; the
    //    containers on the other squares are kept from now on.
    for (const auto& [at, items] : m_belongings.squares) {
        WireSquare things;
        std::vector<std::shared_ptr<Contents>> held;
        for (const Item& i : items) {
            things.emplace_back(std::in_place_type<WireItem>, wire_item(i));
            if (i.contents) held.push_back(i.contents);
        }
        m_squares[at] = std::move(things);
        m_held[at] = std::move(held);
    }
    for (const auto& [at, held] : m_held) {
        if (!m_belongings.squares.contains(at)) {
            keep_square({static_cast<std::uint16_t>(std::get<0>(at)), static_cast<std::uint16_t>(std::get<1>(at)),
                         static_cast<std::uint8_t>(std::get<2>(at))});
        }
    }

    // 5. Creatures: the NPC in the house, a rat in the meadow, a bat in the cave, and the player.
    place_creature(marla_at, creature(npc_id, npc_name, ids::outfit_citizen, 2));
    place_creature({108, 104, 7}, creature(0x40000002, "Rat", ids::outfit_rat, 3));
    place_creature({108, 97, 8}, creature(0x40000003, "Bat", ids::outfit_bat, 1));
    place_creature(trader, creature(trader_id, trader_name, ids::outfit_citizen, 3));
    WireCreature player = creature(m_player_id, m_player_name, ids::outfit_knight, m_facing);
    player.light_level = 4;
    player.light_colour = 215;
    place_creature(m_player, player);
}

void SmallWorld::put(int x, int y, int z, WireSquare things) { m_squares[{x, y, z}] = std::move(things); }

WireSquare* SmallWorld::square(WirePosition p) {
    const auto it = m_squares.find({p.x, p.y, p.z});
    return it == m_squares.end() ? nullptr : &it->second;
}

SquareSource SmallWorld::source() const {
    return [this](std::int32_t x, std::int32_t y, int z) -> const WireSquare* {
        const auto it = m_squares.find({x, y, z});
        return it == m_squares.end() ? nullptr : &it->second;
    };
}

bool SmallWorld::walkable(WirePosition p) const {
    const auto it = m_squares.find({p.x, p.y, p.z});
    if (it == m_squares.end() || it->second.empty()) return false;
    return std::ranges::none_of(it->second, [](const WireThing& t) {
        const auto* i = std::get_if<WireItem>(&t);
        return i == nullptr ? !std::holds_alternative<WireTurn>(t) : blocks(i->id);
    });
}

std::uint8_t SmallWorld::stack_index_of(WirePosition p, std::uint32_t id) const {
    const auto& things = m_squares.at({p.x, p.y, p.z});
    for (std::size_t i = 0; i < things.size(); ++i) {
        const auto* c = std::get_if<WireCreature>(&things[i]);
        if (c != nullptr && c->id == id) return static_cast<std::uint8_t>(i);
    }
    return 0;
}

std::pair<WireCreature, std::uint8_t> SmallWorld::take_creature(WirePosition p, std::uint32_t id) {
    const std::uint8_t index = stack_index_of(p, id);
    WireSquare& things = *square(p);
    WireCreature c = std::get<WireCreature>(things[index]);
    things.erase(things.begin() + index);
    return {std::move(c), index};
}

std::uint8_t SmallWorld::place_creature(WirePosition p, WireCreature c) {
    WireSquare& things = m_squares[{p.x, p.y, p.z}];
    const auto index = std::ranges::count_if(things, [](const WireThing& t) { return stack_class(t) < 2; });
    things.insert(things.begin() + index, std::move(c));
    return static_cast<std::uint8_t>(index);
}

Bytes SmallWorld::stats_message() const {
    base::ByteWriter stats;
    stats.u8(0xA0);
    for (std::uint16_t v : {m_health, max_health, m_merchant.capacity()}) stats.u16(v);  // hp, max, cap
    stats.u32(m_experience);
    stats.u16(8);  // level and percent
    stats.u8(static_cast<std::uint8_t>(40 + (m_experience - 4200) / 100 % 60));
    stats.u16(35);  // mana, max mana
    stats.u16(35);
    stats.u8(3);  // magic level and percent, soul
    stats.u8(10);
    stats.u8(100);
    stats.u16(0);
    return stats.take();
}

Bytes SmallWorld::skills_message() const {
    // Fist, club, sword, axe, distance, shielding and fishing: level and percent; sword training moves.
    base::ByteWriter skills;
    skills.u8(0xA1);
    const std::uint8_t levels[7] = {12, 10, 24, 10, 11, 20, 10};
    for (std::size_t i = 0; i < 7; ++i) {
        skills.u8(levels[i]);
        skills.u8(static_cast<std::uint8_t>(i == 2 ? 30 + m_training % 60 : 5 * i));
    }
    return skills.take();
}

std::vector<Bytes> SmallWorld::enter() {
    const std::scoped_lock lock(m_keep->mutex);
    std::vector<Bytes> out{full_map_message(source(), m_player), stats_message(), Bytes{0x82, 250, 215}, skills_message()};
    // What the player wears, slots 1 to 10.
    for (std::uint8_t slot = 1; slot <= 10; ++slot) {
        const auto& worn = m_belongings.worn[slot - 1];
        if (!worn) continue;
        base::ByteWriter w;
        w.u8(0x78);
        w.u8(slot);
        write_thing(w, wire_item(*worn));
        out.push_back(w.take());
    }
    // The VIP list the character keeps.
    for (const std::uint32_t vip : m_belongings.vips) out.push_back(vip_entry_message(vip));
    // Poisoned and hasted; the quick-loot list with a pouch for gold.
    out.push_back(Bytes{0xA2, 0x41, 0x00});
    out.push_back(Bytes{0xC0, 1, 5, 0, 0, 0, 1, 0, 0, 2, 0, 0, gold_category, ids::pouch & 0xFF, ids::pouch >> 8, 4, 0, 0});
    return out;
}

std::vector<Bytes> SmallWorld::answer(const Bytes& message) {
    const std::scoped_lock lock(m_keep->mutex);
    std::vector<Bytes> out = answer_locked(message);
    m_keep->save();
    return out;
}

std::vector<Bytes> SmallWorld::answer_locked(const Bytes& message) {
    if (message.empty()) return {};
    const std::uint8_t opcode = message[0];
    if (m_dead) return {};
    if (opcode >= 0x65 && opcode <= 0x68) return walk(opcode - 0x65);
    if (opcode >= 0x6A && opcode <= 0x6D) return walk(opcode - 0x6A + 4);
    if (opcode >= 0x6F && opcode <= 0x72) return turn(opcode - 0x6F);
    if (opcode == 0x64) return auto_walk(message);
    if (opcode == 0x96) return talk(message);
    if (PartyDesk::handles(opcode)) return m_party.answer(message, m_player);
    if (OwnChannel::handles(opcode)) {
        auto out = m_own_channel.answer(message);
        if (m_own_channel.open() && std::ranges::find(m_joined, OwnChannel::id) == m_joined.end()) m_joined.push_back(OwnChannel::id);
        return out;
    }
    if (RuleViolationDesk::handles(opcode)) return m_reports.answer(message);
    if (opcode == 0x82) return use_item(message);
    if (opcode == 0x8C) return look(message);
    if (opcode == 0x78) return move_item(message);
    if (opcode == 0x87 || opcode == 0x88 || opcode == 0xCC) return container_window(message);
    if (opcode == 0x7D) return request_trade(message);
    if (Merchant::handles(opcode)) return shop_answer(message);
    if (Trader::handles(opcode)) return trade_answer(message);
    if (SmallMarket::handles(opcode)) return m_market.answer(message);
    if (opcode == 0x97 || opcode == 0x98 || opcode == 0x9A) return channels(message);
    if (opcode == 0xD2) {
        if (std::exchange(m_mail_posted, false)) m_mail_ticks = 20;  // well after the window, even on a client drawing a frame a second
        return {outfit_window_message()};
    }
    if (opcode == 0xD3) return set_outfit(message);
    if (auto answers = m_charms.answer(message, bestiary, m_purse)) return std::move(*answers);
    if (auto answers = bestiary.answer(message, cyclopedia, m_charms.available_points())) return std::move(*answers);
    if (opcode == 0xA1) {
        // A blow at the rat also tells what it drops, whether or not it dies of it.
        auto out = attack(message);
        if (auto loot = rat_loot(message, 0x40000002)) out.push_back(std::move(*loot));
        return out;
    }
    if (auto answers = houses.answer(message, m_player_id, m_player_name, m_purse, m_keep->house_ledgers[m_player_name])) {
        return std::move(*answers);
    }
    if (auto answers = cyclopedia.answer(message)) return std::move(*answers);
    if (opcode == 0xF0) return {quest_log_message()};
    if (opcode == 0xF1 && message.size() >= 3) return {quest_line_message(static_cast<std::uint16_t>(message[1] | message[2] << 8))};
    if (opcode == 0xE6) return {text_message(0x12, "Your report has been sent.")};
    if (opcode == 0xDC) return add_vip(message);
    if (opcode == 0xDD && message.size() >= 5) {
        std::erase(m_belongings.vips,
                   static_cast<std::uint32_t>(message[1] | message[2] << 8 | message[3] << 16 | message[4] << 24));
        return {};
    }
    if (opcode == 0x89) return {text_message(0x12, "The letter is written.")};
    if (opcode == 0x8A) return {text_message(0x12, "The house list is saved.")};
    if (opcode == 0x90) return quick_loot(message);
    if (opcode == 0xF9) return errand_answer(message);
    if (opcode == 0x32 && is_store_inbox_request(message)) {
        return {open_window(store_inbox_window, {m_belongings.inbox, item(ids::wooden_chest), "Store Inbox"})};
    }
    return {};
}

std::vector<Bytes> SmallWorld::auto_walk(const Bytes& message) {
    // 0x64, u8 count, the step codes: 1 east, then counter-clockwise to 8 south-east. Each step is walked as
    // its key would be; the first refused one ends the route.
    constexpr std::uint8_t direction_of_code[9] = {0, 1, 4, 0, 7, 3, 6, 2, 5};
    if (message.size() < 2) return {};
    std::vector<Bytes> out;
    const std::size_t n = std::min<std::size_t>(message[1], message.size() - 2);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t code = message[2 + i];
        if (code < 1 || code > 8) break;
        const WirePosition before = m_player;
        for (auto& part : walk(direction_of_code[code])) out.push_back(std::move(part));
        if (m_dead || (m_player.x == before.x && m_player.y == before.y && m_player.z == before.z)) break;
    }
    return out;
}

std::vector<Bytes> SmallWorld::walk(std::uint8_t direction) {
    const Delta step = steps[direction];
    const WirePosition from = m_player;
    const WirePosition to = moved(from, step);
    if (!walkable(to)) {
        // The player turns toward the refused step; only the cancel says so, no turn message follows.
        m_facing = facing_after(step, m_facing);
        return {concat({Bytes{0xB5, m_facing}, Bytes(text_message(0x14, "Sorry, not possible."))})};
    }
    // 1. The move, then the rows before the columns that come into view: a diagonal step's corner
    //    square comes with the column, which the client reads from the new centre.
    auto [player, stack] = take_creature(from, m_player_id);
    m_facing = facing_after(step, m_facing);
    player.direction = m_facing;
    place_creature(to, std::move(player));
    m_player = to;
    std::vector<Bytes> out{move_creature_message(from, stack, to)};
    if (step.dy < 0) out.push_back(scroll_message(0x65, source(), to, from));
    if (step.dy > 0) out.push_back(scroll_message(0x67, source(), to, from));
    if (step.dx > 0) out.push_back(scroll_message(0x66, source(), to, from));
    if (step.dx < 0) out.push_back(scroll_message(0x68, source(), to, from));

    // 2. Stairs take the player down to the square below; from floor 7 the client is told by taking
    //    the player off the map, describing floors 8 to 10 and putting the player back one floor down.
    const auto on = [&](std::uint16_t id) {
        const WireSquare& things = m_squares.at({to.x, to.y, to.z});
        return std::ranges::any_of(things, [&](const WireThing& t) {
            const auto* i = std::get_if<WireItem>(&t);
            return i != nullptr && i->id == id;
        });
    };
    if (to.z == 7 && on(ids::stairs_down)) {
        auto [me, index] = take_creature(to, m_player_id);
        out.push_back(remove_thing_message(to, index));
        out.push_back(floor_down_message(source(), to, to));
        const WirePosition below{to.x, to.y, 8};
        me.known = true;
        const std::uint8_t at = place_creature(below, me);
        out.push_back(add_thing_message(below, at, me));
        m_player = below;
    } else if (to.z == 8 && on(ids::ladder)) {
        // The ladder leads up to the square south of it.
        auto [me, index] = take_creature(to, m_player_id);
        const WirePosition above{to.x, static_cast<std::uint16_t>(to.y + 1), 7};
        m_facing = 2;
        me.direction = m_facing;
        place_creature(above, me);
        out.push_back(move_creature_message(to, index, above));
        out.push_back(floor_up_message(source(), above, to));
        m_player = above;
    }

    // 3. The fire the player stepped into burns, and the containers left behind close.
    burn(out);
    close_out_of_reach(out);
    return {concat(out)};
}

Bytes SmallWorld::set_shield(std::uint32_t creature, std::uint8_t shield) {
    for (auto& [at, things] : m_squares) {
        for (auto& thing : things) {
            if (auto* c = std::get_if<WireCreature>(&thing); c && c->id == creature) c->shield = shield;
        }
    }
    base::ByteWriter out;
    out.u8(0x91);
    out.u32(creature);
    out.u8(shield);
    return out.take();
}

std::vector<Bytes> SmallWorld::turn(std::uint8_t direction) {
    m_facing = direction;
    const std::uint8_t index = stack_index_of(m_player, m_player_id);
    std::get<WireCreature>((*square(m_player))[index]).direction = direction;
    return {transform_thing_message(m_player, index, WireTurn{m_player_id, direction})};
}

Bytes SmallWorld::speech(const std::string& speaker, WirePosition at, const std::string& text) const {
    base::ByteWriter out;
    out.u8(0xAA);
    out.u32(0);
    write_text(out, speaker);
    out.u16(1);
    out.u8(1);  // said
    write_position(out, at);
    write_text(out, text);
    return out.take();
}

Bytes SmallWorld::channel_speech(const std::string& speaker, std::uint8_t type, std::uint16_t channel,
                                 const std::string& text) const {
    base::ByteWriter out;
    out.u8(0xAA);
    out.u32(0);
    write_text(out, speaker);
    out.u16(1);
    out.u8(type);
    if (type != 4) out.u16(channel);  // a private line carries no channel
    write_text(out, text);
    return out.take();
}

std::vector<Bytes> SmallWorld::channels(const Bytes& message) {
    const auto name_of = [](std::uint16_t id) { return id == world_channel ? "World Chat" : "Trade"; };
    if (message[0] == 0x97) {
        // The gamemaster's Rule Violations first, the world's channels, then the player's own to create.
        std::vector<std::pair<std::uint16_t, std::string>> list;
        if (m_reports.gamemaster()) list.emplace_back(RuleViolationDesk::channel, RuleViolationDesk::channel_name);
        for (const std::uint16_t id : {world_channel, trade_channel}) list.emplace_back(id, name_of(id));
        list.emplace_back(OwnChannel::list_id, OwnChannel::list_name);
        base::ByteWriter out;
        out.u8(0xAB);
        out.u8(static_cast<std::uint8_t>(list.size()));
        for (const auto& [id, name] : list) {
            out.u16(id);
            write_text(out, name);
        }
        return {out.take()};
    }
    if (message[0] == 0x98) {
        if (message.size() < 3) return {};
        const auto id = static_cast<std::uint16_t>(message[1] | message[2] << 8);
        if (id == RuleViolationDesk::channel) {
            if (auto reports = m_reports.open_channel()) return {std::move(*reports)};
            return {};
        }
        if (id != world_channel && id != trade_channel) return {};
        if (std::ranges::find(m_joined, id) == m_joined.end()) m_joined.push_back(id);
        base::ByteWriter out;
        out.u8(0xAC);
        out.u16(id);
        write_text(out, name_of(id));
        return {out.take()};
    }
    // 0x9A, the partner's name.
    if (message.size() < 3) return {};
    const std::size_t length = std::size_t{message[1]} | std::size_t{message[2]} << 8;
    if (message.size() - 3 < length) return {};
    base::ByteWriter out;
    out.u8(0xAD);
    write_text(out, std::string(message.begin() + 3, message.begin() + 3 + static_cast<std::ptrdiff_t>(length)));
    return {out.take()};
}

std::vector<Bytes> SmallWorld::talk(const Bytes& message) {
    // 0x96, the speak type, then a channel for channel talk, then the text. Plain speech is answered; a line
    // in a joined channel comes back in it.
    const WirePosition npc = marla_at;
    const bool near = m_player.z == npc.z && std::abs(m_player.x - npc.x) <= 4 && std::abs(m_player.y - npc.y) <= 4;
    const auto greeting = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text == "hi" || text == "hello";
    };
    const std::string answer = "Hello, " + m_player_name + "! Mind the stairs.";
    if (message.size() >= 6 && message[1] == 5) {
        const auto channel = static_cast<std::uint16_t>(message[2] | message[3] << 8);
        const std::size_t length = std::size_t{message[4]} | std::size_t{message[5]} << 8;
        if (message.size() - 6 < length) return {};
        const std::string text(message.begin() + 6, message.begin() + 6 + static_cast<std::ptrdiff_t>(length));
        // The NPCs' channel: a greeting addressed to Marla nearby is answered there, to the player alone.
        if (channel == npc_channel) {
            if (message.size() != 6 + length + 4 || !near || !greeting(text)) return {};
            const std::uint32_t to = message[6 + length] | message[7 + length] << 8 | message[8 + length] << 16 |
                                     static_cast<std::uint32_t>(message[9 + length]) << 24;
            if (to != npc_id) return {};
            return {channel_speech(m_player_name, 5, npc_channel, text), channel_speech(npc_name, 12, npc_channel, answer)};
        }
        if (std::ranges::find(m_joined, channel) == m_joined.end()) return {};
        return {channel_speech(m_player_name, 5, channel, text)};
    }
    // A rule-violation report is talk of type 6: it waits in the book for the gamemaster.
    if (message.size() >= 4 && message[1] == 6) {
        const std::size_t length = std::size_t{message[2]} | std::size_t{message[3]} << 8;
        if (message.size() - 4 < length) return {};
        m_reports.filed(std::string(message.begin() + 4, message.begin() + 4 + static_cast<std::ptrdiff_t>(length)));
        return {text_message(0x12, "Your rule violation report has been received.")};
    }
    if (message.size() < 4 || message[1] != 1) return {};
    const std::size_t length = std::size_t{message[2]} | std::size_t{message[3]} << 8;
    if (message.size() - 4 < length) return {};
    const std::string text(message.begin() + 4, message.begin() + 4 + static_cast<std::ptrdiff_t>(length));
    std::vector<Bytes> out{speech(m_player_name, m_player, text)};
    std::string lower = text;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == healing_words) {
        m_health = static_cast<std::uint16_t>(std::min<int>(m_health + 30, max_health));
        out.push_back(stats_message());
    }
    if (lower == "mail") m_mail_posted = true;
    for (auto& said : announcement_for(lower)) out.push_back(std::move(said));
    const bool near_irvela = m_player.z == trader.z && std::abs(m_player.x - trader.x) <= 4 && std::abs(m_player.y - trader.y) <= 4;
    for (auto& party : m_party.said(lower, near_irvela, m_player)) out.push_back(std::move(party));
    // Marla opens her shop, or the market.
    if (near && lower == "trade") out.push_back(m_merchant.open());
    if (near && lower == "market") out.push_back(m_market.open());
    if (near && lower == errand_word) out.push_back(ask_errand());
    if (near && lower == "house") {
        base::ByteWriter list;
        list.u8(0x97);
        list.u8(1);        // the house's guest list
        list.u32(0x0301);  // the window id
        write_text(list, house_list_text);
        out.push_back(list.take());
    }
    if (near && greeting(text)) {
        out.push_back(speech(npc_name, npc, answer));
        // A server announcement follows the greeting, for the overlay over the map.
        out.push_back(text_message(0x12, "A rat is emerging!"));
    }
    return {concat(out)};
}

std::vector<Bytes> SmallWorld::quick_loot(const Bytes& message) {
    // 0x90, the sub-opcode 2 (open a category's container), the category: the gold pouch opens in the first
    // window no container shows.
    if (message.size() != 3 || message[1] != 2 || message[2] != gold_category || !m_belongings.gold_pouch) return {};
    std::uint8_t window = 0;
    while (window < 16 && m_windows.contains(window)) ++window;
    if (window == 16) return {};
    return {open_window(window, {m_belongings.gold_pouch, item(ids::pouch), gold_pouch_name, 0})};
}

bool SmallWorld::is_store_inbox_request(const Bytes& message) {
    // 0x32, the sub-opcode 0x35, then the text "inbox" with its u16 length.
    constexpr std::string_view inbox = "inbox";
    if (message.size() != 4 + inbox.size() || message[1] != 0x35) return false;
    if ((message[2] | message[3] << 8) != static_cast<int>(inbox.size())) return false;
    return std::equal(inbox.begin(), inbox.end(), message.begin() + 4);
}

std::vector<Bytes> SmallWorld::tick() {
    const std::scoped_lock lock(m_keep->mutex);
    if (m_dead) return {};
    // An effect at the house door, an animated text over the rat, a missile across the meadow.
    const std::uint32_t n = m_ticks++;
    base::ByteWriter out;
    switch (n % 3) {
        case 0:
            out.u8(0x83);
            write_position(out, {95, 102, 7});
            out.u8(static_cast<std::uint8_t>(ids::effect_first + n / 3 % ids::effect_count));
            break;
        case 1:
            out.u8(0x84);
            write_position(out, {108, 104, 7});
            out.u8(180);
            write_text(out, "squeak");
            break;
        default:
            out.u8(0x85);
            write_position(out, {102, 106, 7});
            write_position(out, {109, 103, 7});
            out.u8(static_cast<std::uint8_t>(ids::missile_first + n / 3 % ids::missile_count));
            break;
    }
    std::vector<Bytes> messages{out.take()};
    // Now and then the training dummy gives experience and sword practice, and the poison wears off for a while
    // (the torch's burn in its place).
    if (n % 4 == 3) {
        m_experience += 25;
        ++m_training;
        messages.push_back(stats_message());
        messages.push_back(skills_message());
    }
    if (n % 12 == 11) messages.push_back(n / 12 % 2 == 0 ? Bytes{0xA2, 0x42, 0x00} : Bytes{0xA2, 0x41, 0x00});
    // Hollis chatters in the world channel once the player has joined it; Irvela whispers once, early on.
    if (n % 2 == 0 && std::ranges::find(m_joined, world_channel) != m_joined.end()) {
        messages.push_back(channel_speech(chatter_name, 5, world_channel, chatter_line));
    }
    if (m_mail_ticks != 0 && --m_mail_ticks == 0) {
        messages.push_back(text_window_message(0x0401, ids::letter, static_cast<std::uint16_t>(std::string_view(mail_text).size()),
                                               mail_text));
    }
    for (auto& party : m_party.tick(m_player)) messages.push_back(std::move(party));
    for (auto& line : m_own_channel.tick()) messages.push_back(std::move(line));
    if (n == 6 && !m_whispered) {
        m_whispered = true;
        messages.push_back(channel_speech(trader_name, 4, 0, whisper_line));
    }
    return messages;
}

}  // namespace kemu::testserver

namespace kemu::testserver {

namespace {

struct Offer {
    std::uint16_t look_type;
    const char* name;
    std::uint8_t addons;
};
// The outfits the player may wear, with the addons each offers.
constexpr Offer offered_outfits[] = {{ids::outfit_citizen, "Citizen", 3},
                                     {ids::outfit_hunter, "Hunter", 1},
                                     {ids::outfit_mage, "Mage", 2},
                                     {ids::outfit_knight, "Knight", 3},
                                     {ids::outfit_noble, "Noble", 0}};

}  // namespace

WireCreature* SmallWorld::player_creature() {
    auto* here = square(m_player);
    if (!here) return nullptr;
    for (auto& thing : *here) {
        if (auto* c = std::get_if<WireCreature>(&thing); c && c->id == m_player_id) return c;
    }
    return nullptr;
}

Bytes SmallWorld::outfit_window_message() const {
    base::ByteWriter out;
    out.u8(0xC8);
    WireOutfit current;
    if (const auto it = m_squares.find({m_player.x, m_player.y, m_player.z}); it != m_squares.end()) {
        for (const auto& thing : it->second) {
            if (const auto* c = std::get_if<WireCreature>(&thing); c && c->id == m_player_id) current = c->outfit;
        }
    }
    write_outfit(out, current);
    out.u8(static_cast<std::uint8_t>(std::size(offered_outfits)));
    for (const auto& offer : offered_outfits) {
        out.u16(offer.look_type);
        write_text(out, offer.name);
        out.u8(offer.addons);
    }
    // Mounts (a bear to ride), the two extra lists and the names: only the mount is offered.
    out.u8(1);
    out.u16(ids::outfit_bear);
    write_text(out, "Bear");
    for (int list = 0; list < 3; ++list) out.u8(0);
    return out.take();
}

std::vector<Bytes> SmallWorld::set_outfit(const Bytes& message) {
    // 0xD3, u16 look type, head, body, legs, feet, addons, three u16 extra looks, the name.
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const auto look = in.u16();
    std::uint8_t colours[5] = {};
    for (auto& c : colours) {
        const auto v = in.u8();
        if (!v) return {};
        c = *v;
    }
    if (!look) return {};
    const auto offer = std::ranges::find(offered_outfits, *look, &Offer::look_type);
    auto* me = player_creature();
    if (offer == std::end(offered_outfits) || me == nullptr) return {};
    me->outfit.look_type = *look;
    me->outfit.head = colours[0];
    me->outfit.body = colours[1];
    me->outfit.legs = colours[2];
    me->outfit.feet = colours[3];
    me->outfit.addons = static_cast<std::uint8_t>(colours[4] & offer->addons);
    base::ByteWriter out;
    out.u8(0x8E);
    out.u32(m_player_id);
    write_outfit(out, me->outfit);
    return {out.take()};
}

namespace {

// The players the world knows for the VIP list, both online: Irvela and Hollis.
struct KnownPlayer {
    std::uint32_t id;
    const char* name;
};
constexpr KnownPlayer known_players[] = {{SmallWorld::trader_id, SmallWorld::trader_name},
                                         {SmallWorld::hollis_id, SmallWorld::chatter_name}};

}  // namespace

Bytes SmallWorld::vip_entry_message(std::uint32_t id) {
    const auto known = std::ranges::find(known_players, id, &KnownPlayer::id);
    base::ByteWriter out;
    out.u8(0xD2);
    out.u32(id);
    write_text(out, known == std::end(known_players) ? "" : known->name);
    out.u8(1);  // online
    return out.take();
}

std::vector<Bytes> SmallWorld::add_vip(const Bytes& message) {
    // 0xDC, the name.
    if (message.size() < 3) return {};
    const std::size_t length = std::size_t{message[1]} | std::size_t{message[2]} << 8;
    if (message.size() - 3 < length) return {};
    std::string name(message.begin() + 3, message.begin() + 3 + static_cast<std::ptrdiff_t>(length));
    // Names are found whatever their case; the list shows them as the players wrote them.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto known = std::ranges::find_if(known_players, [&](const KnownPlayer& p) {
        std::string lower = p.name;
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower == name;
    });
    if (known == std::end(known_players)) return {text_message(0x17, "A player with this name does not exist.")};
    auto& vips = m_belongings.vips;
    if (std::ranges::find(vips, known->id) != vips.end()) return {text_message(0x17, "This player is already in your list.")};
    vips.push_back(known->id);
    return {vip_entry_message(known->id)};
}

Bytes SmallWorld::text_window_message(std::uint32_t window, std::uint16_t item, std::uint16_t max_length,
                                      const std::string& text) {
    base::ByteWriter out;
    out.u8(0x96);
    out.u32(window);
    out.u16(item);
    out.u16(max_length);
    write_text(out, text);
    write_text(out, "");  // no writer
    write_text(out, "");  // no date
    return out.take();
}

Bytes SmallWorld::quest_log_message() {
    base::ByteWriter out;
    out.u8(0xF0);
    out.u16(2);
    out.u16(1);
    write_text(out, "The Rat Cellar");
    out.u8(0);
    out.u16(2);
    write_text(out, "Marla's Errand");
    out.u8(1);
    return out.take();
}

Bytes SmallWorld::quest_line_message(std::uint16_t quest) {
    base::ByteWriter out;
    out.u8(0xF1);
    out.u16(quest);
    if (quest == 1) {
        out.u8(2);
        write_text(out, "Clear the Cellar");
        write_text(out, "Rats have been seen in the meadow east of the house. Drive them off.");
        write_text(out, "Report to Marla");
        write_text(out, "Tell Marla that the meadow is safe again.");
    } else {
        out.u8(1);
        write_text(out, "Fetch the Key");
        write_text(out, "Marla has her key back. This quest is done.");
    }
    return out.take();
}

}  // namespace kemu::testserver
