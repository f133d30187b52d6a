/*
 * Turns scene events into timed entries and drops them once their time is up. ingest stamps every
 * event of a batch with the same now, works out a lifetime where the kind has its own, and appends
 * the entry to the list of its kind; prune then compares ages from age_ms with those lifetimes.
 * The four public vectors are the whole state. Appending keeps each list in arrival order, and the
 * text stacking relies on that to find the newest text on a square.
 */
#include "client/frame/ambient_animator.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <variant>

#include "base/numeric.hpp"
#include "dat/things.hpp"
#include "game/ambient_timing.hpp"

namespace vandel::frame {

namespace ambient = kemu::game::ambient;
namespace world = kemu::game::world;
using kemu::base::SteadyTime;

namespace {

// Inclusive: a number exactly 400 ms old still merges. The window runs from the first number's
// start, since a merge leaves start alone.
constexpr std::uint64_t merge_window_ms = 400;

// An optional sign, then one or more ASCII digits, in the i32 range.
std::optional<std::int32_t> parse_number(const std::string& text) {
    std::size_t begin = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) begin = 1;
    // Covers both the empty text and a lone sign, so text[0] exists further down.
    if (begin == text.size()) return std::nullopt;
    // Without this check "+-5" would pass, because from_chars accepts the "-5" left after the plus
    // is skipped.
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    // from_chars takes no "+".
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    // An out-of-range number such as 2147483648 fails here, and its text is then treated like any
    // word.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool same_square(const world::Position& a, const world::Position& b) { return a == b; }

const kemu::dat::ThingType* live_type(const kemu::dat::Things& things, kemu::dat::ThingCategory category,
                                      std::uint8_t id) {
    return things.get(category, id);
}

}  // namespace

std::uint64_t age_ms(SteadyTime start, SteadyTime now) {
    // A negative difference cast to unsigned would be a huge age, and prune would drop the entry
    // at once.
    if (now <= start) return 0;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
}

std::uint32_t missile_lifetime_ms(world::Position from, world::Position to) {
    const float dx = static_cast<float>(to.x) - static_cast<float>(from.x);
    const float dy = static_cast<float>(to.y) - static_cast<float>(from.y);
    const float d2 = dx * dx + dy * dy;
    // The formula below would give 0 ms, and the prune that ends ingest would remove the missile
    // before it was seen.
    if (d2 == 0.0f) return 75;
    // The inner root gives the distance, the outer one its square root: 4 squares make d2 = 16,
    // then 4, then 2, so 300 ms. The floor plays no part.
    return kemu::base::saturating_cast<std::uint32_t>(150.0f * std::sqrt(std::sqrt(d2)));
}

void AmbientAnimator::ingest(std::span<const ambient::AmbientEvent> events, const kemu::dat::Things& things,
                             SteadyTime now) {
    for (const ambient::AmbientEvent& event : events) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, ambient::Effect>) {
                    const auto* type = live_type(things, kemu::dat::ThingCategory::Effect, e.effect_id);
                    if (!type) return;
                    effects.push_back({now, ambient::effect_duration_ms(*type, e.effect_id), e.position, e.effect_id});
                } else if constexpr (std::is_same_v<E, ambient::Missile>) {
                    // The type is only checked for existence; the flight time comes from the path
                    // alone.
                    if (!live_type(things, kemu::dat::ThingCategory::Missile, e.missile_id)) return;
                    missiles.push_back({now, missile_lifetime_ms(e.from, e.to), e.from, e.to, e.missile_id});
                } else if constexpr (std::is_same_v<E, ambient::AnimatedText>) {
                    const auto incoming = parse_number(e.text);
                    const LiveText* below = nullptr;
                    for (LiveText& t : texts) {
                        if (!same_square(t.position, e.position)) continue;
                        // Overwritten on each match, so after the loop it points to the newest
                        // text on the square, whatever its colour.
                        below = &t;
                        // Merging needs the same colour, an entry still in the window and numbers
                        // on both sides; otherwise the search goes on to later texts.
                        if (t.colour != e.colour || age_ms(t.start, now) > merge_window_ms || !incoming) continue;
                        const auto current = parse_number(t.text);
                        if (!current) continue;
                        const std::int64_t sum = std::int64_t{*current} + *incoming;
                        // "30" followed by "12" becomes "42" in the existing entry, which keeps
                        // its start and offset. The 64-bit sum is clamped to the i32 range, so
                        // parse_number can read it again.
                        t.text = std::to_string(kemu::base::clamp_cast<std::int32_t>(sum));
                        return;
                    }
                    float offset = 0.0f;
                    if (below) {
                        const auto rise = kemu::base::saturating_cast<std::int64_t>(
                            static_cast<float>(age_ms(below->start, now)) * 48.0f / 1000.0f);
                        const auto previous = kemu::base::saturating_cast<std::int64_t>(below->offset);
                        // Texts rise 48 pixels a second and a new one starts 12 below the last.
                        // Three at one instant get offsets 0, 12 and 24, and a fourth stays at 24.
                        // After 250 ms the older text has risen 12, so a newcomer above an offset
                        // of 0 starts at 0 again.
                        offset = static_cast<float>(std::clamp<std::int64_t>(previous - rise + 12, 0, 24));
                    }
                    // This may reallocate texts and leave below dangling, so the offset has to be
                    // worked out first.
                    texts.push_back({e.text, now, offset, e.position, e.colour});
                } else {
                    talk.push_back({e.speaker, e.text, now, ambient::talk_duration_ms(e.text, e.speak_type),
                                    e.position, e.speak_type});
                }
            },
            event);
    }
    // Expired texts may still be listed while events are taken in, but they shift nothing: after
    // 1000 ms the rise of 48 outweighs any offset, which gives 0.
    prune(now);
}

void AmbientAnimator::prune(SteadyTime now) {
    std::erase_if(effects, [&](const LiveEffect& e) { return age_ms(e.start, now) >= e.lifetime_ms; });
    std::erase_if(missiles, [&](const LiveMissile& m) { return age_ms(m.start, now) >= m.lifetime_ms; });
    std::erase_if(texts, [&](const LiveText& t) { return age_ms(t.start, now) >= animated_text_ms; });
    std::erase_if(talk, [&](const LiveTalk& t) { return age_ms(t.start, now) >= t.lifetime_ms; });
}

// Effects and missiles keep running.
void AmbientAnimator::clear_texts() {
    texts.clear();
    talk.clear();
}

}  // namespace vandel::frame
