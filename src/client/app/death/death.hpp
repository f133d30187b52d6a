#pragma once
// The death dialog: what the character's death costs and the choice between resuming and logging out.
// Runs on the UI thread.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/tree/tree.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app::death {

// The dialog's paragraphs before wrapping: a blessed death 447, 449, 450; otherwise 446, then 448 with the
// reduction (100 - percent) when the penalty is below 100, then 450.
std::vector<std::string> death_paragraphs(bool blessed, std::uint8_t percent);

// The root "death".
kemu::ui::tree::RootSpec death_root(bool blessed, std::uint8_t percent, const kemu::ui::text::TextMetrics& metrics);

}  // namespace vandel::app::death
