#include "game/cyclopedia/message.hpp"

namespace kemu::game::cyclopedia {

std::optional<CyclopediaMsg> parse(std::string_view text) {
    if (text.size() > max_text_bytes) return std::nullopt;
    return CyclopediaMsg{std::string(text)};
}

}  // namespace kemu::game::cyclopedia
