// The readers of the server's charm records: catalogue rows and their grades, the character's state with its
// assignments and creatures, the price and the quote, and the mutation result. A member named twice counts with
// its last value (the answers are read that way); everything else is strict: every record is its table.

#include <array>

#include "base/try.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/charms/strict.hpp"

namespace kemu::game::cyclopedia::charms {

namespace {

using readers::nullable;
using readers::required;

// Makes a reader that turns a name into the enumerator with the same index: "gold" is entry 2 of
// currency_names and so becomes the CharmCurrency of value 2. The table is captured by reference
// and must outlive the reader, which holds for tables at namespace scope but would not for a local
// array.
template <class Enum, std::size_t N>
auto enumeration(const std::array<std::string_view, N>& names) {
    return [&names](const json::Value& v) -> std::expected<Enum, json::Error> {
        return static_cast<Enum>(KEMU_TRY(readers::described_variant(v, names)));
    };
}

// In this table and the two below, a name's position is its enumerator's value. Reordering a table
// or inserting a name in the middle still compiles but reads answers as the wrong enumerator, so
// change the enum and its table together.
constexpr std::array<std::string_view, 2> category_names{"major", "minor"};
constexpr std::array<std::string_view, 3> currency_names{"points", "echoes", "gold"};
constexpr std::array<std::string_view, 5> status_names{"committed", "replayed", "rejected", "conflict", "stale"};

const auto key_of = enumeration<CharmKey>(charm_key_names);
const auto currency = enumeration<CharmCurrency>(currency_names);
// The readers from here to `flag` fix the target type and its wording in one place, leaving
// one-argument callables that the field lists below can pass on.
const auto u8 = [](const json::Value& v) { return readers::described_unsigned<std::uint8_t>(v, "u8"); };
const auto u16 = [](const json::Value& v) { return readers::described_unsigned<std::uint16_t>(v, "u16"); };
const auto u32 = [](const json::Value& v) { return readers::described_unsigned<std::uint32_t>(v, "u32"); };
const auto text = [](const json::Value& v) { return readers::described_text(v); };
const auto flag = [](const json::Value& v) { return readers::described_flag(v); };
const auto decimal = [](const json::Value& v) { return decimal_u64(v); };
// The u8 read comes first, so 300 or a text fails there with the described wording, and only a
// number that fits reaches the range check. Grades run from 1 to 3: 0 and 4 both give "invalid
// grade". An unowned charm has no grade here; that case is the 0 of CharmState::owned.
const auto grade = [](const json::Value& v) -> std::expected<std::uint8_t, json::Error> {
    const auto n = KEMU_TRY(readers::described_unsigned<std::uint8_t>(v, "u8"));
    if (n < 1 || n > 3) return std::unexpected(json::Error("invalid grade"));
    return n;
};
// Builds a list reader from an element reader. Elements keep their order, an empty array gives an
// empty vector, and the first element that fails ends the read with its error, so a partly read
// list is never returned.
template <class Read>
auto list_of(Read read) {
    // The element type is taken from what `read` returns, by unwrapping its std::expected, so
    // list_of works for any reader here without naming the type.
    return [read](const json::Value& v) -> std::expected<std::vector<typename decltype(read(v))::value_type>, json::Error> {
        const auto* a = v.as_array();
        if (!a) return std::unexpected(readers::invalid_type(v, "a sequence"));
        std::vector<typename decltype(read(v))::value_type> out;
        for (const auto& element : *a) out.push_back(KEMU_TRY(read(element)));
        return out;
    };
}

// The order of the `required` lines is part of the format: charm_shape also allows the array form,
// in which fields are matched by position. Swapping `cost` and `echo_reward` would exchange two
// u32 values there without any error. The same holds for the other records in this namespace.
std::expected<CharmGrade, json::Error> read_grade(const json::Value& v) {
    return readers::record<CharmGrade>(v, charm_shape("struct CharmGrade"),
        required("grade", &CharmGrade::grade, grade),
        required("cost", &CharmGrade::cost, u32),
        required("currency", &CharmGrade::currency, currency),
        required("echo_reward", &CharmGrade::echo_reward, u32),
        required("description", &CharmGrade::description, text));
}

// `art_key` goes through key_of just like `key`, so it has to be a name from charm_key_names and
// not free text. One bad grade inside `grades` fails the whole row.
std::expected<CharmRow, json::Error> read_row(const json::Value& v) {
    return readers::record<CharmRow>(v, charm_shape("struct CharmRow"),
        required("key", &CharmRow::key, key_of),
        required("name", &CharmRow::name, text),
        required("category", &CharmRow::category, enumeration<CharmCategory>(category_names)),
        required("description", &CharmRow::description, text),
        required("grades", &CharmRow::grades, list_of(read_grade)),
        required("art_key", &CharmRow::art_key, key_of));
}

// `amount` is a 64-bit number carried as a string: "250" is handed on for parsing, while the JSON
// number 250 is refused as the wrong type.
std::expected<CharmCost, json::Error> read_cost(const json::Value& v) {
    return readers::record<CharmCost>(v, charm_shape("struct CharmCost"),
        required("currency", &CharmCost::currency, currency),
        required("amount", &CharmCost::amount, decimal));
}

// `monster` is checked by the shared key rule in rules.cpp, so an assignment and a creature name a
// monster in the same lower-case form. Only `suspended_reason` may be null.
std::expected<CharmAssignment, json::Error> read_assignment(const json::Value& v) {
    return readers::record<CharmAssignment>(v, charm_shape("struct CharmAssignment"),
        required("key", &CharmAssignment::key, key_of),
        required("monster", &CharmAssignment::monster, monster),
        required("active", &CharmAssignment::active, flag),
        nullable("suspended_reason", &CharmAssignment::suspended_reason, text));
}

std::expected<CharmCreature, json::Error> read_creature(const json::Value& v) {
    return readers::record<CharmCreature>(v, charm_shape("struct CharmCreature"),
        required("monster", &CharmCreature::monster, monster),
        required("id", &CharmCreature::id, u16),
        required("name", &CharmCreature::name, text),
        required("stage", &CharmCreature::stage, u8),
        required("major_eligible", &CharmCreature::major_eligible, flag),
        required("minor_eligible", &CharmCreature::minor_eligible, flag));
}

// Nested records are read with the read_ functions and not with `deserialize`, so keep_last is
// applied once, by the outermost `deserialize`, before any field is looked at. The gold amounts
// and `revision` are decimal strings; points and echoes are plain u32 numbers.
std::expected<CharmState, json::Error> read_state(const json::Value& v) {
    return readers::record<CharmState>(v, charm_shape("struct CharmState"),
        required("revision", &CharmState::revision, decimal),
        required("catalog_hash", &CharmState::catalog_hash, text),
        required("earned_points", &CharmState::earned_points, u32),
        required("available_points", &CharmState::available_points, u32),
        required("earned_echoes", &CharmState::earned_echoes, u32),
        required("echoes", &CharmState::echoes, u32),
        required("promotion_echo_entitled", &CharmState::promotion_echo_entitled, flag),
        required("active_limit", &CharmState::active_limit, u8),
        required("active_count", &CharmState::active_count, u8),
        required("grades", &CharmState::grades, grades),
        required("assignments", &CharmState::assignments, list_of(read_assignment)),
        required("creatures", &CharmState::creatures, list_of(read_creature)),
        required("clear_gold", &CharmState::clear_gold, decimal),
        required("reset_gold", &CharmState::reset_gold, decimal),
        required("bank_gold", &CharmState::bank_gold, decimal),
        required("carried_gold", &CharmState::carried_gold, decimal));
}

}  // namespace

// keep_last has to run before the record is read, because charm_shape refuses repeated members.
// With it, {"grade": 1, "grade": 2, ...} reads as grade 2; without it the same record would fail.
std::expected<CharmGrade, json::Error> CharmGrade::deserialize(const json::Value& v) { return read_grade(json::keep_last(v)); }
std::expected<CharmRow, json::Error> CharmRow::deserialize(const json::Value& v) { return read_row(json::keep_last(v)); }
std::expected<CharmCost, json::Error> CharmCost::deserialize(const json::Value& v) { return read_cost(json::keep_last(v)); }
std::expected<CharmAssignment, json::Error> CharmAssignment::deserialize(const json::Value& v) {
    return read_assignment(json::keep_last(v));
}
std::expected<CharmCreature, json::Error> CharmCreature::deserialize(const json::Value& v) {
    return read_creature(json::keep_last(v));
}
std::expected<CharmState, json::Error> CharmState::deserialize(const json::Value& v) { return read_state(json::keep_last(v)); }

std::expected<CharmQuote, json::Error> CharmQuote::deserialize(const json::Value& v) {
    // The action inside a quote is read with the server as its source, which CharmAction::read
    // takes as an argument; the rest of the quote uses the readers above.
    const auto action = [](const json::Value& v) { return CharmAction::read(v, CharmAction::Source::Server); };
    return readers::record<CharmQuote>(json::keep_last(v), charm_shape("struct CharmQuote"),
        required("quote_id", &CharmQuote::quote_id, text),
        required("action", &CharmQuote::action, action),
        required("expected_revision", &CharmQuote::expected_revision, decimal),
        required("catalog_hash", &CharmQuote::catalog_hash, text),
        required("cost", &CharmQuote::cost, read_cost),
        required("eligible", &CharmQuote::eligible, flag),
        nullable("reason", &CharmQuote::reason, text));
}

// `state` is required whatever the status, so a "rejected" or "conflict" result must also carry a
// complete character state. A `request_id` that breaks the token rule, or any fault within the
// state, fails the whole result.
std::expected<CharmResult, json::Error> CharmResult::deserialize(const json::Value& v) {
    return readers::record<CharmResult>(json::keep_last(v), charm_shape("struct CharmResult"),
        required("request_id", &CharmResult::request_id, token),
        required("status", &CharmResult::status, enumeration<CharmResultStatus>(status_names)),
        required("code", &CharmResult::code, text),
        required("message", &CharmResult::message, text),
        required("revision", &CharmResult::revision, decimal),
        required("state", &CharmResult::state, read_state));
}

}  // namespace kemu::game::cyclopedia::charms
