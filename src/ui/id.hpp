#pragma once
// Names of mounted widgets: a node is found by the path of keys from its root, never by holding its id.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kemu::ui::id {

// One step of a path: a key the application gives a child (owned), or a fixed name of a widget builder.
struct Segment {
    struct Key {
        std::string text;
        bool operator==(const Key&) const = default;
    };
    struct Name {
        std::string_view text;  // static
        bool operator==(const Name&) const = default;
    };

    std::variant<Key, Name> value;

    static Segment key(std::string_view text) { return Segment{Key{std::string(text)}}; }
    // The decimal form of the number.
    static Segment key(std::int64_t number) { return Segment{Key{std::to_string(number)}}; }
    static Segment name(std::string_view static_text) { return Segment{Name{static_text}}; }

    // The display form; a Key and a Name with the same text display alike but are different segments.
    std::string_view text() const;
    bool operator==(const Segment&) const = default;
};

// Any text as a widget key, so that a name the player reads (a character, a reporter) can key its widget:
// ASCII letters, digits, '-' and '_' stay, a space becomes '_', every other character (each non-ASCII
// character counts once) becomes '-'; "-" for the empty text.
std::string widget_key(std::string_view text);

// Key("...") or Name("...").
std::string debug_string(const Segment& segment);
// None, or Some(...) around the segment's debug form.
std::string debug_string(const std::optional<Segment>& segment);

// A node's name from its root, for example "login/ok". Only keyed nodes can be looked up by it.
class WidgetPath {
public:
    WidgetPath() = default;
    explicit WidgetPath(std::string text) : m_text(std::move(text)) {}

    // A root's path: its name, or "{owner}/{name}" for a root owned by another.
    static WidgetPath root(std::string_view name, std::optional<std::string_view> owner = std::nullopt);

    // The path followed by "/" and the segment.
    WidgetPath child(const Segment& segment) const;

    const std::string& text() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    auto operator<=>(const WidgetPath&) const = default;

private:
    std::string m_text;
};

// How mounting names one node: its own path, and the base its children build on.
struct NodePaths {
    WidgetPath path;
    // The node's own path when it has a key, else the base it received, so unkeyed containers never show up
    // in their keyed descendants' paths.
    WidgetPath children_base;
};

// A keyed node: "{base}/{key}", or the key alone under an empty base. An unkeyed node: "{base}#{n}" where n is
// `unkeyed_counter` after it is increased, so it only grows and such a path is never reused within a run.
NodePaths name_node(const WidgetPath& base, const std::optional<Segment>& key, std::uint32_t& unkeyed_counter);

}  // namespace kemu::ui::id

template <>
struct std::hash<kemu::ui::id::Segment> {
    std::size_t operator()(const kemu::ui::id::Segment& s) const noexcept {
        return std::hash<std::string_view>{}(s.text()) ^ (s.value.index() * 0x9E3779B97F4A7C15ull);
    }
};

template <>
struct std::hash<kemu::ui::id::WidgetPath> {
    std::size_t operator()(const kemu::ui::id::WidgetPath& p) const noexcept {
        return std::hash<std::string>{}(p.text());
    }
};
