#pragma once
// The update gate's window: built by the login roots while the gate is up.

#include <optional>
#include <string>
#include <string_view>

#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::update_gate {

// One line of the gate window: text size 12, vertically centred in a 16 px row.
kemu::ui::tree::Element line(kemu::ui::strings::Text text);

// The gate: heading, advice, the latest and this build's version when the latest is known, and the download
// address as a link when the launcher was missing. Its height is px(16) + 92, plus 40 for each of the two
// optional blocks.
kemu::ui::tree::RootSpec update_root_for(std::string_view build_version, const std::optional<std::string>& latest,
                                         const std::optional<std::string>& download);

}  // namespace vandel::app::update_gate
