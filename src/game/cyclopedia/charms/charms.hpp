#pragma once
// The charms on the cyclopedia's wire: the four enumerations and the field rules every charm value is read
// under, the server's records (catalogue rows, the character's state, the price quote and the mutation result),
// and the client's own action and mutation with their canonical JSON and the strict reader the journal uses.
// Writing never refuses; reading refuses anything outside the rules with one line of text and no position,
// worded as the records' refusals have always been worded (the journal's tests compare them).
// Any thread; the values are plain data.

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/cyclopedia/json.hpp"
#include "game/cyclopedia/numbers.hpp"

namespace kemu::game::cyclopedia::charms {

// ---- Enumerations: one byte each, the stored number being the position of the name.

enum class CharmKey : std::uint8_t {
    EmberBrand, FrostBite, StormCall, VenomFang, StoneSkin, SoulDrain, LifeLeech, ManaLeech, SwiftStep,
    IronWill, KeenEye, LastStand, HunterMark, NightVeil, SunWard, TideTurn, BoneShatter, EchoStrike,
};
// The names on the wire, in the enumeration's order; the charms' pictures are named the same.
inline constexpr std::array<std::string_view, 18> charm_key_names{
    "ember_brand", "frost_bite",  "storm_call", "venom_fang",  "stone_skin",   "soul_drain",
    "life_leech",  "mana_leech",  "swift_step", "iron_will",   "keen_eye",     "last_stand",
    "hunter_mark", "night_veil",  "sun_ward",   "tide_turn",   "bone_shatter", "echo_strike",
};
std::string_view name(CharmKey key);

enum class CharmCategory : std::uint8_t { Major = 0, Minor = 1 };
enum class CharmCurrency : std::uint8_t { Points = 0, Echoes = 1, Gold = 2 };
enum class CharmResultStatus : std::uint8_t { Committed = 0, Replayed = 1, Rejected = 2, Conflict = 3, Stale = 4 };

// ---- Field rules, each reading one JSON value.

// An unsigned 64-bit number written as a string of 1 to 20 decimal digits without a leading zero (the digits rule
// of game/cyclopedia/numbers.hpp; a value that is not a string is refused as a wrong type).
std::expected<std::uint64_t, json::Error> decimal_u64(const json::Value& v);
json::Value write_decimal(std::uint64_t n);
// A request token (`cyclopedia::valid_token`), else "invalid request token".
std::expected<std::string, json::Error> token(const json::Value& v);
// 1 to 128 bytes of UTF-8, already in lower case by the full Unicode mapping, no control character.
std::expected<std::string, json::Error> monster(const json::Value& v);
// The owned grade of each charm, an object from charm key name to a grade 1 to 3.
std::expected<std::map<CharmKey, std::uint8_t>, json::Error> grades(const json::Value& v);

// ---- The server's records. Each reads from an object holding exactly its fields or an array holding them in
// order; an object member named twice counts with its last value.

struct CharmGrade {
    std::uint8_t grade = 1;
    std::uint32_t cost = 0;
    CharmCurrency currency = CharmCurrency::Points;
    std::uint32_t echo_reward = 0;
    std::string description;
    bool operator==(const CharmGrade&) const = default;
    static std::expected<CharmGrade, json::Error> deserialize(const json::Value& v);
};

// One charm of the catalogue (one row of the "charms" list).
struct CharmRow {
    CharmKey key = CharmKey::EmberBrand;
    std::string name;
    CharmCategory category = CharmCategory::Major;
    std::string description;
    std::vector<CharmGrade> grades;
    CharmKey art_key = CharmKey::EmberBrand;  // whose picture the page shows
    bool operator==(const CharmRow&) const = default;
    static std::expected<CharmRow, json::Error> deserialize(const json::Value& v);
};

struct CharmCost {
    CharmCurrency currency = CharmCurrency::Points;
    std::uint64_t amount = 0;
    bool operator==(const CharmCost&) const = default;
    static std::expected<CharmCost, json::Error> deserialize(const json::Value& v);
};

struct CharmAssignment {
    CharmKey key = CharmKey::EmberBrand;
    std::string monster;
    bool active = false;
    std::optional<std::string> suspended_reason;
    bool operator==(const CharmAssignment&) const = default;
    static std::expected<CharmAssignment, json::Error> deserialize(const json::Value& v);
};

// A creature that can hold a charm.
struct CharmCreature {
    std::string monster;
    std::uint16_t id = 0;
    std::string name;
    std::uint8_t stage = 0;
    bool major_eligible = false;
    bool minor_eligible = false;
    bool operator==(const CharmCreature&) const = default;
    static std::expected<CharmCreature, json::Error> deserialize(const json::Value& v);
};

// The character's charm state; the cache keeps the one with the highest revision. `catalog_hash` equals the
// version of the charm list the state belongs to.
struct CharmState {
    std::uint64_t revision = 0;
    std::string catalog_hash;
    std::uint32_t earned_points = 0;
    std::uint32_t available_points = 0;
    std::uint32_t earned_echoes = 0;
    std::uint32_t echoes = 0;
    bool promotion_echo_entitled = false;
    std::uint8_t active_limit = 0;
    std::uint8_t active_count = 0;
    std::map<CharmKey, std::uint8_t> grades;
    std::vector<CharmAssignment> assignments;
    std::vector<CharmCreature> creatures;
    std::uint64_t clear_gold = 0;
    std::uint64_t reset_gold = 0;
    std::uint64_t bank_gold = 0;
    std::uint64_t carried_gold = 0;
    bool operator==(const CharmState&) const = default;
    static std::expected<CharmState, json::Error> deserialize(const json::Value& v);

    // The grade owned of a charm, 0 when none.
    std::uint8_t owned(CharmKey key) const;
};

// ---- The client's values.

// What the player asks to do with a charm.
struct CharmAction {
    struct Purchase {
        CharmKey key = CharmKey::EmberBrand;
        std::uint8_t next_grade = 1;
        bool operator==(const Purchase&) const = default;
    };
    struct Assign {
        CharmKey key = CharmKey::EmberBrand;
        std::string monster;
        bool operator==(const Assign&) const = default;
    };
    struct Clear {
        CharmKey key = CharmKey::EmberBrand;
        bool operator==(const Clear&) const = default;
    };
    struct Reset {
        bool operator==(const Reset&) const = default;
    };
    std::variant<Purchase, Assign, Clear, Reset> value{Reset{}};
    bool operator==(const CharmAction&) const = default;

    // The charm the action names; none for a reset.
    std::optional<CharmKey> key() const;

    // The object tagged by "op": {"key","next_grade","op"}, {"key","monster","op"}, {"key","op"} or {"op"}.
    json::Value to_json() const;
    // The strict reader. From the journal the op must be its name; from a server's answer it may also be the
    // variant's position 0 to 3.
    enum class Source : std::uint8_t { Journal, Server };
    static std::expected<CharmAction, json::Error> read(const json::Value& v, Source source);
};

// A confirmed charm change as it is sent and journaled; a resend carries the same request id.
struct CharmMutation {
    std::string request_id;
    std::uint64_t expected_revision = 0;
    std::string quote_id;
    CharmAction action;
    bool operator==(const CharmMutation&) const = default;

    // {"action","expected_revision","quote_id","request_id"}.
    json::Value to_json() const;
    static std::expected<CharmMutation, json::Error> read(const json::Value& v);
};

// The server's price for an action; only an eligible quote may be confirmed.
struct CharmQuote {
    std::string quote_id;
    CharmAction action;
    std::uint64_t expected_revision = 0;
    std::string catalog_hash;
    CharmCost cost;
    bool eligible = false;
    std::optional<std::string> reason;
    bool operator==(const CharmQuote&) const = default;
    static std::expected<CharmQuote, json::Error> deserialize(const json::Value& v);
};

// The answer to a mutation, with the state after it.
struct CharmResult {
    std::string request_id;
    CharmResultStatus status = CharmResultStatus::Committed;
    std::string code;
    std::string message;
    std::uint64_t revision = 0;
    CharmState state;
    bool operator==(const CharmResult&) const = default;
    static std::expected<CharmResult, json::Error> deserialize(const json::Value& v);
};

}  // namespace kemu::game::cyclopedia::charms
