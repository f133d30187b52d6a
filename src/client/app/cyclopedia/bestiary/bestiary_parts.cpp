/*
 * Turns creature data into the texts, heights, fill fractions and picture widgets of the bestiary
 * pages. The free functions keep no state, so equal arguments give equal results. The loot layout
 * has one source: loot_groups sets the group heights, loot_content_height adds them up and the
 * creature page draws from the same groups, so both must pass the same slots per row. The picture
 * widgets paint a well first and then ask the paint context for a host picture by code. The card
 * widgets turn wheel turns and clicks into messages that the controller applies.
 */
#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "ui/case_mapping.hpp"
#include "ui/format.hpp"
#include "ui/paint.hpp"
#include "ui/strings.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/picture.hpp"

namespace vandel::app::cyclopedia::bestiary {

namespace {

namespace ku = kemu::ui;
using kemu::game::cyclopedia::CreatureDetail;

// One row of the loot table: the key an entry's rarity must equal, the group's caption text and
// the creature stage from which the group is open. The table's order is the order of the groups on
// the page.
struct Rarity {
    std::string_view key;
    std::uint16_t label;
    std::uint8_t stage;
};
constexpr std::array<Rarity, 5> rarities{{
    {"common", 746, 1}, {"uncommon", 747, 2}, {"semi_rare", 748, 3}, {"rare", 749, 3}, {"very_rare", 750, 3}}};

constexpr std::uint16_t no_locations_text = 742;

// The byte length of the UTF-8 sequence a lead byte starts (1 for a stray continuation byte).
std::size_t sequence_length(unsigned char lead) {
    // Tested from the highest range down: 0xE2 also passes the 0xC0 test, so the other order would
    // give 2 instead of 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Characters (code points) of a UTF-8 text, as byte offsets of their starts.
std::vector<std::size_t> character_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    // A sequence cut off at the end may step past the size. That ends the loop, and the recorded
    // starts all lie inside the text.
    for (std::size_t i = 0; i < text.size(); i += sequence_length(static_cast<unsigned char>(text[i]))) {
        starts.push_back(i);
    }
    return starts;
}

// ASCII blanks alone: bytes of multi-byte UTF-8 characters are 0x80 or above, so they never split
// a word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string display_name(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && is_space(name[i])) ++i;
        if (i == name.size()) break;
        std::size_t end = i;
        while (end < name.size() && !is_space(name[end])) ++end;
        const std::string_view word = name.substr(i, end - i);
        // The word holds at least one byte here, so word[0] exists. The minimum guards a cut-off
        // sequence: without it the substr for the rest could start past the end and throw.
        const std::size_t first = std::min(word.size(), sequence_length(static_cast<unsigned char>(word[0])));
        if (!out.empty()) out += ' ';
        out += ku::case_mapping::upper(word.substr(0, first));
        out += word.substr(first);
        i = end;
    }
    return out;
}

std::string cell_name(std::string_view text) {
    const auto starts = character_starts(text);
    if (starts.size() <= 18) return std::string(text);
    // Cuts at the start of the 16th character, never inside one. A text of 19 characters becomes
    // 15 and three dots, 18 in all, while one of exactly 18 stays whole.
    return std::string(text.substr(0, starts[15])) + "...";
}

std::vector<LootGroup> loot_groups(const std::optional<CreatureDetail>& detail, std::uint8_t stage,
                                   std::size_t per_row) {
    // Keeps the row division below from dividing by zero.
    per_row = std::max<std::size_t>(per_row, 1);
    std::vector<LootGroup> groups;
    for (const auto& rarity : rarities) {
        LootGroup g;
        g.label = rarity.label;
        g.min_stage = rarity.stage;
        if (detail) {
            for (std::size_t j = 0; j < detail->loot.size(); ++j) {
                // The index into the whole loot list goes along, because a slot's picture code is
                // made from it and not from the place in the group.
                if (detail->loot[j].rarity == rarity.key) g.entries.emplace_back(j, detail->loot[j]);
            }
        }
        g.locked = stage < rarity.stage;
        if (!g.locked) {
            // An empty open group counts as one row, which holds its "No drops" line. Rows are
            // rounded up: 16 entries at 15 a row give (16 + 14) / 15 = 2 rows, 76 px.
            const std::size_t n = std::max<std::size_t>(g.entries.size(), 1);
            const std::size_t rows = (n + per_row - 1) / per_row;
            g.height = std::max(static_cast<float>(rows) * 36.0f + 4.0f, 40.0f);
        }
        groups.push_back(std::move(g));
    }
    return groups;
}

float loot_content_height(const std::optional<CreatureDetail>& detail) {
    float sum = 0;
    // Without a detail the stage is 0, which locks all five groups: 5 x 40 = 200 px.
    for (const auto& g : loot_groups(detail, detail ? detail->stage : 0, loot_per_row)) sum += g.height;
    return sum;
}

std::string locations_text(const kemu::game::cyclopedia::CreatureLocation& location) {
    std::string out = location.town + ": ";
    for (std::size_t i = 0; i < location.floors.size(); ++i) {
        if (i > 0) out += ", ";
        const std::int32_t floor = location.floors[i];
        out += floor == 0 ? std::string("surface") : fmt::format("{:+d}", floor);
    }
    return out;
}

std::vector<std::string> location_lines(const std::optional<CreatureDetail>& detail) {
    std::vector<std::string> lines;
    if (detail && detail->locations) {
        for (const auto& location : *detail->locations) lines.push_back(locations_text(location));
    }
    if (lines.empty()) lines.emplace_back(ku::strings::en(no_locations_text));
    return lines;
}

std::array<float, 3> progress_fills(std::uint32_t kills, const std::array<std::uint32_t, 4>& t) {
    // Saturating: thresholds that do not rise give empty later bars.
    const auto minus = [](std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0u; };
    const auto fill = [](std::uint32_t have, std::uint32_t span) {
        // An empty span gives 0 / 1, an empty bar, where a plain division would give NaN.
        return static_cast<float>(std::min(have, span)) / static_cast<float>(std::max(span, 1u));
    };
    // With thresholds 100, 300, 1000 and 150 kills the bars are 1, 50 / 200 = 0.25 and 0.
    return {fill(kills, t[0]), fill(minus(kills, t[0]), minus(t[1], t[0])), fill(minus(kills, t[1]), minus(t[2], t[1]))};
}

std::string kill_row_tail(std::uint32_t kills, const std::array<std::uint32_t, 4>& t) {
    for (std::size_t i = 0; i < 3; ++i) {
        // A threshold just reached no longer counts as next: 100 kills against 100, 300, 1000 give
        // " / 300 kills". The fourth value is no kill threshold and stays out of the loop.
        if (t[i] > kills) return fmt::format(" / {} kills", ku::format::amount(t[i]));
    }
    return " kills, complete";
}

std::size_t difficulty_marks(std::string_view key) {
    constexpr std::array<std::pair<std::string_view, std::size_t>, 6> table{
        {{"harmless", 1}, {"trivial", 1}, {"easy", 2}, {"medium", 3}, {"hard", 4}, {"challenging", 5}}};
    const auto it = std::ranges::find(table, key, &std::pair<std::string_view, std::size_t>::first);
    return it == table.end() ? 0 : it->second;
}

std::size_t occurrence_marks(std::string_view key) {
    constexpr std::array<std::pair<std::string_view, std::size_t>, 4> table{
        {{"common", 1}, {"uncommon", 2}, {"rare", 3}, {"very_rare", 4}}};
    const auto it = std::ranges::find(table, key, &std::pair<std::string_view, std::size_t>::first);
    return it == table.end() ? 0 : it->second;
}

void HostPic::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    ku::widgets::picture::paint_well(cx, r, false);
    // Rounded down to whole offsets: a 64 px picture in a 66 px well starts 1 px in.
    const float x = r.x + std::floor((r.w - size) / 2), y = r.y + std::floor((r.h - size) / 2);
    cx.host(code, {x, y, size, size});
}

void LootSlot::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    ku::widgets::picture::paint_well(cx, r, false);
    // The mask keeps the index out of the high byte, which tells the kind of picture.
    cx.host(loot_code | static_cast<std::uint32_t>(index & 0xFFFFFF), r);
}

void CreatureSlot::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    ku::widgets::picture::paint_well(cx, r, false);
    cx.host(code, r);
}

std::uint8_t CardGrid::hit() const { return ku::input::Solid; }

std::optional<ku::Msg> CardGrid::event(const ku::input::WidgetEvent& e) {
    const auto* wheel = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value);
    if (!wheel || wheel->dy == 0) return std::nullopt;
    return cyc_msg(CyclopediaMsg::Tag::BestiaryPage, wheel->dy < 0);
}

void CardBox::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    ku::widgets::group::GroupWidget{}.paint(cx, r);
    // The hover ring marks a card that can be clicked; one without a message gets none and lets
    // input through, see hit().
    if (msg && cx.interaction.hovered) cx.ring(r, cx.theme[52]);
}

std::uint8_t CardBox::hit() const { return msg ? ku::input::Solid : ku::input::Transparent; }

std::optional<ku::Msg> CardBox::event(const ku::input::WidgetEvent& e) { return ku::widgets::picture::left_click(msg, e); }

ku::tree::Element creature_preview(std::uint16_t id, std::uint16_t look, bool known,
                                   const app::cyclopedia::CyclopediaArt& art) {
    ku::tree::Common common;
    common.key.emplace(ku::id::Segment::name("preview"));
    common.layout.width = ku::layout::Size::fixed(66);
    common.layout.height = ku::layout::Size::fixed(66);
    if (look != 0) {
        HostPic pic;
        // The 16-bit id fits the low 24 bits, so adding it leaves the letter byte intact. The look
        // only decides whether there is an outfit to draw.
        pic.code = (known ? portrait_code : silhouette_code) + id;
        pic.size = 64;
        return ku::tree::Element::make(std::move(pic), std::move(common));
    }
    const auto& undefined = art.bestiary.progress[3];
    ku::widgets::picture::Pic shown;
    if (undefined) shown.value = std::make_shared<const ku::art::PixelArt>(*undefined);
    auto picture = ku::widgets::picture::Picture::of(std::move(shown)).item_size(64);
    // Replaces the picture's common part as a whole, so the key and the 66 px size hold in this
    // branch too.
    picture.common = std::move(common);
    return picture;
}

}  // namespace vandel::app::cyclopedia::bestiary
