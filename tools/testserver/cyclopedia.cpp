/*
 * Serves fixed tables of items, spells and creatures as JSON over one binary message channel.
 * CyclopediaDesk::answer checks the header and the JSON, drops a silenced kind, passes requests
 * about one entry to cyclopedia_detail and leaves whole lists to list_answers, which sends the
 * rows in pieces or a short confirmation. No value means that the message is no cyclopedia
 * request; an empty vector means that it is one, but nothing is sent back. The silence counters
 * and the skipped items are the state that requests change. The cyclopedia_answer functions frame
 * the replies here and those of the house desk.
 */
#include "testserver/cyclopedia.hpp"

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/cyclopedia_details.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using nlohmann::json;


// A row goes to the client as an array without field names, so a value's position is its meaning.
// The order here must match the initialisers below, and the lambda in answer fixes the order that
// is sent.
struct ItemRow {
    std::uint16_t id;
    std::string_view name;
    std::uint8_t category;
    std::uint32_t level, vocations;
    std::uint8_t hands;
};
// The size is written out: a row too many does not compile, but a row too few leaves a zeroed one
// at the end, which would be served and counted. When rows change, items_version must change with
// them, or a client that names the old version is told that its copy is current.
constexpr std::array<ItemRow, 21> items{{
    {ids::short_sword, "a short sword", 20, 0, 0, 1},     {ids::wooden_shield, "a wooden shield", 13, 0, 0, 0},
    {ids::leather_armor, "a leather armor", 1, 0, 0, 0},  {ids::blank_rune, "a blank rune", 12, 0, 0, 0},
    {ids::energy_rune, "an energy rune", 12, 15, 0x33, 0}, {ids::fire_rune, "a fire rune", 12, 10, 0x33, 0},
    {ids::healing_rune, "a healing rune", 12, 11, 0x22, 0}, {ids::rope, "a rope", 14, 0, 0, 0},
    {ids::shovel, "a shovel", 14, 0, 0, 0},               {ids::pick, "a pick", 14, 0, 0, 0},
    {ids::fishing_rod, "a fishing rod", 14, 0, 0, 0},     {ids::apple, "an apple", 6, 0, 0, 0},
    {ids::bread, "a bread", 6, 0, 0, 0},                  {ids::meat, "a meat", 6, 0, 0, 0},
    {ids::fish, "a fish", 6, 0, 0, 0},                    {ids::backpack, "a backpack", 4, 0, 0, 0},
    {ids::bag, "a bag", 4, 0, 0, 0},                      {ids::ruby, "a ruby", 15, 0, 0, 0},
    {ids::arrow, "an arrow", 16, 0, 0, 0},                {ids::bolt, "a bolt", 16, 0, 0, 0},
    {ids::torch, "a torch", 9, 0, 0, 0},
}};

// The ids are also the cases of spell_detail in cyclopedia_details.cpp. A spell added here without
// a case there is listed, but a request for its details gets no reply.
struct SpellRow {
    std::uint16_t id;
    std::string_view name, words;
    std::uint32_t level, magic_level, mana;
    bool premium;
    std::string_view group;
    std::uint8_t vocations;
    std::string_view kind;
};
// The client's built-in spells with their words, so that each can be assigned and dragged by name; Find Person
// alone has words the client does not know, and shows the archive's refusal.
constexpr std::array<SpellRow, 10> spells{{
    {1, "Ash Veil", "asha miro", 8, 0, 20, false, "Support", 0xFF, "instant"},
    {2, "Ash Balm", "asha eno", 9, 1, 20, false, "Healing", 0xFF, "instant"},
    {3, "Ash Mend", "asha ula", 12, 2, 40, false, "Healing", 0xCC, "instant"},
    {4, "Gale Stride", "gala pel", 14, 3, 60, true, "Support", 0xFF, "instant"},
    {5, "Gale Lance", "gala tor", 12, 2, 20, true, "Attack", 0x33, "instant"},
    {6, "Cinder Surge", "sinda kar", 18, 5, 25, false, "Attack", 0x11, "instant"},
    {7, "Conjure Gale Shard", "gala dra ko", 15, 4, 80, false, "Attack", 0x33, "rune"},
    {8, "Conjure Cinder Shard", "sinda dra ko", 10, 3, 60, false, "Attack", 0x33, "rune"},
    {9, "Conjure Fern Shard", "fera dra ko", 11, 3, 120, false, "Healing", 0x22, "rune"},
    {10, "Find Person", "exiva", 8, 0, 20, false, "Support", 0xFF, "instant"},
}};

// The difficulty is a key into the thresholds that answer sends along with the list; trivial, easy
// and medium, the ones used below, each have an entry there.
struct CreatureRow {
    std::uint16_t id;
    std::string_view name, class_key, difficulty, occurrence;
    std::uint16_t look_type;
};
constexpr std::array<CreatureRow, 14> creatures{{
    {1, "Rat", "rodent", "trivial", "common", ids::outfit_rat},
    {2, "Wolf", "beast", "easy", "common", ids::outfit_wolf},
    {3, "Spider", "insect", "trivial", "common", ids::outfit_spider},
    {4, "Skeleton", "undead", "easy", "common", ids::outfit_skeleton},
    {5, "Slime", "ooze", "easy", "uncommon", ids::outfit_slime},
    {6, "Bat", "beast", "trivial", "common", ids::outfit_bat},
    {7, "Orc", "humanoid", "easy", "common", ids::outfit_orc},
    {8, "Troll", "giant", "medium", "common", ids::outfit_troll},
    {9, "Ghost", "phantom", "medium", "rare", ids::outfit_ghost},
    {10, "Snake", "reptile", "trivial", "common", ids::outfit_snake},
    {11, "Bear", "beast", "medium", "common", ids::outfit_bear},
    {12, "Deer", "beast", "trivial", "common", ids::outfit_deer},
    {13, "Chicken", "bird", "trivial", "common", ids::outfit_chicken},
    {14, "Black Sheep", "beast", "easy", "very_rare", ids::outfit_sheep},
}};

}  // namespace

// The explicit string_view selects the text overload, since a std::string could convert to either
// parameter type. The dumped string is a temporary that lives until the inner call has returned,
// so the view stays valid.
Bytes cyclopedia_answer(const json& answer) { return cyclopedia_answer(std::string_view(answer.dump())); }

// The length counts the bytes of the text, not its characters, and has 16 bits, so one answer
// holds at most 65535 bytes.
Bytes cyclopedia_answer(std::string_view text) {
    base::ByteWriter out;
    out.u8(cyclopedia_extended);
    out.u8(cyclopedia_sub_opcode);
    out.u16(static_cast<std::uint16_t>(text.size()));
    out.bytes(text);
    return out.take();
}

namespace {

// The list in `pieces` pieces of about equal size, or its confirmation when `asked` is its version.
template <class Rows, class ToRow>
std::vector<Bytes> list_answers(std::string_view kind, std::string_view version, const std::string& asked,
                                const Rows& rows, std::size_t pieces, ToRow to_row, const json& extra) {
    std::vector<Bytes> out;
    if (asked == version) {
        // The confirmation carries the extra fields too, so a client that keeps its rows still
        // receives, for instance, the bestiary thresholds.
        json same = extra;
        same["t"] = kind;
        same["v"] = version;
        same["same"] = true;
        out.push_back(cyclopedia_answer(same));
        return out;
    }
    // Rounded up, so that no row is left over: 21 items in 3 pieces give (21 + 2) / 3 = 7 each,
    // and 10 spells in 2 pieces give 5. With an uneven count the last piece is the shorter one,
    // which is why the inner loop stops at rows.size().
    const std::size_t per_piece = (rows.size() + pieces - 1) / pieces;
    for (std::size_t part = 0; part < pieces; ++part) {
        json piece = extra;
        piece["t"] = kind;
        piece["v"] = version;
        piece["part"] = part;
        piece["of"] = pieces;
        piece["rows"] = json::array();
        for (std::size_t i = part * per_piece; i < std::min(rows.size(), (part + 1) * per_piece); ++i) {
            piece["rows"].push_back(to_row(rows[i]));
        }
        out.push_back(cyclopedia_answer(piece));
    }
    return out;
}

}  // namespace

std::size_t CyclopediaDesk::item_count() { return items.size(); }
std::size_t CyclopediaDesk::spell_count() { return spells.size(); }
std::size_t CyclopediaDesk::creature_count() { return creatures.size(); }

std::optional<std::vector<Bytes>> CyclopediaDesk::answer(const Bytes& message) {
    if (!is_cyclopedia_request(message)) return std::nullopt;
    // The length is little-endian, low byte first: 0x10 0x01 reads as 16 + 256 = 272. The check
    // above guarantees the four header bytes, so the subtraction in the next line cannot wrap
    // around.
    const std::size_t length = message[2] | message[3] << 8;
    if (message.size() - 4 < length) return std::vector<Bytes>{};
    // With exceptions turned off, broken JSON gives a discarded value that fails the is_object
    // test. Bytes after the stated length are ignored.
    const json request = json::parse(message.begin() + 4, message.begin() + 4 + static_cast<std::ptrdiff_t>(length),
                                     nullptr, false);
    if (!request.is_object() || !request.contains("t") || !request["t"].is_string()) return std::vector<Bytes>{};
    const std::string kind = request["t"];
    // This comes before any handler, so a silenced request has no effect at all: a silenced "skip"
    // leaves the skipped items as they were.
    if (auto it = silent.find(kind); it != silent.end() && it->second > 0) {
        --it->second;
        return std::vector<Bytes>{};
    }
    const std::string asked = request.contains("v") && request["v"].is_string() ? request["v"].get<std::string>() : "";
    // Unknown ids give no detail, match none of the list kinds below and end in the empty vector
    // at the bottom.
    if (auto detail = cyclopedia_detail(kind, request, skipped)) return std::vector<Bytes>{cyclopedia_answer(*detail)};
    if (kind == "items") {
        return list_answers("items", items_version, asked, items, 3, [](const ItemRow& r) {
            return json::array({r.id, r.name, r.category, r.level, r.vocations, r.hands});
        }, json{{"voc", 0}});
    }
    if (kind == "spells") {
        return list_answers("spells", spells_version, asked, spells, 2, [](const SpellRow& r) {
            return json::array({r.id, r.name, r.words, r.level, r.magic_level, r.mana, r.premium, r.group, r.vocations, r.kind});
        }, json::object());
    }
    if (kind == "bestiary") {
        const json thresholds{{"thresholds",
                               {{"trivial", {5, 10, 25, 1}},
                                {"easy", {10, 100, 250, 5}},
                                {"medium", {25, 250, 500, 15}},
                                {"very_rare_easy", {1, 2, 5, 10}}}}};
        return list_answers("bestiary", bestiary_version, asked, creatures, 2, [](const CreatureRow& r) {
            return json::array({r.id, r.name, r.class_key, r.difficulty, r.occurrence, r.look_type,
                                json::array({78, 69, 58, 76})});
        }, thresholds);
    }
    // Kinds that other desks serve, such as the house requests, end here too, with an empty vector
    // instead of no value. A caller that stops at the first desk giving a value has to ask those
    // desks before this one.
    return std::vector<Bytes>{};
}

}  // namespace kemu::testserver
