/*
 * Draws a one-line text box, turns key, character, paste and pointer input into text edits, and
 * reports them as messages. bind refreshes the bound values and works out the notice; paint
 * records the focus by which the next press finds the text where it was drawn. Measuring, painting
 * and pressing all go through shown_line, so a password is laid out by its stars in each of them.
 * With app_edit set the widget edits nothing itself: it shows the caret the application gives and
 * answers with messages. Field gathers the settings, and into() turns them into an element.
 */
#include "ui/widgets/field/field.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/assets_dir.hpp"
#include "ui/layout.hpp"
#include "ui/paint.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/text.hpp"

namespace kemu::ui::widgets::field {

namespace {

constexpr std::size_t TOKEN_FILL = 79, TOKEN_RING = 80, TOKEN_RING_FOCUS = 81, TOKEN_RING_ERROR = 62;
constexpr std::size_t TOKEN_TEXT = 94, TOKEN_TEXT_CENTRE = 92, TOKEN_SELECTION = 53, TOKEN_SELECTED_TEXT = 92;
constexpr std::size_t TOKEN_PLACEHOLDER = 93, TOKEN_CLEAR_GLYPH = 90, TOKEN_NOTICE = 63;
// Added to the padding of 6, this ends the text 20 short of the right edge, 2 clear of the icon
// that starts at 18.
constexpr float SEARCH_ICON_ROOM = 14.0f;
constexpr std::string_view CARET_BAR = "|";
constexpr strings::Str SEARCH_PLACEHOLDER = 188;

// The byte offset where the character with this index starts (the length past the last one).
std::size_t offset_of_char(std::string_view text, std::size_t index) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < index && at < text.size(); ++i) at = cursor::next_boundary(text, at);
    return at;
}

}  // namespace

ShownLine shown_line(std::string_view text, bool password, std::optional<Selection> selection, bool caret_present,
                     std::size_t caret) {
    if (!password) return {std::string(text), selection, caret_present, caret};
    // One star per character: an offset becomes the number of characters before it.
    const auto stars = [&](std::size_t offset) { return cursor::char_count(text.substr(0, std::min(offset, text.size()))); };
    // For the three bytes of "é1" with the caret at 3 this gives "**" and caret 2. The min inside
    // stars lets a caret of kEnd count the whole text.
    ShownLine shown{std::string(cursor::char_count(text), '*'), std::nullopt, caret_present, stars(caret)};
    if (selection) shown.selection = Selection{stars(selection->first), stars(selection->second)};
    return shown;
}

void paint_edit_line(paint::PaintCx& cx, std::string_view line, std::optional<Selection> selection,
                     bool caret_present, std::size_t caret, float x, float y, scale::TextSize size,
                     tokens::Srgb8 colour) {
    const float px = size.px();
    // Without a selection both stay 0, so the last of the three text runs below draws the whole
    // line.
    std::size_t lo = 0, hi = 0;
    if (selection) {
        lo = cursor::clamp_offset(line, selection->first);
        // The max keeps hi - lo from wrapping around when a range arrives reversed.
        hi = std::max(lo, cursor::clamp_offset(line, selection->second));
    }
    const float w1 = cx.metrics.measure(line.substr(0, lo), px);
    const float w2 = cx.metrics.measure(line.substr(lo, hi - lo), px);
    if (lo != hi) cx.fill({x + w1, y, w2, px}, cx.theme[TOKEN_SELECTION]);
    if (lo > 0) cx.text_str(line.substr(0, lo), size, false, colour, x, y);
    if (hi > lo) cx.text_str(line.substr(lo, hi - lo), size, false, cx.theme[TOKEN_SELECTED_TEXT], x + w1, y);
    if (hi < line.size()) cx.text_str(line.substr(hi), size, false, colour, x + w1 + w2, y);
    if (caret_present) {
        const std::size_t at = cursor::clamp_offset(line, caret);
        cx.text_str(CARET_BAR, size, false, colour, x + cx.metrics.measure(line.substr(0, at), px), y);
    }
}

void paint_field_box(paint::PaintCx& cx, const graphics::Rect& r, std::uint8_t state) {
    cx.fill(r, cx.theme[TOKEN_FILL]);
    cx.ring(r, cx.theme[state == 2 ? TOKEN_RING_ERROR : state == 1 ? TOKEN_RING_FOCUS : TOKEN_RING]);
}

// ---- FieldWidget

std::uint8_t FieldWidget::bind(AppRef app) {
    std::uint8_t level = bind::UNCHANGED;
    // Only the text affects the measured size, so only it asks for a new layout; the other values
    // change just what is painted.
    if (text.eval(app)) level = bind::RELAYOUT;
    if (notice_source && notice_source->eval(app)) level = std::max(level, bind::REPAINT);
    if (invalid && invalid->eval(app)) level = std::max(level, bind::REPAINT);
    if (app_edit && app_edit->caret.eval(app)) level = std::max(level, bind::REPAINT);

    std::optional<strings::Text> next;
    // A notice from the source wins over the local check, which is not run on an empty text.
    if (notice_source && notice_source->get()) next = notice_source->get();
    else if (check && !text.get().empty()) next = check(text.get());
    // The comparison has to come before the move below, which empties next into notice.
    if (next != notice) level = std::max(level, bind::REPAINT);
    notice = std::move(next);
    return level;
}

std::pair<float, float> FieldWidget::measure(const layout::MeasureCx& cx) const {
    const float height = 20.0f;
    if (!cx.metrics) return {2 * pad(), height};
    // A password is measured as its stars: the plain text's glyph widths are never revealed. An empty field is
    // as wide as the placeholder it shows.
    const std::string shown = shown_line(text.get(), password, std::nullopt, false, 0).text;
    float w = cx.metrics->measure(shown, text_size().px());
    // The placeholder counts even when there is text, so the width does not drop below it as soon
    // as something is typed.
    if (placeholder) w = std::max(w, cx.metrics->measure(placeholder->resolve().view(), text_size().px()));
    return {w + 2 * pad(), height};
}

bool FieldWidget::focus_look(bool toolkit_focus) const {
    // In application mode the toolkit's focus is ignored: the field looks focused exactly while
    // the application supplies a caret.
    if (app_edit) return app_edit->caret.get().has_value();
    return toolkit_focus;
}

std::pair<std::optional<std::size_t>, std::optional<Selection>> FieldWidget::caret_selection(std::string_view t,
                                                                                             bool has_focus) const {
    if (!app_edit) {
        if (!has_focus || align == FieldAlign::Center) return {};
        return {edit.cursor(t), edit.selection(t)};
    }
    const auto& pair = app_edit->caret.get();
    if (!pair) return {};
    // Both ends are clamped because the application's offsets may not fit this text. A pair (5, 2)
    // in a longer ASCII text gives caret 2 and selection [2, 5).
    const std::size_t other = cursor::clamp_offset(t, pair->first);
    const std::size_t caret = cursor::clamp_offset(t, pair->second);
    std::optional<Selection> selection;
    if (other != caret) selection = Selection{std::min(other, caret), std::max(other, caret)};
    return {caret, selection};
}

float FieldWidget::text_left(const text::TextMetrics& metrics, const graphics::Rect& r, const ShownLine& shown) const {
    // An empty text starts at the left padding whatever the alignment, which is also where paint
    // puts the lone caret or the placeholder.
    if (shown.text.empty()) return r.x + pad();
    const float px = text_size().px();
    const float icon = search ? SEARCH_ICON_ROOM : 0.0f;
    const float width = metrics.measure(shown.text, px);
    const float caret_w = shown.caret_present ? metrics.measure(CARET_BAR, px) : 0.0f;
    const float right = r.x + r.w - pad() - icon;
    switch (align) {
        // Room for the caret bar is kept after the text, so a caret at the end still fits before
        // the right padding.
        case FieldAlign::Right: return right - width - caret_w;
        case FieldAlign::Center: return r.x + std::floor((r.w - width) / 2);
        case FieldAlign::Left: break;
    }
    if (!shown.caret_present) return r.x + pad();
    // The text scrolls left just enough to keep the caret bar inside the box, never past the caret itself.
    const float cx = metrics.measure(std::string_view(shown.text).substr(0, shown.caret), px);
    const float visible = right - r.x - pad();
    // In a box 100 wide without an icon, 88 is visible. A caret at 120 with a bar 3 wide shifts
    // the text by 35, so the bar ends exactly at the right padding. If the bar is wider than the
    // visible part, the min stops the shift with the caret at the left padding.
    return r.x + pad() - std::min(cx, std::max(0.0f, cx + caret_w - visible));
}

void FieldWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const std::string& t = text.get();
    focused = cx.interaction.focused;
    const bool look = focus_look(focused);
    const bool error = notice.has_value() || (invalid && invalid->get());
    // An error takes the ring colour even while the field is focused.
    paint_field_box(cx, r, error ? 2 : look ? 1 : 0);

    const scale::TextSize size = text_size();
    const float s = size.px();
    const float ty = r.y + std::floor((r.h - s) / 2);
    const tokens::Srgb8 colour = cx.theme[align == FieldAlign::Center ? TOKEN_TEXT_CENTRE : TOKEN_TEXT];
    const auto [caret, selection] = caret_selection(t, focused);
    const ShownLine shown = shown_line(t, password, selection, caret.has_value(), caret.value_or(0));

    // Scrolled text can begin left of the box, so it is clipped. The clip must be popped before
    // the notice is drawn, since that lies below the rectangle.
    cx.canvas.push_clip(layout::physical(r, cx.scale));
    if (!shown.text.empty()) {
        paint_edit_line(cx, shown.text, shown.selection, shown.caret_present, shown.caret, text_left(cx.metrics, r, shown),
                        ty, size, colour);
    } else if (shown.caret_present) {
        // The caret takes the place of the placeholder, which therefore shows only in an empty
        // field without a caret.
        cx.text_str(CARET_BAR, size, false, colour, r.x + pad(), ty);
    } else if (placeholder) {
        cx.text(*placeholder, size, false, cx.theme[TOKEN_PLACEHOLDER], r.x + pad(), ty);
    }
    cx.canvas.pop_clip();

    if (search && !shown.text.empty()) {
        const graphics::Rect icon{r.x + r.w - 18, r.y + std::floor((r.h - 16) / 2), 16, 16};
        if (search->second) cx.art(*search->second, icon);
        else cx.text_str("\u00d7", {12}, false, cx.theme[TOKEN_CLEAR_GLYPH], icon.x + 4, icon.y + 2);
    }
    if (notice) cx.text(*notice, {9}, false, cx.theme[TOKEN_NOTICE], r.x, r.y + r.h + 4);
}

std::optional<Msg> FieldWidget::press(const graphics::Rect& r, const layout::MeasureCx& mcx,
                                      std::pair<float, float> pointer) {
    if (align == FieldAlign::Center || !mcx.metrics) return std::nullopt;
    const std::string& t = text.get();
    // Uses the focus stored by paint, so that text_left yields the same scroll offset as the text
    // on screen.
    const bool has_focus = app_edit ? app_edit->caret.get().has_value() : focused;
    const auto [caret, selection] = caret_selection(t, has_focus);
    const ShownLine shown = shown_line(t, password, selection, caret.has_value(), caret.value_or(0));

    // The candidate offset whose prefix width is closest to the pointer; the earliest wins a tie.
    const float px = text_size().px();
    const float d = pointer.first - text_left(*mcx.metrics, r, shown);
    std::size_t best = 0;
    // Offset 0 is the first candidate, at distance |d|. With characters 6 wide, d = 10 gives gaps
    // 10, 4, 2, 8 and picks the second boundary; d = 9 ties at 3 and keeps the first.
    float best_gap = std::abs(d);
    for (std::size_t at = 0; at < shown.text.size();) {
        at = cursor::next_boundary(shown.text, at);
        const float gap = std::abs(mcx.metrics->measure(std::string_view(shown.text).substr(0, at), px) - d);
        if (gap < best_gap) {
            best = at;
            best_gap = gap;
        }
    }
    // For a password the winner counts stars: the same number of characters of the real text.
    const std::size_t offset = password ? offset_of_char(t, best) : best;
    if (!app_edit) {
        // The own editor takes the caret directly, drops its selection and sends no message; in
        // application mode the offset goes out through place_caret instead.
        edit.caret = offset;
        edit.anchor.reset();
        return std::nullopt;
    }
    return place_caret ? place_caret(offset) : std::nullopt;
}

std::optional<Msg> FieldWidget::edited(std::string next) {
    // The cached text is replaced before on_edit runs, so text.get() already returns the new text,
    // even when no on_edit is set.
    text.set_cached(next);
    return on_edit ? on_edit(next) : std::nullopt;
}

std::optional<Msg> FieldWidget::event(const input::WidgetEvent& e) {
    using E = input::WidgetEvent;
    if (app_edit) {
        if (picture::is_left_click(e)) return app_edit->click;
        return std::nullopt;
    }
    // Edits are made on a copy; comparing it with the stored text afterwards tells whether a key
    // or paste changed anything, so moving the caret reports no edit.
    std::string copy = text.get();
    if (const auto* key = std::get_if<E::Key>(&e.value)) {
        // Nothing of a password ever reaches the clipboard.
        if (password && key->ctrl && (key->key == platform::Key::C || key->key == platform::Key::X)) return std::nullopt;
        auto outcome = edit.handle_key(copy, key->key, {key->ctrl, key->shift, key->alt});
        if (outcome.kind == cursor::KeyOutcome::NotHandled) return std::nullopt;
        // Stored before the comparison because a cut does both: it leaves text for the clipboard
        // and changes the field.
        if (outcome.kind == cursor::KeyOutcome::Copied) copied = std::move(outcome.copied);
        if (copy != text.get()) return edited(std::move(copy));
        return std::nullopt;
    }
    if (const auto* typed = std::get_if<E::Char>(&e.value)) {
        if (edit.type_char(copy, typed->c)) return edited(std::move(copy));
        return std::nullopt;
    }
    if (std::holds_alternative<E::Submit>(e.value)) return submit;
    if (const auto* paste = std::get_if<E::Paste>(&e.value)) {
        // A paste runs through the key table as Ctrl+V with its text supplied, so it obeys the
        // same selection and length rules as typing. It is accepted for passwords too.
        edit.handle_key(copy, platform::Key::V, {true, false, false}, paste->text);
        if (copy != text.get()) return edited(std::move(copy));
    }
    return std::nullopt;
}

tree::WidgetState FieldWidget::state() const {
    tree::WidgetState s;
    // The reported text is masked as on screen, so a password appears here only as stars.
    s.text = shown_line(text.get(), password, std::nullopt, false, 0).text;
    s.selected = app_edit && app_edit->caret.get().has_value();
    return s;
}

// ---- ClearHit

std::optional<Msg> ClearHit::event(const input::WidgetEvent& e) {
    const auto* click = std::get_if<input::WidgetEvent::Click>(&e.value);
    // The message is copied out, not moved, so the button can send it again on the next click.
    if (click && click->button.kind == platform::MouseButton::Kind::Left) return m_msg;
    return std::nullopt;
}

tree::Element ClearHit::element(Msg msg) {
    tree::Common common;
    common.key = id::Segment::name("clear");
    common.layout.width = layout::Size::fixed(16);
    common.layout.height = layout::Size::fixed(16);
    // The offset of 2 and width of 16 match the icon that FieldWidget::paint draws 18 from the
    // right edge; change them together.
    common.layout.right = layout::Anchor{std::nullopt, 2, layout::Edge::Right};
    common.layout.center_y = layout::Anchor{std::nullopt, 0, layout::Edge::CenterY};
    return tree::Element::make(ClearHit(std::move(msg)), std::move(common));
}

// ---- Field

Field Field::search(Msg clear) && {
    std::optional<art::PixelArt> icon;
    std::ifstream in(base::asset_path("cyclopedia/button_clear_search.png"), std::ios::binary);
    if (in) {
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // If the file cannot be opened, icon stays empty and paint draws a multiplication sign
        // instead.
        icon = art::PixelArt::decode(bytes);
    }
    widget.search.emplace(std::move(clear), std::move(icon));
    // A placeholder set before this call is kept, and one set later replaces this default.
    if (!widget.placeholder) widget.placeholder = strings::Text(SEARCH_PLACEHOLDER);
    return std::move(*this);
}

tree::Element Field::into() && {
    // The clear message is copied first because the next statement moves the whole widget away.
    std::optional<Msg> clear = widget.search ? std::optional<Msg>(widget.search->first) : std::nullopt;
    tree::Element element(std::move(common), std::make_unique<FieldWidget>(std::move(widget)));
    if (clear) element.common.children.push_back(ClearHit::element(std::move(*clear)));
    return element;
}

}  // namespace kemu::ui::widgets::field
