/*
 * Decides whether a talk line is dropped, edits the ignored names, and turns the settings into
 * key=value lines and back. Names are compared with names_equal throughout, so ASCII case is
 * ignored while the stored spelling is kept. Loading starts from a default list, so a switch
 * absent from the record stays off.
 */
#include "client/chat_model/ignore.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/text.hpp"
#include "client/chat_model/names.hpp"

namespace vandel::chat_model::ignore {

namespace {

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::any_of(names, [&](const std::string& n) { return names_equal(n, name); });
}

// A name as the record holds it, the one cleaning of the reader, the writer and adding: without control
// characters, so that no name adds a line of its own and a name read back is the name that was written.
std::string recorded_name(std::string_view name) { return kemu::base::strip_control(name); }

// Gives a pointer to member, so loaded can set whichever switch a line names through one
// assignment. Null means the key is no switch, and loaded then tries the two name keys. The keys
// here must match those encode writes and the switches array in loaded.
bool IgnoreList::*flag_named(std::string_view key) {
    if (key == "use_ignore") return &IgnoreList::use_ignore;
    if (key == "use_white") return &IgnoreList::use_white;
    if (key == "ignore_private") return &IgnoreList::ignore_private;
    if (key == "ignore_yelling") return &IgnoreList::ignore_yelling;
    if (key == "allow_vips") return &IgnoreList::allow_vips;
    return nullptr;
}

}  // namespace

// The order of the tests decides: the character's own name is never dropped, then the white list
// and the VIPs exempt a speaker, then the mode can drop the line whoever speaks, and the ignored
// names come last.
bool IgnoreList::drops(std::string_view speaker, std::uint8_t mode, const std::vector<std::string_view>& vips) const {
    if (!own_name.empty() && names_equal(own_name, speaker)) return false;
    // One of the two switches must be on for ignore_private and ignore_yelling to have any effect.
    if (!use_ignore && !use_white) return false;
    if (use_white) {
        if (listed(white, speaker)) return false;
        // VIPs are exempt only while the white list is in use, since this test sits inside its
        // branch.
        if (allow_vips && std::ranges::any_of(vips, [&](std::string_view v) { return names_equal(v, speaker); })) {
            return false;
        }
    }
    if (mode == 3 && ignore_yelling) return true;
    if ((mode == 4 || mode == 11) && ignore_private) return true;
    return listed(ignored, speaker);
}

bool IgnoreList::is_ignored(std::string_view name) const { return listed(ignored, name); }

std::string IgnoreList::encode() const {
    const auto flag = [](bool b) { return b ? 1 : 0; };
    std::string out = fmt::format("use_ignore={}\nuse_white={}\nignore_private={}\nignore_yelling={}\nallow_vips={}\n",
                                  flag(use_ignore), flag(use_white), flag(ignore_private), flag(ignore_yelling),
                                  flag(allow_vips));
    for (const auto& name : ignored) out += fmt::format("ignore={}\n", recorded_name(name));
    for (const auto& name : white) out += fmt::format("white={}\n", recorded_name(name));
    return out;
}

IgnoreList IgnoreList::loaded(const std::optional<std::string>& text, std::string own_name,
                              kemu::base::Decoded* lines) {
    IgnoreList list;
    list.own_name = std::move(own_name);
    if (!text) return list;
    // The writer writes the five switches every time; the names are a list of any length.
    static constexpr std::array<std::string_view, 5> switches = {"use_ignore", "use_white", "ignore_private",
                                                                 "ignore_yelling", "allow_vips"};
    kemu::base::WrittenKeys written(switches);
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        // A last line without a line feed takes the whole rest, which ends the loop.
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        while (line.ends_with('\r')) line.remove_suffix(1);
        if (kemu::base::trim(line).empty()) continue;
        // Only the first '=' splits the line, so "ignore=a=b" gives the name "a=b".
        const std::size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
        // The writer's flags are "0" or "1" (any other value reads as off) and its names are never empty.
        bool whole = false;
        if (eq == std::string_view::npos) {
            whole = false;
        } else if (bool IgnoreList::*flag = flag_named(key)) {
            written.meet(key);
            // When a switch appears twice, the later line wins.
            list.*flag = value == "1";
            whole = value == "0" || value == "1";
        } else if (key == "ignore" || key == "white") {
            std::string name = recorded_name(value);
            whole = !name.empty() && name == value;
            // A name changed by the cleaning is still added, though its line is not counted as
            // whole. Duplicates in the record are kept, unlike in add_ignored.
            if (!name.empty()) (key == "ignore" ? list.ignored : list.white).push_back(std::move(name));
        }
        if (lines != nullptr) lines->count(whole);
    }
    written.count_missing(lines);
    return list;
}

void IgnoreList::add_ignored(std::string_view name) {
    std::string clean = recorded_name(name);
    // The cleaned name is the one looked up, because that is the form stored.
    if (!clean.empty() && !listed(ignored, clean)) ignored.push_back(std::move(clean));
    use_ignore = true;
}

void IgnoreList::remove_ignored(std::string_view name) {
    std::erase_if(ignored, [&](const std::string& n) { return names_equal(n, name); });
}

}  // namespace vandel::chat_model::ignore
