#pragma once
// A parsed cyclopedia answer. The game state only stores and moves it; its fields arrive with the
// cyclopedia parser.

namespace kemu::game::cyclopedia {

struct CyclopediaMsg {
    bool operator==(const CyclopediaMsg&) const = default;
};

}  // namespace kemu::game::cyclopedia
