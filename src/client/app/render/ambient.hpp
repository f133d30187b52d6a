#pragma once
// Talk and animated texts over the map: the live talk becomes one block of centred, outlined lines per
// square (with a "Name says:" header at each change of speaker or manner), laid out above the speaker's
// square inside the view; damage numbers and other animated texts are queued centred on their square
// only when they fit the view whole.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/frame/overlay_target.hpp"
#include "client/frame/ambient_animator.hpp"
#include "game/world.hpp"

namespace vandel::app::render::ambient {

using frame::OverlayTarget;
using kemu::graphics::Color;
using kemu::graphics::FontStyle;
using kemu::graphics::Rect;

// Speech wraps at this width in pixels.
inline constexpr float speech_wrap_width = 275.0f;

struct SpeechLine {
    std::string text;
    Color colour;
    FontStyle style = FontStyle::Regular;
    bool operator==(const SpeechLine&) const = default;
};

struct SpeechBlock {
    kemu::game::world::Position position;
    std::vector<SpeechLine> lines;
};

// One block per square, in order of first appearance; none when `display_text` is off.
std::vector<SpeechBlock> speech_blocks(const OverlayTarget& target, std::span<const frame::LiveTalk> talk,
                                       const kemu::game::world::WorldMap& map, bool display_text, float size);

// Queues the block with its bottom at `anchor_y` and its lines centred on `anchor_x`, kept inside the view.
void queue_speech_block(OverlayTarget& target, std::span<const SpeechLine> lines, const Rect& view, float anchor_x,
                        float anchor_y, float size);

// Queues the text centred on x with its top at y + dy, only when it lies wholly inside the view.
bool queue_animated_text(OverlayTarget& target, std::string_view text, const Color& colour, const Rect& view, float x,
                         float y, float dy, float size);

}  // namespace vandel::app::render::ambient
