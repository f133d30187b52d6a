/*
 * Converts a house action between its variant form and JSON, where an "op" text names the kind and
 * the other members belong to that kind. Reading finds the op first, uses its index to choose the
 * kind, lets Body sort the remaining members into fixed positions and then reads each one. Writing
 * visits the variant, fills an object with the kind's members and adds the op at the end. Both
 * directions rely on one table of op names that follows the order of the variant's alternatives.
 * Neither calls `valid`, the separate check of an action's ranges and recipient, so callers that
 * need it must ask for it.
 */
#include "game/cyclopedia/houses/action.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace kemu::game::cyclopedia::houses {

namespace {

using json::Error;
using json::Value;

// The position here serves twice: `op` indexes the table with the variant's index, and
// `deserialize` switches on the position it found. A new kind needs the same place in the variant,
// in this table and in the switch.
constexpr std::array<std::string_view, 7> ops{"bid",  "propose_transfer", "accept_transfer", "reject_transfer",
                                              "cancel_transfer", "leave",            "keep"};

// A bid's duration: a JSON integer of 0 to 255, and then 1 to 24.
std::expected<std::uint8_t, Error> read_duration(const Value& v) {
    // The read as u8 refuses 300 or a text with its own error; 0 and 25 fit a u8 and fail the next
    // check with "invalid duration".
    auto n = json::integer<std::uint8_t>(v);
    if (!n) return std::unexpected(std::move(n).error());
    if (*n < 1 || *n > 24) return std::unexpected(Error("invalid duration"));
    return *n;
}

// Checks only that the value is text. The form of the name is left to valid_recipient, reached
// through HouseAction::valid.
std::expected<std::string, Error> read_recipient(const Value& v) { return json::text(v); }

// The members of one kind beside "op", in declaration order, taken from an object (nothing else allowed) or from
// the array's elements after the "op". `required` of them must be there.
struct Body {
    // One pointer for each name, null while that member is absent. The pointers lead into the JSON
    // value passed to `of`, so a Body must not outlive it.
    std::vector<const Value*> values;

    // `v` must be an object or an array with at least one element, which `deserialize` has made
    // sure of by finding the op. Otherwise the array branch would dereference null, or `size() -
    // 1` would wrap around.
    static std::expected<Body, Error> of(const Value& v, std::span<const std::string_view> names, std::size_t required) {
        Body body;
        body.values.assign(names.size(), nullptr);
        if (const auto* object = v.as_object()) {
            for (const auto& m : object->members) {
                // The op has been read already and belongs to each kind, so it is passed over here
                // instead of being refused as unknown.
                if (m.name == "op") continue;
                const auto it = std::ranges::find(names, m.name);
                if (it == names.end()) return std::unexpected(Error("unknown field `" + m.name + "`"));
                // A repeated member overwrites the earlier pointer, so the last one counts, in
                // line with how the op itself is looked up.
                body.values[static_cast<std::size_t>(it - names.begin())] = &m.value;
            }
        } else {
            const auto& array = *v.as_array();
            // For a bid, with two names and one required, this admits arrays of two or three
            // elements: ["bid", 500] and ["bid", 500, 12].
            if (array.size() - 1 > names.size()) return std::unexpected(Error("too many elements for the action"));
            if (array.size() - 1 < required) return std::unexpected(Error("too few elements for the action"));
            for (std::size_t i = 1; i < array.size(); ++i) body.values[i - 1] = &array[i];
        }
        // Only the first `required` names are checked, so optional ones have to come last in
        // `names`. For arrays the length check has already settled this; for objects it is the
        // only test.
        for (std::size_t i = 0; i < required; ++i) {
            if (!body.values[i]) return std::unexpected(Error("missing field `" + std::string(names[i]) + "`"));
        }
        return body;
    }
    // Dereferences without a test: call it for a required position, or after seeing that the
    // pointer is not null.
    template <class Read>
    auto at(std::size_t i, Read read) const {
        return read(*values[i]);
    }
};

// Shared by the five kinds that hold a single house number. `name` is the member's JSON name, and
// `Action` must be constructible from just that number.
template <class Action>
std::expected<HouseAction, Error> one_number(const Value& v, std::string_view name) {
    const std::array<std::string_view, 1> names{name};
    auto body = Body::of(v, names, 1);
    if (!body) return std::unexpected(std::move(body).error());
    auto n = body->at(0, read_house_number);
    if (!n) return std::unexpected(std::move(n).error());
    return HouseAction{Action{*n}};
}

struct Writer {
    json::Object operator()(const HouseAction::Bid& a) const {
        json::Object o;
        o.set("maximum", number(a.maximum));
        // An absent duration is left out, not written as null, which reads back as absent.
        if (a.duration_hours) o.set("duration_hours", Value::integer(*a.duration_hours));
        return o;
    }
    json::Object operator()(const HouseAction::ProposeTransfer& a) const {
        return json::Object{}
            .set("recipient", Value::text(a.recipient))
            .set("price", number(a.price))
            .set("execute_after", number(a.execute_after));
    }
    json::Object operator()(const HouseAction::AcceptTransfer& a) const { return operation(a.operation_id); }
    json::Object operator()(const HouseAction::RejectTransfer& a) const { return operation(a.operation_id); }
    json::Object operator()(const HouseAction::CancelTransfer& a) const { return operation(a.operation_id); }
    json::Object operator()(const HouseAction::Leave& a) const {
        return json::Object{}.set("execute_after", number(a.execute_after));
    }
    json::Object operator()(const HouseAction::Keep& a) const { return operation(a.operation_id); }

    // A negative number is noted and written as null; `serialize` then fails.
    Value number(HouseNumber n) const {
        auto v = write_house_number(n);
        // The visitor can only return an object, so failure travels through the flag that
        // `serialize` owns. The null is a filler to let the chain of `set` calls finish.
        if (!v) {
            *failed = true;
            return Value::null();
        }
        return std::move(*v);
    }
    json::Object operation(HouseNumber id) const { return json::Object{}.set("operation_id", number(id)); }
    bool* failed;
};

}  // namespace

// A name is 2 to 29 ASCII letters and single inner spaces: "Al Bo" passes, while a digit, a
// hyphen, an apostrophe or an accented letter fails.
bool valid_recipient(std::string_view name) {
    if (name.size() < 2 || name.size() > 29 || name.front() == ' ' || name.back() == ' ') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ' ') {
            // `i - 1` cannot wrap around: the first character was shown not to be a space, so a
            // space is met at index 1 or later.
            if (name[i - 1] == ' ') return false;
            continue;
        }
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

std::string_view HouseAction::op() const { return ops[value.index()]; }

bool HouseAction::valid() const {
    struct Check {
        bool operator()(const Bid& a) const {
            // A bid must be at least 1, while the prices, times and ids of the other kinds may be
            // 0. A missing duration is valid; a given one must be 1 to 24, as when reading.
            return a.maximum >= 1 && (!a.duration_hours || (*a.duration_hours >= 1 && *a.duration_hours <= 24));
        }
        bool operator()(const ProposeTransfer& a) const {
            return a.price >= 0 && a.execute_after >= 0 && valid_recipient(a.recipient);
        }
        bool operator()(const AcceptTransfer& a) const { return a.operation_id >= 0; }
        bool operator()(const RejectTransfer& a) const { return a.operation_id >= 0; }
        bool operator()(const CancelTransfer& a) const { return a.operation_id >= 0; }
        bool operator()(const Leave& a) const { return a.execute_after >= 0; }
        bool operator()(const Keep& a) const { return a.operation_id >= 0; }
    };
    return std::visit(Check{}, value);
}

std::expected<Value, Error> HouseAction::serialize() const {
    bool failed = false;
    json::Object o = std::visit(Writer{&failed}, value);
    // Tested before the object is used, since it may contain a filler null in place of a negative
    // number.
    if (failed) return std::unexpected(Error("persisted integer overflow"));
    o.set("op", Value::text(std::string(op())));
    return Value::object(std::move(o));
}

std::expected<HouseAction, Error> HouseAction::deserialize(const Value& v) {
    // 1. The "op", from the object's member or the array's first element.
    const Value* op_value = nullptr;
    if (const auto* object = v.as_object()) {
        // With several "op" members the last one decides the kind.
        op_value = object->last("op");
    } else if (const auto* array = v.as_array()) {
        // An empty array leaves the pointer null and so gets the same "missing field `op`" as an
        // object without one.
        if (!array->empty()) op_value = &array->front();
    } else {
        return std::unexpected(Error("expected an object or an array for the house action"));
    }
    if (!op_value) return std::unexpected(Error("missing field `op`"));
    const std::string* op = op_value->as_text();
    // An op that is not text is treated like an unlisted name, so both end in "unknown op".
    const auto it = op ? std::ranges::find(ops, *op) : ops.end();
    if (it == ops.end()) return std::unexpected(Error("unknown op"));

    // 2. The kind's own members.
    switch (it - ops.begin()) {
        case 0: {
            constexpr std::array<std::string_view, 2> names{"maximum", "duration_hours"};
            auto body = Body::of(v, names, 1);
            if (!body) return std::unexpected(std::move(body).error());
            auto maximum = body->at(0, read_house_number);
            if (!maximum) return std::unexpected(std::move(maximum).error());
            Bid bid{*maximum, std::nullopt};
            // The test is for presence, not for null: {"op": "bid", "maximum": 500,
            // "duration_hours": null} has a pointer here, and the null goes to read_duration,
            // which wants an integer.
            if (body->values[1]) {
                auto duration = body->at(1, read_duration);
                if (!duration) return std::unexpected(std::move(duration).error());
                bid.duration_hours = *duration;
            }
            return HouseAction{bid};
        }
        case 1: {
            constexpr std::array<std::string_view, 3> names{"recipient", "price", "execute_after"};
            // All three are required, so the array form has exactly four elements, the op
            // included. The members are read in this order, and the first that fails gives the
            // error.
            auto body = Body::of(v, names, 3);
            if (!body) return std::unexpected(std::move(body).error());
            auto recipient = body->at(0, read_recipient);
            if (!recipient) return std::unexpected(std::move(recipient).error());
            auto price = body->at(1, read_house_number);
            if (!price) return std::unexpected(std::move(price).error());
            auto after = body->at(2, read_house_number);
            if (!after) return std::unexpected(std::move(after).error());
            return HouseAction{ProposeTransfer{std::move(*recipient), *price, *after}};
        }
        case 2: return one_number<AcceptTransfer>(v, "operation_id");
        case 3: return one_number<RejectTransfer>(v, "operation_id");
        case 4: return one_number<CancelTransfer>(v, "operation_id");
        case 5: return one_number<Leave>(v, "execute_after");
        // Stands for index 6, "keep"; an unlisted op has returned before the switch. A kind
        // appended to `ops` without its own case would be read as Keep.
        default: return one_number<Keep>(v, "operation_id");
    }
}

}  // namespace kemu::game::cyclopedia::houses
