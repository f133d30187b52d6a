#pragma once
// The toolkit's name for the full Unicode case mapping, which lives in base so that the game's readers (the
// charm's monster keys) share it.

#include "base/case_mapping.hpp"

namespace kemu::ui::case_mapping {

using base::case_mapping::lower;
using base::case_mapping::upper;

}  // namespace kemu::ui::case_mapping
