#pragma once
// How every charm record stands: an object holding exactly its fields (each once) or an array holding them all
// in order, its refusals describing what was found ("invalid type: ..., expected ...", "missing field `...`",
// "unknown field `...`, expected ...", "invalid length ..."). Private to the charm readers.

#include <string_view>

#include "game/cyclopedia/readers.hpp"

namespace kemu::game::cyclopedia::charms {

constexpr readers::Shape charm_shape(std::string_view what) {
    return {.name = what, .wording = readers::Wording::Described, .duplicates = json::Duplicates::Refuse,
            .unknown = readers::Unknown::Refuse, .array_form = true, .shortest = std::nullopt};
}

}  // namespace kemu::game::cyclopedia::charms
