#pragma once
// The single messages shown on the game view, one per screen place: the world-update merge fills them from
// server texts and talk, client-side walking writes its refusals to the status line, and the HUD draws them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "graphics/color.hpp"

namespace vandel::chat_model {

// Where a message shows on the game view. Zone 4 means the console only: it has no place on screen.
enum class ScreenZone : std::uint8_t {
    Zone0 = 0,
    Zone1 = 1,
    Zone2 = 2,
    StatusLine = 3,
    ConsoleOnly = 4,
    Zone5 = 5,
    Zone6 = 6,
};

struct ScreenMessage {
    std::string text;
    kemu::graphics::Color colour;
    kemu::base::SteadyTime shown{};
    std::uint32_t duration_ms = 0;
    // What a window's own action brought (the answer to a look asked from inside it) is read over that window,
    // so it stands above the windows; the world's messages stay under them. The status line always stands
    // above.
    bool over_windows = false;

    // Still on screen at `now`.
    bool showing(kemu::base::SteadyTime now) const;
};

class ScreenMessages {
public:
    // Replaces the message of the zone; a message for the console-only zone is not kept.
    void show(ScreenZone zone, ScreenMessage message);
    const std::optional<ScreenMessage>& at(ScreenZone zone) const;
    void clear(ScreenZone zone);
    void clear_all();

private:
    std::array<std::optional<ScreenMessage>, 7> slots_;
};

// How long a status-line refusal stays: 50 ms a character, at least 3 s.
std::uint32_t status_line_duration_ms(std::size_t characters);
// The same for a text, counted in characters rather than bytes.
std::uint32_t message_duration_ms(std::string_view text);

// The colours of the client's own status-line texts: plain notices in white, refusals of what the player
// asked for in red (255, 96, 96).
enum class StatusTone : std::uint8_t { Plain, Refusal };
kemu::graphics::Color status_colour(StatusTone tone);

}  // namespace vandel::chat_model
