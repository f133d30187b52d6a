#pragma once
// The houses' messages of the cyclopedia window (select, filter, scroll, terms, confirm, retry, dismiss,
// refresh), applied by the window's dispatcher. UI thread.

#include "client/app/cyclopedia/cyclopedia_msg.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::cyclopedia::houses {

// Applies a house message; false for a message that is not the houses'.
bool apply_house_message(app::Core& core, const cyclopedia::CyclopediaMsg& msg);

}  // namespace vandel::app::cyclopedia::houses
