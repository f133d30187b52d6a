/*
 * Walks a frame's queues and issues painter calls, so the order of calls alone decides what lies
 * on top. paint_frame drives it: it reads the scene, skips steps whose texture is null, and passes
 * clips through one Clipper and texts through one helper shared by the overhead lists and the
 * bands. The painter's current clip is state that persists between calls, so queued entries drawn
 * in steps 4 and 5 set their own first. The geometry helpers are pure functions that touch no
 * painter.
 */
#include "graphics/frame_paint.hpp"

#include <algorithm>
#include <cmath>

#include <utility>  // numeric.hpp uses std::cmp_less without including it

#include "base/numeric.hpp"

namespace kemu::graphics {

// A missing oblique or bold face falls through to the regular one, which is dereferenced without a
// test and so must be set before any text is drawn.
const Font& FaceSet::face(FontStyle style) const {
    if (style == FontStyle::Oblique && oblique != nullptr) return *oblique;
    if (style == FontStyle::Bold && bold != nullptr) return *bold;
    return *regular;
}

Scissor scissor_from_clip(const Rect& clip, std::uint32_t width, std::uint32_t height) {
    // The edges are clamped as they are; only the origin and the extent are truncated, so a clip with
    // fractional edges never gains the pixel its right or bottom edge only touches.
    const auto clamp_to = [](float v, std::uint32_t max) { return std::clamp(v, 0.0f, static_cast<float>(max)); };
    // Clamping both edges before subtracting shortens a clip that starts outside the frame: x =
    // -20 with w = 50 gives left 0, right 30 and a width of 30, not 50.
    const float left = clamp_to(clip.x, width);
    const float right = clamp_to(clip.x + clip.w, width);
    const float top = clamp_to(clip.y, height);
    const float bottom = clamp_to(clip.y + clip.h, height);
    // With x = 10.5 and w = 5.25 the edges are 10.5 and 15.75, so the origin becomes 10 and the
    // extent 5, covering pixels 10 to 14.
    return {base::saturating_cast<std::uint32_t>(left), base::saturating_cast<std::uint32_t>(top),
            base::saturating_cast<std::uint32_t>(right - left), base::saturating_cast<std::uint32_t>(bottom - top)};
}

Rect background_cover(std::uint32_t frame_width, std::uint32_t frame_height, std::uint32_t tw, std::uint32_t th) {
    const float fw = static_cast<float>(frame_width);
    const float fh = static_cast<float>(frame_height);
    // A size of 0 counts as 1, which keeps the divisions below finite.
    const float w = static_cast<float>(std::max<std::uint32_t>(tw, 1));
    const float h = static_cast<float>(std::max<std::uint32_t>(th, 1));
    // The larger ratio fills both axes. A 400 x 400 picture in an 800 x 600 frame has ratios 2 and
    // 1.5; scaled by 2 it is 800 x 800, placed at y = -100 so that 100 pixels fall off at the top
    // and at the bottom.
    const float c = std::max(fw / w, fh / h);
    return {(fw - w * c) / 2.0f, (fh - h * c) / 2.0f, w * c, h * c};
}

void paint_world_sprites(Painter& painter, std::span<const PlacedSprite> sprites, const Texture& atlas,
                         const std::function<Rect(const Rect&)>& place, const std::vector<bool>* hidden) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Marks match sprites by index, so the list must be in the order of `sprites`; a sprite
        // past its end is drawn.
        if (hidden != nullptr && i < hidden->size() && (*hidden)[i]) continue;
        const PlacedSprite& s = sprites[i];
        const Rect dst = place ? place(s.dest) : s.dest;
        switch (s.kind) {
            case SpriteKind::Tint: painter.draw_texture(atlas, dst, s.source, s.color); break;
            case SpriteKind::Silhouette: painter.draw_texture_silhouette(atlas, dst, s.source, s.color); break;
            // An aura passes a fixed unit rectangle as its source and ignores the sprite's own.
            case SpriteKind::Aura: painter.draw_texture_aura_part(atlas, dst, {0, 0, 1, 1}, s.color); break;
        }
    }
}

namespace {

struct Clipper {
    Painter& painter;
    std::uint32_t width;
    std::uint32_t height;
    void operator()(const std::optional<Rect>& clip) const {
        // An entry without a clip lifts the previous entry's clip instead of inheriting it.
        painter.set_clip(clip ? std::optional<Scissor>(scissor_from_clip(*clip, width, height)) : std::nullopt);
    }
};

void paint_texts(Painter& painter, const Clipper& clip, const FaceSet& faces, std::span<const TextEntry> texts,
                 std::span<const FontStyle> styles) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextEntry& t = texts[i];
        // Styles run parallel to the texts; a text past the end of the list is Regular.
        const FontStyle style = i < styles.size() ? styles[i] : FontStyle::Regular;
        clip(t.clip);
        // The outline goes first so that the text itself is painted over it.
        if (t.outline) painter.draw_text_outline(faces.face(style), t.text, *t.outline, t.size, t.x, t.y);
        painter.draw_text(faces.face(style), t.text, t.color, t.size, t.x, t.y);
    }
}

}  // namespace

void paint_frame(Painter& painter, const FrameScene& scene) {
    const Clipper clip{painter, scene.width, scene.height};
    const DrawQueues& q = *scene.queues;
    constexpr Color white{1, 1, 1, 1};

    // 1. The background covers the whole frame, cropped evenly on the axis that overflows.
    if (scene.background != nullptr) {
        const Texture& bg = *scene.background;
        // The same size sets both the scale and the source rectangle, so texture space outside the
        // picture neither shows nor shifts the centring.
        const std::uint32_t w = scene.background_width != 0 ? scene.background_width : bg.width;
        const std::uint32_t h = scene.background_height != 0 ? scene.background_height : bg.height;
        painter.draw_texture(bg, background_cover(scene.width, scene.height, w, h),
                             {0, 0, static_cast<float>(w), static_cast<float>(h)}, white);
    }

    // 2. The map: the composed image, or every world sprite at its own place.
    if (scene.composed_map != nullptr) {
        painter.draw_texture(*scene.composed_map, scene.map_area, scene.map_source, white);
    } else if (scene.sprite_atlas != nullptr) {
        paint_world_sprites(painter, q.world, *scene.sprite_atlas, nullptr, scene.world_hidden);
    }

    // 3. The light map, multiplied over its rectangle under its clip.
    if (scene.light != nullptr) {
        const Rect frame{0, 0, static_cast<float>(scene.width), static_cast<float>(scene.height)};
        clip(intersect_clip(frame, scene.light_clip));
        painter.draw_texture_multiply(
            *scene.light, scene.light_dest,
            {0, 0, static_cast<float>(scene.light->width), static_cast<float>(scene.light->height)});
        clip(std::nullopt);
    }

    // 4. The overhead lists: fills, keyed images, atlas sprites, texts.
    for (const FillEntry& f : q.overhead.fills) {
        clip(f.clip);
        painter.fill_rect(f.area, f.color);
    }
    for (const KeyedImageEntry& image : q.overhead.images) {
        const Texture* texture = scene.keyed_image ? scene.keyed_image(image.key) : nullptr;
        // Skipped before its clip is set; with no lookup function every keyed image is skipped.
        if (texture == nullptr) continue;
        clip(image.clip);
        painter.draw_texture(*texture, image.dest, image.source, image.color);
    }
    if (scene.sprite_atlas != nullptr) {
        for (const ImageEntry& s : q.overhead.sprites) {
            clip(s.clip);
            painter.draw_texture(*scene.sprite_atlas, s.dest, s.source, {1, 1, 1, s.alpha});
        }
    }
    paint_texts(painter, clip, scene.faces, q.overhead.texts, q.overhead.styles);

    // 5. The 36 bands in painting order; within a band fills, then images, then texts.
    for (std::size_t i = 0; i < layer_count; ++i) {
        const Band& band = q.band(i);
        for (const FillEntry& f : band.fills) {
            clip(f.clip);
            painter.fill_rect(f.area, f.color);
        }
        if (scene.sprite_atlas != nullptr) {
            for (const ImageEntry& image : band.images) {
                clip(image.clip);
                painter.draw_texture(*scene.sprite_atlas, image.dest, image.source, {1, 1, 1, image.alpha});
            }
        }
        paint_texts(painter, clip, scene.faces, band.texts, band.styles);
    }
    // Steps 1 and 2 set no clip of their own, so the last entry's clip must not stay behind on the
    // painter.
    clip(std::nullopt);
}

}  // namespace kemu::graphics
