/*
 * Turns the text of an extension message into game state, with the parser picked by sub-opcode.
 * apply_extended_text is the way in: it runs a parser, which returns a whole value or rejects the
 * text without touching the state, and then stores the result. Sub-opcode 53 carries several kinds
 * of text, told apart by prefix and tried in turn by apply_pouch_or_torch. The parsers build on
 * split, trim_unicode and number, which work on views, so the caller's text must outlive the
 * pieces. A rejected text ends up in extended_texts, except under sub-opcodes 52 and 54, which
 * never fall back to it.
 */
#include "game/opcodes/extended_texts.hpp"

#include <algorithm>
#include <limits>

#include "game/cyclopedia/message.hpp"

namespace kemu::game::opcodes::player {

namespace {

// The characters with the Unicode White_Space property, UTF-8 encoded (the texts are valid UTF-8).
constexpr std::array<std::string_view, 25> white_space = {
    "\t", "\n", "\v", "\f", "\r", " ", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

// Passes repeat until one removes nothing, because a single pass tests the characters in table
// order: in a space, a tab and "5", the tab is tested while the space still hides it and goes only
// in the second pass.
std::string_view trim_unicode(std::string_view s) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view ws : white_space) {
            if (s.starts_with(ws)) { s.remove_prefix(ws.size()); trimmed = true; }
            if (s.ends_with(ws)) { s.remove_suffix(ws.size()); trimmed = true; }
        }
    }
    return s;
}

// Gives one piece more than there are separators, so the result is never empty: an empty text
// yields one empty piece and "a,,b" yields three. The pieces are views into the text passed in.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = s.find(separator);
        pieces.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        s.remove_prefix(at + 1);
    }
}

template <typename T>
std::optional<T> number(std::string_view field) {
    field = trim_unicode(field);
    // One plus is dropped after the trim and before the empty check, so "+" alone is rejected
    // here; "+ 5" and "++5" fail in the digit loop.
    if (field.starts_with('+')) field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = std::uint64_t(c - '0');
        // Tested before multiplying, so the value can't pass the field's maximum or wrap. For a
        // u8, "255" reaches 25 with digit 5 and the limit (255 - 5) / 10 = 25 lets it through;
        // "256" has the limit 24 and is rejected.
        if (value > (std::numeric_limits<T>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return T(value);
}

// The rest of the text after the prefix, which must open the untrimmed text.
std::optional<std::string_view> after_prefix(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    return text.substr(prefix.size());
}

bool is_one_of(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::ranges::find(words, word) != words.end();
}

// Bad pieces are skipped rather than failing the text: "owned:12,x,70000,5" gives 12 and 5, as
// 70000 does not fit a u16. "owned:" alone gives an empty list, not a rejection, and so clears the
// stored items.
std::optional<std::vector<std::uint16_t>> parse_owned_items(std::string_view text) {
    const auto rest = after_prefix(text, "owned:");
    if (!rest) return std::nullopt;
    std::vector<std::uint16_t> ids;
    for (std::string_view piece : split(*rest, ',')) {
        if (const auto id = number<std::uint16_t>(piece)) ids.push_back(*id);
    }
    return ids;
}

// Sub-opcode 53: the first form that parses wins; false when none does.
bool apply_pouch_or_torch(std::string_view text, GameState& state) {
    // The order of the attempts does not change the outcome, since no text opens with two of the
    // prefixes: "pouchp:" has a 'p' where "pouch:" needs its colon. Keep that true when adding a
    // form.
    if (auto pouch = parse_pouch_protection(text)) {
        state.pouch_protection = *pouch;
        return true;
    }
    if (auto torch = parse_torch_color(text)) {
        state.belongings.edit().torch_color = std::move(*torch);
        return true;
    }
    if (const auto slot = parse_pouch_protection_each(text)) {
        const auto [index, deaths, flag] = *slot;
        // A slot past the five is taken and dropped.
        if (index < state.pouch_protection_slots.size()) state.pouch_protection_slots[index] = {deaths, flag};
        return true;
    }
    if (auto owned = parse_owned_items(text)) {
        state.belongings.edit().owned_items = std::move(*owned);
        return true;
    }
    return false;
}

}  // namespace

// All or nothing: one bad count among the first four rejects the text, so the stored frags are
// never partly replaced.
std::optional<std::array<std::uint32_t, 4>> parse_frags(std::string_view text) {
    const auto pieces = split(text, ',');
    if (pieces.size() < 4) return std::nullopt;
    std::array<std::uint32_t, 4> frags{};
    for (std::size_t i = 0; i < frags.size(); ++i) {
        const auto n = number<std::uint32_t>(pieces[i]);
        if (!n) return std::nullopt;
        frags[i] = *n;
    }
    return frags;
}

std::optional<std::pair<std::uint32_t, std::uint8_t>> parse_emblem(std::string_view text) {
    const auto pieces = split(text, ',');
    if (pieces.size() < 2) return std::nullopt;
    const auto id = number<std::uint32_t>(pieces[0]);
    const auto emblem = number<std::uint8_t>(pieces[1]);
    if (!id || !emblem) return std::nullopt;
    return std::pair{*id, *emblem};
}

// An entry needs exactly five pieces, unlike the other lists, which tolerate extra ones. An empty
// text splits into one empty entry, which is skipped, and so gives an empty list.
std::vector<PartyNavEntry> parse_party_nav(std::string_view text) {
    std::vector<PartyNavEntry> entries;
    for (std::string_view entry : split(text, '|')) {
        const auto pieces = split(entry, ',');
        if (pieces.size() != 5) continue;
        const auto id = number<std::uint32_t>(pieces[0]);
        const auto a = number<std::uint16_t>(pieces[1]);
        const auto b = number<std::uint16_t>(pieces[2]);
        const auto c = number<std::uint16_t>(pieces[3]);
        const auto d = number<std::uint8_t>(pieces[4]);
        if (id && a && b && c && d) entries.push_back({*id, *a, *b, *c, *d});
    }
    return entries;
}

std::optional<PouchProtection> parse_pouch_protection(std::string_view text) {
    const auto rest = after_prefix(text, "pouch:");
    if (!rest) return std::nullopt;
    const std::size_t comma = rest->find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto deaths = number<std::uint32_t>(rest->substr(0, comma));
    if (!deaths) return std::nullopt;
    // The flag is the whole rest after the first comma, so "pouch:3,1,0" compares "1,0" and gives
    // false.
    return PouchProtection{*deaths, trim_unicode(rest->substr(comma + 1)) == "1"};
}

std::optional<std::string> parse_torch_color(std::string_view text) {
    auto rest = after_prefix(text, "torch:");
    if (!rest) return std::nullopt;
    const std::string_view colour = trim_unicode(*rest);
    const std::size_t comma = colour.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view first = trim_unicode(colour.substr(0, comma));
        const std::string_view second = trim_unicode(colour.substr(comma + 1));
        // Matching is case-sensitive, and "off", "random" and "rainbow" are not accepted after the
        // comma. Both halves are trimmed, so "torch: random , red" is stored as "random,red".
        if (first != "random" || !is_one_of(second, {"red", "blue", "green", "black", "yellow", "default"}))
            return std::nullopt;
        return "random," + std::string(second);
    }
    if (!is_one_of(colour, {"red", "off", "blue", "green", "black", "yellow", "random", "default", "rainbow"}))
        return std::nullopt;
    return std::string(colour);
}

std::optional<std::tuple<std::uint64_t, std::uint32_t, bool>> parse_pouch_protection_each(std::string_view text) {
    const auto rest = after_prefix(text, "pouchp:");
    if (!rest) return std::nullopt;
    const auto pieces = split(*rest, ',');
    if (pieces.size() < 3) return std::nullopt;
    const auto index = number<std::uint64_t>(pieces[0]);
    const auto deaths = number<std::uint32_t>(pieces[1]);
    if (!index || !deaths) return std::nullopt;
    // Only the third piece counts for the flag, so "pouchp:0,3,1,9" gives true. The slot index is
    // returned without a range check; the caller must make it before indexing.
    return std::tuple{*index, *deaths, trim_unicode(pieces[2]) == "1"};
}

// In this switch a return means the text is dealt with, and a break sends it on to be kept below.
void apply_extended_text(std::uint8_t sub_opcode, std::string text, GameState& state) {
    switch (sub_opcode) {
        case 50:
            if (const auto frags = parse_frags(text)) {
                state.frags = *frags;
                return;
            }
            break;
        case 51:
            if (const auto emblem = parse_emblem(text)) {
                const auto [creature, value] = *emblem;
                // Zero removes the creature's emblem. The lookup goes through the read access
                // first, so edit() is called only when there is an entry to erase.
                if (value != 0) state.social.edit().emblems[creature] = value;
                else if (state.social->emblems.contains(creature)) state.social.edit().emblems.erase(creature);
                return;
            }
            break;
        // Replaces the whole list, so a text without a valid entry empties it.
        case 52: state.social.edit().party_nav = parse_party_nav(text); return;
        case 53:
            if (apply_pouch_or_torch(text, state)) return;
            break;
        case 54:
            // An answer the cyclopedia reader rejects is dropped.
            if (auto message = cyclopedia::parse(text)) state.cyclopedia_messages.push_back(std::move(*message));
            return;
        default: break;
    }
    // The text is moved out here, which is why this must stay the last use of it.
    state.extended_texts.push_back({sub_opcode, std::move(text)});
}

}  // namespace kemu::game::opcodes::player
