#include "ui/id.hpp"

#include <fmt/format.h>

namespace kemu::ui::id {

std::string_view Segment::text() const {
    return std::visit([](const auto& v) -> std::string_view { return v.text; }, value);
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
        WidgetPath path = base.empty() ? WidgetPath(std::string(key->text())) : base.child(*key);
        return {path, path};
    }
    const std::uint32_t n = ++unkeyed_counter;  // the counter as it stands after this node
    return {WidgetPath(fmt::format("{}#{}", base.text(), n)), base};
}

}  // namespace kemu::ui::id
