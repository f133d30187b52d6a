/*
 * Draws the tracked missions one below another at the heights given in tops, and gives the width
 * their lines are to be wrapped to, since paint draws each line as it stands.
 */
#include "client/app/hud_frame/quest_missions.hpp"

#include <algorithm>

#include "client/app/quests/quest_tracker.hpp"
#include "ui/paint.hpp"
#include "ui/widgets/label.hpp"

namespace vandel::app::hud_frame {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;

void Missions::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    const float x = r.x + 6;
    const auto pitch = quests::tracker_pitch();
    // Stopping at the shorter vector leaves out a mission that has no top, instead of reading past
    // the end.
    for (std::size_t i = 0; i < std::min(missions.size(), tops.size()); ++i) {
        const float e = r.y + tops[i];
        if (i > 0) cx.fill({x, e - 4, std::max(1.0f, r.w - 6 - 9), 1}, kw::label::tone_colour(cx.theme, kw::label::Tone::Faint));
        cx.text_str(missions[i].name, {10}, false, kw::label::tone_colour(cx.theme, kw::label::Tone::Bright), x, e);
        for (std::size_t j = 0; j < missions[i].lines.size(); ++j) {
            cx.text_str(missions[i].lines[j], {10}, false, kw::label::tone_colour(cx.theme, kw::label::Tone::Muted), x,
                        e + pitch.title + pitch.line * static_cast<float>(j));
        }
    }
}

std::uint8_t Missions::hit() const { return ku::input::PassThrough; }

// Takes off 4 px, then the 6 px left and 9 px right insets that paint uses: 200 gives 181. The
// result never drops below 1.
float description_wrap_width(float frame_width) { return std::max(1.0f, std::max(0.0f, frame_width - 4) - 6 - 9); }

}  // namespace vandel::app::hud_frame
