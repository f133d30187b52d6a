#pragma once
// Small parts the cyclopedia's pages share: their default label (size 10, regular, left-aligned) in a tone, and
// an item's picture reference for one item of a kind. UI thread.

#include <cstdint>

#include "ui/strings.hpp"
#include "ui/tree.hpp"
#include "ui/widgets/label.hpp"

namespace vandel::windows::cyclopedia {

inline kemu::ui::tree::Element page_label(kemu::ui::strings::Text text,
                                          kemu::ui::widgets::label::Tone tone = kemu::ui::widgets::label::Tone::Normal) {
    return kemu::ui::widgets::label::Label::of(std::move(text)).text_size(10).tone(tone);
}

// What a picture of one item of `id` shows (the count in the high bits, as the sprite painter reads it).
inline std::uint64_t one_item(std::uint16_t id) { return std::uint64_t{id} | std::uint64_t{1} << 16; }

}  // namespace vandel::windows::cyclopedia
