// The client's charm values: the action (tagged by "op") and the mutation, written as canonical JSON and read
// back strictly from the journal or from a server's quote.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "base/try.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/charms/strict.hpp"

namespace kemu::game::cyclopedia::charms {

namespace {

using json::Value;
using readers::required;

// The position in this array is the op number used throughout: it indexes op_field_counts and
// selects the case in variant_of, so all three must change together.
constexpr std::array<std::string_view, 4> ops{"purchase", "assign", "clear", "reset"};
// Fields besides the op itself: purchase has key and next_grade, assign has key and monster, clear
// has key, reset has none.
constexpr std::array<std::size_t, 4> op_field_counts{2, 2, 1, 0};

// The cast relies on charm_key_names standing in the enumeration's order: "storm_call" is at
// position 2, the number of StormCall.
std::expected<CharmKey, json::Error> key_field(const Value& v) {
    return static_cast<CharmKey>(KEMU_TRY(readers::described_variant(v, charm_key_names)));
}

std::expected<std::uint8_t, json::Error> grade_field(const Value& v) {
    const auto n = KEMU_TRY(readers::described_unsigned<std::uint8_t>(v, "u8"));
    // Both 0 and 4 are refused here; a grade of 0 means "not owned" elsewhere and can't be bought.
    if (n < 1 || n > 3) return std::unexpected(json::Error("invalid grade"));
    return n;
}

const auto monster_field = [](const Value& v) { return monster(v); };

// The op: its name, or (from a server) its position.
std::expected<std::size_t, json::Error> op_of(const Value& v, CharmAction::Source source) {
    // Names are accepted from both sources and must match exactly; the refusal lists the four
    // known ones.
    if (const auto* name = v.as_text()) {
        const auto it = std::ranges::find(ops, *name);
        if (it == ops.end()) return std::unexpected(fmt::format("unknown variant `{}`, expected {}", *name, readers::listed(ops)));
        return static_cast<std::size_t>(it - ops.begin());
    }
    const auto* n = std::get_if<json::Integer>(&v.data);
    // From the journal a number falls through to the wrong-type refusal below, as a negative one
    // does from either source.
    if (source == CharmAction::Source::Server && n && !n->negative) {
        // The bound keeps the result usable as an index into op_field_counts: 3 is reset, 4 is
        // refused.
        if (n->magnitude >= ops.size()) {
            return std::unexpected(fmt::format("invalid value: {}, expected variant index 0 <= i < 4", readers::found(v)));
        }
        return static_cast<std::size_t>(n->magnitude);
    }
    return std::unexpected(readers::invalid_type(v, "variant identifier"));
}

// Lifts one variant's read result into a CharmAction, passing a refusal on unchanged. The
// alternative is chosen by type, which works because each type occurs once in the variant.
template <class Variant>
std::expected<CharmAction, json::Error> action_of(std::expected<Variant, json::Error> variant) {
    if (!variant) return std::unexpected(std::move(variant).error());
    CharmAction action;
    action.value.emplace<Variant>(std::move(*variant));
    return action;
}

// The variant of `op` from its fields, an object by name or an array in declared order, each read by its rule.
std::expected<CharmAction, json::Error> variant_of(std::size_t op, const Value& fields) {
    using A = CharmAction;
    switch (op) {
        case 0:
            return action_of(readers::record<A::Purchase>(fields, charm_shape("struct variant ActionWire::Purchase"),
                required("key", &A::Purchase::key, key_field),
                required("next_grade", &A::Purchase::next_grade, grade_field)));
        case 1:
            return action_of(readers::record<A::Assign>(fields, charm_shape("struct variant ActionWire::Assign"),
                required("key", &A::Assign::key, key_field),
                required("monster", &A::Assign::monster, monster_field)));
        case 2:
            return action_of(readers::record<A::Clear>(fields, charm_shape("struct variant ActionWire::Clear"),
                required("key", &A::Clear::key, key_field)));
        // Only 3, reset, arrives here, since op_of returns nothing above it. The record names no
        // fields.
        default:
            return action_of(readers::record<A::Reset>(fields, charm_shape("struct variant ActionWire::Reset")));
    }
}

}  // namespace

std::optional<CharmKey> CharmAction::key() const {
    // The exact Reset overload is preferred to the generic one, which would not compile for Reset
    // because it has no key.
    return std::visit(base::Overloaded{[](const Reset&) -> std::optional<CharmKey> { return std::nullopt; },
                                       [](const auto& a) -> std::optional<CharmKey> { return a.key; }},
                      value);
}

// Each variant sets its members in alphabetical order, "op" last, matching the forms listed in the
// header. An op added here needs the same spelling in ops, or read will refuse what was written.
json::Value CharmAction::to_json() const {
    json::Object o;
    std::visit(base::Overloaded{
                   [&](const Purchase& a) {
                       o.set("key", Value::text(std::string(name(a.key)))).set("next_grade", Value::integer(a.next_grade)).set("op", Value::text("purchase"));
                   },
                   [&](const Assign& a) {
                       o.set("key", Value::text(std::string(name(a.key)))).set("monster", Value::text(a.monster)).set("op", Value::text("assign"));
                   },
                   [&](const Clear& a) { o.set("key", Value::text(std::string(name(a.key)))).set("op", Value::text("clear")); },
                   [&](const Reset&) { o.set("op", Value::text("reset")); },
               },
               value);
    return Value::object(std::move(o));
}

// Both forms end in variant_of: this function separates the op from the remaining fields, and the
// variant's own record rules judge those.
std::expected<CharmAction, json::Error> CharmAction::read(const json::Value& v, Source source) {
    // 1. Array form: the op, then the variant's fields in declared order.
    if (const auto* array = v.as_array()) {
        if (array->empty()) return std::unexpected(json::Error("missing field `op`"));
        // The op is read before the length is checked because the permitted length depends on it.
        const std::size_t op = KEMU_TRY(op_of((*array)[0], source));
        const std::size_t given = array->size() - 1;
        const std::size_t count = op_field_counts[op];
        // Only surplus fields are refused here: a clear with two fields gives "invalid length 2,
        // expected 1 element in sequence". Too few are left to the record reader.
        if (given > count) {
            return std::unexpected(fmt::format("invalid length {}, expected {} element{} in sequence", given, count,
                                               count == 1 ? "" : "s"));
        }
        // The op is cut off so that the fields start at position 0, where the record reader
        // expects the first one.
        return variant_of(op, Value::array(json::Array(array->begin() + 1, array->end())));
    }
    const auto* object = v.as_object();
    if (!object) return std::unexpected(readers::invalid_type(v, "internally tagged enum ActionWire"));
    // 2. Object form: "op" is taken out first wherever it stands; the rest are exactly the variant's fields.
    const Value* op_value = nullptr;
    json::Object rest;
    for (const auto& m : object->members) {
        if (m.name != "op") {
            // Members are copied in their order with repeats kept, so the record reader sees
            // unknown or doubled names itself.
            rest.members.push_back(m);
            continue;
        }
        // A second op is refused even if it equals the first.
        if (op_value) return std::unexpected(json::Error("duplicate field `op`"));
        // Points into the caller's value, not into rest, so growing rest cannot invalidate it.
        op_value = &m.value;
    }
    if (!op_value) return std::unexpected(json::Error("missing field `op`"));
    return variant_of(KEMU_TRY(op_of(*op_value, source)), Value::object(std::move(rest)));
}

json::Value CharmMutation::to_json() const {
    return Value::object(json::Object{}
                             .set("action", action.to_json())
                             .set("expected_revision", write_decimal(expected_revision))
                             .set("quote_id", Value::text(quote_id))
                             .set("request_id", Value::text(request_id)));
}

// The field order below starts with request_id and is the declared one, unlike the alphabetical
// order to_json writes.
std::expected<CharmMutation, json::Error> CharmMutation::read(const json::Value& v) {
    const auto quote_id = [](const Value& v) { return readers::described_text(v); };
    // Fixing the source to Journal means a mutation whose op is a number is refused, even where a
    // quote's action could carry one.
    const auto action = [](const Value& v) { return CharmAction::read(v, CharmAction::Source::Journal); };
    return readers::record<CharmMutation>(v, charm_shape("struct CharmMutation"),
        required("request_id", &CharmMutation::request_id, token),
        required("expected_revision", &CharmMutation::expected_revision, decimal_u64),
        required("quote_id", &CharmMutation::quote_id, quote_id),
        required("action", &CharmMutation::action, action));
}

}  // namespace kemu::game::cyclopedia::charms
