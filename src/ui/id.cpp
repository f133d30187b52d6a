/*
 * Joins keys and names into the text paths by which widgets are found. name_node hands back two
 * paths, and the second becomes the base for naming the node's children. The joins are plain text,
 * so a '/' inside a key would read as another step; widget_key turns it into '-'.
 */
#include "ui/id.hpp"

#include <cctype>

#include <fmt/format.h>

namespace kemu::ui::id {

std::string_view Segment::text() const {
    return std::visit([](const auto& v) -> std::string_view { return v.text; }, value);
}

// "Zoë 7!" gives "Zo-_7-". Different texts can share a key: "a b" and "a_b" both give "a_b".
std::string widget_key(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // One '-' per character: the continuation bytes of a UTF-8 sequence add nothing.
            if ((c & 0xC0) != 0x80) out.push_back('-');
            continue;
        }
        if (std::isalnum(c) || c == '-' || c == '_') out.push_back(static_cast<char>(c));
        else if (c == ' ') out.push_back('_');
        else out.push_back('-');
    }
    return out.empty() ? std::string("-") : out;
}

std::string debug_string(const Segment& segment) {
    const char* kind = std::holds_alternative<Segment::Key>(segment.value) ? "Key" : "Name";
    return fmt::format("{}(\"{}\")", kind, segment.text());
}

std::string debug_string(const std::optional<Segment>& segment) {
    return segment ? fmt::format("Some({})", debug_string(*segment)) : std::string("None");
}

WidgetPath WidgetPath::root(std::string_view name, std::optional<std::string_view> owner) {
    return WidgetPath(owner ? fmt::format("{}/{}", *owner, name) : std::string(name));
}

WidgetPath WidgetPath::child(const Segment& segment) const {
    return WidgetPath(fmt::format("{}/{}", m_text, segment.text()));
}

NodePaths name_node(const WidgetPath& base, const std::optional<Segment>& key, std::uint32_t& unkeyed_counter) {
    if (key) {
        // Under an empty base, child would put a '/' in front.
        WidgetPath path = base.empty() ? WidgetPath(std::string(key->text())) : base.child(*key);
        return {path, path};
    }
    // With the counter at 4 and the base "login", the path is "login#5" and children still build
    // on "login".
    const std::uint32_t n = ++unkeyed_counter;  // the counter as it stands after this node
    return {WidgetPath(fmt::format("{}#{}", base.text(), n)), base};
}

}  // namespace kemu::ui::id
