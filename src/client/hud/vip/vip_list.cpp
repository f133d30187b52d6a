/*
 * Orders the VIP list for display, reads and writes its two text stores, and works out the visible
 * rows and the status wording. The preferences are `key=value` lines, the markers tab-separated
 * lines of id, icon and description; both parsers go through `for_each_line` and pass over lines
 * they cannot use, so damaged text still yields a result. The markers also supply the icon that
 * `vip_display_order_with` sorts by.
 */
#include "client/hud/vip/vip_list.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "ui/strings.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::hud::vip {

namespace {

// A name's position is the sort value it stands for, on reading and on writing, so the order must
// agree with `sort_status` and `sort_type`.
constexpr std::string_view sort_names[] = {"name", "status", "type"};

std::string_view trim(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Lines split at line feeds, a carriage return before one dropped.
template <class Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        visit(line);
    }
}

template <class T>
std::optional<T> decimal(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    T v{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be the number and fit T: "12x" fails, and so does "256" for a byte.
    if (s.empty() || ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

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
        keyed.push_back({&e, kemu::ui::widgets::panel::lower_case(e.name), marker == markers.end() ? std::uint8_t{0} : marker->second.icon});
    }
    const auto by_name = [](const Keyed& a, const Keyed& b) {
        if (a.name != b.name) return a.name < b.name;
        // Equal names are ordered by id, not by their place in the input list.
        return a.entry->id < b.entry->id;
    };
    std::ranges::stable_sort(keyed, [&](const Keyed& a, const Keyed& b) {
        // Online entries come first, or the higher icon number; ties and other sort values go by
        // name.
        if (sort == sort_status && is_online(*a.entry) != is_online(*b.entry)) return is_online(*a.entry);
        if (sort == sort_type && a.icon != b.icon) return a.icon > b.icon;
        return by_name(a, b);
    });
    // The pointers refer into `list`, so they hold only while the caller keeps it alive and
    // unchanged.
    std::vector<const kemu::game::VipEntry*> out;
    for (const auto& k : keyed) out.push_back(k.entry);
    return out;
}

std::pair<bool, std::uint8_t> parse_vip_prefs(std::string_view text) {
    bool hide = false;
    std::uint8_t sort = sort_status;
    for_each_line(text, [&](std::string_view line) {
        // Only the line's ends are trimmed: "sort = type" leaves the key as "sort " and is
        // ignored.
        line = trim(line);
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return;
        const auto key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "sort") {
            for (std::uint8_t i = 0; i < 3; ++i) {
                if (value == sort_names[i]) sort = i;
            }
        } else if (key == "hide_offline") {
            hide = value == "1";
        }
    });
    return {hide, sort};
}

std::string vip_prefs_blob(bool hide_offline, std::uint8_t sort) {
    // Sort values past 2 are written as "type", which keeps the index inside the table.
    return fmt::format("sort={}\nhide_offline={}\n", sort_names[std::min<std::uint8_t>(sort, 2)], hide_offline ? 1 : 0);
}

Markers parse_vip_info(std::string_view text) {
    Markers out;
    for_each_line(text, [&](std::string_view line) {
        const auto tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) return;
        const auto rest = line.substr(tab1 + 1);
        const auto tab2 = rest.find('\t');
        const auto id = decimal<std::uint32_t>(line.substr(0, tab1));
        const auto icon = decimal<std::uint8_t>(rest.substr(0, tab2));
        if (!id || !icon) return;
        // A later line for the same id replaces an earlier one, and further tabs stay in the
        // description. An icon of 11 to 255 becomes 0, while 256 already failed in `decimal` and
        // dropped the line.
        out[*id] = {tab2 == std::string_view::npos ? std::string{} : std::string(rest.substr(tab2 + 1)),
                    static_cast<std::uint8_t>(*icon >= 11 ? 0 : *icon)};
    });
    return out;
}

std::string vip_info_blob(const Markers& markers) {
    std::string out;
    for (const auto& [id, info] : markers) {
        if (info.description.empty() && info.icon == 0) continue;
        std::string description = info.description;
        // Tabs and line breaks would be read back as separators, so they turn into spaces.
        std::ranges::replace_if(description, [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
        out += fmt::format("{}\t{}\t{}\n", id, info.icon, description);
    }
    return out;
}

std::vector<std::pair<std::size_t, float>> vip_rows_in_view(std::size_t count, float scroll, float view_height) {
    std::vector<std::pair<std::size_t, float>> out;
    for (std::size_t i = 0; i < count; ++i) {
        const float top = static_cast<float>(i) * row_height - scroll;
        // A partly scrolled row stays, with a negative top; one that merely touches an edge is
        // out: at scroll = 2 * row_height, row 1 ends at 0 and is skipped.
        if (top + row_height > 0 && top < view_height) out.emplace_back(i, top);
    }
    return out;
}

std::string vip_status_line(bool online, std::optional<std::chrono::nanoseconds> since) {
    namespace ks = kemu::ui::strings;
    const auto text = [](ks::Text t) { return std::string(t.resolve().view()); };
    if (online) return text(ks::Str{473});
    if (!since) return text(ks::Str{474});
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(*since).count();
    const auto n = [](long long v) { return fmt::format("{}", v); };
    // Each unit has its own text for one, so the counted texts start at 2: 90 s gives 476, 120 s
    // gives 477 with n = 2, 7199 s still gives 478.
    if (s < 60) return text(ks::Str{475});
    if (s < 120) return text(ks::Str{476});
    if (s < 3600) return text(ks::Text::fmt(477, {{"n", n(s / 60)}}));
    if (s < 7200) return text(ks::Str{478});
    if (s < 86400) return text(ks::Text::fmt(479, {{"n", n(s / 3600)}}));
    if (s < 172800) return text(ks::Str{480});
    return text(ks::Text::fmt(481, {{"n", n(s / 86400)}}));
}

}  // namespace vandel::hud::vip
