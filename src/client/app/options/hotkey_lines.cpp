/*
 * Builds the rows of the hotkeys page's two lists as plain values, with no state kept between
 * calls. Reserved keys pass through key_usages, which orders them by category, and then through
 * usage_list_lines, which puts a header where the category changes. The "My hotkeys" entries go
 * through mine_list_lines, one row for each entry in the given order.
 * OptionsFeature::refresh_hotkey_lines calls these and compares the result with the rows it holds,
 * so equal input must give equal ids and labels.
 */
#include "client/app/options/hotkey_lines.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "base/overloaded.hpp"

namespace vandel::app::options {

namespace {

struct Category {
    std::uint8_t number;
    std::string_view name;
};
// The reserved keys' category numbers in the order the page lists them.
constexpr std::array<Category, 5> kCategories = {{
    {0, "Movement"},
    {4, "Others"},
    {2, "Fighting (auto-move)"},
    {3, "Display"},
    {1, "Menu"},
}};

constexpr std::string_view kActionBarHeader = "Action bar ";

}  // namespace

std::vector<KeyUsage> key_usages(const std::vector<input_model::reserved_keys::ReservedKey>& reserved) {
    std::vector<KeyUsage> out;
    // The outer loop sets the order and the inner one keeps the input order within a category. A
    // key whose category number is missing from kCategories is left out of the list.
    for (const auto& [number, name] : kCategories) {
        for (const auto& key : reserved) {
            if (key.category != number) continue;
            out.push_back({hotkey_model::combo_label(key.combo), key.label, std::string(name), key.shortcut});
        }
    }
    return out;
}

std::vector<HotkeyLine> usage_list_lines(const std::vector<KeyUsage>& usages) {
    std::vector<HotkeyLine> out;
    std::size_t headers = 0, rows = 0;
    // Points into usages, which stays unchanged during the loop; null only before the first usage.
    const std::string* previous = nullptr;
    for (const auto& usage : usages) {
        if (!previous || *previous != usage.category) {
            HotkeyLine header;
            // Two usages of one category and then one of another give g0, r0, r1, g1, r2.
            header.id = fmt::format("g{}", headers++);
            header.header = usage.category;
            out.push_back(std::move(header));
        }
        previous = &usage.category;
        HotkeyLine row;
        row.id = fmt::format("r{}", rows++);
        row.key_label = usage.key_label;
        row.action_label = usage.name;
        row.empty = usage.name == "Empty";
        row.shortcut = usage.shortcut;
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<HotkeyLine> mine_list_lines(const std::vector<MineLine>& mine) {
    std::vector<HotkeyLine> out;
    out.reserve(mine.size());
    for (const auto& entry : mine) {
        HotkeyLine line;
        std::visit(kemu::base::Overloaded{
                       [&](const MineHeading& heading) {
                           const std::string_view text = heading.text;
                           // "Action bar 3" gives the id "bar3"; the prefix includes its trailing
                           // space, so only the number is left.
                           line.id = text.starts_with(kActionBarHeader)
                                         ? fmt::format("bar{}", text.substr(kActionBarHeader.size()))
                                         : std::string("barother");
                           line.header = heading.text;
                       },
                       [&](const MineCell& cell) {
                           // Headings leave line unset, so only cells and hotkeys can match a
                           // selection.
                           line.line = CellRow{cell.bar, cell.cell};
                           line.id = fmt::format("b{}s{}", cell.bar, cell.cell);
                           line.key_label = cell.key_label;
                           line.action_label = cell.action_label;
                       },
                       [&](const MineHotkey& hotkey) {
                           line.line = HotkeyRow{hotkey.line};
                           line.id = fmt::format("l{}", hotkey.line);
                           line.key_label = hotkey.key_label;
                           line.action_label = hotkey.action_label;
                       },
                   },
                   entry);
        line.empty = line.action_label == "Empty";
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace vandel::app::options
