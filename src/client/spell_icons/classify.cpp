/*
 * Chooses a spell's icon by searching its lower-cased name and words for fixed keywords. classify
 * first reads rank and reach from the name, then tries healing, the elements, the support table
 * and a fallback by kind; the first family that fits sets palette and glyph and returns. Both
 * tables are searched from the top, so their order decides between entries that fit the same
 * spell. Nothing is kept between calls.
 */
#include "client/spell_icons/classify.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vandel::spell_icons {
namespace {

using Words = std::initializer_list<std::string_view>;

// Spell vocabulary, all lower case. Names are matched anywhere, so stems catch their inflections.
constexpr std::array<std::string_view, 2> kTopRank = {"ultimate", "supreme"};
constexpr std::array<std::string_view, 4> kHigherRank = {"intense", "great", "strong", "heavy"};
constexpr std::array<std::string_view, 16> kArea = {
    "ball",  "storm", "explosion", "mass",  "field", "rain",   "hail", "quake",
    "nova",  "burst", "tempest",   "cloud", "bomb",  "shower", "area", "ring"};
constexpr std::array<std::string_view, 4> kLine = {"wave", "breath", "sweep", "beam"};
// The first one matters on its own: plain "heal ..." spells never carry rank pips.
constexpr std::array<std::string_view, 5> kHealing = {"heal", "cure", "recovery", "restoration", "salvation"};
// Read in the healing branch, where these words alone give the area shape.
constexpr std::array<std::string_view, 2> kGroup = {"mass", "friend"};
constexpr std::array<std::string_view, 2> kMissile = {"arrow", "bolt"};
constexpr std::string_view kWall = "wall";

// An entry applies when the name holds a keyword or the spoken words hold the syllable.
struct Element {
    std::uint8_t number;  // palette and glyph share it
    Words keywords;
    // The leading space ties it to the start of a word that follows another.
    std::optional<std::string_view> syllable;  // looked for in the spoken words
};

// Tested in this order; the generic projectile comes first so it is not taken for another element.
const Element kElements[] = {
    {1, {"magic missile"}, std::nullopt},
    {0, {"fire", "flame", "burn", "blaze", "inferno", "scorch"}, std::nullopt},
    {1, {"energy", "lightning", "thunder", "shock", "spark"}, " vis"},
    {2, {"ice", "frost", "freez", "snow"}, " frigo"},
    {3, {"earth", "poison", "venom", "stone", "terra", "toxic", "thorn"}, " tera"},
    {4, {"death", "mort", "curse"}, " mort"},
    {5, {"holy", "divine"}, " san"},
};

struct Support {
    Words keywords;
    std::uint8_t palette;
    std::uint8_t glyph;
};

// Reached when no element fits: "lightning" never gets as far as "light" here. A "magic wall"
// without an element syllable takes palette 8 where a "fire wall" has 0, both with glyph 16.
const Support kSupport[] = {
    {{"haste", "swift", "speed", "charge"}, 8, 9},
    {{"light"}, 5, 10},
    {{"protect", "shield"}, 8, 11},
    {{"invisib", "illusion", "find", "disguise"}, 8, 12},
    {{"levitat", "rope"}, 8, 13},
    {{"food"}, 9, 14},
    {{"summon", "raise", "convince"}, 9, 15},
    {{"wall", "barrier"}, 8, 16},
    {{"destroy"}, 8, 17},
    {{"paraly"}, 2, 2},
    {{"enchant"}, 5, 5},
    {{"weak", "frail"}, 6, 18},
    {{"arrow", "bolt", "spear", "sharp shot", "glaive"}, 6, 7},
    {{"strike", "challenge", "rage", "berserk", "blow"}, 6, 6},
};

// Changes A to Z and leaves other bytes, such as those of UTF-8 letters, as they are.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

template <class List>
bool holds_any(std::string_view text, const List& keywords) {
    return std::ranges::any_of(keywords, [&](std::string_view k) { return text.find(k) != std::string_view::npos; });
}

bool holds(std::string_view text, std::string_view keyword) { return text.find(keyword) != std::string_view::npos; }

}  // namespace

IconStyle classify(const spell_model::Spell& spell) {
    const std::string name = ascii_lower(spell.name);
    const std::string words = ascii_lower(spell.words);
    IconStyle style;
    style.tablet = spell.conjures;

    // Rank, area and shape are read first; the families below may override the shape.
    if (holds_any(name, kTopRank)) {
        style.pips = 2;
    } else if (holds_any(name, kHigherRank)) {
        style.pips = 1;
    }
    const bool area = holds_any(name, kArea);
    // Line wins when a name holds both kinds of word.
    const IconShape ranged_shape = holds_any(name, kLine) ? IconShape::Line : area ? IconShape::Area : IconShape::Single;
    style.shape = ranged_shape;

    // Comes before the elements, so "cure poison" gets the healing glyph and not the one for
    // poison.
    if (spell.kind == 2 || holds_any(name, kHealing)) {
        style.palette = 7;
        style.glyph = 8;
        style.shape = holds_any(name, kGroup) ? IconShape::Area : IconShape::Single;
        // Pips were set above: "ultimate healing" keeps its two, while a name that begins with
        // "heal" loses them unless the spell conjures.
        if (name.starts_with(kHealing[0]) && !spell.conjures) style.pips = 0;
        return style;
    }

    // Name and words are tested together per entry, so an earlier element's syllable beats a later
    // element's keyword.
    for (const Element& element : kElements) {
        const bool by_name = holds_any(name, element.keywords);
        const bool by_words = element.syllable && holds(words, *element.syllable);
        if (!by_name && !by_words) continue;
        style.palette = element.number;
        style.glyph = element.number;
        // Conjured ammunition wins over the wall exception.
        if (spell.conjures && holds_any(name, kMissile)) {
            style.glyph = 7;
        } else if (holds(name, kWall)) {
            style.glyph = 16;
        }
        return style;
    }

    for (const Support& entry : kSupport) {
        if (!holds_any(name, entry.keywords)) continue;
        style.palette = entry.palette;
        style.glyph = entry.glyph;
        // Glyphs 6 and 7 keep the reach read from the name: "arrow storm" stays Area, while "mass
        // haste" turns Single.
        if (entry.glyph != 6 && entry.glyph != 7) style.shape = IconShape::Single;
        return style;
    }

    // No keyword fitted. Kind 1 keeps its reach; other kinds lose it.
    if (spell.kind == 1) {
        style.palette = 6;
        style.glyph = 6;
    } else {
        style.palette = 8;
        style.glyph = 19;
        style.shape = IconShape::Single;
    }
    return style;
}

}  // namespace vandel::spell_icons
