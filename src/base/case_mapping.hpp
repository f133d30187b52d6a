#pragma once
// Full Unicode case mapping in the root locale (no language's special rules, the same result on every
// desktop). ICU is loaded only when a text holds more than ASCII: ASCII maps the same either way, and most
// screens show nothing else, so the client starts without loading ICU and its data.

#include <string>
#include <string_view>

namespace kemu::base::case_mapping {

// The text upper-cased ("ß" becomes "SS"); unchanged when ICU cannot be loaded or fails.
std::string upper(std::string_view text);
// The text lower-cased; unchanged when ICU cannot be loaded or fails.
std::string lower(std::string_view text);

}  // namespace kemu::base::case_mapping
