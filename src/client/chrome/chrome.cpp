/*
 * Draws the HUD's wells, grips and bars by queuing plain rectangles and text, back to front: a
 * later fill covers an earlier one, so the order of the calls is part of the look. The bars share
 * one way of turning a fraction into a filled width and one way of placing a label. The two
 * progress bars first try the art held in a per-thread slot and fall back to flat fills while that
 * slot is empty.
 */
#include "client/chrome/chrome.hpp"

#include <algorithm>
#include <cmath>

#include "client/frame/outlined_text.hpp"
#include "graphics/renderer.hpp"
#include "ui/tokens.hpp"

namespace vandel::chrome {
namespace {

thread_local std::shared_ptr<const PixelArt> PROGRESSBAR;
thread_local std::uint32_t PROGRESSBAR_ART_BORDER = 2;

constexpr float kLabelSize = 9.0f;

Color black() { return Color::from_srgb8(0, 0, 0, 1.0f); }

// The filled part of a bar; the fraction is held to 0..1 (a NaN fills nothing).
Rect filled_part(const Rect& rect, float fraction) {
    // NaN is caught first because std::clamp would hand it back unchanged. A fraction of 0.25 on a
    // bar 80 wide fills 20 pixels, and 1.5 fills all 80.
    const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    return {rect.x, rect.y, f * rect.w, rect.h};
}

// Where a label goes: centred across, and centred down on a digit's ink, whatever the label's own glyphs.
std::pair<float, float> label_position(const Renderer& renderer, const Rect& rect, std::string_view label) {
    const float w = renderer.measure_text(label, kLabelSize);
    const float x = rect.x + (rect.w - w) / 2.0f;
    const std::optional<Rect> ink = renderer.text_ink_bounds("0", kLabelSize);
    // Subtracting the ink's own top cancels the gap between the text origin and the digit: a rect
    // at y 10, 12 high, with ink 7 high starting at 2, gives 10 + 2.5 - 2 = 10.5.
    const float y = ink ? rect.y + (rect.h - ink->h) / 2.0f - ink->y : rect.y + 0.5f;
    return {x, y};
}

// The art version of a progress bar over `over`; false when there is no art to draw.
bool progressbar_art(Renderer& renderer, const Rect& over, const Rect& filled, const Color& fill) {
    if (!PROGRESSBAR) return false;
    renderer.queue_fill(filled, fill);
    // The tint repeats the rect and colour of the fill just queued, so translucent art over the
    // filled part blends with the fill colour.
    draw_nine_slice_repeated(renderer, *PROGRESSBAR, over, PROGRESSBAR_ART_BORDER, std::pair{filled, fill});
    return true;
}

}  // namespace

Color progress_track() { return kemu::ui::tokens::client_theme()[16].to_color(); }
Color sunken_shadow() { return kemu::ui::tokens::client_theme()[5].to_color(); }
Color sunken_light() { return kemu::ui::tokens::client_theme()[6].to_color(); }

void set_progressbar_art(std::shared_ptr<const PixelArt> art) { PROGRESSBAR = std::move(art); }

void hud_sunken(Renderer& renderer, const Rect& rect, const Color& fill) {
    const auto [x, y, w, h] = rect;
    renderer.queue_fill(rect, fill);
    renderer.queue_fill({x, y, w, 1}, sunken_shadow());
    renderer.queue_fill({x, y, 1, h}, sunken_shadow());
    // The light edges come after the dark ones and so take the two corners they share, top right
    // and bottom left.
    renderer.queue_fill({x, y + h - 1, w, 1}, sunken_light());
    renderer.queue_fill({x + w - 1, y, 1, h}, sunken_light());
}

void draw_resize_bar(Renderer& renderer, const Rect& rect, bool active) {
    // Written as a negated test so that a NaN width is refused too; a panel 6 wide or less has no
    // room between the 3-pixel insets.
    if (!(rect.w - 6.0f > 0.0f)) return;
    renderer.queue_fill({rect.x + 3, rect.y + rect.h - 3, rect.w - 6, 3},
                        Color::from_srgb8(255, 255, 255, active ? 0.53f : 0.16f));
}

void draw_bar(Renderer& renderer, const Rect& rect, const Color& fill, std::optional<std::string_view> label,
              const Color& label_colour, float fraction) {
    renderer.queue_fill(rect, progress_track());
    renderer.queue_fill(filled_part(rect, fraction), fill);
    if (label) {
        const auto [x, y] = label_position(renderer, rect, *label);
        renderer.queue_text(*label, label_colour, x, y, kLabelSize);
    }
}

void draw_progressbar_bordered(Renderer& renderer, const Rect& rect, const Color& fill, float fraction) {
    // The frame lies outside the caller's rect: 80 by 8 at (10, 10) is framed as 82 by 10 at (9,
    // 9), so neighbours must leave a pixel free on each side.
    const Rect outer{rect.x - 1, rect.y - 1, rect.w + 2, rect.h + 2};
    const Rect filled = filled_part(rect, fraction);
    if (progressbar_art(renderer, outer, filled, fill)) {
        // The art's own frame is not relied on: a crisp black edge always closes the bar.
        renderer.queue_fill({outer.x, outer.y, outer.w, 1}, black());
        renderer.queue_fill({outer.x, outer.y + outer.h - 1, outer.w, 1}, black());
        renderer.queue_fill({outer.x, outer.y, 1, outer.h}, black());
        renderer.queue_fill({outer.x + outer.w - 1, outer.y, 1, outer.h}, black());
        return;
    }
    // The black covers the whole outer rect; the track then hides all but a one-pixel ring.
    renderer.queue_fill(outer, black());
    renderer.queue_fill(rect, progress_track());
    renderer.queue_fill(filled, fill);
}

void draw_progressbar_outlined(Renderer& renderer, const Rect& rect, const Color& fill, std::string_view label,
                               const Color& label_colour, float fraction) {
    const Rect filled = filled_part(rect, fraction);
    // The test itself draws when there is art; only the flat track and fill are skipped then,
    // while the label follows in both cases.
    if (!progressbar_art(renderer, rect, filled, fill)) {
        renderer.queue_fill(rect, progress_track());
        renderer.queue_fill(filled, fill);
    }
    const auto [x, y] = label_position(renderer, rect, label);
    frame::queue_outlined_text(renderer, label, label_colour, x, y, kLabelSize);
}

}  // namespace vandel::chrome
