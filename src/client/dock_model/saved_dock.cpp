#include "client/dock_model/saved_dock.hpp"

#include <array>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "base/text.hpp"

namespace vandel::dock_model {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The white-space separated fields of one line.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_space(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::optional<float> parse_number(std::string_view field) {
    float value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// A height: finite and above 0.
std::optional<float> parse_height(std::string_view field) {
    const auto value = parse_number(field);
    if (!value || !std::isfinite(*value) || !(*value > 0)) return std::nullopt;
    return value;
}

bool parse_flag(std::string_view field) { return field == "1"; }

// The fields after the leading one, in the order both record lines share from the column on: column,
// order, height, sized by user, collapsed, x, y.
struct CommonFields {
    std::uint64_t column = 0;
    std::uint32_t order = 0;
    float height = 0;
    bool sized_by_user = false;
    bool collapsed = false;
    std::optional<std::pair<float, float>> floating;
};

std::optional<CommonFields> parse_common(std::span<const std::string_view> f) {
    const auto column = kemu::base::parse_unsigned<std::uint64_t>(f[0]);
    const auto order = kemu::base::parse_unsigned<std::uint32_t>(f[1]);
    const auto height = parse_height(f[2]);
    const auto floating = parse_float_fields(f[5], f[6]);
    if (!column || !order || !height || !floating) return std::nullopt;
    return CommonFields{*column, *order, *height, parse_flag(f[3]), parse_flag(f[4]), *floating};
}

template <typename Fn>
void for_each_line_fields(std::string_view text, Fn&& fn) {
    kemu::base::for_each_record_line(text, [&](std::string_view line) { fn(fields_of(line)); });
}

// One line of each shape, none when its fields are not all valid.
std::optional<std::pair<std::uint64_t, std::uint64_t>> cols_line(const std::vector<std::string_view>& f) {
    if (f.size() != 3 || f[0] != "cols") return std::nullopt;
    const auto left = kemu::base::parse_unsigned<std::uint64_t>(f[1]);
    const auto right = kemu::base::parse_unsigned<std::uint64_t>(f[2]);
    if (!left || !right) return std::nullopt;
    return std::pair{std::clamp<std::uint64_t>(*left, 1, 2), std::clamp<std::uint64_t>(*right, 1, 2)};
}

std::optional<SavedPanel> panel_line(const std::vector<std::string_view>& f) {
    if (f.size() != 9 || f[0] != "panel") return std::nullopt;
    const auto number = kemu::base::parse_unsigned<std::uint64_t>(f[1]);
    const auto common = parse_common(std::span(f).subspan(2));
    if (!number || !common) return std::nullopt;
    return SavedPanel{*number, common->column, common->order, common->height, common->floating,
                      common->sized_by_user, common->collapsed};
}

std::optional<SavedDock> dock_line(const std::vector<std::string_view>& f) {
    if (f.size() != 8) return std::nullopt;
    const auto container = kemu::base::parse_unsigned<std::uint8_t>(f[0]);
    const auto common = parse_common(std::span(f).subspan(1));
    if (!container || !common) return std::nullopt;
    return SavedDock{common->column, common->floating, common->order, common->height, common->sized_by_user,
                     common->collapsed, *container};
}

}  // namespace

std::optional<SavedPanel> SavedPanel::of(const DockItem& item) {
    if (item.kind.is_container()) return std::nullopt;
    return SavedPanel{item.kind.number, item.column, item.order, item.height, item.floating,
                      item.sized_by_user, item.collapsed};
}

std::optional<SavedDock> SavedDock::of(const DockItem& item) {
    if (!item.kind.is_container()) return std::nullopt;
    return SavedDock{item.column,        item.floating,  item.order, item.height,
                     item.sized_by_user, item.collapsed, static_cast<std::uint8_t>(item.kind.number)};
}

std::string format_dock_float(float value) {
    // Fixed notation with the shortest digits that read back to the same float.
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc{}) return fmt::format("{}", value);
    return std::string(buffer.data(), end);
}

std::pair<std::string, std::string> float_fields(const std::optional<std::pair<float, float>>& position) {
    if (!position) return {"-", "-"};
    return {format_dock_float(position->first), format_dock_float(position->second)};
}

std::optional<std::optional<std::pair<float, float>>> parse_float_fields(std::string_view x, std::string_view y) {
    // Built in place: copying a disengaged inner optional out makes the optimiser warn about its unset pair.
    std::optional<std::optional<std::pair<float, float>>> out;
    if (x == "-" && y == "-") {
        out.emplace();
        return out;
    }
    const auto px = parse_number(x);
    const auto py = parse_number(y);
    // A position that is not a finite number would put the window nowhere on screen, for good.
    if (!px || !py || !std::isfinite(*px) || !std::isfinite(*py)) return out;
    out.emplace(std::pair{*px, *py});
    return out;
}

std::string encode_saved_dock(const std::vector<SavedDock>& docks, const std::vector<SavedPanel>& panels,
                              std::uint64_t left, std::uint64_t right) {
    std::string text = fmt::format("cols {} {}\n", left, right);
    for (const auto& p : panels) {
        const auto [x, y] = float_fields(p.floating);
        text += fmt::format("panel {} {} {} {} {} {} {} {}\n", p.panel, p.column, p.order, format_dock_float(p.height),
                            p.sized_by_user ? 1 : 0, p.collapsed ? 1 : 0, x, y);
    }
    for (const auto& d : docks) {
        const auto [x, y] = float_fields(d.floating);
        text += fmt::format("{} {} {} {} {} {} {} {}\n", d.container, d.column, d.order, format_dock_float(d.height),
                            d.sized_by_user ? 1 : 0, d.collapsed ? 1 : 0, x, y);
    }
    return text;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> decode_saved_cols(std::string_view text) {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> found;
    for_each_line_fields(text, [&](const std::vector<std::string_view>& f) {
        if (!found) found = cols_line(f);
    });
    return found;
}

std::vector<SavedPanel> decode_saved_panels(std::string_view text) {
    std::vector<SavedPanel> panels;
    for_each_line_fields(text, [&](const std::vector<std::string_view>& f) {
        if (auto panel = panel_line(f)) panels.push_back(*panel);
    });
    return panels;
}

std::vector<SavedDock> decode_saved_dock(std::string_view text) {
    std::vector<SavedDock> docks;
    for_each_line_fields(text, [&](const std::vector<std::string_view>& f) {
        if (auto dock = dock_line(f)) docks.push_back(*dock);
    });
    return docks;
}

kemu::base::Decoded count_saved_dock_lines(std::string_view text) {
    kemu::base::Decoded lines;
    bool cols_seen = false;
    std::vector<std::uint64_t> panels;
    bool windows = false;
    for_each_line_fields(text, [&](const std::vector<std::string_view>& f) {
        if (f.empty()) return;
        // A second column line is one no reader takes.
        const bool cols = !cols_seen && cols_line(f).has_value();
        cols_seen = cols_seen || cols;
        const auto panel = panel_line(f);
        const bool window = dock_line(f).has_value();
        if (panel) panels.push_back(panel->panel);
        windows = windows || window;
        lines.count(cols || panel || window);
    });

    // The writer writes every saved panel, before the container windows: a file that lacks one was cut. What
    // older dock files never held is no loss: the Vitals, the Map View, Equipment and Loot (the restore puts
    // them at the top of their columns), or every panel in a file of container windows only.
    if (panels.empty() && windows) return lines;
    for (std::uint64_t number = 0; number <= vitals_panel; ++number) {
        const bool older_lacks = number == vitals_panel || number == map_view_panel || number == equipment_panel ||
                                 number == loot_panel;
        if (panel_saved(number) && !older_lacks && std::ranges::find(panels, number) == panels.end()) ++lines.missing;
    }
    return lines;
}

}  // namespace vandel::dock_model
