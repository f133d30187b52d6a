/*
 * Keeps the opaque box found by scanning a picture's pixels, so that later paints of the same key
 * only look it up, until follow sees another pair of asset pointers and empties the map.
 */
#include "client/app/battle/outfit_bounds.hpp"

namespace vandel::app::battle {

void OutfitBounds::follow(const kemu::dat::Things* things, const kemu::dat::spr::Sprites* sprites) {
    if (things == m_things && sprites == m_sprites) return;
    m_bounds.clear();
    m_things = things;
    m_sprites = sprites;
}

std::optional<frame::PixelBounds> OutfitBounds::bounds(const kemu::dat::spr::Sprites& sprites,
                                                       const kemu::dat::ThingType& type, Kind kind, std::uint16_t id,
                                                       frame::Pattern pattern) {
    const Key key{kind, id, pattern.x, pattern.y, pattern.z};
    // An empty optional is a hit too: a picture with nothing opaque is not scanned again.
    if (const auto found = m_bounds.find(key); found != m_bounds.end()) return found->second;
    return m_bounds.emplace(key, frame::thing_alpha_bounds(sprites, type, pattern)).first->second;
}

}  // namespace vandel::app::battle
