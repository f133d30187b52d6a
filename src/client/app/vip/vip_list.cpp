/*
 * Turns the server's VIP entries and the player's markers into the order, rows and texts the panel
 * shows, and converts the markers and the view preferences to and from their text records. The
 * functions keep no state between calls; everything they need comes in as arguments. One sort
 * number runs through the code: the reader finds it from a word, the ordering compares against it
 * and the writer turns it back into the word. Markers go through one shared cleaning step in both
 * directions.
 */
#include "client/app/vip/vip_list.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/text.hpp"
#include "ui/string_names.hpp"
#include "ui/strings.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::vip {

namespace {

// Indexed by the sort number, so the order here must match sort_name, sort_status and sort_type.
// The words are also what the record stores: a renamed one would no longer be recognised in
// records already saved, and the sort would stay at its default.
constexpr std::string_view sort_names[] = {"name", "status", "type"};

using kemu::base::trim;

// A marker as its record line holds it, the one cleaning of the reader and the writer: a tab, a line break
// or another control character in the description is a space, and a marker with neither description nor
// icon has no line.
std::optional<VipInfo> as_recorded(VipInfo info) {
    info.description = kemu::base::strip_control(info.description, " ");
    if (info.description.empty() && info.icon == 0) return std::nullopt;
    return info;
}

}  // namespace

// The result points into `list`, so it holds only as long as that vector is neither changed nor
// destroyed.
std::vector<const kemu::game::VipEntry*> vip_display_order_with(const std::vector<kemu::game::VipEntry>& list,
                                                                bool hide_offline, std::uint8_t sort,
                                                                const Markers& markers) {
    struct Keyed {
        const kemu::game::VipEntry* entry;
        std::string name;
        std::uint8_t icon;
    };
    std::vector<Keyed> keyed;
    for (const auto& e : list) {
        if (hide_offline && !is_online(e)) continue;
        const auto marker = markers.find(e.id);
        // The name is lower-cased once here because the sort compares it many times. An entry
        // without a marker counts as icon 0.
        keyed.push_back({&e, kemu::ui::widgets::panel::lower_case(e.name), marker == markers.end() ? std::uint8_t{0} : marker->second.icon});
    }
    const auto by_name = [](const Keyed& a, const Keyed& b) {
        if (a.name != b.name) return a.name < b.name;
        // Names that differ only in case are equal by now, so the id decides and the order does
        // not depend on how the server listed them.
        return a.entry->id < b.entry->id;
    };
    std::ranges::stable_sort(keyed, [&](const Keyed& a, const Keyed& b) {
        if (sort == sort_status && is_online(*a.entry) != is_online(*b.entry)) return is_online(*a.entry);
        // Higher icons come first, so 10 stands before 3 and entries without an icon end up last.
        if (sort == sort_type && a.icon != b.icon) return a.icon > b.icon;
        return by_name(a, b);
    });
    std::vector<const kemu::game::VipEntry*> out;
    for (const auto& k : keyed) out.push_back(k.entry);
    return out;
}

std::pair<bool, std::uint8_t> parse_vip_prefs(std::string_view text, kemu::base::Decoded* lines) {
    bool hide = false;
    std::uint8_t sort = sort_status;
    // The writer writes both every time.
    static constexpr std::array<std::string_view, 2> keys = {"sort", "hide_offline"};
    kemu::base::WrittenKeys written(keys);
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        line = trim(line);
        if (line.empty()) return;
        const auto eq = line.find('=');
        const auto key = line.substr(0, eq);
        // The value is not trimmed on the side of the equals sign: "sort= name" gives " name",
        // which matches no word and leaves the sort as it was. When a key appears twice, its last
        // recognised sort wins.
        const auto value = eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
        bool whole = false;
        if (eq != std::string_view::npos) written.meet(key);
        if (eq == std::string_view::npos) {
            whole = false;
        } else if (key == "sort") {
            for (std::uint8_t i = 0; i < 3; ++i) {
                if (value == sort_names[i]) {
                    sort = i;
                    whole = true;
                }
            }
        } else if (key == "hide_offline") {
            // Any other value reads as off, as the writer's "0" does.
            hide = value == "1";
            whole = value == "1" || value == "0";
        }
        if (lines != nullptr) lines->count(whole);
    });
    written.count_missing(lines);
    return {hide, sort};
}

std::string vip_prefs_blob(bool hide_offline, std::uint8_t sort) {
    // The clamp keeps the index inside the three words; a sort of 7 is written as "type".
    return fmt::format("sort={}\nhide_offline={}\n", sort_names[std::min<std::uint8_t>(sort, 2)], hide_offline ? 1 : 0);
}

Markers parse_vip_info(std::string_view text, kemu::base::Decoded* lines) {
    Markers out;
    const auto count = [&](bool whole) {
        if (lines != nullptr) lines->count(whole);
    };
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        // Trimming serves only the blank test. The line itself stays whole, because in "7\t3\t"
        // the last tab belongs to the format and would be lost.
        if (trim(line).empty()) return;
        const auto tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) {
            count(false);
            return;
        }
        const auto rest = line.substr(tab1 + 1);
        const auto tab2 = rest.find('\t');
        const auto id = kemu::base::parse_unsigned<std::uint32_t>(line.substr(0, tab1));
        // Without a second tab this takes all that is left: "7\t3" still yields id 7 and icon 3
        // with an empty description, though it counts as skipped.
        const auto icon = kemu::base::parse_unsigned<std::uint8_t>(rest.substr(0, tab2));
        // The writer writes both tabs and an icon below 11; a line without them is still read as it stands.
        count(id && icon && tab2 != std::string_view::npos && *icon < 11);
        if (!id || !icon) return;
        // An icon of 11 or more becomes 0 and the description survives: "7\t12\tfriend" keeps
        // "friend" without a picture.
        auto info = as_recorded({tab2 == std::string_view::npos ? std::string{} : std::string(rest.substr(tab2 + 1)),
                                 static_cast<std::uint8_t>(*icon >= 11 ? 0 : *icon)});
        if (info) out[*id] = std::move(*info);
        else out.erase(*id);
    });
    return out;
}

std::string vip_info_blob(const Markers& markers) {
    std::string out;
    // The map iterates by ascending id, so equal markers always produce the same text.
    for (const auto& [id, marker] : markers) {
        if (const auto info = as_recorded(marker)) out += fmt::format("{}\t{}\t{}\n", id, info->icon, info->description);
    }
    return out;
}

std::vector<std::pair<std::size_t, float>> vip_rows_in_view(std::size_t count, float scroll, float view_height) {
    std::vector<std::pair<std::size_t, float>> out;
    for (std::size_t i = 0; i < count; ++i) {
        const float top = static_cast<float>(i) * row_height - scroll;
        // Both comparisons are strict, so a row that merely touches an edge is left out. With
        // scroll 20 and height 40, row 0 ends at -4 and is dropped, rows 1 to 3 start at -4, 12
        // and 28, and row 4 at 44 is out.
        if (top + row_height > 0 && top < view_height) out.emplace_back(i, top);
    }
    return out;
}

std::string vip_status_line(bool online, std::optional<std::chrono::nanoseconds> since) {
    namespace ks = kemu::ui::strings;
    const auto text = [](ks::Text t) { return std::string(t.resolve().view()); };
    if (online) return text(ks::str::vip_online);
    if (!since) return text(ks::str::offline);
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(*since).count();
    const auto n = [](long long v) { return fmt::format("{}", v); };
    // Each unit has its own singular step, so the counted texts start at 2: 119 s is a minute ago,
    // 120 s is 2 minutes. Division rounds down, and "yesterday" means 24 to 48 hours, not the
    // calendar day.
    if (s < 60) return text(ks::str::last_seen_just_now);
    if (s < 120) return text(ks::str::last_seen_minute_ago);
    if (s < 3600) return text(ks::Text::fmt(ks::str::last_seen_n_minutes, {{"n", n(s / 60)}}));
    if (s < 7200) return text(ks::str::last_seen_hour_ago);
    if (s < 86400) return text(ks::Text::fmt(ks::str::last_seen_n_hours, {{"n", n(s / 3600)}}));
    if (s < 172800) return text(ks::str::last_seen_yesterday);
    return text(ks::Text::fmt(ks::str::last_seen_n_days, {{"n", n(s / 86400)}}));
}

}  // namespace vandel::app::vip
