#pragma once
// What a player sees as broken in a laid-out window, read from the widget tree: two pieces of content (texts,
// buttons, fields, pictures) drawn over each other, a text shortened to fit a box too narrow for it, and content
// that reaches past the window or the clipped area it stands in, so that its text is cut. Layout tests run it over every interface text size.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/tree/tree.hpp"
#include "ui/widgets/label.hpp"

namespace vandel::testing {

namespace layout_audit {

using kemu::graphics::Rect;

inline bool content_kind(std::string_view kind) {
    static const std::set<std::string_view> kinds{"label", "button", "title_button", "field", "text_area", "link",
                                                  "select", "slider", "tab", "key_value", "picture",
                                                  "slot", "icon", "image", "text", "menu_item", "header_cell"};
    return kinds.contains(kind);
}

inline Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Containers whose rows scroll through their clip.
inline bool scrolling_kind(std::string_view kind) { return kind == "list" || kind == "browse_well"; }

// A label without text draws nothing, whatever its rectangle.
inline bool draws_nothing(const kemu::ui::tree::Widget& widget) {
    const auto* label = dynamic_cast<const kemu::ui::widgets::label::LabelWidget*>(&widget);
    if (label == nullptr) return false;
    const auto* text = label->text.last();
    return text == nullptr || text->resolve().str().empty();
}

// "x,y wxh", for the fault lines.
inline std::string shown(const Rect& r) {
    const auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return i(r.x) + "," + i(r.y) + " " + i(r.w) + "x" + i(r.h);
}

struct Leaf {
    std::string path;
    Rect rect;  // as laid out
    Rect seen;  // within the clipping ancestors
};

}  // namespace layout_audit

// One line per fault of the open root `root`: "overlap A B" for content drawn over other content by more than
// a pixel each way, "elided A" (with `whole_texts`) for a label shortened with an ellipsis because its box is
// narrower than its text, "cut A" for content that reaches more than a pixel past what clips it, "border A" for content
// of a window that reaches into the window's frame (its 2 px bevel and the pixel inside it; the title strip's
// own buttons stand on it by design); each path is followed by its rectangle as seen ("x,y wxh"). Content that lies
// wholly outside its clip (a scrolled-away row) is not shown and not counted, nor is a label without text; a row
// half scrolled out of its list is cut at the list's edge by design.
inline std::vector<std::string> layout_faults(const kemu::ui::tree::Ui& tree, std::string_view root, bool whole_texts = false) {
    using namespace layout_audit;
    const auto* entry = tree.root(root);
    if (entry == nullptr) return {"no root " + std::string(root)};
    std::vector<Leaf> leaves;
    std::vector<std::string> faults;
    struct Visit {
        kemu::ui::tree::NodeId id;
        Rect clip;
        bool scrolling = false;  // the clip is a list's or a well's, whose rows scroll through it
    };
    const auto& top = tree.node(entry->node);
    const bool framed = top.widget->kind() == "window";
    const Rect inner{top.rect.x + 3, top.rect.y + 3, top.rect.w - 6, top.rect.h - 6};
    std::vector<Visit> stack{{entry->node, top.rect}};
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        const auto& n = tree.node(v.id);
        const Rect clip = n.clip ? intersection(v.clip, n.rect) : v.clip;
        const bool scrolling = n.clip ? scrolling_kind(n.widget->kind()) : v.scrolling;
        for (const auto c : n.children) stack.push_back({c, clip, scrolling});
        if (!content_kind(n.widget->kind()) || n.rect.w < 1 || n.rect.h < 1 || draws_nothing(*n.widget)) continue;
        const Rect seen = intersection(v.clip, n.rect);
        if (seen.w < 1 || seen.h < 1) continue;
        const std::string path = n.path.text();
        // A label narrower than its text draws it shortened with an ellipsis ("Satchel of Holding (St…").
        if (whole_texts && n.widget->kind() == "label") {
            const float natural = n.widget->measure(kemu::ui::layout::MeasureCx{&tree.metrics, nullptr}).first;
            if (natural > n.rect.w + 1) {
                faults.push_back("elided " + path + " " + shown(n.rect) + " needs " + std::to_string(std::lround(natural)));
            }
        }
        // A row half scrolled out of its list is cut at the list's edge by design; cut sideways it is not.
        if (seen.w + 1 < n.rect.w || (!v.scrolling && seen.h + 1 < n.rect.h)) {
            faults.push_back("cut " + path + " " + shown(n.rect) + " in " + shown(v.clip));
        }
        if (framed && n.widget->kind() != "title_button" && (seen.x < inner.x || seen.y < inner.y || seen.x + seen.w > inner.x + inner.w ||
                       seen.y + seen.h > inner.y + inner.h)) {
            faults.push_back("border " + path + " " + shown(seen));
        }
        leaves.push_back({path, n.rect, seen});
    }
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        for (std::size_t j = i + 1; j < leaves.size(); ++j) {
            const auto& a = leaves[i];
            const auto& b = leaves[j];
            // One inside the other's subtree is its part (a button's label), not an overlap.
            if (a.path.starts_with(b.path + "/") || b.path.starts_with(a.path + "/")) continue;
            const Rect both = intersection(a.seen, b.seen);
            if (both.w > 1 && both.h > 1) {
                faults.push_back("overlap " + a.path + " " + shown(a.seen) + " " + b.path + " " + shown(b.seen));
            }
        }
    }
    std::ranges::sort(faults);
    return faults;
}

}  // namespace vandel::testing
