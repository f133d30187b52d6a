// The readers of the server's charm records: catalogue rows and their grades, the character's state with its
// assignments and creatures, the price and the quote, and the mutation result. A member named twice counts with
// its last value (the answers are read that way); everything else is strict.

#include <array>

#include "base/try.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/charms/strict.hpp"

namespace kemu::game::cyclopedia::charms {

namespace {

using strict::FieldRead;

template <class T, class Read>
FieldRead into(T& slot, Read read) {
    return [&slot, read](const json::Value& v) -> std::expected<void, json::Error> {
        slot = KEMU_TRY(read(v));
        return {};
    };
}

template <class Enum, std::size_t N>
auto enumeration(const std::array<std::string_view, N>& names) {
    return [&names](const json::Value& v) -> std::expected<Enum, json::Error> {
        return static_cast<Enum>(KEMU_TRY(strict::variant(v, names)));
    };
}

constexpr std::array<std::string_view, 2> category_names{"major", "minor"};
constexpr std::array<std::string_view, 3> currency_names{"points", "echoes", "gold"};
constexpr std::array<std::string_view, 5> status_names{"committed", "replayed", "rejected", "conflict", "stale"};

const auto key_of = enumeration<CharmKey>(charm_key_names);
const auto u8 = [](const json::Value& v) { return strict::unsigned_int<std::uint8_t>(v, "u8"); };
const auto u16 = [](const json::Value& v) { return strict::unsigned_int<std::uint16_t>(v, "u16"); };
const auto u32 = [](const json::Value& v) { return strict::unsigned_int<std::uint32_t>(v, "u32"); };
const auto text = [](const json::Value& v) { return strict::string(v); };
const auto flag = [](const json::Value& v) { return strict::boolean(v); };
const auto text_or_null = [](const json::Value& v) -> std::expected<std::optional<std::string>, json::Error> {
    if (v.is_null()) return std::nullopt;
    return KEMU_TRY(strict::string(v));
};
template <class Read>
auto list_of(Read read) {
    return [read](const json::Value& v) -> std::expected<std::vector<typename decltype(read(v))::value_type>, json::Error> {
        const auto* a = v.as_array();
        if (!a) return std::unexpected(strict::invalid_type(v, "a sequence"));
        std::vector<typename decltype(read(v))::value_type> out;
        for (const auto& element : *a) out.push_back(KEMU_TRY(read(element)));
        return out;
    };
}

std::expected<CharmGrade, json::Error> read_grade(const json::Value& v) {
    static constexpr std::array<std::string_view, 5> fields{"grade", "cost", "currency", "echo_reward", "description"};
    CharmGrade g;
    const auto grade = [](const json::Value& v) -> std::expected<std::uint8_t, json::Error> {
        const auto n = KEMU_TRY(strict::unsigned_int<std::uint8_t>(v, "u8"));
        if (n < 1 || n > 3) return std::unexpected(json::Error("invalid grade"));
        return n;
    };
    const std::array<FieldRead, 5> reads{into(g.grade, grade), into(g.cost, u32),
                                         into(g.currency, enumeration<CharmCurrency>(currency_names)),
                                         into(g.echo_reward, u32), into(g.description, text)};
    KEMU_TRY(strict::record(v, "struct CharmGrade", fields, reads));
    return g;
}

std::expected<CharmRow, json::Error> read_row(const json::Value& v) {
    static constexpr std::array<std::string_view, 6> fields{"key", "name", "category", "description", "grades", "art_key"};
    CharmRow r;
    const std::array<FieldRead, 6> reads{into(r.key, key_of), into(r.name, text),
                                         into(r.category, enumeration<CharmCategory>(category_names)),
                                         into(r.description, text), into(r.grades, list_of(read_grade)),
                                         into(r.art_key, key_of)};
    KEMU_TRY(strict::record(v, "struct CharmRow", fields, reads));
    return r;
}

std::expected<CharmCost, json::Error> read_cost(const json::Value& v) {
    static constexpr std::array<std::string_view, 2> fields{"currency", "amount"};
    CharmCost c;
    const std::array<FieldRead, 2> reads{into(c.currency, enumeration<CharmCurrency>(currency_names)),
                                         into(c.amount, decimal_u64)};
    KEMU_TRY(strict::record(v, "struct CharmCost", fields, reads));
    return c;
}

std::expected<CharmAssignment, json::Error> read_assignment(const json::Value& v) {
    static constexpr std::array<std::string_view, 4> fields{"key", "monster", "active", "suspended_reason"};
    CharmAssignment a;
    const std::array<FieldRead, 4> reads{into(a.key, key_of), into(a.monster, monster), into(a.active, flag),
                                         into(a.suspended_reason, text_or_null)};
    KEMU_TRY(strict::record(v, "struct CharmAssignment", fields, reads));
    return a;
}

std::expected<CharmCreature, json::Error> read_creature(const json::Value& v) {
    static constexpr std::array<std::string_view, 6> fields{"monster", "id", "name", "stage", "major_eligible", "minor_eligible"};
    CharmCreature c;
    const std::array<FieldRead, 6> reads{into(c.monster, monster), into(c.id, u16),  into(c.name, text),
                                         into(c.stage, u8),         into(c.major_eligible, flag),
                                         into(c.minor_eligible, flag)};
    KEMU_TRY(strict::record(v, "struct CharmCreature", fields, reads));
    return c;
}

std::expected<CharmState, json::Error> read_state(const json::Value& v) {
    static constexpr std::array<std::string_view, 16> fields{
        "revision",     "catalog_hash", "earned_points", "available_points", "earned_echoes", "echoes",
        "promotion_echo_entitled", "active_limit", "active_count", "grades", "assignments", "creatures",
        "clear_gold",   "reset_gold",   "bank_gold",     "carried_gold"};
    CharmState s;
    const std::array<FieldRead, 16> reads{
        into(s.revision, decimal_u64),      into(s.catalog_hash, text),
        into(s.earned_points, u32),         into(s.available_points, u32),
        into(s.earned_echoes, u32),         into(s.echoes, u32),
        into(s.promotion_echo_entitled, flag), into(s.active_limit, u8),
        into(s.active_count, u8),           into(s.grades, grades),
        into(s.assignments, list_of(read_assignment)), into(s.creatures, list_of(read_creature)),
        into(s.clear_gold, decimal_u64),    into(s.reset_gold, decimal_u64),
        into(s.bank_gold, decimal_u64),     into(s.carried_gold, decimal_u64)};
    KEMU_TRY(strict::record(v, "struct CharmState", fields, reads));
    return s;
}

}  // namespace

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

std::expected<CharmQuote, json::Error> CharmQuote::deserialize(const json::Value& value) {
    static constexpr std::array<std::string_view, 7> fields{"quote_id", "action", "expected_revision", "catalog_hash",
                                                            "cost", "eligible", "reason"};
    const json::Value v = json::keep_last(value);
    CharmQuote q;
    const auto action = [](const json::Value& v) { return CharmAction::read(v, CharmAction::Source::Server); };
    const std::array<FieldRead, 7> reads{into(q.quote_id, text),   into(q.action, action),
                                         into(q.expected_revision, decimal_u64), into(q.catalog_hash, text),
                                         into(q.cost, read_cost),  into(q.eligible, flag),
                                         into(q.reason, text_or_null)};
    KEMU_TRY(strict::record(v, "struct CharmQuote", fields, reads));
    return q;
}

std::expected<CharmResult, json::Error> CharmResult::deserialize(const json::Value& value) {
    static constexpr std::array<std::string_view, 6> fields{"request_id", "status", "code", "message", "revision", "state"};
    const json::Value v = json::keep_last(value);
    CharmResult r;
    const std::array<FieldRead, 6> reads{into(r.request_id, token),
                                         into(r.status, enumeration<CharmResultStatus>(status_names)),
                                         into(r.code, text),
                                         into(r.message, text),
                                         into(r.revision, decimal_u64),
                                         into(r.state, read_state)};
    KEMU_TRY(strict::record(v, "struct CharmResult", fields, reads));
    return r;
}

}  // namespace kemu::game::cyclopedia::charms
