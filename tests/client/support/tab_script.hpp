#pragma once
// Tab through a window's text fields as a player does, through ClientApp::input: Tab from the window as it
// opened through every field, a character typed into each; Shift+Tab back to the one before the last, typed
// into; then Tab twice, which wraps round to the first, and Shift+Tab, which wraps back to the last. After every
// move only the field the keyboard moved to shows a caret, and it shows its whole text selected (the login form:
// its caret at the end), so that each character typed replaces what the field held; at the end each field holds
// the last character typed into it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/client_app.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"

namespace vandel::testing {

struct TabField {
    std::string name;
    // The field's widget: its root and its name ("market/amount").
    std::string path;
    std::function<std::string(const ClientApp&)> text;
    // One character a visit, in the order the script visits the field (the one before the last gets two).
    std::u32string typed;
    // What the field holds at the end.
    std::string expected;
};

// The field widget at `path` ("root/name": the widget named so in that root, however deep); none when it is not
// in the tree.
inline const kemu::ui::widgets::field::FieldWidget* field_at(const kemu::ui::tree::Ui& tree, std::string_view path) {
    const auto slash = path.find('/');
    const auto root = tree.find(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return nullptr;
    const std::string suffix(path.substr(slash));
    std::optional<kemu::ui::tree::NodeId> id;
    std::vector<kemu::ui::tree::NodeId> todo{*root};
    while (!todo.empty() && !id) {
        const auto at = todo.back();
        todo.pop_back();
        const auto& node = tree.node(at);
        if (node.path.text().ends_with(suffix)) id = at;
        todo.insert(todo.end(), node.children.begin(), node.children.end());
    }
    if (!id) return nullptr;
    return dynamic_cast<const kemu::ui::widgets::field::FieldWidget*>(tree.node(*id).widget.get());
}

// The caret the field at `path` shows, as (other end, caret); none when it shows none or is not in the tree.
inline std::optional<kemu::ui::widgets::field::Selection> shown_caret(const kemu::ui::tree::Ui& tree, std::string_view path) {
    const auto* field = field_at(tree, path);
    if (!field || !field->app_edit) return std::nullopt;
    return field->app_edit->caret.get();
}

// What the field Tab comes to shows: its whole text selected, or (the login form) its caret at the end.
enum class TabEntry : std::uint8_t { SelectsText, CaretAtEnd };

// `fields` in the order Tab visits them from the window as it opened; `settle` runs a frame, so that the tree
// shows the state.
inline void run_tab_script(ClientApp& app, const std::string& window, const std::vector<TabField>& fields,
                           const std::function<void()>& settle, TabEntry entry = TabEntry::SelectsText) {
    namespace in = kemu::platform::input;
    const std::size_t n = fields.size();
    ASSERT_GE(n, 2u) << window;
    std::vector<std::size_t> visits(n, 0);
    const auto move = [&](bool back, std::size_t to) {
        const kemu::platform::Modifiers m{false, back, false};
        app.input(in::Key{kemu::platform::Key::Tab, m, true});
        app.input(in::Key{kemu::platform::Key::Tab, m, false});
        settle();
        const std::string move = std::string(back ? "Shift+Tab" : "Tab") + " to " + fields[to].name;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(shown_caret(*app.ui.tree, fields[i].path).has_value(), i == to)
                << window << ": " << fields[i].name << (i == to ? " shows no caret" : " shows a caret") << " after " << move;
        }
        const auto* field = field_at(*app.ui.tree, fields[to].path);
        ASSERT_NE(field, nullptr) << window << ": " << move;
        const std::size_t end = field->text.get().size();
        const kemu::ui::widgets::field::Selection whole{entry == TabEntry::SelectsText ? 0 : end, end};
        EXPECT_EQ(shown_caret(*app.ui.tree, fields[to].path), whole) << window << ": " << move << " shows "
                                                                    << field->text.get();
    };
    const auto type = [&](std::size_t at) {
        const auto& typed = fields[at].typed;
        ASSERT_LT(visits[at], typed.size()) << window << ": " << fields[at].name;
        app.input(in::Text{typed[visits[at]++]});
    };
    for (std::size_t i = 0; i < n; ++i) {
        move(false, i);
        type(i);
    }
    move(true, n - 2);
    type(n - 2);
    move(false, n - 1);
    move(false, 0);
    move(true, n - 1);
    for (const auto& f : fields) EXPECT_EQ(f.text(app), f.expected) << window << ": " << f.name;
}

}  // namespace vandel::testing
