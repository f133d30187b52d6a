#pragma once
// Turning one frame's queues into the painter's quads, in the frame's drawing order: background, map,
// light map, overhead lists, then the 36 bands (fills, images, texts within each). Needs no GPU, so the
// preparation of a frame can be measured and tested on its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "graphics/font.hpp"
#include "graphics/layers.hpp"
#include "graphics/painter.hpp"

namespace kemu::graphics {

// The regular face and the optional ones; a style whose face is missing uses the regular face.
struct FaceSet {
    const Font* regular = nullptr;
    const Font* oblique = nullptr;
    const Font* bold = nullptr;
    const Font& face(FontStyle style) const;
};

// The scissor of a clip: edges clamped to the frame and truncated to whole pixels.
Scissor scissor_from_clip(const Rect& clip, std::uint32_t width, std::uint32_t height);

// Where a background image of tw x th lands to cover a W x H frame, centred, keeping its aspect ratio.
Rect background_cover(std::uint32_t frame_width, std::uint32_t frame_height, std::uint32_t tw, std::uint32_t th);

// Draws world sprites, each destination mapped through `place` (identity for the direct path), leaving out
// those `hidden` marks (see map_cull.hpp).
void paint_world_sprites(Painter& painter, std::span<const PlacedSprite> sprites, const Texture& atlas,
                         const std::function<Rect(const Rect&)>& place, const std::vector<bool>* hidden = nullptr);

struct FrameScene {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    const DrawQueues* queues = nullptr;
    FaceSet faces;
    const Texture* sprite_atlas = nullptr;
    // Step 1: the background, when shown and loaded, and the size of the picture in its texture's top-left
    // corner (the texture's own when 0).
    const Texture* background = nullptr;
    std::uint32_t background_width = 0;
    std::uint32_t background_height = 0;
    // Step 2: the composed map (drawn from `map_source` into `map_area`), or none for the direct path.
    const Texture* composed_map = nullptr;
    Rect map_source;
    Rect map_area;
    // On the direct path: the world sprites that cannot be seen, by index; none draws them all.
    const std::vector<bool>* world_hidden = nullptr;
    // Step 3: the light map's texture, its source size in cells, destination and clip.
    const Texture* light = nullptr;
    Rect light_dest;
    Rect light_clip;
    // Overhead images by key; null when the key holds no image.
    std::function<const Texture*(std::uint64_t)> keyed_image;
};

// Appends the whole frame to a begun painter pass.
void paint_frame(Painter& painter, const FrameScene& scene);

}  // namespace kemu::graphics
