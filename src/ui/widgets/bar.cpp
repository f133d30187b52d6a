/*
 * Draws a progress bar from a fraction and an optional bound label. `bind` pulls both from the
 * application and asks for a repaint when either changed; `paint` uses only stored values, so a
 * bar without a fixed fraction stays empty until the first `bind`. The layers go down in order:
 * track and fill, segment separators, then the label on top. The styled art is loaded once and
 * shared.
 */
#include "ui/widgets/bar.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/assets_dir.hpp"
#include "base/numeric.hpp"
#include "ui/text.hpp"

namespace kemu::ui::widgets::bar {

namespace {
// Theme indices in the order of `BarColour`, so a new colour must be added at the same position in
// both.
constexpr std::array<std::size_t, 8> COLOUR_TOKENS{58, 59, 60, 64, 62, 54, 65, 53};
constexpr std::size_t TRACK_RING = 69, TRACK = 68, SHEEN_TOP = 70, SHEEN_BOTTOM = 71, SEPARATOR = 0;
constexpr std::size_t LABEL_STYLED = 92, LABEL_PLAIN = 89, OUTLINE = 15;

std::shared_ptr<const art::PixelArt> load_progressbar_art() {
    std::ifstream in(base::asset_path("ui/progressbar.png"), std::ios::binary);
    if (!in) return nullptr;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return nullptr;
    auto art = art::PixelArt::decode(bytes);
    return art ? std::make_shared<const art::PixelArt>(std::move(*art)) : nullptr;
}

// Linear blend from a at t = 0 to b at t = 1: 100 and 200 at 0.25 give 125.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return base::saturating_cast<std::uint8_t>(std::round(v));
}
}  // namespace

std::size_t colour_token(BarColour c) {
    const auto i = static_cast<std::size_t>(c);
    // A value cast from outside the enum falls back to the first entry, the one for Red.
    return i < COLOUR_TOKENS.size() ? COLOUR_TOKENS[i] : COLOUR_TOKENS[0];
}

std::shared_ptr<const art::PixelArt> progressbar_art() {
    static const std::shared_ptr<const art::PixelArt> art = load_progressbar_art();  // once, thread-safe
    return art;
}

std::uint8_t BarWidget::bind(AppRef app) {
    bool changed = false;
    if (!fixed && read) {
        const float f = read(app);
        if (!cached || !bind::same_value(*cached, f)) {
            cached = f;
            changed = true;
        }
    }
    // Evaluated even when the fraction has already changed, so the label does not lag behind it.
    if (label && label->eval(app)) changed = true;
    return changed ? bind::REPAINT : bind::UNCHANGED;
}

float BarWidget::fraction() const {
    const float f = fixed ? *fixed : cached.value_or(0.0f);
    // NaN is caught first because `clamp` would pass it through.
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void BarWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const tokens::Srgb8 c = cx.theme[colour_token(colour)];
    const float fw = std::round(fraction() * r.w);
    const graphics::Rect filled{r.x, r.y, fw, r.h};
    if (styled && art) {
        cx.fill(filled, c);
        cx.art_nine_slice(*art, r, ART_BORDER, std::pair{filled, c});
    } else {
        cx.ring(r, cx.theme[TRACK_RING]);
        cx.fill(r, cx.theme[TRACK]);
        cx.fill(filled, c);
        if (styled) {
            const tokens::Srgb8 a = cx.theme[SHEEN_TOP], b = cx.theme[SHEEN_BOTTOM];
            const auto rows = base::saturating_cast<std::int32_t>(std::floor(r.h));
            for (std::int32_t i = 0; i < rows; ++i) {
                // The last row reaches t = 1: six rows step by 1/5. A single row uses 0 and avoids
                // dividing by zero.
                const float t = rows > 1 ? static_cast<float>(i) / static_cast<float>(rows - 1) : 0.0f;
                cx.fill({r.x, r.y + static_cast<float>(i), fw, 1},
                        {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)});
            }
        }
    }
    if (segments >= 2) {
        for (std::uint32_t k = 1; k < segments; ++k) {
            // Each separator sits on the last pixel of its segment: width 100 in 4 segments puts
            // them at offsets 24, 49 and 74.
            const float x = std::round(r.w * static_cast<float>(k) / static_cast<float>(segments)) + r.x - 1;
            cx.rule_v(cx.theme[SEPARATOR], x, r.y, r.h);
        }
    }
    const std::string* text = label ? label->last() : nullptr;
    if (!text) return;
    const float px = LABEL_SIZE.px();
    const float tw = cx.metrics.measure(*text, px);
    const float x = r.x + std::floor((r.w - tw) / 2);
    float y;
    // Centres on the ink of "0", not of the text itself, so the label keeps its height as its
    // characters change. Subtracting `top` removes the blank rows above the ink; without ink data
    // the text size stands in.
    if (auto ink = cx.metrics.ink_rows("0", px)) y = r.y + (r.h - ink->height) / 2 - ink->top;
    else y = r.y + std::round((r.h - px) / 2);
    if (styled) cx.outlined_text(*text, LABEL_SIZE, false, cx.theme[LABEL_STYLED], x, y, cx.theme[OUTLINE]);
    else cx.text_str(*text, LABEL_SIZE, false, cx.theme[LABEL_PLAIN], x, y);
}

}  // namespace kemu::ui::widgets::bar
