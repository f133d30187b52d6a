#include "ui/strings.hpp"

#include <array>

namespace kemu::ui::strings {
namespace {

constexpr std::array<std::string_view, STRING_COUNT> TABLE = {
#define KEMU_STR(key, text, ...) std::string_view(text),
#include "ui/strings_en.inc"
#undef KEMU_STR
};

// The rows must run from 0 without gaps, so that a row's key is its place in the table.
constexpr std::array<std::size_t, STRING_COUNT> KEYS = {
#define KEMU_STR(key, text, ...) key,
#include "ui/strings_en.inc"
#undef KEMU_STR
};

constexpr bool keys_in_order() {
    for (std::size_t i = 0; i < KEYS.size(); ++i) {
        if (KEYS[i] != i) return false;
    }
    return true;
}
static_assert(keys_in_order(), "the English table's rows must be keys 0, 1, 2, ... in order");

}  // namespace

std::string_view en(Str key) {
    // Keys past the table are never made; should one be, it reads as an empty text, never past the table.
    return key < TABLE.size() ? TABLE[key] : std::string_view();
}

Text Text::fmt(Str key, std::initializer_list<std::pair<std::string_view, std::string_view>> args) {
    Fmt f{key, {}};
    f.args.reserve(args.size());
    for (const auto& [name, value] : args) f.args.push_back(Arg{name, std::string(value)});
    return Text(std::move(f));
}

std::string fill_placeholders(std::string_view template_text, const std::vector<Arg>& args) {
    std::string out;
    out.reserve(template_text.size());
    std::size_t pos = 0;
    while (pos < template_text.size()) {
        const std::size_t open = template_text.find('{', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = template_text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        // A second "{" before the "}" starts the placeholder over: "{{n}" keeps its first brace.
        const std::size_t inner_open = template_text.find('{', open + 1);
        if (inner_open < close) {
            out.append(template_text.substr(pos, inner_open - pos));
            pos = inner_open;
            continue;
        }
        const std::string_view name = template_text.substr(open + 1, close - open - 1);
        const Arg* arg = nullptr;
        for (const Arg& a : args) {
            if (a.name == name) {
                arg = &a;
                break;
            }
        }
        out.append(template_text.substr(pos, open - pos));
        if (arg != nullptr) {
            out.append(arg->value);
        } else {
            out.append(template_text.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    out.append(template_text.substr(pos));
    return out;
}

Resolved Text::resolve() const {
    struct Visitor {
        Resolved operator()(const Key& k) const { return Resolved(en(k.key)); }
        Resolved operator()(const Literal& l) const { return Resolved(std::string_view(l.text)); }
        Resolved operator()(const Fmt& f) const { return Resolved(fill_placeholders(en(f.key), f.args)); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace kemu::ui::strings
