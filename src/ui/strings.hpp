#pragma once
// Every fixed text of the interface is a key into the English table; a text handed to a widget is a key, a
// key with named arguments for its placeholders, or a finished text the application made (a name, a number,
// a server message). Widgets resolve texts when they measure and paint; bindings compare them unresolved.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kemu::ui::strings {

// A key of the English table, 0 to STRING_COUNT - 1; no other key is ever made.
using Str = std::uint16_t;
inline constexpr std::size_t STRING_COUNT = 936;

// The English text of a key, straight from the table (no copy). Placeholders are a name between braces, such
// as {n}; the table has no other braces.
std::string_view en(Str key);

// One named argument of a formatted text: the placeholder's name (static) and the value put in its place.
struct Arg {
    std::string_view name;
    std::string value;
    bool operator==(const Arg& other) const { return name == other.name && value == other.value; }
};

// A resolved text: borrowed for table texts and literals, owned when placeholders were filled.
class Resolved {
public:
    explicit Resolved(std::string_view borrowed) : m_text(borrowed) {}
    explicit Resolved(std::string owned) : m_text(std::move(owned)) {}

    std::string_view view() const {
        return std::visit([](const auto& t) { return std::string_view(t); }, m_text);
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

private:
    std::variant<std::string_view, std::string> m_text;
};

struct Text {
    struct Key {
        Str key;
        bool operator==(const Key&) const = default;
    };
    struct Fmt {
        Str key;
        std::vector<Arg> args;  // in order; order takes part in equality
        bool operator==(const Fmt&) const = default;
    };
    struct Literal {
        std::string text;
        bool operator==(const Literal&) const = default;
    };

    std::variant<Key, Fmt, Literal> value;

    // Builders that take a text also take a bare key.
    Text(Str key) : value(Key{key}) {}  // NOLINT: implicit on purpose
    Text(Key key) : value(key) {}
    Text(Fmt fmt) : value(std::move(fmt)) {}
    Text(Literal literal) : value(std::move(literal)) {}

    static Text literal(std::string text) { return Text(Literal{std::move(text)}); }
    // Each value is copied into the text.
    static Text fmt(Str key, std::initializer_list<std::pair<std::string_view, std::string_view>> args);

    // The table text of a Key (placeholders shown as they are), the literal's text, or the table text with
    // each placeholder of a Fmt filled in one pass (see fill_placeholders).
    Resolved resolve() const;

    // Same variant and same contents; never resolves.
    bool operator==(const Text&) const = default;
};

// Replaces every "{name}" of the template whose name has an argument (the first one of that name) by its
// value. The template is scanned once, so a value is never searched again: a player named "{gold}" stays
// "{gold}". A placeholder without an argument stays as it is; an argument without a placeholder does nothing.
std::string fill_placeholders(std::string_view template_text, const std::vector<Arg>& args);

}  // namespace kemu::ui::strings
