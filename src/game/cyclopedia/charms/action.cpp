// The client's charm values: the action (tagged by "op") and the mutation, written as canonical JSON and read
// back strictly from the journal or from a server's quote.

#include <algorithm>
#include <array>

#include "base/overloaded.hpp"
#include "base/try.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/charms/strict.hpp"

namespace kemu::game::cyclopedia::charms {

namespace {

using json::Value;
using strict::FieldRead;

constexpr std::array<std::string_view, 4> ops{"purchase", "assign", "clear", "reset"};
constexpr std::array<std::string_view, 4> op_records{"struct variant ActionWire::Purchase", "struct variant ActionWire::Assign",
                                                     "struct variant ActionWire::Clear", "struct variant ActionWire::Reset"};
constexpr std::array<std::string_view, 2> purchase_fields{"key", "next_grade"};
constexpr std::array<std::string_view, 2> assign_fields{"key", "monster"};
constexpr std::array<std::string_view, 1> clear_fields{"key"};
constexpr std::span<const std::string_view> no_fields{};

std::span<const std::string_view> fields_of(std::size_t op) {
    switch (op) {
        case 0: return purchase_fields;
        case 1: return assign_fields;
        case 2: return clear_fields;
        default: return no_fields;
    }
}

std::expected<CharmKey, json::Error> key_field(const Value& v) {
    return static_cast<CharmKey>(KEMU_TRY(strict::variant(v, charm_key_names)));
}

std::expected<std::uint8_t, json::Error> grade_field(const Value& v) {
    const auto n = KEMU_TRY(strict::unsigned_int<std::uint8_t>(v, "u8"));
    if (n < 1 || n > 3) return std::unexpected(json::Error("invalid grade"));
    return n;
}

// The op: its name, or (from a server) its position.
std::expected<std::size_t, json::Error> op_of(const Value& v, CharmAction::Source source) {
    if (const auto* name = v.as_text()) {
        const auto it = std::ranges::find(ops, *name);
        if (it == ops.end()) return std::unexpected(fmt::format("unknown variant `{}`, expected {}", *name, strict::listed(ops)));
        return static_cast<std::size_t>(it - ops.begin());
    }
    const auto* n = std::get_if<json::Integer>(&v.data);
    if (source == CharmAction::Source::Server && n && !n->negative) {
        if (n->magnitude >= ops.size()) {
            return std::unexpected(fmt::format("invalid value: {}, expected variant index 0 <= i < 4", strict::found(v)));
        }
        return static_cast<std::size_t>(n->magnitude);
    }
    return std::unexpected(strict::invalid_type(v, "variant identifier"));
}

// The variant's fields, given in declared order (`values`) or by name; each read by its rule.
struct VariantFields {
    CharmKey key = CharmKey::EmberBrand;
    std::uint8_t next_grade = 0;
    std::string monster;

    std::array<FieldRead, 2> reads(std::size_t op) {
        const auto store_key = [this](const Value& v) -> std::expected<void, json::Error> {
            key = KEMU_TRY(key_field(v));
            return {};
        };
        const auto store_second = [this, op](const Value& v) -> std::expected<void, json::Error> {
            if (op == 0) {
                next_grade = KEMU_TRY(grade_field(v));
            } else {
                monster = KEMU_TRY(charms::monster(v));
            }
            return {};
        };
        return {store_key, store_second};
    }

    CharmAction action(std::size_t op) const {
        switch (op) {
            case 0: return CharmAction{CharmAction::Purchase{key, next_grade}};
            case 1: return CharmAction{CharmAction::Assign{key, monster}};
            case 2: return CharmAction{CharmAction::Clear{key}};
            default: return CharmAction{CharmAction::Reset{}};
        }
    }
};

}  // namespace

std::optional<CharmKey> CharmAction::key() const {
    return std::visit(base::Overloaded{[](const Reset&) -> std::optional<CharmKey> { return std::nullopt; },
                                       [](const auto& a) -> std::optional<CharmKey> { return a.key; }},
                      value);
}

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

std::expected<CharmAction, json::Error> CharmAction::read(const json::Value& v, Source source) {
    VariantFields read;
    // 1. Array form: the op, then the variant's fields in declared order.
    if (const auto* array = v.as_array()) {
        if (array->empty()) return std::unexpected(json::Error("missing field `op`"));
        const std::size_t op = KEMU_TRY(op_of((*array)[0], source));
        const auto fields = fields_of(op);
        const auto reads = read.reads(op);
        const std::size_t given = array->size() - 1;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= given) {
                return std::unexpected(fmt::format("invalid length {}, expected {} with {} element{}", given, op_records[op],
                                                   fields.size(), fields.size() == 1 ? "" : "s"));
            }
            KEMU_TRY(reads[i]((*array)[i + 1]));
        }
        if (given > fields.size()) {
            return std::unexpected(fmt::format("invalid length {}, expected {} element{} in sequence", given, fields.size(),
                                               fields.size() == 1 ? "" : "s"));
        }
        return read.action(op);
    }
    const auto* object = v.as_object();
    if (!object) return std::unexpected(strict::invalid_type(v, "internally tagged enum ActionWire"));
    // 2. Object form: "op" is taken out first wherever it stands; the rest are exactly the variant's fields.
    const Value* op_value = nullptr;
    json::Object rest;
    for (const auto& m : object->members) {
        if (m.name != "op") {
            rest.members.push_back(m);
            continue;
        }
        if (op_value) return std::unexpected(json::Error("duplicate field `op`"));
        op_value = &m.value;
    }
    if (!op_value) return std::unexpected(json::Error("missing field `op`"));
    const std::size_t op = KEMU_TRY(op_of(*op_value, source));
    const auto fields = fields_of(op);
    const auto reads = read.reads(op);
    KEMU_TRY(strict::record(Value::object(std::move(rest)), op_records[op], fields, std::span(reads).first(fields.size())));
    return read.action(op);
}

json::Value CharmMutation::to_json() const {
    return Value::object(json::Object{}
                             .set("action", action.to_json())
                             .set("expected_revision", write_decimal(expected_revision))
                             .set("quote_id", Value::text(quote_id))
                             .set("request_id", Value::text(request_id)));
}

std::expected<CharmMutation, json::Error> CharmMutation::read(const json::Value& v) {
    static constexpr std::array<std::string_view, 4> fields{"request_id", "expected_revision", "quote_id", "action"};
    CharmMutation m;
    const std::array<FieldRead, 4> reads{
        [&](const Value& v) -> std::expected<void, json::Error> {
            m.request_id = KEMU_TRY(token(v));
            return {};
        },
        [&](const Value& v) -> std::expected<void, json::Error> {
            m.expected_revision = KEMU_TRY(decimal_u64(v));
            return {};
        },
        [&](const Value& v) -> std::expected<void, json::Error> {
            m.quote_id = KEMU_TRY(strict::string(v));
            return {};
        },
        [&](const Value& v) -> std::expected<void, json::Error> {
            m.action = KEMU_TRY(CharmAction::read(v, CharmAction::Source::Journal));
            return {};
        },
    };
    KEMU_TRY(strict::record(v, "struct CharmMutation", fields, reads));
    return m;
}

}  // namespace kemu::game::cyclopedia::charms
