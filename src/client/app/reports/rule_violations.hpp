#pragma once
// Text helpers the report windows share with the lists that show names in narrow columns.

#include <functional>
#include <string>
#include <string_view>

namespace vandel::app::reports {

// The text itself when `measure` (its width at text size 10) says it fits `max_width`; otherwise the longest
// prefix of whole characters followed by "..." that fits, found by bisection; the empty text when "..." alone
// does not fit.
std::string ellipsize_with(std::string_view text, float max_width,
                           const std::function<float(std::string_view)>& measure);

}  // namespace vandel::app::reports
