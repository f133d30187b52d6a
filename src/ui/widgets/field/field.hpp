#pragma once
// Text fields: the one-line text box of the login form, the chat and console inputs, the search boxes and the
// dialogs' inputs. A field either edits a copy of its text itself (it takes the keyboard focus and reports each
// change through its on-edit function), or shows an input the application edits (`AppEdit`: the application
// keeps the editor and routes keys to it; the field shows its caret and reports clicks and presses).
//
// Also the painting helpers text areas and selects share: the shown line of a text (masked for passwords),
// one line with its selection and caret, and the field's box.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/art.hpp"
#include "ui/bind.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace kemu::ui::widgets::field {

using Selection = std::pair<std::size_t, std::size_t>;

// Where the text sits. A centred field only shows its text: no caret, no presses, no focus.
enum class FieldAlign : std::uint8_t { Left = 0, Right = 1, Center = 2 };

// An input the application edits itself.
struct AppEdit {
    // (other end, caret) while the application's input is active; the caret twice when nothing is selected.
    bind::Prop<std::optional<Selection>> caret{std::optional<Selection>()};
    // Sent on a left click (the application moves its input focus here).
    Msg click;
};

// A text as a field shows it: for a password one "*" per character, with the offsets counted in characters.
struct ShownLine {
    std::string text;
    std::optional<Selection> selection;
    bool caret_present = false;
    std::size_t caret = 0;
};
ShownLine shown_line(std::string_view text, bool password, std::optional<Selection> selection, bool caret_present,
                     std::size_t caret);

// One line of text at (x, y): the selection filled behind its brighter text, and the caret bar.
void paint_edit_line(paint::PaintCx& cx, std::string_view line, std::optional<Selection> selection,
                     bool caret_present, std::size_t caret, float x, float y, scale::TextSize size,
                     tokens::Srgb8 colour);

// The field's box: a fill and a one-pixel ring for state 0 normal, 1 focused, 2 error.
void paint_field_box(paint::PaintCx& cx, const graphics::Rect& r, std::uint8_t state);

class FieldWidget final : public tree::Widget {
public:
    cursor::TextField edit;
    std::optional<AppEdit> app_edit;
    // Copied by Ctrl+C or Ctrl+X, waiting for the toolkit to hand it to the host.
    std::optional<std::string> copied;
    bind::Prop<std::string> text{std::string()};
    // A search field: the clear message and the clear icon (none when its file is missing).
    std::optional<std::pair<Msg, std::optional<art::PixelArt>>> search;
    std::optional<strings::Text> placeholder;
    // The notice shown under the field, recomputed at every bind.
    std::optional<strings::Text> notice;
    std::optional<bind::Prop<std::optional<strings::Text>>> notice_source;
    std::optional<Msg> submit;
    std::optional<bind::Prop<bool>> invalid;
    // Local validation: a notice for a text that is not empty.
    std::optional<strings::Text> (*check)(std::string_view) = nullptr;
    std::function<std::optional<Msg>(const std::string&)> on_edit;
    // Application mode: a press becomes a caret-placement message with the byte offset.
    std::function<std::optional<Msg>(std::size_t)> place_caret;
    // Shows one "*" per character, and measures and places by those stars; copy and cut are refused.
    bool password = false;
    FieldAlign align = FieldAlign::Left;
    // The focus seen at the last paint; the next press places the caret by it.
    bool focused = false;

    std::string_view kind() const override { return "field"; }
    std::uint8_t bind(AppRef app) override;
    std::pair<float, float> measure(const layout::MeasureCx& cx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    bool focusable() const override { return !app_edit && align != FieldAlign::Center; }
    // Its whole text selected, so that typing replaces it.
    void tab_entered() override { edit.select_all(text.get()); }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::optional<Msg> press(const graphics::Rect& r, const layout::MeasureCx& cx,
                             std::pair<float, float> pointer) override;
    std::optional<std::string> take_copy() override { return std::exchange(copied, std::nullopt); }
    std::uint8_t cursor() const override { return input::IBeam; }
    tree::WidgetState state() const override;

    // The caret and selection to show: the own editor's while focused, the application's while it gives one.
    std::pair<std::optional<std::size_t>, std::optional<Selection>> caret_selection(std::string_view text,
                                                                                    bool focused) const;
    // An edit: the new text shows at once, and the on-edit message reports it.
    std::optional<Msg> edited(std::string next);

private:
    static constexpr scale::TextSize text_size() { return {10}; }
    static constexpr float pad() { return 6.0f; }
    // The left edge of the shown text in the rectangle (alignment and caret scrolling).
    float text_left(const text::TextMetrics& metrics, const graphics::Rect& r, const ShownLine& shown) const;
    bool focus_look(bool toolkit_focus) const;
};

// The clear icon's hit area of a search field: a 16 x 16 button at the field's right end.
class ClearHit final : public tree::Widget {
public:
    explicit ClearHit(Msg msg) : m_msg(std::move(msg)) {}
    std::string_view kind() const override { return "button"; }
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    static tree::Element element(Msg msg);

private:
    Msg m_msg;
};

// The builder: element settings and the widget record; setters take and return it by value.
class Field {
public:
    Field() { widget.edit.caret = cursor::kEnd; }

    Field text(bind::Prop<std::string> t) && { widget.text = std::move(t); return std::move(*this); }
    Field placeholder(strings::Text t) && { widget.placeholder = std::move(t); return std::move(*this); }
    Field max_chars(std::size_t n) && { widget.edit.max_chars = n; return std::move(*this); }
    Field password(bool on = true) && { widget.password = on; return std::move(*this); }
    Field align(FieldAlign a) && { widget.align = a; return std::move(*this); }
    Field notice_source(bind::Prop<std::optional<strings::Text>> p) && {
        widget.notice_source = std::move(p);
        return std::move(*this);
    }
    Field invalid(bind::Prop<bool> p) && { widget.invalid = std::move(p); return std::move(*this); }
    Field check(std::optional<strings::Text> (*f)(std::string_view)) && { widget.check = f; return std::move(*this); }
    Field on_edit(std::function<std::optional<Msg>(const std::string&)> f) && {
        widget.on_edit = std::move(f);
        return std::move(*this);
    }
    Field submit(Msg m) && { widget.submit = std::move(m); return std::move(*this); }
    Field place_caret(std::function<std::optional<Msg>(std::size_t)> f) && {
        widget.place_caret = std::move(f);
        return std::move(*this);
    }
    // A search field: the clear icon ("cyclopedia/button_clear_search.png") with its message, and "Search…"
    // as the placeholder unless one is set.
    Field search(Msg clear) &&;
    // The application edits this input: `caret` gives (other end, caret) while its input is active.
    Field edited_by_app(bind::Prop<std::optional<Selection>> caret, Msg click) && {
        widget.app_edit = AppEdit{std::move(caret), std::move(click)};
        return std::move(*this);
    }
    Field named(std::string_view static_name) && { common.key = id::Segment::name(static_name); return std::move(*this); }
    Field keyed(std::string_view key) && { common.key = id::Segment::key(key); return std::move(*this); }
    Field with_layout(const layout::Layout& l) && { common.layout = l; return std::move(*this); }

    // The element; a search field gets its clear hit area as the last child.
    tree::Element into() &&;
    operator tree::Element() && { return std::move(*this).into(); }  // NOLINT: builders convert implicitly

    tree::Common common;
    FieldWidget widget;
};

}  // namespace kemu::ui::widgets::field
