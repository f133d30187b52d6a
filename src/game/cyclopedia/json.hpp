#pragma once
// The cyclopedia's JSON: a value tree that keeps what the readers of an answer must see (members in the order
// they were written, every member even when a name repeats, integers apart from numbers written with a fraction
// or an exponent), the reader that makes one from a text, the typed reads and the record reader every answer
// reader is written with, and the canonical writer of what the client sends (objects ordered by member name
// byte for byte, compact), so that one value always gives byte-identical text.
// The JSON library itself stays inside json.cpp. Any thread; nothing here is shared.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kemu::game::cyclopedia::json {

// Why a text or a value was refused. The answer readers drop the whole answer on any of them, so the wording is
// only for tests and logs.
using Error = std::string;

struct Value;
struct Member;
using Array = std::vector<Value>;

// An object's members in the order written; a name written twice is kept twice (the readers decide).
struct Object {
    std::vector<Member> members;

    // The value of the first or the last member of that name; null when there is none.
    const Value* first(std::string_view name) const;
    const Value* last(std::string_view name) const;
    // Puts `value` under `name`, replacing a member of that name: what the client builds has each name once.
    Object& set(std::string name, Value value);
    bool operator==(const Object&) const;
};

// A number written without a fraction or an exponent, with its sign apart so that every such number that fits
// in 64 bits either way is held exactly.
struct Integer {
    bool negative = false;
    std::uint64_t magnitude = 0;
    bool operator==(const Integer&) const = default;
};
// A number written with a fraction or an exponent ("24.0", "1e2"), or an integer too large for 64 bits.
struct Fraction {
    double value = 0;
    bool operator==(const Fraction&) const = default;
};

struct Value {
    std::variant<std::monostate, bool, Integer, Fraction, std::string, Array, Object> data;

    // Defined below, once `Member` is complete: building or dropping a value may build or drop an object's
    // members, and the standard library asks their type to be complete for that.
    static Value null();
    static Value boolean(bool b);
    static Value text(std::string s);
    static Value array(Array a);
    static Value object(Object o);
    template <class T>
        requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
    static Value integer(T n);

    bool is_null() const { return std::holds_alternative<std::monostate>(data); }
    const Object* as_object() const { return std::get_if<Object>(&data); }
    const Array* as_array() const { return std::get_if<Array>(&data); }
    const std::string* as_text() const { return std::get_if<std::string>(&data); }
    bool operator==(const Value&) const = default;
};

struct Member {
    std::string name;
    Value value;
    bool operator==(const Member&) const = default;
};

inline Value Value::null() { return Value{}; }
inline Value Value::boolean(bool b) { return Value{{b}}; }
inline Value Value::text(std::string s) { return Value{{std::move(s)}}; }
inline Value Value::array(Array a) { return Value{{std::move(a)}}; }
inline Value Value::object(Object o) { return Value{{std::move(o)}}; }
template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
Value Value::integer(T n) {
    if constexpr (std::is_signed_v<T>) {
        if (n < 0) return Value{{Integer{true, static_cast<std::uint64_t>(-(static_cast<std::int64_t>(n) + 1)) + 1}}};
    }
    return Value{{Integer{false, static_cast<std::uint64_t>(n)}}};
}

// Arrays and objects inside one another deeper than this are refused, before anything is built for them.
inline constexpr std::size_t max_depth = 64;

// Reads one JSON text into a value: a syntax error, anything but blanks after the value, a NUL byte anywhere, or
// nesting deeper than `max_depth` refuses it. Strings must be valid UTF-8 (the decoder of the server's message
// made them so).
std::expected<Value, Error> parse(std::string_view text);

// The same value with one member per name in every object, holding that name's last value in the place of its
// first: the generic value the readers that keep the last member are given.
Value keep_last(Value value);

// The canonical text of a value: compact, the members of every object in ascending byte order of their names
// (members of one name keep their order), strings escaped as JSON requires and otherwise written as they are
// (UTF-8 included), integers in decimal, fractions so that they read back as fractions.
std::string write(const Value& value);

// ---- Typed reads of one value. Each yields the value or fails with a text; none accepts null.

// A JSON integer within T's range; a fraction, an exponent, a negative number for an unsigned T or any other JSON
// type fails.
template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
std::expected<T, Error> integer(const Value& v) {
    const auto* n = std::get_if<Integer>(&v.data);
    if (!n) return std::unexpected(Error("expected an integer"));
    if (!n->negative) {
        if (n->magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return std::unexpected(Error("integer out of range"));
        }
        return static_cast<T>(n->magnitude);
    }
    if constexpr (std::is_unsigned_v<T>) {
        return std::unexpected(Error("negative integer"));
    } else {
        const std::uint64_t limit = static_cast<std::uint64_t>(-(std::numeric_limits<T>::min() + 1)) + 1;
        if (n->magnitude > limit) return std::unexpected(Error("integer out of range"));
        return static_cast<T>(-static_cast<std::int64_t>(n->magnitude - 1) - 1);
    }
}
std::expected<std::string, Error> text(const Value& v);
std::expected<bool, Error> boolean(const Value& v);

// ---- Records: the fields of one record as its reader sees them.

// What a second member of a field's name does: piece by piece the answers say which rule their readers follow.
enum class Duplicates : std::uint8_t {
    Refuse,    // the record fails, also when both values are equal
    KeepLast,  // the later value replaces the earlier one
};

class Fields {
public:
    // The record's fields named in declaration order. An object gives each field the value of the member of its
    // name (members of other names are skipped whatever they hold); with `array_form`, an array gives field i its
    // element i, and an array longer than the field list fails. Any other JSON type fails.
    static std::expected<Fields, Error> of(const Value& v, std::span<const std::string_view> names, Duplicates duplicates,
                                           bool array_form = true);

    // The value of field i, or null when it is absent (a missing member, or past the end of a short array).
    const Value* get(std::size_t i) const { return i < m_values.size() ? m_values[i] : nullptr; }

    // A required field: absent or null fails; else `read` decides.
    template <class Read>
    auto required(std::size_t i, Read&& read) const -> decltype(read(std::declval<const Value&>())) {
        const Value* v = get(i);
        if (!v || v->is_null()) return std::unexpected(Error("missing field"));
        return read(*v);
    }
    // An optional field: absent or null is none; else `read` decides.
    template <class Read>
    auto optional(std::size_t i, Read&& read) const
        -> std::expected<std::optional<typename decltype(read(std::declval<const Value&>()))::value_type>, Error> {
        const Value* v = get(i);
        if (!v || v->is_null()) return std::nullopt;
        auto r = read(*v);
        if (!r) return std::unexpected(std::move(r).error());
        return std::optional(std::move(*r));
    }

private:
    std::vector<const Value*> m_values;
};

// Every element of an array read by `read`; anything but an array, or one bad element, fails.
template <class Read>
auto list(const Value& v, Read&& read) -> std::expected<std::vector<typename decltype(read(v))::value_type>, Error> {
    const auto* a = v.as_array();
    if (!a) return std::unexpected(Error("expected an array"));
    std::vector<typename decltype(read(v))::value_type> out;
    out.reserve(a->size());
    for (const Value& element : *a) {
        auto r = read(element);
        if (!r) return std::unexpected(std::move(r).error());
        out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace kemu::game::cyclopedia::json
