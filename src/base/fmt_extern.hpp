#pragma once
// fmt's formatting engine is compiled once, in the fmt library. Without this declaration every file that
// logs would instantiate and optimise the whole engine again, since spdlog formats through it directly;
// the build passes this header to every C++ file.

#include <fmt/core.h>

#ifndef FMT_HEADER_ONLY
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to<char>(buffer<char>&, basic_string_view<char>,
                                              basic_format_args<FMT_BUFFER_CONTEXT(char)>, locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif
