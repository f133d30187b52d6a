#pragma once
// The scene events a snapshot brings (magic effects, missiles, animated texts, talk) as live entries with a
// start and a lifetime. Numbers landing on one square within 400 ms merge into their sum; a newer text on a
// square starts below the older one as it rises. UI thread only; time comes in as an instant.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "game/ambient.hpp"
#include "game/world.hpp"

namespace kemu::dat {
struct Things;
}

namespace vandel::frame {

struct LiveEffect {
    kemu::base::SteadyTime start;
    std::uint32_t lifetime_ms = 0;
    kemu::game::world::Position position;
    std::uint8_t id = 0;
};

struct LiveMissile {
    kemu::base::SteadyTime start;
    std::uint32_t lifetime_ms = 0;
    kemu::game::world::Position from;
    kemu::game::world::Position to;
    std::uint8_t id = 0;
};

struct LiveText {
    std::string text;
    kemu::base::SteadyTime start;
    float offset = 0;  // pixels below the text's drawn height
    kemu::game::world::Position position;
    std::uint8_t colour = 0;
};

struct LiveTalk {
    std::string speaker;
    std::string text;
    kemu::base::SteadyTime start;
    std::uint32_t lifetime_ms = 0;
    kemu::game::world::Position position;
    std::uint8_t speak_type = 0;
};

// Every animated text lives this long, merges or not.
inline constexpr std::uint32_t animated_text_ms = 1000;

class AmbientAnimator {
public:
    // The snapshot's events in arrival order (talk of ignored speakers already removed); ends with a prune.
    void ingest(std::span<const kemu::game::ambient::AmbientEvent> events, const kemu::dat::Things& things,
                kemu::base::SteadyTime now);
    // Drops every entry whose time is up, keeping the order of the rest.
    void prune(kemu::base::SteadyTime now);
    // Clearing the map texts empties texts and talk.
    void clear_texts();

    std::vector<LiveEffect> effects;
    std::vector<LiveMissile> missiles;
    std::vector<LiveText> texts;
    std::vector<LiveTalk> talk;
};

// Whole milliseconds from `start` to `now`, 0 when `now` is earlier.
std::uint64_t age_ms(kemu::base::SteadyTime start, kemu::base::SteadyTime now);

// A missile's flight: 75 ms in place, else 150 ms times the square root of the distance in squares.
std::uint32_t missile_lifetime_ms(kemu::game::world::Position from, kemu::game::world::Position to);

}  // namespace vandel::frame
