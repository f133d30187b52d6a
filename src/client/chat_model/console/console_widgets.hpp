#pragma once
// The console panel's own widgets: the frame under everything, the resize grip along its top edge, the
// history well with its scroll bar, one row of text, and one member name of the owner strip. The rows and
// the scroll position change every frame; they reach these widgets by binding, never by a rebuild.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::chat_model::console {

namespace ku = kemu::ui;

// One painted console row: the highlighted byte span (a loot line's head), the text and its packed colour.
struct ChatRow {
    std::optional<std::pair<std::size_t, std::size_t>> span;
    std::string text;
    std::uint32_t colour = 0xFFFFFFFF;  // 8-bit sRGB, red in the low byte
    bool operator==(const ChatRow&) const = default;
};

// (first, visible, total) rows for the scroll bar.
using ScrollTriple = std::tuple<std::size_t, std::size_t, std::size_t>;

// Kind "panel": the console's fill, its two-colour inset frame and the rule under the tab strip.
struct ChatFrame final : ku::tree::Widget {
    std::string_view kind() const override { return "panel"; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// Kind "group": a plain container of placed children (the tab strip, the member line, the report list).
struct ConsoleGroup final : ku::tree::Widget {
    std::string_view kind() const override { return "group"; }
};

// Kind "grip": a bar shown while the console is being resized or the pointer is over it. The drag itself
// belongs to the pointer routing, so the grip lets presses pass.
struct ChatGrip final : ku::tree::Widget {
    ku::bind::Prop<bool> resizing{false};
    std::string_view kind() const override { return "grip"; }
    std::uint8_t bind(ku::AppRef app) override;
    std::uint8_t hit() const override { return ku::input::PassThrough; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// Kind "history": the rows' well; the scroll bar is painted over its children along the right edge.
struct ChatHistoryView final : ku::tree::Widget {
    ku::bind::Prop<std::optional<ScrollTriple>> scroll{std::optional<ScrollTriple>()};
    std::string_view kind() const override { return "history"; }
    std::uint8_t bind(ku::AppRef app) override;
    void paint_over(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// Kind "line": row `index` of this frame's rows (0 the bottom one); nothing when there is no such row.
struct ChatLine final : ku::tree::Widget {
    std::size_t index = 0;
    ku::bind::Prop<std::optional<ChatRow>> row{std::optional<ChatRow>()};
    std::string_view kind() const override { return "line"; }
    std::uint8_t bind(ku::AppRef app) override;
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// One member of the own channel on the owner strip: confirmed in one tone, invited in another, a ", "
// after it unless it is the last; a click sends the member's name to the invite field.
struct MemberName final : ku::tree::Widget {
    std::string label;
    ku::Msg message;
    bool invited = false;
    bool comma = false;
    std::string_view kind() const override { return "member"; }
    std::uint8_t hit() const override { return ku::input::Solid; }
    std::optional<ku::Msg> event(const ku::input::WidgetEvent& e) override;
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// The row split for painting: the parts before, inside and after the span (empty parts left out), each with
// its byte offset into the text and whether it is the highlighted one.
struct RowPart {
    std::size_t from = 0, to = 0;
    bool highlighted = false;
    bool operator==(const RowPart&) const = default;
};
std::vector<RowPart> row_parts(const ChatRow& row);

}  // namespace vandel::chat_model::console
