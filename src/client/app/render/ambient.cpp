/*
 * Turns live talk into styled lines grouped by square, and places those lines and short animated
 * texts inside the view. Grouping and placing are separate steps: speech_blocks needs the map and
 * the text measures but no screen position, and queue_speech_block later takes a block's lines
 * with an anchor. Both must be given the same text size, or the lines wrapped in the first step
 * have other widths in the second. Nothing is kept between calls.
 */
#include "client/app/render/ambient.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "ui/widgets/text_area.hpp"

namespace vandel::app::render::ambient {

namespace world = kemu::game::world;

namespace {

// How one talk is drawn: colour and style go to the header and the text alike, the verb to the
// header alone. With monster set no header is written, so the verb stays empty.
struct Kind {
    Color colour;
    FontStyle style = FontStyle::Regular;
    std::string_view verb;
    bool monster = false;
};

Kind kind_of(std::uint8_t speak_type, const world::Creature* speaker) {
    // Decided by the speak type alone, before the speaker is looked at, so the caller may pass
    // null for these two types.
    if (speak_type == 16 || speak_type == 17) return {Color::from_srgb8(254, 101, 0, 1), FontStyle::Regular, "", true};
    // Non-player characters have ids that are negative as signed numbers.
    if (speaker != nullptr && static_cast<std::int32_t>(speaker->id) < 0) {
        // Comes before the checks for yelling and whispering, so such a speaker always "says",
        // even with speak type 3. A speaker that was not found is null and takes the yellow of the
        // players below.
        return {Color::from_srgb8(95, 247, 247, 1), FontStyle::Regular, "says"};
    }
    const Color yellow = Color::from_srgb8(255, 255, 0, 1);
    if (speak_type == 3) return {yellow, FontStyle::Bold, "yells"};
    if (speak_type == 2) return {yellow, FontStyle::Oblique, "whispers"};
    return {yellow, FontStyle::Regular, "says"};
}

const world::Creature* named_on(const world::TileView& tile, std::string_view name) {
    for (const world::Thing& thing : tile) {
        if (const auto* c = std::get_if<world::Creature>(&thing); c != nullptr && c->name == name) return c;
    }
    return nullptr;
}

// The speaker on the talk's square, else anywhere on the map.
const world::Creature* find_speaker(const world::WorldMap& map, const frame::LiveTalk& talk) {
    // The talk's own square is tried first because it is the cheap case and settles which creature
    // is meant when several share a name. The square may be missing from the map, or the speaker
    // may have walked on.
    if (const world::TileView* tile = map.tile(talk.position)) {
        if (const auto* c = named_on(*tile, talk.speaker)) return c;
    }
    const world::Creature* found = nullptr;
    map.find_tile([&](world::Position, const world::TileView& tile) {
        // Each visited tile overwrites the result, so a tile without the name sets it back to
        // null; the match leaves through this captured pointer.
        found = named_on(tile, talk.speaker);
        return found != nullptr;
    });
    return found;
}

// The lines with each one wider than `width` broken by characters into lines that fit; none when all fit.
std::optional<std::vector<SpeechLine>> broken_to_width(const OverlayTarget& target, std::span<const SpeechLine> lines,
                                                       float width, float size) {
    const auto wider = [&](const SpeechLine& line) { return target.measure_text_styled(line.style, line.text, size) > width; };
    // The common case copies nothing: the empty result tells the caller to go on with its own
    // lines.
    if (std::ranges::none_of(lines, wider)) return std::nullopt;
    std::vector<SpeechLine> out;
    for (const SpeechLine& line : lines) {
        if (!wider(line)) {
            out.push_back(line);
            continue;
        }
        const auto measure = [&](std::string_view text) { return target.measure_text_styled(line.style, text, size); };
        // Rows are begin and end offsets into the line's text; each piece keeps the colour and
        // style of the line it came from.
        for (const auto& [from, to] : kemu::ui::widgets::text_area::wrap_rows(line.text, measure, width)) {
            out.push_back({line.text.substr(from, to - from), line.colour, line.style});
        }
    }
    return out;
}

}  // namespace

std::vector<SpeechBlock> speech_blocks(const OverlayTarget& target, std::span<const frame::LiveTalk> talk,
                                       const world::WorldMap& map, bool display_text, float size) {
    // A block in the making. The last speaker is kept per square, so talk on one square doesn't
    // cause a new header on another.
    struct Building {
        SpeechBlock block;
        std::optional<std::pair<std::string, std::uint8_t>> last;  // speaker and speak type added last
    };
    std::vector<Building> building;
    if (!display_text) return {};
    for (const frame::LiveTalk& t : talk) {
        // 1. Who speaks, and so in which colour and manner.
        const bool monster = t.speak_type == 16 || t.speak_type == 17;
        // Monster talk skips the search, which may go over the whole map, as its look doesn't
        // depend on the speaker.
        const Kind kind = kind_of(t.speak_type, monster ? nullptr : find_speaker(map, t));
        // 2. The square's block.
        auto it = std::find_if(building.begin(), building.end(),
                               [&](const Building& b) { return b.block.position == t.position; });
        if (it == building.end()) {
            building.push_back({{t.position, {}}, std::nullopt});
            // Taken anew, since push_back may have moved the vector's elements and left the old
            // iterator invalid.
            it = building.end() - 1;
        }
        // 3. A header at each change of speaker or manner.
        const std::pair<std::string, std::uint8_t> who{t.speaker, t.speak_type};
        // An empty last differs from any speaker, so a block's first talk gets its header. If Ana
        // says two things and then yells, the lines are "Ana says:", both texts, "Ana yells:" and
        // the third text.
        if (!kind.monster && it->last != who) {
            it->block.lines.push_back({fmt::format("{} {}:", t.speaker, kind.verb), kind.colour, kind.style});
        }
        // Set for monsters too, so a player who goes on after a monster on the same square gets a
        // fresh header.
        it->last = who;
        // 4. The text, wrapped.
        for (auto& line : target.wrap_styled(kind.style, t.text, size, speech_wrap_width)) {
            it->block.lines.push_back({std::move(line), kind.colour, kind.style});
        }
    }
    std::vector<SpeechBlock> blocks;
    blocks.reserve(building.size());
    for (auto& b : building) blocks.push_back(std::move(b.block));
    return blocks;
}

void queue_speech_block(OverlayTarget& target, std::span<const SpeechLine> said, const Rect& view, float anchor_x,
                        float anchor_y, float size) {
    // 1. Measure. The wrap keeps words whole; a word wider than the view itself could stand inside it nowhere,
    //    so its line is broken by characters, as the console breaks one.
    const auto broken = broken_to_width(target, said, view.w, size);
    // A view on either the broken lines or the caller's; broken must live until the last line is
    // queued.
    const std::span<const SpeechLine> lines = broken ? std::span<const SpeechLine>(*broken) : said;
    const float h = size + 2;
    std::vector<float> widths;
    widths.reserve(lines.size());
    for (const auto& line : lines) widths.push_back(target.measure_text_styled(line.style, line.text, size));
    const float W = widths.empty() ? 0.0f : *std::max_element(widths.begin(), widths.end());
    const float H = static_cast<float>(lines.size()) * h;
    // 2.-3. Above the anchor, inside the view.
    float x0 = anchor_x - W / 2, y0 = anchor_y - H;
    // The far edges are corrected first and the near ones last, so a block larger than the view
    // starts at its left or top edge and runs over the other side. In a view from 0 to 480, a
    // block 100 wide anchored at 470 would start at 420 and end at 520, so it moves to 380.
    if (x0 + W > view.x + view.w) x0 = view.x + view.w - W;
    if (y0 + H > view.y + view.h) y0 = view.y + view.h - H;
    x0 = std::max(view.x, x0);
    y0 = std::max(view.y, y0);
    // 4. Each line centred.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        frame::queue_outlined_world_text_styled(target, lines[i].text, lines[i].colour, lines[i].style,
                                                x0 + (W - widths[i]) / 2, y0 + static_cast<float>(i) * h, size);
    }
}

bool queue_animated_text(OverlayTarget& target, std::string_view text, const Color& colour, const Rect& view, float x,
                         float y, float dy, float size) {
    const float w = target.measure_text_styled(FontStyle::Regular, text, size);
    const float x0 = x - w / 2, y0 = y + dy;
    // Unlike speech, the text is not pushed inside: 40 wide at x 10 in a view starting at 0, it
    // would begin at -10 and is left out. Touching an edge still counts as inside.
    if (x0 < view.x || y0 < view.y || x0 + w > view.x + view.w || y0 + size > view.y + view.h) return false;
    frame::queue_outlined_world_text_styled(target, text, colour, FontStyle::Regular, x0, y0, size);
    return true;
}

}  // namespace vandel::app::render::ambient
