#pragma once
// The hover tooltip's box: a title line and an optional body below it.

#include <optional>
#include <string_view>
#include <utility>

#include "ui/paint.hpp"
#include "ui/text.hpp"

namespace kemu::ui::widgets::tooltip {

// (width, height) in logical px.
std::pair<float, float> tooltip_size(const text::TextMetrics& metrics, std::string_view title,
                                     std::optional<std::string_view> body);
// Queues the box and its lines in the current layer; `lead` sets the title in bold.
void paint_tooltip_lead(paint::PaintCx& cx, const graphics::Rect& rect, std::string_view title,
                        std::optional<std::string_view> body, bool lead);

}  // namespace kemu::ui::widgets::tooltip
