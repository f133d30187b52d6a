#pragma once
// Text areas: the multi-line text box. An area either edits its own text (lines split at line feeds, long
// lines cut with an ellipsis unless the caret or the selection is on them, wheel scrolling by lines, the
// caret's line kept in view), or shows a text the application edits, wrapped to its width (`AppEdit`: the
// application keeps the editor, the caret and the first row; the area reports clicks). In both modes a strip
// along the right edge shows which lines or rows are in view.

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/bind.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace kemu::ui::widgets::text_area {

// One display row: [start, end) bytes of the text, the line feed excluded.
using Row = std::pair<std::size_t, std::size_t>;

inline constexpr std::size_t UNLIMITED_ROWS = std::numeric_limits<std::size_t>::max();
inline constexpr float ROW_PITCH = 16.0f;

// The text wrapped to `max_width`: lines end at line feeds (a trailing one leaves a final empty row, an empty
// text is one empty row); a row breaks after its last space, else before the first character that no longer
// fits. A row's first character is never measured, so a character wider than the width gets a row of its own
// and wrapping always ends.
std::vector<Row> wrap_rows(std::string_view text, const std::function<float(std::string_view)>& measure,
                           float max_width);

// The last row that starts at or before `offset`; 0 when there is none.
std::size_t cursor_row(const std::vector<Row>& rows, std::size_t offset);

// The rows that fit a height: max(1, floor((h - 2) / 16)).
std::size_t rows_for_height(float h);

// An area whose text the application edits.
struct AppEdit {
    // (other end, caret) while the application's editor is active, and the first visible row in any case.
    struct Caret {
        std::optional<std::pair<std::size_t, std::size_t>> ends;
        std::size_t first_row = 0;
        bool operator==(const Caret&) const = default;
    };
    bind::Prop<Caret> caret{Caret{}};
    Msg click;
};

class AreaWidget final : public tree::Widget {
public:
    AreaWidget() {
        edit.multiline = true;
        edit.caret = field::cursor::kEnd;
    }

    field::cursor::TextField edit;
    std::optional<AppEdit> app_edit;
    std::optional<std::string> copied;
    bind::Prop<std::string> text{std::string()};
    std::optional<strings::Text> placeholder;
    std::function<std::optional<Msg>(const std::string&)> on_edit;
    // Own mode: the first visible line, and the lines that fit. The count is taken again from the laid-out
    // height every time the area is painted, so after a resize scrolling and the caret follow what shows.
    std::size_t first = 0;
    std::size_t rows = UNLIMITED_ROWS;

    std::string_view kind() const override { return "text_area"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    bool focusable() const override { return !app_edit; }
    bool scrollable() const override { return !app_edit; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::optional<std::string> take_copy() override { return std::exchange(copied, std::nullopt); }
    std::uint8_t cursor() const override { return input::IBeam; }

    // Own mode: the caret's line comes into view.
    void follow_caret(std::string_view t);

private:
    void paint_own(paint::PaintCx& cx, const graphics::Rect& r);
    void paint_wrapped(paint::PaintCx& cx, const graphics::Rect& r);
    std::optional<Msg> finish_edit(std::string next);
};

// The builder: element settings and the widget record.
class TextArea {
public:
    TextArea text(bind::Prop<std::string> t) && { widget.text = std::move(t); return std::move(*this); }
    TextArea placeholder(strings::Text t) && { widget.placeholder = std::move(t); return std::move(*this); }
    TextArea on_edit(std::function<std::optional<Msg>(const std::string&)> f) && {
        widget.on_edit = std::move(f);
        return std::move(*this);
    }
    // The application edits the text: `caret` gives its editor's ends and first row.
    TextArea wrapped_by_app(bind::Prop<AppEdit::Caret> caret, Msg click) && {
        widget.app_edit = AppEdit{std::move(caret), std::move(click)};
        return std::move(*this);
    }
    TextArea named(std::string_view static_name) && { common.key = id::Segment::name(static_name); return std::move(*this); }
    TextArea with_layout(const layout::Layout& l) && { common.layout = l; return std::move(*this); }

    // A fixed height fixes the visible line count here already.
    tree::Element into() &&;
    operator tree::Element() && { return std::move(*this).into(); }  // NOLINT: builders convert implicitly

    tree::Common common;
    AreaWidget widget;
};

}  // namespace kemu::ui::widgets::text_area
