/*
 * Paints the console's widgets from values bound beforehand. Each bind call evaluates its property
 * against the app and turns the result into a repaint request or none; painting then reads back
 * the property's last value without touching the app. A console row is first cut by row_parts, so
 * that its highlighted head and the rest can take different colours. The scroll bar's place comes
 * from scrollbar_strip in the panel code, and its numbers from the bound triple.
 */
#include "client/chat_model/console/console_widgets.hpp"

#include <algorithm>
#include <cmath>

#include "client/chat_model/console/panel.hpp"
#include "ui/scale.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace vandel::chat_model::console {

namespace {

using kemu::graphics::Rect;
using Srgb8 = ku::tokens::Srgb8;

// Theme tokens: panel fill and its frame, the tab rule, the grip bar, member tones and the loot head.
constexpr std::size_t kFill = 0, kFrameA = 1, kFrameB = 2, kRule = 52, kGrip = 53, kMember = 88, kLootHead = 89,
                      kInvited = 90;
constexpr ku::scale::TextSize kRowText{10};

}  // namespace

void ChatFrame::paint(ku::paint::PaintCx& cx, const Rect& r) {
    cx.fill(r, cx.theme[kFill]);
    cx.inset(r, cx.theme[kFrameA], cx.theme[kFrameB], 2);
    cx.rule(cx.theme[kRule], r.x + 6, r.y + 26, std::max(0.0f, r.w - 12));
}

std::uint8_t ChatGrip::bind(ku::AppRef app) { return resizing.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void ChatGrip::paint(ku::paint::PaintCx& cx, const Rect& r) {
    if (!resizing.value_or(false) && !cx.interaction.hovered) return;
    cx.fill({r.x, r.y + 3, r.w, 2}, cx.theme[kGrip]);
}

std::uint8_t ChatHistoryView::bind(ku::AppRef app) {
    return scroll.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED;
}

void ChatHistoryView::paint_over(ku::paint::PaintCx& cx, const Rect& r) {
    const auto* triple = scroll.last();
    // Two things can be absent here: the pointer to a last value, and the triple inside it. Either
    // way no bar is painted.
    if (!triple || !*triple) return;
    const auto [first, visible, total] = **triple;
    ku::widgets::scrollbar::paint_scrollbar(cx, scrollbar_strip(r), first, visible, total);
}

std::uint8_t ChatLine::bind(ku::AppRef app) { return row.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

std::vector<RowPart> row_parts(const ChatRow& row) {
    const std::size_t n = row.text.size();
    if (!row.span) return n ? std::vector<RowPart>{{0, n, false}} : std::vector<RowPart>{};
    // Limits the span to the text, so the substr calls in paint stay in range. With 10 bytes of
    // text, a span of 4 to 20 highlights 4 to 10, and one of 12 to 15 leaves a single plain part,
    // 0 to 10.
    const std::size_t a = std::min(row.span->first, n), b = std::clamp(row.span->second, a, n);
    std::vector<RowPart> parts;
    for (const RowPart p : {RowPart{0, a, false}, RowPart{a, b, true}, RowPart{b, n, false}}) {
        if (p.to > p.from) parts.push_back(p);
    }
    return parts;
}

void ChatLine::paint(ku::paint::PaintCx& cx, const Rect& r) {
    const auto* shown = row.last();
    if (!shown || !*shown) return;
    const ChatRow& line = **shown;
    const float px = kRowText.px();
    const float y = r.y + std::floor((r.h - px) / 2.0f);
    const std::string_view text = line.text;
    for (const RowPart& part : row_parts(line)) {
        // Each part starts at the measured width of the text before it, so leaving out an empty
        // part shifts nothing.
        const float x = r.x + cx.metrics.measure(text.substr(0, part.from), px);
        const Srgb8 colour = part.highlighted ? cx.theme[kLootHead] : Srgb8::from_word(line.colour);
        cx.text_str(text.substr(part.from, part.to - part.from), kRowText, false, colour, x, y);
    }
}

std::optional<ku::Msg> MemberName::event(const ku::input::WidgetEvent& e) {
    if (ku::widgets::picture::is_left_click(e)) return message;
    return std::nullopt;
}

void MemberName::paint(ku::paint::PaintCx& cx, const Rect& r) {
    const float px = kRowText.px();
    const float y = r.y + std::floor((r.h - px) / 2.0f);
    cx.text_str(label, kRowText, false, cx.theme[invited ? kInvited : kMember], r.x, y);
    // The comma keeps the confirmed tone even after an invited name.
    if (comma) cx.text_str(", ", kRowText, false, cx.theme[kMember], r.x + cx.metrics.measure(label, px), y);
}

}  // namespace vandel::chat_model::console
