#pragma once
// UTF-8 decoding where every invalid sequence becomes U+FFFD (names in the type file).

#include <string>
#include <string_view>

namespace kemu::dat {

// Each maximal ill-formed subpart is replaced by one U+FFFD, as the Unicode standard recommends.
std::string utf8_lossy(std::string_view bytes);

}  // namespace kemu::dat
