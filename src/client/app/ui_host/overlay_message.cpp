/*
 * Draws one timed text message, centred in a horizontal strip, and reports the height it took so
 * that a caller can stack the next one below. Age decides first whether anything is drawn and how
 * faint it is; then the text is split at line feeds, wrapped and queued row by row. A leading loot
 * phrase gets its own colour, found only after wrapping because its byte range must match the rows
 * as drawn. No layer is chosen here, so the caller sets it on the target beforehand.
 */
#include "client/app/ui_host/overlay_message.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "client/chat_model/tabs/text_runs.hpp"
#include "client/frame/overlay_target.hpp"

namespace vandel::app::ui_host {

namespace {

using Range = std::pair<std::size_t, std::size_t>;

constexpr float fade_ms = 400.0f;
constexpr std::string_view loot_prefix = "Loot of ";

// The prefix "Loot of <name>:" as a byte range over the drawn text, when the name is not empty.
std::optional<Range> loot_highlight(const std::string& drawn) {
    // For "Loot of a rat: 3 gold" the prefix is 8 bytes and the colon is at 13, giving the range 0
    // to 14, colon included. A colon without a space after it does not end the name.
    if (drawn.size() <= loot_prefix.size() || !drawn.starts_with(loot_prefix)) return std::nullopt;
    const auto colon = drawn.find(": ", loot_prefix.size());
    if (colon == std::string::npos || colon == loot_prefix.size()) return std::nullopt;
    return Range{0, colon + 1};
}

}  // namespace

std::pair<float, float> draw_overlay_message(frame::OverlayTarget& target, const chat_model::ScreenMessage& message,
                                             kemu::base::SteadyTime now, float x, float width, float y, float size,
                                             float max_width) {
    using kemu::graphics::Color;
    using kemu::graphics::FontStyle;
    // A message stamped later than `now` counts as just shown, which keeps the age from going
    // negative.
    const auto age = now < message.shown
                         ? std::int64_t{0}
                         : std::chrono::duration_cast<std::chrono::milliseconds>(now - message.shown).count();
    // Zero height means an expired message leaves no gap in a stack.
    if (age >= std::int64_t{message.duration_ms}) return {0.0f, 0.0f};
    const float left = static_cast<float>(std::int64_t{message.duration_ms} - age);
    // With 100 ms left the factor is 0.25; a message lasting only 200 ms starts at 0.5.
    const float fade = left >= fade_ms ? 1.0f : left / fade_ms;
    if (fade <= 0.0f) return {0.0f, 0.0f};

    Color colour = message.colour;
    colour.a *= fade;
    Color highlight = Color::from_srgb8(204, 198, 182, 1.0f);
    highlight.a *= fade;
    const Color outline{0.0f, 0.0f, 0.0f, fade};
    const float line_height = target.text_line_height(size);
    const float wrap_width = std::max(std::min(max_width, width), 1.0f);

    // Lines: one per line-feed piece when empty, else the piece's wrapped rows; only the first piece may
    // carry the loot highlight.
    std::vector<std::pair<std::string, std::optional<Range>>> lines;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const auto end = message.text.find('\n', start);
        // On the last piece `end` is npos, and substr clamps the oversized length to the rest of
        // the text.
        const std::string_view piece = std::string_view(message.text).substr(start, end - start);
        if (piece.empty()) {
            lines.emplace_back(std::string(), std::nullopt);
        } else {
            auto rows = target.wrap_styled(FontStyle::Regular, piece, size, wrap_width);
            std::vector<std::optional<Range>> spans(rows.size());
            // The highlight is found in the rows as drawn (joined by the one space the wrap put between them).
            if (first) {
                std::string drawn;
                for (const auto& row : rows) drawn += (drawn.empty() ? "" : " ") + row;
                if (const auto range = loot_highlight(drawn)) spans = chat_model::tabs::span_per_row(rows, *range, 0);
            }
            // Rows are moved out only here, after the joined text and the spans have been taken
            // from them.
            for (std::size_t i = 0; i < rows.size(); ++i) lines.emplace_back(std::move(rows[i]), spans[i]);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }

    static constexpr std::array<std::pair<float, float>, 8> around{
        {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [line, span] = lines[i];
        // A blank line draws nothing, but its index still pushes later lines down.
        if (line.empty()) continue;
        const float w = target.measure_text_styled(FontStyle::Regular, line, size);
        const float x0 = x + (width - w) / 2.0f, y0 = y + static_cast<float>(i) * line_height;
        // The outline copies are queued before the text so that they lie beneath it.
        for (const auto& [dx, dy] : around) target.queue_text(line, outline, x0 + dx, y0 + dy, size);
        if (!span) {
            target.queue_text(line, colour, x0, y0, size);
            continue;
        }
        const auto measure = [&](std::string_view part) { return target.measure_text_styled(FontStyle::Regular, part, size); };
        for (const auto& run : chat_model::tabs::text_runs(measure, line, span)) {
            target.queue_text(run.text, run.highlighted ? highlight : colour, x0 + run.x, y0, size);
        }
    }
    const float count = static_cast<float>(lines.size());
    return {count * line_height, count};
}

}  // namespace vandel::app::ui_host
