#include "client/app/neighbours.hpp"

#include <algorithm>

namespace vandel::app::containers {
bool point_in_any(const std::vector<ContainerWindowUi>& windows, float x, float y) {
    return std::ranges::any_of(windows, [&](const ContainerWindowUi& w) { return contains(w.rect, x, y); });
}
}  // namespace vandel::app::containers

namespace vandel::hud::loot_panel {
namespace {
thread_local LootView current;
}
LootView loot_view() { return current; }
void set_loot_view(LootView view) { current = view; }
}  // namespace vandel::hud::loot_panel

namespace vandel::chat::panel {
namespace {
thread_local float zoom = 1.0f;
}
float chat_zoom() { return zoom; }
void set_chat_zoom(float z) { zoom = z; }
float chat_zoom_for(std::uint8_t ui_scale) { return ui_scale == 0 ? 1.0f : ui_scale == 1 ? 1.25f : 1.5f; }
}  // namespace vandel::chat::panel

namespace vandel::hud::skills {
std::vector<SkillRow> rows_for(const kemu::game::PlayerStats&, const SkillsState&) { return {}; }

float content_height(const std::vector<SkillRow>& rows, const SkillsState& state) {
    float h = 4.0f;
    for (const SkillRow& row : rows) h += row.bar_tone && !state.hidden_bars.contains(row.id) ? 21.0f : 15.0f;
    return h;
}

void ExpTracker::sample(std::uint32_t id, std::uint32_t experience, kemu::base::SteadyTime now) {
    if (creature_id != id) {
        creature_id = id;
        samples.clear();
    }
    // One sample a second at most, and an hour of them: more than any rate shown needs.
    if (!samples.empty() && now - samples.back().first < std::chrono::seconds(1)) return;
    samples.emplace_back(now, experience);
    std::erase_if(samples, [&](const auto& s) { return now - s.first > std::chrono::hours(1); });
}
}  // namespace vandel::hud::skills
