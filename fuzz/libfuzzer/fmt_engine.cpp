// fmt's formatting engine for the libFuzzer build. Every file is told that the engine comes from the fmt
// library (src/base/fmt_extern.hpp), but clang names the declared instantiation differently from the
// one g++ built into that library, so clang-built harnesses would not link. This defines it under
// clang's name; it is a template instantiation, so it stands beside the library's without a clash.

#include <fmt/format.h>

FMT_BEGIN_NAMESPACE
namespace detail {
template FMT_API void vformat_to<char>(buffer<char>&, basic_string_view<char>,
                                       basic_format_args<FMT_BUFFER_CONTEXT(char)>, locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
