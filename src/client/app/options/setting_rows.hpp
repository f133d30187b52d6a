#pragma once
// The rows of the Options window's setting pages: the 31 check rows, the 11 sliders with their maps between
// a setting and a slider position, the 8 choice rows with their rules, and the row table of each page with
// the place every row takes. Pure functions of the settings, so the window and its messages share them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/settings/settings.hpp"
#include "ui/strings.hpp"

namespace vandel::app::options {

// ---- Check rows (SettingRow ids 0-30)

inline constexpr std::uint8_t kSettingRows = 31;
// The rows that are not a plain flag of the settings: the chat console's live flag and the two column counts.
inline constexpr std::uint8_t kRowChatPanel = 2, kRowExtraLeft = 3, kRowExtraRight = 4, kRowVsync = 7,
                              kRowAutoReconnect = 13, kRowCircles = 15;

struct SettingRowSpec {
    std::uint8_t id;
    std::string_view key;  // the element key, and the settings.cfg key of a plain flag
    kemu::ui::strings::Str label;
    bool vandel::settings::Settings::*flag;  // none for rows 2, 3 and 4
};
// None past row 30.
const SettingRowSpec* setting_row(std::uint8_t id);

// What the live state says of a check row (`SettingRow::checked`).
struct LiveChecks {
    bool chat_visible = true;
    std::uint64_t left_columns = 1;
    std::uint64_t right_columns = 1;
};
bool setting_checked(std::uint8_t id, const vandel::settings::Settings& settings, const LiveChecks& live);

// ---- Sliders (SliderRow kinds 0-10)

enum class SliderRow : std::uint8_t {
    MagicOpacity = 0,
    AnimatedOpacity = 1,
    Fps = 2,
    HotkeyDelay = 3,
    ContainerPanel = 4,
    FloorFading = 5,
    CircleOpacity = 6,
    CircleDistance = 7,
    CircleSize = 8,
    HealthCircleColour = 9,
    ManaCircleColour = 10,
};
inline constexpr std::uint8_t kSliderRows = 11;

struct SliderSpec {
    SliderRow kind;
    std::string_view prefix;  // element keys: prefix + "_slider", "_label", "_value"
    kemu::ui::strings::Str label;
    std::int32_t low, high;
};
// None past kind 10.
const SliderSpec* slider_row(std::uint8_t kind);
// The five sliders of the health and mana circles, shown only while the circles are on (indented).
bool circle_slider(SliderRow kind);

// (position − low) / (high − low), clamped to 0..1.
float track_t(SliderRow kind, std::int32_t position);
// Writes the kind's setting for the track fraction t (clamped to 0..1).
void apply(SliderRow kind, vandel::settings::Settings& settings, float t);
// The slider's position for the current setting; values out of range show clamped.
std::int32_t slider_position(SliderRow kind, const vandel::settings::Settings& settings);
// The text of the "_value" label.
std::string value_text(SliderRow kind, const vandel::settings::Settings& settings);

// The frame-rate limit runs on a logarithmic scale from 30 to "Unlimited": the last 30 positions mean no
// limit, and position 969 the highest finite limit, 627.
std::int32_t fps_position(std::optional<std::uint32_t> limit);
std::optional<std::uint32_t> fps_limit_at(float t);

// ---- Choice rows (ids 0-7)

inline constexpr std::uint8_t kChoiceRows = 8;
inline constexpr std::uint8_t kChoiceEngine = 0, kChoiceBigSlot = 1;

struct ChoiceSpec {
    std::uint8_t id;
    std::string_view key;
    kemu::ui::strings::Str label;
    std::vector<kemu::ui::strings::Str> options;  // in index order
    bool radio;
};
// None past id 7.
const ChoiceSpec* choice_row(std::uint8_t id);
// The option indices that get a box: all of them, except that the Engine row lists only the back ends this
// build has.
std::vector<std::size_t> shown_options(std::uint8_t id);
bool choice_checked(std::uint8_t id, std::size_t option, const vandel::settings::Settings& settings);
// Applies the row's rule for the option; false (nothing changed) for an index outside the options or an
// engine this build does not have.
bool choose_option(std::uint8_t id, std::uint64_t option, vandel::settings::Settings& settings);

// ---- Row tables and placement

enum class RowKind : std::uint8_t { Check = 0, Slider = 1, Choice = 2 };
struct Row {
    RowKind kind;
    std::uint8_t id;
    bool operator==(const Row&) const = default;
};
inline constexpr std::uint8_t kTabs = 6, kTabHotkeys = 4, kTabOthers = 5;
// The rows of a setting page (tabs 0-3), top to bottom; empty for the others.
std::span<const Row> tab_rows(std::uint8_t tab);

struct PlacedRow {
    Row row;
    float y;       // the row's line in the window body
    float indent;  // of a slider's label
    bool operator==(const PlacedRow&) const = default;
};
// Rows from y = 32 in steps of 20, the Engine row taking one more step for its note; the circle sliders
// are left out while the circles are off.
std::vector<PlacedRow> place_rows(std::uint8_t tab, bool circles);

}  // namespace vandel::app::options
