// The cyclopedia's share of a world update: each parsed answer of the snapshot, in arrival order, goes to the
// list cache first, then to what the window keeps itself (the details by id, the kill counts and charm points,
// the items page's vocation) and the refreshes a changed kill stage asks for. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include <array>

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "game/game_state.hpp"

namespace vandel::app::cyclopedia {

namespace {

using namespace kemu::game::cyclopedia;

// The cached bestiary row of a creature, when the list is held and has one.
const BestiaryRow* bestiary_row(const CyclopediaCache& cache, std::uint16_t id) {
    return cache.bestiary_list ? cache.bestiary_list->row(id) : nullptr;
}

// The versions of the three lists held, to tell when an answer completed one.
std::array<std::optional<std::string>, 3> held_lists(const CyclopediaCache& cache) {
    return {cache.version(Catalog::Items), cache.version(Catalog::Spells), cache.version(Catalog::Bestiary)};
}

void log_completed(const std::array<std::optional<std::string>, 3>& before, const CyclopediaCache& cache) {
    const auto after = held_lists(cache);
    const std::array<std::size_t, 3> rows{cache.items_list ? cache.items_list->rows.size() : 0,
                                          cache.spells_list ? cache.spells_list->rows.size() : 0,
                                          cache.bestiary_list ? cache.bestiary_list->rows.size() : 0};
    for (std::size_t i = 0; i < 3; ++i) {
        if (after[i] == before[i]) continue;
        spdlog::info("cyclopedia: list complete catalog={} rows={}", catalog_name(static_cast<Catalog>(i)), rows[i]);
    }
}

}  // namespace

void CyclopediaFeature::merge_cyclopedia_results(const kemu::game::GameState& snapshot) {
    auto& bestiary = ui.bestiary;
    const auto now = core.batch_time.value_or(core.clock.now());
    // The window shows this creature's page now.
    const auto showing = [&](std::uint16_t id) {
        return ui.open && ui.tab == CyclopediaTab::Bestiary && bestiary.view.creature() == id;
    };
    const auto kills_of = [&](std::uint16_t id) {
        const auto it = bestiary.kills.find(id);
        return it == bestiary.kills.end() ? 0u : it->second;
    };

    for (const auto& message : snapshot.cyclopedia_messages) {
        // 1.-3. The cache first (the house journal and the charm journal join here with their owners).
        const auto held = held_lists(cache);
        const auto* house = std::get_if<HouseMessage>(&message.value);
        if (house) ensure_house_journal();
        cache.apply(message, now);
        log_completed(held, cache);
        absorb_charms(message);
        if (house && house->message) absorb_house_message(*house->message, now);
        // 4.-5. Then what the window keeps itself.
        if (const auto* items = std::get_if<ItemsPart>(&message.value)) {
            if (items->part == 0) ui.list_vocation = items->vocation;
        } else if (const auto* same = std::get_if<ItemsSame>(&message.value)) {
            ui.list_vocation = same->vocation;
        } else if (const auto* item = std::get_if<ItemDetail>(&message.value)) {
            ui.item_details[item->id] = *item;
        } else if (const auto* spell = std::get_if<SpellDetail>(&message.value)) {
            ui.spell_details[spell->id] = *spell;
        } else if (const auto* progress = std::get_if<Progress>(&message.value)) {
            bestiary.kills.clear();
            for (const auto& [id, kills] : progress->kills) bestiary.kills[id] = kills;
            bestiary.charm_points = progress->charm_points;
            bestiary.progress_seen = true;
        } else if (const auto* kill = std::get_if<Kill>(&message.value)) {
            const std::uint32_t old = kills_of(kill->id);
            bestiary.kills[kill->id] = kill->kills;
            const auto* row = bestiary_row(cache, kill->id);
            if (!row) continue;
            const auto stage = cache.thresholds.stage(*row, kill->kills);
            if (cache.thresholds.stage(*row, old) >= stage) continue;
            // A stage reached shows more of the creature: its detail is asked anew.
            bestiary.details.erase(kill->id);
            if (showing(kill->id)) open_bestiary_creature(kill->id);
            if (stage == 3) request_cyclopedia_list(kemu::game::cyclopedia::Catalog::Bestiary);
        } else if (const auto* creature = std::get_if<CreatureDetail>(&message.value)) {
            const auto* row = bestiary_row(cache, creature->id);
            if (row && creature->stage < cache.thresholds.stage(*row, kills_of(creature->id))) {
                // Older than what the client knows of its kills: not kept. It is asked again at the 5 s retry of
                // its request (counted from now when none is in flight), never at once: a server that keeps
                // answering with the older stage is not asked in a loop.
                bestiary.requested.try_emplace(creature->id, now);
                continue;
            }
            bestiary.requested.erase(creature->id);
            bestiary.details[creature->id] = *creature;
        }
    }
}

}  // namespace vandel::app::cyclopedia
