/*
 * Holds the tables behind the setting pages and turns settings into what the rows show, and input
 * on the rows back into settings. The root builder takes positions from place_rows and then looks
 * up each row's definition by id; checks, thumbs and value texts are read through setting_checked,
 * slider_position, choice_checked and value_text. In the other direction a slider position becomes
 * a fraction in track_t, which apply stores, and choose_option stores a clicked box. The functions
 * keep no state of their own and save nothing: the caller passes the Settings and saves them. Row
 * ids are indexes into the tables, so table order matters throughout.
 */
#include "client/app/options/setting_rows.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/graphics_api.hpp"

namespace vandel::app::options {

namespace {

using vandel::settings::Settings;
using kemu::ui::strings::en;

// The strings of the check rows follow their ids from 518 on.
constexpr kemu::ui::strings::Str kFirstCheckLabel = 518;

// setting_row indexes this table by id, so each entry must stand at the place its id names. The
// label follows from the id too: row 18 reads string 518 + 18 = 536. Row 30 takes 548 and slider
// labels begin at 549, so a further row cannot continue the run. A null member marks a row whose
// state lives outside the settings.
constexpr std::array<SettingRowSpec, kSettingRows> kSettingRowTable = {{
    {0, "show_names", kFirstCheckLabel + 0, &Settings::show_names},
    {1, "show_health_bars", kFirstCheckLabel + 1, &Settings::show_health_bars},
    {2, "chat_visible", kFirstCheckLabel + 2, nullptr},
    {3, "extra_left_column", kFirstCheckLabel + 3, nullptr},
    {4, "extra_right_column", kFirstCheckLabel + 4, nullptr},
    {5, "show_skulls_shields", kFirstCheckLabel + 5, &Settings::show_skulls_shields},
    {6, "show_text_messages", kFirstCheckLabel + 6, &Settings::show_text_messages},
    {7, "vsync", kFirstCheckLabel + 7, &Settings::vsync},
    {8, "show_timestamps", kFirstCheckLabel + 8, &Settings::show_timestamps},
    {9, "auto_chase_override", kFirstCheckLabel + 9, &Settings::auto_chase_override},
    {10, "display_text", kFirstCheckLabel + 10, &Settings::display_text},
    {11, "wasd_walking", kFirstCheckLabel + 11, &Settings::wasd_walking},
    {12, "smart_walk", kFirstCheckLabel + 12, &Settings::smart_walk},
    {13, "auto_reconnect", kFirstCheckLabel + 13, &Settings::auto_reconnect},
    {14, "topbar", kFirstCheckLabel + 14, &Settings::topbar},
    {15, "health_mana_circles", kFirstCheckLabel + 15, &Settings::health_mana_circles},
    {16, "action_bars_locked", kFirstCheckLabel + 16, &Settings::action_bars_locked},
    {17, "left_click_use", kFirstCheckLabel + 17, &Settings::left_click_use},
    {18, "show_fps", kFirstCheckLabel + 18, &Settings::show_fps},
    {19, "fullscreen", kFirstCheckLabel + 19, &Settings::fullscreen},
    {20, "smooth", kFirstCheckLabel + 20, &Settings::smooth},
    {21, "console_info_messages", kFirstCheckLabel + 21, &Settings::console_info_messages},
    {22, "console_event_messages", kFirstCheckLabel + 22, &Settings::console_event_messages},
    {23, "console_status_messages", kFirstCheckLabel + 23, &Settings::console_status_messages},
    {24, "show_levels_in_console", kFirstCheckLabel + 24, &Settings::show_levels_in_console},
    {25, "private_messages_on_screen", kFirstCheckLabel + 25, &Settings::private_messages_on_screen},
    {26, "show_ping", kFirstCheckLabel + 26, &Settings::show_ping},
    {27, "display_health_on_top", kFirstCheckLabel + 27, &Settings::display_health_on_top},
    {28, "show_player_bars", kFirstCheckLabel + 28, &Settings::show_player_bars},
    {29, "display_mana", kFirstCheckLabel + 29, &Settings::display_mana},
    {30, "highlight_under_cursor", kFirstCheckLabel + 30, &Settings::highlight_under_cursor},
}};

// Entries must stand in the order of SliderRow, because lookups use its value as the index. The
// last two numbers are the lowest and highest position, and high must exceed low, since track_t
// divides by the difference.
constexpr std::array<SliderSpec, kSliderRows> kSliderTable = {{
    {SliderRow::MagicOpacity, "magic_opacity", 556, 0, 100},
    {SliderRow::AnimatedOpacity, "animated_opacity", 557, 0, 100},
    {SliderRow::Fps, "fps", 555, 0, 1000},
    {SliderRow::HotkeyDelay, "hotkey_delay", 549, 5, 50},
    {SliderRow::ContainerPanel, "container_panel", 558, 1, 8},
    {SliderRow::FloorFading, "floor_fading", 559, 0, 2000},
    {SliderRow::CircleOpacity, "circle_opacity", 550, 1, 10},
    {SliderRow::CircleDistance, "circle_distance", 551, 0, 10},
    {SliderRow::CircleSize, "circle_size", 552, 0, 20},
    {SliderRow::HealthCircleColour, "health_circle_colour", 553, 0, 8},
    {SliderRow::ManaCircleColour, "mana_circle_colour", 554, 1, 8},
}};

// The circles' colours by value 1 to 8.
constexpr std::array<std::string_view, 8> kCircleColours = {"Green", "Yellow", "Orange", "Red",
                                                            "White", "Cyan",   "Blue",   "Purple"};

// Stored values of the Engine options, in option order: Auto, Vulkan, OpenGL, DirectX 12.
constexpr std::array<std::uint8_t, 4> kEngineValues = {0, 1, 3, 2};

// The lists have two to four options, and an option's index is what messages and settings
// functions use, so their order is fixed by choice_checked and choose_option. The last value tells
// single choices from rows where several boxes can be on.
const std::array<ChoiceSpec, kChoiceRows>& choice_table() {
    static const std::array<ChoiceSpec, kChoiceRows> table = {{
        {0, "engine", 563, {567, 568, 569, 570}, true},
        {1, "extra_big", 565, {572, 573}, false},
        {2, "bars_bottom", 560, {574, 575, 576}, false},
        {3, "bars_left", 561, {574, 575, 576}, false},
        {4, "bars_right", 562, {574, 575, 576}, false},
        {5, "zoom", 564, {577, 578, 579}, true},
        {6, "crosshair", 566, {580, 581, 582}, true},
        {7, "hd_mode", 583, {571, 584, 585}, true},
    }};
    return table;
}

constexpr Row check(std::uint8_t id) { return {RowKind::Check, id}; }
constexpr Row slider(std::uint8_t id) { return {RowKind::Slider, id}; }
constexpr Row choice(std::uint8_t id) { return {RowKind::Choice, id}; }

// The order here is the order on the page. The circle sliders 6 to 10 come right after check 15,
// the switch that shows them, so they open up beneath it.
constexpr std::array kGeneral = {check(9),  check(10),  check(11),  check(12),  check(13),  slider(3),
                                 check(14), check(15),  slider(6),  slider(7),  slider(8),  slider(9),
                                 slider(10), choice(2), choice(3),  choice(4),  check(16),  check(17)};
constexpr std::array kGraphics = {check(7),  check(18), check(19), check(20),  choice(7), check(5),
                                  check(6),  slider(2), choice(0), slider(0), slider(1)};
constexpr std::array kConsole = {check(21), check(22), check(23), check(8), check(24), check(25)};
// Checks 2, 3 and 4 are the rows without a settings member; they show the chat panel and the extra
// columns as they are at the moment.
constexpr std::array kInterface = {check(26), check(0),  check(1),  check(27), check(28),
                                   check(29), check(30), check(2),  check(3),  check(4),
                                   choice(5), choice(1), slider(4), choice(6), slider(5)};

// Rounding to the nearest integer, halves away from zero.
std::int32_t round_i(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// low + round((high − low) × t), within low..high.
std::int32_t linear_value(const SliderSpec& spec, float t) {
    // For the hotkey delay, 5 to 50, a fraction of 0.5 gives 5 + round(22.5) = 5 + 23 = 28. The
    // clamp keeps the result in range for a fraction outside 0..1 as well.
    const std::int32_t v = spec.low + round_i(static_cast<double>(spec.high - spec.low) * static_cast<double>(t));
    return std::max(spec.low, std::min(v, spec.high));
}

std::string percent(double n) { return fmt::format("{:.0f}%", n); }

}  // namespace

const SettingRowSpec* setting_row(std::uint8_t id) { return id < kSettingRows ? &kSettingRowTable[id] : nullptr; }

// The three live rows must be answered before the table is read, as they have no member there. An
// extra column counts from the second on: one column on a side leaves the box unchecked. An
// unknown id reads as unchecked.
bool setting_checked(std::uint8_t id, const Settings& settings, const LiveChecks& live) {
    switch (id) {
        case kRowChatPanel: return live.chat_visible;
        case kRowExtraLeft: return live.left_columns > 1;
        case kRowExtraRight: return live.right_columns > 1;
        default: break;
    }
    const auto* row = setting_row(id);
    return row && row->flag && settings.*(row->flag);
}

const SliderSpec* slider_row(std::uint8_t kind) { return kind < kSliderRows ? &kSliderTable[kind] : nullptr; }

// A range test, so the circle sliders must stay next to each other in SliderRow. A new slider put
// between them would be hidden and indented along with them.
bool circle_slider(SliderRow kind) { return kind >= SliderRow::CircleOpacity && kind <= SliderRow::ManaCircleColour; }

// The reverse of linear_value: a hotkey delay of 28 gives (28 − 5) / 45 ≈ 0.511, and apply turns
// that back into 28. The kind must be a real row, as the table is indexed without a check.
float track_t(SliderRow kind, std::int32_t position) {
    const auto& spec = kSliderTable[static_cast<std::size_t>(kind)];
    const float t = static_cast<float>(position - spec.low) / static_cast<float>(spec.high - spec.low);
    return std::max(0.0f, std::min(t, 1.0f));
}

// The scale is logarithmic, so equal steps of the thumb multiply the limit by equal factors. A
// limit of 60 gives ln 2 / 3.137 ≈ 0.221, position 221; anything up to 30 sits at 0, and no limit
// at 1000.
std::int32_t fps_position(std::optional<std::uint32_t> limit) {
    if (!limit) return 1000;
    constexpr double ln_range = 3.1372318;  // ln 23.04: 30 × 23.04 is the top of the scale
    const double fraction = std::log(std::max<double>(*limit, 30.0) / 30.0) / ln_range;
    // The cap of 0.969 keeps a stored limit, however high, at position 969 or below. From 0.97 on
    // fps_limit_at means no limit, so a finite limit must not reach that part of the track.
    return round_i(1000.0 * std::min(0.969, std::max(0.0, fraction)));
}

// The start of the track gives 30, the middle 30 × 4.8 = 144, and just below 0.97 about 627. The
// last 3 % of the track has no limit.
std::optional<std::uint32_t> fps_limit_at(float t) {
    if (t >= 0.97f) return std::nullopt;
    return static_cast<std::uint32_t>(round_i(30.0 * std::pow(23.04, static_cast<double>(std::max(t, 0.0f)))));
}

// Takes a fraction of the track, not a position, and writes exactly one setting. Fractions outside
// 0..1 are pulled to the nearer end first, so the casts to the small stored types cannot overflow.
void apply(SliderRow kind, Settings& settings, float t) {
    t = std::max(0.0f, std::min(t, 1.0f));
    const auto& spec = kSliderTable[static_cast<std::size_t>(kind)];
    const std::int32_t v = linear_value(spec, t);
    switch (kind) {
        // The two opacities are stored as the fraction itself and the Fps limit has its own curve;
        // these three do not use v.
        case SliderRow::MagicOpacity: settings.magic_effect_opacity = t; break;
        case SliderRow::AnimatedOpacity: settings.animated_text_opacity = t; break;
        case SliderRow::Fps: settings.fps_limit = fps_limit_at(t); break;
        case SliderRow::HotkeyDelay: settings.hotkey_delay_ms = static_cast<std::uint16_t>(v); break;
        case SliderRow::ContainerPanel: settings.container_panel = static_cast<std::uint8_t>(v); break;
        case SliderRow::FloorFading: settings.floor_fading_ms = static_cast<std::uint16_t>(v); break;
        // Circle opacity and distance are moved in steps of ten but stored in percent: a fraction
        // of 0.5 gives position 1 + round(4.5) = 6, stored as 60. slider_position divides by ten
        // again.
        case SliderRow::CircleOpacity: settings.health_mana_circle_opacity = static_cast<std::uint8_t>(v * 10); break;
        case SliderRow::CircleDistance: settings.health_mana_circle_reach = static_cast<std::uint8_t>(v * 10); break;
        case SliderRow::CircleSize: settings.health_mana_circle_size = static_cast<std::uint8_t>(v); break;
        case SliderRow::HealthCircleColour: settings.health_circle_color = static_cast<std::uint8_t>(v); break;
        case SliderRow::ManaCircleColour: settings.mana_circle_color = static_cast<std::uint8_t>(v); break;
    }
}

// Reads the settings back into the sliders' ranges. Stored values outside a range are shown at its
// nearer end and are not changed here; they are replaced only when the slider is moved.
std::int32_t slider_position(SliderRow kind, const Settings& settings) {
    // A fraction that is not a number shows at the low end.
    const auto fraction = [](float f) { return std::isfinite(f) ? std::clamp(round_i(100.0 * f), 0, 100) : 0; };
    switch (kind) {
        case SliderRow::MagicOpacity: return fraction(settings.magic_effect_opacity);
        case SliderRow::AnimatedOpacity: return fraction(settings.animated_text_opacity);
        case SliderRow::Fps: return fps_position(settings.fps_limit);
        case SliderRow::HotkeyDelay: return std::clamp<std::int32_t>(settings.hotkey_delay_ms, 5, 50);
        case SliderRow::ContainerPanel: return std::clamp<std::int32_t>(settings.container_panel, 1, 8);
        case SliderRow::FloorFading: return std::min<std::int32_t>(settings.floor_fading_ms, 2000);
        // Division drops the remainder, so 55 shows at 5, and anything under 10 is raised to the
        // lowest position, 1.
        case SliderRow::CircleOpacity: return std::clamp<std::int32_t>(settings.health_mana_circle_opacity / 10, 1, 10);
        case SliderRow::CircleDistance:
            // Here the nearest step is taken: 55 gives (55 + 5) / 10 = 6. From 100 on the thumb
            // stays at the end.
            return settings.health_mana_circle_reach >= 100 ? 10 : (settings.health_mana_circle_reach + 5) / 10;
        case SliderRow::CircleSize: return std::min<std::int32_t>(settings.health_mana_circle_size, 20);
        case SliderRow::HealthCircleColour: return std::min<std::int32_t>(settings.health_circle_color, 8);
        case SliderRow::ManaCircleColour: return std::clamp<std::int32_t>(settings.mana_circle_color, 1, 8);
    }
    return 0;
}

// Most rows print the stored value itself, so a hotkey delay of 70 reads "70 ms" although its
// thumb stands at 50.
std::string value_text(SliderRow kind, const Settings& settings) {
    const auto ms = [](std::uint32_t n) { return fmt::format("{} ms", n); };
    switch (kind) {
        case SliderRow::MagicOpacity: return percent(double(settings.magic_effect_opacity) * 100.0);
        case SliderRow::AnimatedOpacity: return percent(double(settings.animated_text_opacity) * 100.0);
        case SliderRow::Fps: return settings.fps_limit ? std::to_string(*settings.fps_limit) : std::string(en(591));
        case SliderRow::HotkeyDelay: return ms(settings.hotkey_delay_ms);
        case SliderRow::FloorFading: return ms(settings.floor_fading_ms);
        case SliderRow::ContainerPanel: {
            const int b = std::clamp<int>(settings.container_panel, 1, 8);
            constexpr std::array<std::string_view, 4> ord = {"1st", "2nd", "3rd", "4th"};
            // Panels 1 to 4 are on the left and 5 to 8 on the right, each side counted from one:
            // panel 6 gives (6 − 1) % 4 = 1, "2nd right".
            return fmt::format("{} {}", ord[(b - 1) % 4], b <= 4 ? "left" : "right");
        }
        case SliderRow::CircleOpacity: return percent(settings.health_mana_circle_opacity);
        case SliderRow::CircleDistance: return percent(settings.health_mana_circle_reach);
        case SliderRow::CircleSize: {
            const double a = std::min<int>(settings.health_mana_circle_size, 20);
            // The size is shown relative to step 10, which is 100%. Steps below it are worth 9
            // points and steps above it 10, so step 0 reads 10%, step 5 reads 55% and step 20
            // reads 200%.
            const double f = a < 10 ? 0.09 : 0.1;
            return percent(static_cast<double>(round_i(((a - 10.0) * f + 1.0) * 100.0)));
        }
        case SliderRow::HealthCircleColour: {
            const auto c = settings.health_circle_color;
            // Zero has a text of its own and must be handled before the lookup, where subtracting
            // one would wrap around. Values above 8 read as the last colour.
            if (c == 0) return std::string(en(592));
            return std::string(kCircleColours[std::min<std::size_t>(c, 8) - 1]);
        }
        case SliderRow::ManaCircleColour: {
            // A value outside 1..8 (0 included) draws the mana circle blue, and says so.
            const auto c = settings.mana_circle_color;
            return c >= 1 && c <= 8 ? std::string(kCircleColours[c - 1]) : std::string("Blue");
        }
    }
    return {};
}

const ChoiceSpec* choice_row(std::uint8_t id) { return id < kChoiceRows ? &choice_table()[id] : nullptr; }

// Returns indexes into the full option list, with gaps where an engine is not available in this
// build. They must not be renumbered, since clicks and checks use the same indexes. An unknown row
// gives an empty list.
std::vector<std::size_t> shown_options(std::uint8_t id) {
    std::vector<std::size_t> out;
    const auto* spec = choice_row(id);
    if (!spec) return out;
    for (std::size_t i = 0; i < spec->options.size(); ++i) {
        if (id == kChoiceEngine && !kemu::graphics::api_available(kemu::graphics::GraphicsApi{kEngineValues[i]})) {
            continue;
        }
        out.push_back(i);
    }
    return out;
}

bool choice_checked(std::uint8_t id, std::size_t option, const Settings& settings) {
    const auto i = static_cast<std::uint32_t>(option);
    switch (id) {
        case 0: {
            // A stored back end this build lacks runs as the automatic choice, and shows so.
            const auto stored = kemu::graphics::GraphicsApi{std::min<std::uint8_t>(settings.graphics_api, 3)};
            const auto runs = kemu::graphics::api_available(stored) ? stored : kemu::graphics::GraphicsApi::Auto;
            // The comparison is by stored value, because the option order differs from it: option
            // 2 stands for value 3 and option 3 for value 2.
            return option < kEngineValues.size() && kemu::graphics::GraphicsApi{kEngineValues[option]} == runs;
        }
        // Each of the two options is one bit: a stored 2 checks the second box only, 3 checks
        // both.
        case 1: return option < 2 && (settings.extra_big >> option & 1u) != 0;
        // The stored count checks that many boxes from the left: with 2 bars, options 0 and 1 are
        // on and option 2 is off.
        case 2: return i < settings.action_bars_bottom;
        case 3: return i < settings.action_bars_left;
        case 4: return i < settings.action_bars_right;
        case 5: return i == std::min<std::uint32_t>(settings.ui_scale, 2);
        // The crosshair is stored from 1 while options count from 0, so option 0 is checked for a
        // stored 1, and also for 0 after the clamp.
        case 6: return i + 1 == std::clamp<std::uint32_t>(settings.crosshair, 1, 3);
        case 7: return i == std::min<std::uint32_t>(settings.hd_mode, 2);
        default: return false;
    }
}

// Returns false and leaves the settings alone for an unknown row, an option past its list or an
// engine this build lacks. True means the click was applied, even if the same value was chosen
// again.
bool choose_option(std::uint8_t id, std::uint64_t option, Settings& settings) {
    const auto* spec = choice_row(id);
    // The bound is checked on the full 64-bit option, before the cast below; an option of 256
    // would otherwise become 0 and choose the first box.
    if (!spec || option >= spec->options.size()) return false;
    const auto i = static_cast<std::uint8_t>(option);
    // Choosing the count shown lowers it by one: "1" with one bar shown leaves none.
    const auto bar_count = [i](std::uint8_t& count) { count = count == i + 1 ? i : static_cast<std::uint8_t>(i + 1); };
    switch (id) {
        case 0: {
            const auto api = kemu::graphics::GraphicsApi{kEngineValues[i]};
            if (!kemu::graphics::api_available(api)) return false;
            settings.graphics_api = kEngineValues[i];
            break;
        }
        // Flips one big slot and leaves the other: from 1, option 1 gives 3, and the same click
        // again gives 1. The mask drops any stray higher bits of the stored value.
        case 1: settings.extra_big = static_cast<std::uint8_t>((settings.extra_big ^ (1u << i)) & 3u); break;
        // With three bars shown, clicking the second box sets 2; clicking it once more finds 2 ==
        // 1 + 1 and lowers the count to 1.
        case 2: bar_count(settings.action_bars_bottom); break;
        case 3: bar_count(settings.action_bars_left); break;
        case 4: bar_count(settings.action_bars_right); break;
        case 5: settings.ui_scale = i; break;
        case 6: settings.crosshair = static_cast<std::uint8_t>(i + 1); break;
        case 7: settings.hd_mode = i; break;
        default: return false;
    }
    return true;
}

// The spans view the constant tables above, so they stay valid for the whole run. Tabs without
// setting rows, the hotkeys page among them, get an empty span.
std::span<const Row> tab_rows(std::uint8_t tab) {
    switch (tab) {
        case 0: return kGeneral;
        case 1: return kGraphics;
        case 2: return kConsole;
        case 3: return kInterface;
        default: return {};
    }
}

// On the first tab check 15 is at y 172. With the circles on, their five sliders take 192 to 272
// and the next row is at 292; with them off that row moves up to 192.
std::vector<PlacedRow> place_rows(std::uint8_t tab, bool circles) {
    constexpr float first_row = 32, row_step = 20, circle_indent = 18;
    std::vector<PlacedRow> out;
    float y = first_row;
    for (const Row& row : tab_rows(tab)) {
        const bool circle = row.kind == RowKind::Slider && circle_slider(SliderRow{row.id});
        // Skipped before y advances, so hidden sliders leave no gap.
        if (circle && !circles) continue;
        out.push_back({row, y, circle ? circle_indent : 0.0f});
        // The Engine row is ninth on its tab, at 32 + 8 × 20 = 192; with its extra step the slider
        // after it is at 232.
        y += row_step;
        // The Engine row's note takes a line of its own.
        if (row == Row{RowKind::Choice, kChoiceEngine}) y += row_step;
    }
    return out;
}

}  // namespace vandel::app::options
