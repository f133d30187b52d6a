#pragma once
// Banners: a framed notice of one line with an optional row of action buttons under it, and the undo banner,
// a notice with an "Undo" button and a countdown line that sends its expiry message once, 5 s after the
// countdown started, so the application can make a pending removal final.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ui/widgets/button.hpp"
#include "ui/widgets/window.hpp"

namespace kemu::ui::widgets::banner {

using strings::Text;
using tree::Element;

inline constexpr std::chrono::seconds UNDO_TIME{5};

// Kind "banner": the window frame without a title rule; takes clicks so they do not fall through.
struct BannerFrame final : tree::Widget {
    std::string_view kind() const override { return "banner"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override { window::paint_frame(cx, r, false, false); }
    std::uint8_t hit() const override { return input::Solid; }
};

// Kind "undo_banner".
struct UndoFrame final : tree::Widget {
    std::optional<Msg> msg;  // the expiry message, taken out when sent
    input::Instant start;
    float remaining = 1;  // the share of the countdown left

    std::string_view kind() const override { return "undo_banner"; }
    // Shrinks the countdown; on the first frame at or after 5 s, hands out the expiry message, once.
    std::optional<Msg> tick(input::Instant now) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
};

struct Banner : Builder<Banner> {
    std::vector<Element> actions;
    Text text;

    explicit Banner(Text text) : text(std::move(text)) {}
    // An action button, in order.
    Banner action(button::Button b) && {
        actions.push_back(std::move(b));
        return std::move(*this);
    }
    // A column of the text and, with actions, a row of them at the right under it.
    Element build() &&;
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

struct UndoBanner : Builder<UndoBanner> {
    std::optional<std::string> highlight;  // the part of the message to show in white (a name)
    Text text;
    Msg undo;
    std::optional<Msg> expire;
    input::Instant start;  // kept by the application, so building the banner again does not restart it

    // A row: the message, a filler, the "Undo" button (named "undo").
    Element build() &&;
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

// The message of an undo banner: the first occurrence of a non-empty `highlight` in white (named "name") between
// the text before and after it in the normal tone (each left out when empty); otherwise the whole text.
Element undo_message(const Text& text, const std::optional<std::string>& highlight);

}  // namespace kemu::ui::widgets::banner
