#pragma once
// The outfit window's two widgets: a picture the application's painter draws from a picture code (the
// preview, an outfit, a preset), clickable when it has a message, and the scrolling well that holds the
// outfit or preset page and turns the wheel into scroll messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/widgets/builder.hpp"

namespace vandel::app::outfit {

// Picture codes: the letter in the high byte, the index in the low 24 bits.
inline constexpr std::uint32_t preview_picture = std::uint32_t{'Q'} << 24;
inline constexpr std::uint32_t outfit_picture = std::uint32_t{'R'} << 24;
inline constexpr std::uint32_t preset_picture = std::uint32_t{'S'} << 24;

struct OutfitPic final : kemu::ui::tree::Widget {
    std::optional<kemu::ui::Msg> message;  // also makes the picture a pointer target
    kemu::ui::bind::Prop<bool> selected{false};
    std::uint32_t picture = 0;

    std::string_view kind() const override { return "picture"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
    kemu::ui::tree::WidgetState state() const override;
};

// (first row, rows per page, total rows)
using ScrollTriple = std::array<std::size_t, 3>;

struct OutfitWell final : kemu::ui::tree::Widget {
    kemu::ui::bind::Prop<ScrollTriple> scroll{ScrollTriple{0, 1, 0}};
    kemu::ui::Msg later;    // the wheel towards later rows
    kemu::ui::Msg earlier;  // the wheel towards earlier rows
    bool border = false;

    OutfitWell(kemu::ui::Msg later, kemu::ui::Msg earlier) : later(std::move(later)), earlier(std::move(earlier)) {}
    std::string_view kind() const override { return "group"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    void paint_over(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    bool scrollable() const override { return true; }
    std::uint8_t hit() const override;
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

}  // namespace vandel::app::outfit
