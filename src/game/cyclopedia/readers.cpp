/*
 * Checks how a JSON value stands against a record's table of names and words the refusal when it
 * does not fit. The record template calls fields_of first, which settles form, length, unknown and
 * repeated members, and only then has the values read member by member. The Shape passed along
 * decides both what is refused and which of three wordings the error takes. The described reads
 * stand beside this and build their errors from the same description of the value found.
 */
#include "game/cyclopedia/readers.hpp"

#include <vector>

#include <fmt/format.h>

namespace kemu::game::cyclopedia::readers {

std::string found(const json::Value& v) {
    struct Describe {
        std::string operator()(std::monostate) const { return "unit value"; }
        std::string operator()(bool b) const { return fmt::format("boolean `{}`", b); }
        std::string operator()(const json::Integer& n) const {
            // Sign and magnitude are stored apart, so a negative zero is possible; it is printed
            // as `0`, without the minus.
            return fmt::format("integer `{}{}`", n.negative && n.magnitude != 0 ? "-" : "", n.magnitude);
        }
        std::string operator()(const json::Fraction& f) const { return fmt::format("floating point `{}`", f.value); }
        std::string operator()(const std::string& s) const { return fmt::format("string \"{}\"", s); }
        std::string operator()(const json::Array&) const { return "sequence"; }
        std::string operator()(const json::Object&) const { return "map"; }
    };
    return std::visit(Describe{}, v.data);
}

json::Error invalid_type(const json::Value& v, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found(v), expected);
}

std::string listed(std::span<const std::string_view> names) {
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) out += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
    return out;
}

std::expected<std::string, json::Error> described_text(const json::Value& v) {
    if (const auto* s = v.as_text()) return *s;
    return std::unexpected(invalid_type(v, "a string"));
}

std::expected<bool, json::Error> described_flag(const json::Value& v) {
    if (const auto* b = std::get_if<bool>(&v.data)) return *b;
    return std::unexpected(invalid_type(v, "a boolean"));
}

// Both spellings end in one name lookup: "a" and {"a": null} give the same position. In the object
// form the inner value is judged before the name, so {"bogus": 5} is refused for the 5, not as an
// unknown variant.
std::expected<std::size_t, json::Error> described_variant(const json::Value& v, std::span<const std::string_view> names) {
    const std::string* name = v.as_text();
    if (const auto* object = v.as_object()) {
        if (object->members.size() != 1) return std::unexpected(json::Error("invalid value: map, expected map with a single key"));
        const json::Value& unit = object->members[0].value;
        const auto* inner = unit.as_object();
        if (!unit.is_null() && !(inner && inner->members.empty())) return std::unexpected(invalid_type(unit, "unit variant"));
        name = &object->members[0].name;
    }
    if (!name) return std::unexpected(invalid_type(v, "string or map"));
    const auto it = std::ranges::find(names, *name);
    if (it == names.end()) return std::unexpected(fmt::format("unknown variant `{}`, expected {}", *name, listed(names)));
    return static_cast<std::size_t>(it - names.begin());
}

namespace {

// Described leaves the switch for the full text below, which quotes the value found; Plain ignores
// the shape's name.
json::Error wrong_type(const json::Value& v, const Shape& shape) {
    switch (shape.wording) {
        case Wording::Plain: return "expected an object";
        case Wording::Named: return fmt::format("invalid type, expected {}", shape.name);
        case Wording::Described: break;
    }
    return invalid_type(v, shape.name);
}

json::Error too_long(std::size_t given, const Shape& shape) {
    switch (shape.wording) {
        case Wording::Plain: return "array longer than the record";
        case Wording::Named: return "fewer elements in array";
        case Wording::Described: break;
    }
    return fmt::format("invalid length {}, expected fewer elements in array", given);
}

// The count named is the size of the whole table, even when the shape accepts fewer: two elements
// for a three-member "struct HouseQuote" give "invalid length 2, expected struct HouseQuote with 3
// elements".
json::Error too_short(std::size_t given, std::size_t fields, const Shape& shape) {
    if (shape.wording == Wording::Plain) return "array too short";
    return fmt::format("invalid length {}, expected {} with {} element{}", given, shape.name, fields, fields == 1 ? "" : "s");
}

json::Error unknown_field(std::string_view name, std::span<const std::string_view> fields, const Shape& shape) {
    if (shape.wording != Wording::Described) return fmt::format("unknown field `{}`", name);
    // An empty table is answered here because listed would produce "one of " with nothing after
    // it.
    if (fields.empty()) return fmt::format("unknown field `{}`, there are no fields", name);
    return fmt::format("unknown field `{}`, expected {}", name, listed(fields));
}

json::Error repeated(std::string_view name, const Shape& shape) {
    if (shape.wording == Wording::Described) return fmt::format("duplicate field `{}`", name);
    return fmt::format("field \"{}\" given twice", name);
}

}  // namespace

// Runs ahead of the reads, so a record with both an unknown member and a bad value reports the
// unknown member where the shape refuses those. On success field i belongs to names[i], in the
// object form and the array form alike, and read_members relies on that.
std::expected<json::Fields, json::Error> fields_of(const json::Value& v, const Shape& shape,
                                                   std::span<const std::string_view> names) {
    if (const auto* object = v.as_object()) {
        // Unknown and repeated members are judged before any value is read, in the order written.
        std::vector<bool> seen(names.size(), false);
        for (const json::Member& m : object->members) {
            const auto it = std::ranges::find(names, m.name);
            if (it == names.end()) {
                if (shape.unknown == Unknown::Refuse) return std::unexpected(unknown_field(m.name, names, shape));
                continue;
            }
            const auto i = static_cast<std::size_t>(it - names.begin());
            // Where repeats are allowed the loop just goes on; the same setting is handed to
            // Fields::of below, which settles the value that counts.
            if (seen[i] && shape.duplicates == json::Duplicates::Refuse) return std::unexpected(repeated(m.name, shape));
            seen[i] = true;
        }
    } else if (const auto* array = v.as_array(); array && shape.array_form) {
        if (array->size() > names.size()) return std::unexpected(too_long(array->size(), shape));
        // No shortest means every member is needed. For a table of three, two elements fail with
        // none set but pass with shortest 2, and with the default of 0 even an empty array passes.
        if (array->size() < shape.shortest.value_or(names.size())) {
            return std::unexpected(too_short(array->size(), names.size(), shape));
        }
    } else {
        // Arrays also land here when the shape has no array form, so they are refused as a wrong
        // type, not for their length.
        return std::unexpected(wrong_type(v, shape));
    }
    return json::Fields::of(v, names, shape.duplicates, shape.array_form);
}

}  // namespace kemu::game::cyclopedia::readers
