/*
 * Keeps the set of tracked missions, decides which quests to ask the server about, and turns the
 * answers into rows for display. due_requests marks a quest in flight, absorb stores the texts and
 * normally clears that mark, and rows reads them back. The remaining functions convert the set to
 * and from its saved text and compute the panel's row positions.
 */
#include "client/app/quests/quest_tracker.hpp"

#include <algorithm>
#include <cmath>

#include "base/plain_number.hpp"
#include "base/text.hpp"
#include "base/unicode_space.hpp"
#include "ui/scale.hpp"

namespace vandel::app::quests {

bool QuestTrackerState::toggle(MissionId mission, MissionText texts) {
    if (tracked.erase(mission) > 0) {
        details.erase(mission);
        // The hold-back time belongs to the quest, so it stays while another of its missions is
        // tracked. An in-flight mark is left alone here.
        if (!tracks_quest(mission.first)) next_allowed.erase(mission.first);
        return false;
    }
    tracked.insert(mission);
    details[mission] = std::move(texts);
    return true;
}

std::vector<std::uint16_t> QuestTrackerState::due_requests(kemu::base::SteadyTime now) {
    std::vector<std::uint16_t> due;
    std::optional<std::uint16_t> previous;
    for (const auto& [quest, mission] : tracked) {
        // The set is ordered by quest first, so missions of one quest are adjacent and comparing
        // with the previous one is enough to ask once.
        if (previous == quest) continue;
        previous = quest;
        if (in_flight.contains(quest)) continue;
        if (const auto it = next_allowed.find(quest); it != next_allowed.end() && now < it->second) continue;
        in_flight[quest] = now;
        jitter_seed = jitter_seed * 1103515245u + 12345u;
        // The remainder is 0 to 499, giving 1000 to 1499 ms; from seed 0 the first step gives
        // 12345, whose upper bits are 0, so 1000 ms.
        next_allowed[quest] = now + std::chrono::milliseconds(1000 + (jitter_seed >> 16) % 500);
        due.push_back(quest);
    }
    return due;
}

void QuestTrackerState::absorb(std::uint16_t quest, const std::vector<std::pair<std::string, std::string>>& missions,
                               bool windows_asked) {
    for (std::size_t i = 0; i < missions.size(); ++i) {
        // Mission positions count from 1, so the answer's first entry matches {quest, 1}.
        const MissionId id{quest, static_cast<std::uint16_t>(std::min<std::size_t>(i + 1, 0xFFFF))};
        if (tracked.contains(id)) details[id] = MissionText{missions[i].first, missions[i].second};
    }
    if (!windows_asked) in_flight.erase(quest);
}

bool QuestTrackerState::tracks_quest(std::uint16_t quest) const {
    // Position 0 sorts before every real mission: with only {7, 3} tracked, the search for {7, 0}
    // lands on {7, 3}.
    const auto it = tracked.lower_bound(MissionId{quest, 0});
    return it != tracked.end() && it->first == quest;
}

std::vector<MissionText> QuestTrackerState::rows() const {
    std::vector<MissionText> out;
    for (const auto& id : tracked) {
        if (const auto it = details.find(id); it != details.end() && !it->second.title.empty()) out.push_back(it->second);
    }
    return out;
}

std::string encode_tracked_quests(const std::set<MissionId>& tracked) {
    std::string out;
    for (const auto& [quest, mission] : tracked) out += std::to_string(quest) + "." + std::to_string(mission) + "\n";
    return out;
}

std::set<MissionId> decode_tracked_quests(std::string_view text, kemu::base::Decoded* lines) {
    std::set<MissionId> out;
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        line = kemu::base::trim_unicode(line);
        // Blank lines are skipped without being counted as failures.
        if (line.empty()) return;
        const auto dot = line.find('.');
        const bool paired = dot != std::string_view::npos;
        const auto quest = paired ? kemu::base::parse_plain_unsigned(line.substr(0, dot), 0xFFFF) : std::nullopt;
        const auto mission = paired ? kemu::base::parse_plain_unsigned(line.substr(dot + 1), 0xFFFF) : std::nullopt;
        if (lines != nullptr) lines->count(quest && mission);
        if (quest && mission) out.emplace(static_cast<std::uint16_t>(*quest), static_cast<std::uint16_t>(*mission));
    });
    return out;
}

TrackerPitch tracker_pitch() {
    const float px = std::ceil(kemu::ui::scale::TextSize{10}.px());
    return {std::max(13.0f, px + 3), std::max(11.0f, px + 1)};
}

std::pair<std::vector<float>, float> quest_tracker_layout(const std::vector<std::size_t>& line_counts) {
    const auto pitch = tracker_pitch();
    std::vector<float> tops;
    float y = 2, bottom = 0;
    for (const std::size_t lines : line_counts) {
        tops.push_back(y);
        // With pitches 13 and 11, line counts {2, 0} give tops 2 and 41, bottoms 37 and 54, and a
        // content height of 55.
        bottom = y + pitch.title + pitch.line * static_cast<float>(lines);
        y = bottom + 4;
    }
    return {tops, tops.empty() ? 0.0f : bottom + 1};
}

}  // namespace vandel::app::quests
