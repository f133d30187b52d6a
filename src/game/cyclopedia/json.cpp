/*
 * Turns JSON text into a tree of values and back, and lays out one object or array as the fields
 * of a record. `parse` feeds the library's events to `Builder`, which assembles the tree from the
 * inside out, and the root is handed over only when the whole text was accepted. `write` walks a
 * tree recursively and appends to a single string. `keep_last` rebuilds a tree without repeated
 * names, while `Fields::of` applies a repeat rule to one object and merely points into the tree it
 * was given.
 */
#include "game/cyclopedia/json.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace kemu::game::cyclopedia::json {

const Value* Object::first(std::string_view name) const {
    const auto it = std::ranges::find(members, name, &Member::name);
    return it == members.end() ? nullptr : &it->value;
}

// Searches from the back: for {"a":1,"a":2} this finds 2 where `first` finds 1. The pointer leads
// into `members`, so it may dangle once `set` appends.
const Value* Object::last(std::string_view name) const {
    const auto it = std::ranges::find(members.rbegin(), members.rend(), name, &Member::name);
    return it == members.rend() ? nullptr : &it->value;
}

// Replaces only the first member of the name and keeps its position; further members of that name,
// which a parsed object can hold, stay as they are.
Object& Object::set(std::string name, Value value) {
    const auto it = std::ranges::find(members, name, &Member::name);
    if (it != members.end()) {
        it->value = std::move(value);
    } else {
        members.push_back(Member{std::move(name), std::move(value)});
    }
    return *this;
}

// Written out: a defaulted comparison here would compare members, whose values compare objects again, and one
// compiler the fuzzing build uses gives up on that recursion.
bool Object::operator==(const Object& other) const {
    // Order counts: {"a":1,"b":2} differs from {"b":2,"a":1}. Lists of different length are
    // unequal.
    return std::ranges::equal(members, other.members, [](const Member& a, const Member& b) {
        return a.name == b.name && a.value == b.value;
    });
}

namespace {

// Builds the value from the library's parse events. Containers are built on a stack and moved into their parent
// when they close, so nothing points into a vector that may grow; an opening past `max_depth` stops the parse.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Stays empty until the outermost value is complete.
    std::optional<Value> root;
    Error error;

    bool null() override { return put(Value::null()); }
    bool boolean(bool b) override { return put(Value::boolean(b)); }
    bool number_integer(number_integer_t n) override { return put(Value::integer(n)); }
    bool number_unsigned(number_unsigned_t n) override { return put(Value::integer(n)); }
    // The library reports every number with a fraction or an exponent here, and integers beyond 64 bits too.
    bool number_float(number_float_t f, const string_t&) override { return put(Value{{Fraction{f}}}); }
    bool string(string_t& s) override { return put(Value::text(std::move(s))); }
    bool binary(binary_t&) override { return stop("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(Value::object({})); }
    // The name waits in the slot `open` made for this object until `put` receives the member's
    // value, which may be a whole container closed much later.
    bool key(string_t& k) override {
        m_keys.back() = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::array({})); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        return stop(fmt::format("{} at byte {}", e.what(), position));
    }

private:
    // Returning false from an event makes the library end the parse, so `error` keeps the reason
    // given here.
    bool stop(Error why) {
        error = std::move(why);
        return false;
    }
    bool open(Value container) {
        // The size counts the containers already open: the 64th nested one still passes, the 65th
        // finds 64 open and is refused.
        if (m_open.size() >= max_depth) return stop(fmt::format("nested deeper than {} levels", max_depth));
        m_open.push_back(std::move(container));
        // Arrays get a slot too, though they never use it, so that the back of `m_keys` always
        // belongs to the back of `m_open`.
        m_keys.emplace_back();
        return true;
    }
    bool close() {
        // Both stacks are popped before `put`, which then sees the parent as the innermost
        // container and the name this value was announced under.
        Value done = std::move(m_open.back());
        m_open.pop_back();
        m_keys.pop_back();
        return put(std::move(done));
    }
    bool put(Value v) {
        if (m_open.empty()) {
            root = std::move(v);
        } else if (auto* object = std::get_if<Object>(&m_open.back().data)) {
            // Moving the name out is fine because a `key` event refills the slot before the
            // object's next value.
            object->members.push_back(Member{std::move(m_keys.back()), std::move(v)});
        } else {
            std::get<Array>(m_open.back().data).push_back(std::move(v));
        }
        return true;
    }

    std::vector<Value> m_open;
    std::vector<std::string> m_keys;
};

void write_text(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void write_value(std::string& out, const Value& v) {
    struct Writer {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(const Integer& n) const {
            // A zero magnitude flagged negative is written as 0, not -0.
            if (n.negative && n.magnitude != 0) out += '-';
            out += fmt::format("{}", n.magnitude);
        }
        void operator()(const Fraction& f) const {
            // JSON has no words for these; the client never writes them.
            if (!std::isfinite(f.value)) {
                out += "null";
                return;
            }
            std::string s = fmt::format("{}", f.value);
            // A whole number may be formatted without a point, and "24" would read back as an
            // `Integer`; "24.0" stays a `Fraction`. Text with an exponent already does.
            if (s.find_first_of(".e") == std::string::npos) s += ".0";
            out += s;
        }
        void operator()(const std::string& s) const { write_text(out, s); }
        void operator()(const Array& a) const {
            out += '[';
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i > 0) out += ',';
                write_value(out, a[i]);
            }
            out += ']';
        }
        void operator()(const Object& o) const {
            // Byte order of the names: std::string compares its chars as unsigned.
            std::vector<const Member*> sorted;
            sorted.reserve(o.members.size());
            for (const Member& m : o.members) sorted.push_back(&m);
            // Sorting pointers leaves the object untouched, and stability keeps repeats in order:
            // {"b":1,"a":2,"b":3} is written as {"a":2,"b":1,"b":3}.
            std::ranges::stable_sort(sorted, [](const Member* a, const Member* b) { return a->name < b->name; });
            out += '{';
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                if (i > 0) out += ',';
                write_text(out, sorted[i]->name);
                out += ':';
                write_value(out, sorted[i]->value);
            }
            out += '}';
        }
    };
    std::visit(Writer{out}, v.data);
}

}  // namespace

std::expected<Value, Error> parse(std::string_view text) {
    // The library's reader takes a NUL byte for the end of its input, so whatever followed one (a second
    // answer, junk) would pass unread behind an accepted value. No JSON text holds one: the text is refused.
    if (text.find('\0') != std::string_view::npos) return std::unexpected(Error("a NUL byte in the text"));
    Builder builder;
    bool ok = false;
    try {
        // Strict: only blanks may follow the value.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& e) {
        // Anything thrown during the parse, such as a failed allocation, becomes an ordinary
        // refusal.
        return std::unexpected(Error(e.what()));
    }
    if (!ok || !builder.root) return std::unexpected(builder.error.empty() ? Error("not JSON") : std::move(builder.error));
    return std::move(*builder.root);
}

// Works from the inside out, on a value it owns: {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}.
Value keep_last(Value value) {
    if (auto* array = std::get_if<Array>(&value.data)) {
        for (Value& element : *array) element = keep_last(std::move(element));
    } else if (auto* object = std::get_if<Object>(&value.data)) {
        Object kept;
        std::unordered_map<std::string, std::size_t> place;
        for (Member& m : object->members) {
            Value v = keep_last(std::move(m.value));
            // Records the index a new name is about to take; an index, unlike a pointer, survives
            // growth of `kept.members`. The map copies the name, so it can still be moved below.
            const auto [it, fresh] = place.try_emplace(m.name, kept.members.size());
            if (fresh) {
                kept.members.push_back(Member{std::move(m.name), std::move(v)});
            } else {
                kept.members[it->second].value = std::move(v);
            }
        }
        *object = std::move(kept);
    }
    return value;
}

std::string write(const Value& value) {
    std::string out;
    write_value(out, value);
    return out;
}

std::expected<std::string, Error> text(const Value& v) {
    if (const auto* s = v.as_text()) return *s;
    return std::unexpected(Error("expected a string"));
}

std::expected<bool, Error> boolean(const Value& v) {
    if (const auto* b = std::get_if<bool>(&v.data)) return *b;
    return std::unexpected(Error("expected true or false"));
}

// The result holds pointers into `v`, which must outlive it and stay unchanged.
std::expected<Fields, Error> Fields::of(const Value& v, std::span<const std::string_view> names, Duplicates duplicates,
                                        bool array_form) {
    Fields f;
    f.m_values.assign(names.size(), nullptr);
    if (const auto* object = v.as_object()) {
        for (const Member& m : object->members) {
            // A name's position in `names` is its field index, the same index an array element
            // would have.
            const auto it = std::ranges::find(names, m.name);
            if (it == names.end()) continue;
            const Value*& slot = f.m_values[static_cast<std::size_t>(it - names.begin())];
            // The slot tells whether a member was seen, not what it held: {"a":null,"a":1} is
            // refused as well.
            if (slot && duplicates == Duplicates::Refuse) return std::unexpected(Error("field \"" + m.name + "\" given twice"));
            // Under `KeepLast` a later null replaces an earlier value, and the field then reads as
            // absent.
            slot = &m.value;
        }
        return f;
    }
    const auto* array = v.as_array();
    if (!array || !array_form) return std::unexpected(Error("expected an object"));
    // This also keeps the loop below within `m_values`. With three names, [5,7] fills fields 0 and
    // 1 and leaves field 2 null.
    if (array->size() > names.size()) return std::unexpected(Error("array longer than the record"));
    for (std::size_t i = 0; i < array->size(); ++i) f.m_values[i] = &(*array)[i];
    return f;
}

}  // namespace kemu::game::cyclopedia::json
