#pragma once
// Where buttons lie as laid out, for the tests that keep a confirmation's buttons off what could spend: every
// button (widget kind "button") under a path, and whether two rectangles share any area.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/tree/tree.hpp"

namespace vandel::testing {

struct PlacedButton {
    std::string path;
    kemu::graphics::Rect rect;  // logical px
};

// The buttons of the subtree mounted at `path`, in tree order; none when nothing is mounted there.
inline std::vector<PlacedButton> buttons_under(const kemu::ui::tree::Ui& tree, std::string_view path) {
    std::vector<PlacedButton> out;
    const auto start = tree.find(path);
    if (!start) return out;
    std::vector<kemu::ui::tree::NodeId> todo{*start};
    while (!todo.empty()) {
        const auto id = todo.back();
        todo.pop_back();
        const auto& node = tree.node(id);
        if (node.widget->kind() == "button") out.push_back({node.path.text(), node.rect});
        todo.insert(todo.end(), node.children.rbegin(), node.children.rend());
    }
    return out;
}

// Whether the two rectangles share some area (touching edges share none).
inline bool overlap(const kemu::graphics::Rect& a, const kemu::graphics::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline std::string rect_text(const kemu::graphics::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// One kind of confirmation as it was shown: whether its change takes something away, and its buttons.
struct ShownConfirmation {
    std::string name;
    bool takes_away = false;
    std::vector<PlacedButton> buttons;
};

// 1. No button of a confirmation lies over a page button that starts a change: a click that passes through the
//    dialog once it closed meets none. 2. The button that commits ("…/confirm") stands where no button of the
//    other kind of confirmation (one that takes away against one that adds) stood.
inline void expect_off_page(const ShownConfirmation& d, const std::vector<PlacedButton>& page) {
    for (const auto& b : d.buttons) {
        for (const auto& p : page) {
            EXPECT_FALSE(overlap(b.rect, p.rect))
                << d.name << ": " << b.path << " " << rect_text(b.rect) << " over " << p.path << " " << rect_text(p.rect);
        }
    }
}
inline void expect_buttons_apart(const std::vector<ShownConfirmation>& dialogs, const std::vector<PlacedButton>& page) {
    for (const auto& d : dialogs) {
        expect_off_page(d, page);
        const auto confirm = std::ranges::find_if(d.buttons, [](const PlacedButton& b) { return b.path.ends_with("/confirm"); });
        ASSERT_NE(confirm, d.buttons.end()) << d.name;
        for (const auto& other : dialogs) {
            if (other.takes_away == d.takes_away) continue;
            for (const auto& b : other.buttons) {
                EXPECT_FALSE(overlap(confirm->rect, b.rect))
                    << d.name << "'s confirm " << rect_text(confirm->rect) << " where " << other.name << " had " << b.path;
            }
        }
    }
}

}  // namespace vandel::testing
