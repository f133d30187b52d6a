/*
 * Decides where a server text or talk line appears, in which colour and form, and how long it
 * stays. The functions keep no state; absorb in tabs/absorb.cpp calls them while it fills the
 * console tabs. Loot lines take the longest path: tracked_drops_in flattens and lowers the text,
 * cuts it at commas, strips each piece with bare_item_name and compares it with the tracked names
 * in singular and plural.
 */
#include "client/chat_model/routing.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::chat_model::routing {

using chat_model::ScreenZone;
using kemu::graphics::Color;

Color srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color::from_srgb8(r, g, b, 1.0f); }

// console_route in absorb.cpp has its own colours, so class 25 is (208, 48, 48) here and (228,
// 100, 100) there. loot_color borrows classes 1, 4, 17 and 24 from here, so changing those also
// recolours loot lines.
Placement classify_message(std::uint8_t message_class) {
    switch (message_class) {
        case 1: return {ScreenZone::ConsoleOnly, srgb(255, 255, 0)};
        case 4:
        case 24: return {ScreenZone::ConsoleOnly, srgb(95, 180, 255)};
        case 17: return {ScreenZone::ConsoleOnly, srgb(254, 101, 0)};
        case 18: return {ScreenZone::Zone2, srgb(208, 48, 48)};
        case 19: return {ScreenZone::Zone1, srgb(255, 255, 255)};
        case 20:
        case 21:
        case 23: return {ScreenZone::StatusLine, srgb(255, 255, 255)};
        case 22:
        case 26: return {ScreenZone::Zone0, srgb(0, 235, 0)};
        case 25: return {ScreenZone::ConsoleOnly, srgb(208, 48, 48)};
        default: return {ScreenZone::ConsoleOnly, srgb(240, 240, 240)};
    }
}

std::optional<OnScreen> talk_screen_message(const kemu::game::TalkLine& line, bool private_on_screen) {
    if ((line.speak_type == 4 || line.speak_type == 11) && private_on_screen) {
        return OnScreen{ScreenZone::Zone6, srgb(95, 247, 247), fmt::format("{}:\n{}", line.speaker, line.text)};
    }
    if (line.speak_type == 9) {
        return OnScreen{ScreenZone::Zone5, srgb(245, 94, 94),
                        line.speaker.empty() ? line.text : fmt::format("{}: {}", line.speaker, line.text)};
    }
    return std::nullopt;
}

Color talk_color(std::uint8_t mode) {
    switch (mode) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 8: return srgb(255, 255, 0);
        case 4: return srgb(95, 247, 247);
        case 6: return srgb(255, 255, 255);
        case 7:
        case 16:
        case 17: return srgb(254, 101, 0);
        case 9:
        case 10:
        case 11:
        case 13: return srgb(245, 94, 94);
        case 12: return srgb(246, 167, 49);
        default: return srgb(95, 180, 255);
    }
}

std::string format_talk_with_level(std::string_view speaker, std::uint16_t level, std::string_view text,
                                   bool show_levels) {
    if (speaker.empty()) return std::string(text);
    // A level of 0 leaves out the brackets even with levels on: level 8 gives "Ann [8]: hi", level
    // 0 "Ann: hi".
    if (level != 0 && show_levels) return fmt::format("{} [{}]: {}", speaker, level, text);
    return fmt::format("{}: {}", speaker, text);
}

std::string_view bare_item_name(std::string_view s) {
    s = kemu::base::trim(s);
    std::size_t digits = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
    // Digits are a count only when a space follows: "3 paws" has digits = 1 and gives "paws",
    // while "3rd paw" or a bare "100" is left whole.
    if (digits > 0 && digits < s.size() && s[digits] == ' ') {
        std::string_view rest = s.substr(digits);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        return rest;
    }
    // Articles match in lower case only, so tracked_drops_in has to lower its text before calling
    // this.
    for (const std::string_view article : {"a ", "an ", "the "}) {
        if (s.starts_with(article)) return s.substr(article.size());
    }
    return s;
}

namespace {

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Only the ending of the whole name matters: "green torch" gives "green torches", "knife" gives
// "knives" and "wolf" gives "wolves".
std::string plural(const std::string& k) {
    if (k == "meat") return k;
    if (k.ends_with('y')) return k.substr(0, k.size() - 1) + "ies";
    if (k.ends_with('o') || k.ends_with('s') || k.ends_with('x') || k.ends_with("ch")) return k + "es";
    if (k.ends_with("fe")) return k.substr(0, k.size() - 2) + "ves";
    if (k.ends_with('f')) return k.substr(0, k.size() - 1) + "ves";
    return k + "s";
}

}  // namespace

std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
        }
    }
    return out;
}

std::vector<std::string> tracked_drops_in(std::string_view text, const std::vector<std::string>& tracked) {
    constexpr std::string_view prefix = "Loot of ";
    if (!text.starts_with(prefix)) return {};
    const std::size_t colon = text.find(": ", prefix.size());
    if (colon == std::string_view::npos) return {};
    // 1. The list after the colon, on one line, lower case, without trailing blanks and full stops.
    std::string list = lower_ascii(one_line(text.substr(colon + 2)));
    while (!list.empty() && (list.back() == ' ' || list.back() == '\t')) list.pop_back();
    while (!list.empty() && list.back() == '.') list.pop_back();
    // 2. Its pieces, as bare names.
    std::vector<std::string_view> pieces;
    // The pieces are views into list, which must not change from here on. "2 paws, a bone" gives
    // "paws" and "bone"; an empty list still gives one empty piece.
    for (std::string_view rest = list;;) {
        const std::size_t comma = rest.find(',');
        pieces.push_back(bare_item_name(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // 3. Each tracked name that a piece names, singular or plural.
    std::vector<std::string> found;
    for (const auto& name : tracked) {
        // The copy into a string is needed: the view points into the temporary from lower_ascii,
        // which is gone after this statement.
        const std::string k(bare_item_name(lower_ascii(name)));
        // A blank tracked name would otherwise match an empty piece.
        if (k.empty()) continue;
        const std::string many = plural(k);
        // The outer loop runs over the tracked names, so a name that two pieces match is added
        // once, and the result keeps the order of tracked.
        if (std::ranges::any_of(pieces, [&](std::string_view p) { return p == k || p == many; })) found.push_back(name);
    }
    return found;
}

std::uint64_t overlay_duration_ms(std::string_view text) {
    return chat_model::status_line_duration_ms(kemu::ui::widgets::field::cursor::char_count(text));
}

}  // namespace vandel::chat_model::routing
