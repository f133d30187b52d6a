#pragma once
// Unicode scalars of UTF-8 text, as the interface counts characters. A byte that does not start a valid
// sequence counts as one scalar (read as U+FFFD) and is kept as it is.

#include <cstddef>
#include <string_view>
#include <vector>

#include "graphics/utf8.hpp"

namespace kemu::ui {

using graphics::is_white_space;  // the full Unicode White_Space set
using graphics::next_char;

// The byte offset where every scalar starts, followed by text.size().
std::vector<std::size_t> scalar_starts(std::string_view text);

// The text without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);
// The text without Unicode white space at its end.
std::string_view trim_white_space_end(std::string_view text);

}  // namespace kemu::ui
