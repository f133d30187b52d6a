#pragma once
// Small parts the cyclopedia's pages share: their default label (size 10, regular, left-aligned) in a tone, a
// part pinned at its place, the columns of the list-and-detail pages, and an item's picture reference for one
// item of a kind. UI thread.

#include <cstdint>

#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/placed.hpp"

namespace vandel::app::cyclopedia {

inline kemu::ui::tree::Element page_label(kemu::ui::strings::Text text,
                                          kemu::ui::widgets::label::Tone tone = kemu::ui::widgets::label::Tone::Normal) {
    return kemu::ui::widgets::label::Label::of(std::move(text)).text_size(10).tone(tone);
}

// A part pinned at (x, y) of its page.
inline kemu::ui::tree::Element at(kemu::ui::tree::Element e, float x, float y) {
    return kemu::ui::widgets::pinned(std::move(e), x, y);
}

// The items and spells pages: the list column at the left (its rows a scroll bar narrower), the detail at the right.
namespace list_detail {
inline constexpr float left_width = 200, row_width = 191, right_x = 208, right_width = 480;
}

// What a picture of one item of `id` shows (the count in the high bits, as the sprite painter reads it).
inline std::uint64_t one_item(std::uint16_t id) { return std::uint64_t{id} | std::uint64_t{1} << 16; }

}  // namespace vandel::app::cyclopedia
