#pragma once
// What a player sees of a laid-out root, read from the tree's boxes and from what its widgets really paint: each
// widget of the root is painted alone, as the tree paints it (its own rectangle, the tree's theme, metrics and
// scale), onto a canvas and a sprite painter that record every text, fill, clip and picture instead of drawing
// them. The faults:
//  - "overlap A B": two parts that are not texts (buttons, fields, pictures, slots) stand over each other, but
//    for a part drawn on a picture that holds it whole (the buttons on the map) and pictures composed of
//    several (a rune over its grade's frame);
//  - "covers A B": a text is painted over another part;
//  - "outside A": a text the widget paints reaches past the widget's box (a field's notice line, which it
//    paints under its box, and a row half scrolled out of a widget of scrolled rows aside);
//  - "cut A": a part or a text reaches past the clip it is painted in, the widget's own or an ancestor's (a
//    field scrolls its own text inside its box; a row half scrolled out of its list is cut at the list's edge);
//  - "border A": a part, a text or a picture of a window reaches into its frame (its 2 px bevel and the pixel
//    inside it), or one of a panel into its bevel (the title strip's own buttons and picture stand on it);
//  - "elided A": a label shortens its text with an ellipsis;
//  - "rule A": a line the root paints (the one under a window's or a panel's title, a separator, a link's
//    underline) crosses the letters of a text: it lies above the line they stand on and below their tops (their
//    tails may reach across a line below them);
//  - "texts A B": texts of two widgets are painted over each other;
//  - "picture A": a picture the widget shows (ShownPicture) is not painted whole inside what is seen of it (a
//    mark drawn as a glyph: no text of that mark painted there);
//  - "unseen A": a text is painted in a colour with no opacity at all;
//  - "unpainted A": a part the root holds was in no frame the client presented since it was built (the host
//    never paints the root, or paints it before the part was built). It means something only once the client
//    presents frames: before that, the tree counts every part as shown from its mounting.
// Each path is followed by the rectangle concerned ("x,y wxh").

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "client/support/layout_audit.hpp"
#include "ui/paint.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/panel.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::testing {

namespace painted_audit {

using kemu::graphics::Rect;
using layout_audit::intersection;
using layout_audit::shown;

// Inside `outer`, with a pixel to spare each way (snapping and glyph bearings).
inline bool inside(const Rect& inner, const Rect& outer) {
    return inner.x + 1 >= outer.x && inner.y + 1 >= outer.y && inner.x + inner.w <= outer.x + outer.w + 1 &&
           inner.y + inner.h <= outer.y + outer.h + 1;
}

struct PaintedText {
    std::string text;
    Rect ink;   // where its glyphs stand
    Rect clip;  // the widget's own clip when it was painted (the whole plane without one)
    float top = 0, baseline = 0;  // the line's top and the line its letters stand on
    bool seen = true;             // painted in a colour with some opacity
};

// One widget's paint: its texts, its fills, its clips and the pictures it handed to the painter.
class Recorder final : public kemu::ui::paint::Canvas, public kemu::ui::paint::SpritePainter {
public:
    explicit Recorder(const kemu::ui::text::TextMetrics& metrics) : m_metrics(metrics) {}

    std::vector<PaintedText> texts;
    std::vector<Rect> fills;
    std::vector<Rect> lines;  // the lines among the fills, as seen through the clip
    std::vector<std::pair<std::uint64_t, Rect>> items;
    std::vector<std::pair<std::uint32_t, Rect>> hosts;

    // A fill with no opacity paints nothing.
    void fill(const Rect& area, const kemu::graphics::Color& colour) override {
        if (colour.a > 0) fills.push_back(intersection(area, clip()));
    }
    void line(const Rect& area, const kemu::graphics::Color& colour) override {
        fill(area, colour);
        if (colour.a > 0) lines.push_back(intersection(area, clip()));
    }
    void text(std::string_view text, kemu::graphics::FontStyle style, const kemu::graphics::Color& colour, float x,
              float y, float size) override {
        record(text, style, x, y, size, colour.a > 0);
    }
    void outlined_text(std::string_view text, kemu::graphics::FontStyle style, const kemu::graphics::Color& colour,
                       const kemu::graphics::Color& outline, float x, float y, float size) override {
        record(text, style, x, y, size, colour.a > 0 || outline.a > 0);
    }
    void push_clip(const Rect& r) override { m_clips.push_back(intersection(r, clip())); }
    void pop_clip() override {
        if (!m_clips.empty()) m_clips.pop_back();
    }
    kemu::graphics::Layer layer() const override { return kemu::graphics::Layer::base1(); }
    void set_layer(kemu::graphics::Layer) override {}
    void item(kemu::ui::paint::Canvas&, std::uint64_t item_ref, const Rect& rect) override {
        items.emplace_back(item_ref, intersection(rect, clip()));
    }
    void host(kemu::ui::paint::Canvas&, std::uint32_t code, const Rect& rect) override {
        hosts.emplace_back(code, intersection(rect, clip()));
    }

private:
    Rect clip() const { return m_clips.empty() ? Rect{-1e6f, -1e6f, 2e6f, 2e6f} : m_clips.back(); }
    void record(std::string_view text, kemu::graphics::FontStyle style, float x, float y, float size, bool seen) {
        const auto rows = m_metrics.ink_rows(text, size);
        if (!rows) return;  // nothing but spaces
        // The glyphs end with the last one that is not a space.
        const auto end = text.find_last_not_of(' ');
        const float w = m_metrics.measure_styled(style == kemu::graphics::FontStyle::Bold, text.substr(0, end + 1), size);
        texts.push_back({std::string(text), {x, y + rows->top, w, rows->height}, clip(), y, y + m_metrics.ascent(size), seen});
    }

    const kemu::ui::text::TextMetrics& m_metrics;
    std::vector<Rect> m_clips;
};

// The text a label holds, whole.
inline std::optional<std::string> label_text(const kemu::ui::tree::Widget& widget) {
    const auto* label = dynamic_cast<const kemu::ui::widgets::label::LabelWidget*>(&widget);
    if (label == nullptr) return std::nullopt;
    const auto* text = label->text.last();
    return text ? text->resolve().str() : std::string();
}

// The placeholder a field shows while it is empty.
inline std::optional<std::string> placeholder_of(const kemu::ui::tree::Widget& widget) {
    const auto* field = dynamic_cast<const kemu::ui::widgets::field::FieldWidget*>(&widget);
    if (field == nullptr || !field->placeholder) return std::nullopt;
    return field->placeholder->resolve().str();
}

}  // namespace painted_audit

// One line per fault of the open root `root` (see above), sorted.
inline std::vector<std::string> painted_faults(kemu::ui::tree::Ui& tree, std::string_view root) {
    using namespace painted_audit;
    const auto* entry = tree.root(root);
    if (entry == nullptr) return {"no root " + std::string(root)};
    const float s = tree.scale;
    const auto physical = [s](const Rect& r) { return Rect{r.x * s, r.y * s, r.w * s, r.h * s}; };
    std::vector<std::string> faults;
    struct Seen {
        std::string path;
        Rect seen;
        bool picture = false;  // a picture, which parts may be drawn on, and pictures composed over each other
    };
    std::vector<Seen> all_texts, parts;
    struct Visit {
        kemu::ui::tree::NodeId id;
        Rect clip;
        bool scrolling = false;
        bool painted_above = true;  // its parent was in a presented frame (a part left out is said once)
        bool on_frame = false;      // a part the frame holds itself (its title, buttons, picture)
    };
    // The frame: the root's own node, or the panel a root of the dock holds.
    kemu::ui::tree::NodeId frame_id = entry->node;
    if (const auto& holder = tree.node(entry->node); holder.widget->kind() != "window" && holder.widget->kind() != "panel" &&
                                                     !holder.children.empty() &&
                                                     tree.node(holder.children.front()).widget->kind() == "panel") {
        frame_id = holder.children.front();
    }
    const auto* top = &tree.node(frame_id);
    const bool framed = top->widget->kind() == "window" || top->widget->kind() == "panel";
    const Rect window = physical(top->rect);
    // A window's parts keep off its 2 px bevel and the pixel inside it; a panel's body lies against its bevel.
    const float edge = (top->widget->kind() == "panel" ? 2 : 3) * s;
    const Rect inner{window.x + edge, window.y + edge, window.w - 2 * edge, window.h - 2 * edge};
    // The title strip, down to the rule under the title: the frame's own buttons and the picture before its
    // title stand on its edge there.
    float strip = 0;
    if (const auto* f = dynamic_cast<const kemu::ui::widgets::window::Frame*>(top->widget.get()); f && f->titled) strip = f->rule_y;
    if (const auto* f = dynamic_cast<const kemu::ui::widgets::panel::PanelFrame*>(top->widget.get()); f && f->titled) strip = f->rule_y;
    const auto on_strip = [&](const Visit& v, const Rect& box) {
        return v.on_frame && box.y + box.h <= window.y + strip * s + 1;
    };
    struct Line {
        std::string path;
        Rect seen;
    };
    std::vector<Line> lines;
    std::vector<Seen> letters;  // where each text's letters stand, from their tops down to the line they stand on
    std::vector<Visit> stack{{entry->node, physical(tree.node(entry->node).rect)}};
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        const auto& n = tree.node(v.id);
        const Rect box = physical(n.rect);
        const Rect clip = n.clip ? intersection(v.clip, box) : v.clip;
        const bool scrolling = n.clip ? layout_audit::scrolling_kind(n.widget->kind()) : v.scrolling;
        // A part without room (an empty grouping root) has nothing to paint.
        const bool area = n.rect.w > 0 && n.rect.h > 0;
        const bool painted = n.shown.has_value() || !area;
        for (const auto c : n.children) stack.push_back({c, clip, scrolling, painted, v.id == frame_id});
        if (!painted && v.painted_above) faults.push_back("unpainted " + n.path.text() + " " + shown(box));
        if (n.rect.w <= 0 || n.rect.h <= 0) {
            if (!n.widget->pictures().empty()) faults.push_back("picture " + n.path.text() + " " + shown(box) + " has no room");
            continue;
        }
        const std::string_view kind = n.widget->kind();
        const Rect box_seen = intersection(box, v.clip);
        // The parts other than texts: their boxes are what the player sees of them.
        if (layout_audit::content_kind(kind) && kind != "label" && kind != "text" && box_seen.w >= 1 && box_seen.h >= 1) {
            if (box_seen.w + 1 < box.w || (!v.scrolling && box_seen.h + 1 < box.h)) {
                faults.push_back("cut " + n.path.text() + " " + shown(box) + " in " + shown(v.clip));
            }
            if (framed && kind != "title_button" && !on_strip(v, box) && !inside(box_seen, inner)) {
                faults.push_back("border " + n.path.text() + " " + shown(box_seen));
            }
            parts.push_back({n.path.text(), box_seen, kind == "picture" || kind == "image" || kind == "icon"});
        }
        Recorder paint(tree.metrics);
        kemu::ui::paint::PaintCx cx(paint, paint, tree.theme, tree.metrics, s);
        n.widget->paint(cx, n.rect);
        n.widget->paint_over(cx, n.rect);
        const std::string path = n.path.text();
        for (const Rect& l : paint.lines) {
            if (const Rect seen = intersection(l, v.clip); seen.w > 0 && seen.h > 0) lines.push_back({path, seen});
        }
        const auto placeholder = placeholder_of(*n.widget);
        const bool field = n.widget->kind() == "field";
        for (const auto& t : paint.texts) {
            const Rect seen = intersection(intersection(t.ink, t.clip), v.clip);
            // A row scrolled out of its list is not there.
            if (seen.w < 1 || seen.h < 1) continue;
            if (!t.seen) faults.push_back("unseen " + path + " \"" + t.text + "\" " + shown(seen));
            const bool notice = field && t.ink.y >= box.y + box.h;
            const bool scrolls = field && placeholder != t.text && !notice;
            // A widget of scrolled rows (kind "text") shows a row half scrolled out at its top or bottom edge.
            const bool rows = kind == "text" && t.ink.x + 1 >= box.x && t.ink.x + t.ink.w <= box.x + box.w + 1;
            if (!notice && !scrolls && !rows && !inside(t.ink, box)) {
                faults.push_back("outside " + path + " \"" + t.text + "\" " + shown(t.ink) + " in " + shown(box));
            }
            const Rect own = intersection(t.ink, t.clip);
            const bool cut_here = !scrolls && !inside(t.ink, t.clip);
            const Rect by_ancestors = intersection(own, v.clip);
            const bool cut_above = by_ancestors.w + 1 < own.w || (!v.scrolling && kind != "text" && by_ancestors.h + 1 < own.h);
            if (cut_here || cut_above) faults.push_back("cut " + path + " \"" + t.text + "\" " + shown(t.ink) + " in " + shown(cut_here ? t.clip : v.clip));
            if (framed && !inside(seen, inner)) faults.push_back("border " + path + " \"" + t.text + "\" " + shown(seen));
            const float letters_top = std::max(seen.y, t.ink.y);
            if (t.baseline > letters_top) letters.push_back({path + " \"" + t.text + "\"", {seen.x, letters_top, seen.w, t.baseline - letters_top}});
            all_texts.push_back({path, seen});
        }
        if (const auto whole = label_text(*n.widget); whole && !paint.texts.empty() && paint.texts.front().text != *whole &&
                                                      paint.texts.front().text.ends_with("\u2026")) {
            faults.push_back("elided " + path + " \"" + *whole + "\" as \"" + paint.texts.front().text + "\" in " + shown(box));
        }
        // In a list's clip a row half scrolled out shows part of its pictures by design.
        const Rect visible = v.scrolling ? Rect{v.clip.x, box.y, v.clip.w, box.h} : intersection(box, v.clip);
        if (box_seen.w < 1 || box_seen.h < 1) continue;
        for (const auto& picture : n.widget->pictures()) {
            bool painted = false;
            using Kind = kemu::ui::tree::ShownPicture::Kind;
            switch (picture.kind) {
                case Kind::Item:
                    painted = std::ranges::any_of(paint.items, [&](const auto& call) {
                        return (call.first & ~kemu::ui::paint::CONTEXT_FADED_BIT) == picture.id && call.second.w > 0 &&
                               inside(call.second, visible);
                    });
                    break;
                case Kind::Host:
                    painted = std::ranges::any_of(paint.hosts, [&](const auto& call) {
                        return call.first == picture.id && call.second.w > 0 && inside(call.second, visible);
                    });
                    break;
                case Kind::Art: {
                    const float w = static_cast<float>(picture.id >> 16) * s, h = static_cast<float>(picture.id & 0xFFFF) * s;
                    painted = w <= visible.w + 1 && h <= visible.h + 1 &&
                              std::ranges::any_of(paint.fills, [&](const Rect& f) { return f.w > 0 && f.h > 0 && inside(f, visible); });
                    break;
                }
                case Kind::Glyph: {
                    std::string mark;
                    for (std::uint64_t bytes = picture.id; bytes != 0; bytes >>= 8) mark.push_back(static_cast<char>(bytes & 0xFF));
                    painted = std::ranges::any_of(paint.texts, [&](const PaintedText& t) {
                        return t.seen && t.text == mark && t.ink.w > 0 && inside(intersection(t.ink, t.clip), visible) && inside(t.ink, visible);
                    });
                    break;
                }
            }
            if (!painted) faults.push_back("picture " + path + " " + shown(box) + " seen " + shown(visible));
            if (painted && framed && kind != "title_button" && !on_strip(v, box) && !inside(box_seen, inner)) {
                faults.push_back("border " + path + " picture " + shown(box_seen));
            }
        }
    }
    // One inside the other's subtree is its part (a button's glyph), not something drawn over it.
    const auto related = [](const std::string& a, const std::string& b) {
        const auto under = [](const std::string& part, const std::string& whole) {
            return part.starts_with(whole + "/") || part.starts_with(whole + "#");
        };
        return a == b || under(a, b) || under(b, a);
    };
    const auto holds = [](const Rect& outer, const Rect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const auto& a = parts[i];
            const auto& b = parts[j];
            if (related(a.path, b.path)) continue;
            if ((a.picture && holds(a.seen, b.seen)) || (b.picture && holds(b.seen, a.seen)) || (a.picture && b.picture)) continue;
            const Rect both = intersection(a.seen, b.seen);
            if (both.w > 1 && both.h > 1) faults.push_back("overlap " + a.path + " " + shown(a.seen) + " " + b.path + " " + shown(b.seen));
        }
    }
    for (const auto& t : all_texts) {
        for (const auto& p : parts) {
            if (related(t.path, p.path) || (p.picture && holds(p.seen, t.seen))) continue;
            const Rect both = intersection(t.seen, p.seen);
            if (both.w > 1 && both.h > 1) faults.push_back("covers " + t.path + " " + shown(t.seen) + " " + p.path + " " + shown(p.seen));
        }
    }
    // A line that runs across letters: it lies below their tops and above the line they stand on, by more than
    // the pixel a snapped edge may take (a line just under them, where their tails reach, is where it belongs).
    for (const auto& t : letters) {
        for (const auto& l : lines) {
            const Rect both = intersection(t.seen, l.seen);
            if (both.w > 1 && l.seen.y + l.seen.h > t.seen.y + 1 && l.seen.y < t.seen.y + t.seen.h - 0.5f) {
                faults.push_back("rule " + t.path + " " + shown(t.seen) + " crossed by " + l.path + " " + shown(l.seen));
            }
        }
    }
    for (std::size_t i = 0; i < all_texts.size(); ++i) {
        for (std::size_t j = i + 1; j < all_texts.size(); ++j) {
            const auto& a = all_texts[i];
            const auto& b = all_texts[j];
            if (related(a.path, b.path)) continue;
            const Rect both = intersection(a.seen, b.seen);
            if (both.w > 1 && both.h > 1) {
                faults.push_back("texts " + a.path + " " + shown(a.seen) + " " + b.path + " " + shown(b.seen));
            }
        }
    }
    std::ranges::sort(faults);
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}

}  // namespace vandel::testing
