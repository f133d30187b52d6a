#pragma once
// The visible pixel bounds of what the battle rows show (an outfit, an item look, the shimmer of the
// invisible), by kind, type and frame, each computed once: a row's picture is fitted into its square by them.
// Emptied when the type table or the sprite store it was filled from is replaced (a new asset load).
// UI thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

#include "client/frame/sprite_cells.hpp"

namespace vandel::app::battle {

class OutfitBounds {
public:
    enum class Kind : std::uint8_t { Outfit, Item, Effect };

    // Forgets every bounds when `things` or `sprites` is not the pair the cache was filled from.
    void follow(const kemu::dat::Things* things, const kemu::dat::spr::Sprites* sprites);
    // The opaque box of layer 0, phase 0 of that pattern of the type; none when nothing of it is opaque.
    std::optional<frame::PixelBounds> bounds(const kemu::dat::spr::Sprites& sprites, const kemu::dat::ThingType& type,
                                             Kind kind, std::uint16_t id, frame::Pattern pattern);

private:
    using Key = std::tuple<Kind, std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    std::map<Key, std::optional<frame::PixelBounds>> m_bounds;
    const void* m_things = nullptr;
    const void* m_sprites = nullptr;
};

}  // namespace vandel::app::battle
