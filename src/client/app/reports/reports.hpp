#pragma once
// The two report composers of the game screen, a bug report and a rule-violation report: whether each is
// open, the text typed, and how its text area scrolls (it follows the end of the text unless the player
// scrolled up and the text stayed the same). Plain data and the rules on it; the reports feature (reports_feature.hpp)
// sends and shows them. UI thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vandel::app::reports {

enum class ReportKind : std::uint8_t { Bug = 0, RuleViolation = 1 };

struct Composer {
    bool open = false;
    std::string text;
    std::uint64_t first_row = 0;       // the first visible row of the wrapped text
    std::uint64_t last_first_row = 0;  // the largest useful first row: rows - 10, at least 0
    std::uint64_t char_count = 0;      // characters of the text at the last synchronisation
    bool pinned = false;               // the player scrolled away from the end
    // The visible rows the open window was built for.
    std::optional<std::uint64_t> built_rows;
};

struct ReportComposers {
    Composer bug;
    Composer rule_violation;
    Composer& of(ReportKind kind) { return kind == ReportKind::Bug ? bug : rule_violation; }
    const Composer& of(ReportKind kind) const { return kind == ReportKind::Bug ? bug : rule_violation; }
};

// Characters a composer's text may grow to by typing.
inline constexpr std::size_t bug_text_limit = 500;
inline constexpr std::size_t rule_violation_text_limit = 255;
// The longest text the report command's length prefix can carry.
inline constexpr std::size_t max_report_bytes = 65535;
inline constexpr std::uint64_t max_visible_rows = 10;
inline constexpr std::uint64_t min_visible_rows = 3;
// The width the text is wrapped to, at text size 10.
inline constexpr float wrap_width = 267.0f;

inline constexpr const char* not_connected_text = "Not connected - report not sent";
inline constexpr const char* too_long_text = "The report is too long - report not sent";
inline constexpr const char* rule_violation_sent_text = "Rule violation report sent.";
inline constexpr const char* pending_report_text =
    "You already have a pending rule violation report. Close it before starting a new one.";
inline constexpr const char* finished_report_text = "Close the finished report tab before filing a new one.";

// Opens the composer with an empty text and fresh scrolling.
void open(Composer& composer);
// Closes it and empties its text.
void close(Composer& composer);

// One synchronisation's scroll rule for a text of `rows` wrapped rows and `chars` characters: the view
// follows the end unless the player scrolled up and the text stayed as it was.
void follow_text(Composer& composer, std::uint64_t rows, std::uint64_t chars);
// Rows the window shows for a text of `rows` rows: 3 to 10.
std::uint64_t visible_rows(std::uint64_t rows);
// The wheel over the composer: at least one row per notch, up for positive values, within 0 .. the last
// first row; pinned while above the end.
void wheel(Composer& composer, float notches);

// A typed character is appended while the text has fewer than `limit` characters; control characters are
// not typed. True when the text changed.
bool type_char(Composer& composer, char32_t c, std::size_t limit);
// Removes the last character.
void backspace(Composer& composer);

}  // namespace vandel::app::reports
