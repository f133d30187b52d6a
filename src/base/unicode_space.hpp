#pragma once
// Unicode white space (the White_Space property) in UTF-8 text, for trimming and comparing what players type.

#include <cstddef>
#include <string>
#include <string_view>

namespace kemu::base {

// The length in bytes of the white-space character starting at `at`, or 0.
std::size_t unicode_space_at(std::string_view s, std::size_t at);
// The text without white space at either end.
std::string_view trim_unicode(std::string_view s);
// The text without any white space.
std::string without_unicode_space(std::string_view s);

}  // namespace kemu::base
