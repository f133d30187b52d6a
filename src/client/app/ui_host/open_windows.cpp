// What the input routes, the map views and the band's tooltips ask about the windows on screen: whether a
// modal window or dialog is open, and whether any other window, dialog or menu is (every feature answers for
// its own windows); and whether another window stands over one (the tree's stacking answers).

#include "client/app/core.hpp"

#include <algorithm>

#include "ui/tree/tree.hpp"

namespace vandel::app {

namespace {

// `key` is the root `name` or one below it ("text_window/0" below "text_window").
bool names_root(std::string_view name, std::string_view key) {
    return key == name || (key.size() > name.size() && key.starts_with(name) && key[name.size()] == '/');
}

}  // namespace

bool Core::modal_open() const { return modal_open_except(std::nullopt); }

bool Core::modal_open_except(std::optional<ToggleId> exception) const { return features.modal_open(exception); }

bool Core::any_window_open() const { return features.window_open(); }

bool Core::window_covered(std::span<const std::string_view> roots) const {
    if (ui.state != ui_bridge::UiSlot::State::Ready) return false;
    const auto& tree = *ui.tree;
    const auto of_window = [&](std::string_view key) {
        return std::ranges::any_of(roots, [&](std::string_view name) { return names_root(name, key); });
    };
    // Which window stands on top is the tree's stacking: the roots' bands and, within a band, their order.
    const auto top = tree.top_window(kemu::ui::input::BandRange::all());
    if (!top || of_window(tree.roots()[*top].key)) return false;
    return std::ranges::any_of(tree.roots(), [&](const kemu::ui::tree::RootEntry& r) { return of_window(r.key); });
}

}  // namespace vandel::app
