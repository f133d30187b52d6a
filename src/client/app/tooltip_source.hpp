#pragma once
// A feature's tooltip text as it answers among the application tooltip's sources (app::TooltipSources): a
// text decides, with a first line that is not a lead line; none leaves the point to the next source.

#include <optional>
#include <string>
#include <utility>

namespace vandel::app {

inline bool answer_tooltip(std::optional<std::string> text, std::optional<std::pair<std::string, bool>>& tooltip) {
    if (!text) return false;
    tooltip.emplace(std::move(*text), false);
    return true;
}

}  // namespace vandel::app
