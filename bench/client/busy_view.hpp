#pragma once
// The busy view both client benchmarks draw: grass on every square of every floor in view (but over the
// player), a stone on every third, 100 creatures on floor 7, the player's stats for the circles, night for
// the light map, two open backpacks, and 50 animated texts; the types and sprites from the generated assets.

#include <cmath>
#include <cstdlib>
#include <memory>

#include "assetgen/ids.hpp"
#include "client/app/client_app.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"

namespace vandel::bench {

inline bool load_generated_types(ClientApp& app) {
    auto things = kemu::dat::load_dat(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.dat");
    auto sprites = kemu::dat::spr::load_spr(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.spr");
    if (!things || !sprites) return false;
    app.things = std::make_shared<kemu::dat::Things>(std::move(*things));
    app.sprites = std::make_shared<kemu::dat::spr::Sprites>(std::move(*sprites));
    return true;
}

inline std::unique_ptr<kemu::game::GameState> busy_view() {
    namespace ids = kemu::assetgen::ids;
    using kemu::game::world::Position;
    // Grass on every square of every floor in view (but over the player), a stone on every third, 100 creatures on floor 7.
    auto snapshot = std::make_unique<kemu::game::GameState>();
    snapshot->player_id = 0x10000001;
    snapshot->world.emplace(Position{1000, 1000, 7});
    auto& map = *snapshot->world;
    for (std::uint8_t z = 0; z <= 7; ++z) {
        for (int dx = -9; dx <= 9; ++dx) {
            for (int dy = -7; dy <= 8; ++dy) {
                // No roof over the player: every floor stays in view.
                const int over = 7 - z;
                const bool above = std::abs(dx) <= 1 && std::abs(dy) <= 1;
                const bool diagonal = std::abs(dx - over) <= 1 && std::abs(dy - over) <= 1;
                if (z < 7 && (above || diagonal)) continue;
                const Position p{std::uint16_t(1000 + dx), std::uint16_t(1000 + dy), z};
                map.edit_tile(p, [&](kemu::game::world::Tile& t) {
                    t.push_back(kemu::game::world::Item{ids::grass, 0});
                    if ((dx + dy) % 3 == 0) t.push_back(kemu::game::world::Item{ids::small_stone, 0});
                });
            }
        }
    }
    for (std::uint32_t i = 0; i < 100; ++i) {
        kemu::game::world::Creature c;
        c.id = i == 0 ? snapshot->player_id : 0x40000000 + i;
        c.name = "Creature";
        c.health = 100;
        c.outfit.look_type = ids::outfit_citizen;
        c.outfit.head = std::uint8_t(i);
        c.skull = i % 7 == 0 ? 4 : 0;
        const Position p{std::uint16_t(1000 + int(i % 17) - 8), std::uint16_t(1000 + int(i / 17) - 3), 7};
        map.edit_tile(p, [&](kemu::game::world::Tile& t) { t.push_back(c); });
    }
    snapshot->stats = kemu::game::PlayerStats{};
    snapshot->stats->hp = snapshot->stats->max_hp = 150;
    snapshot->stats->mana = 40;
    snapshot->stats->max_mana = 90;
    // Two backpacks, docked as container panels once a character is in play.
    for (std::uint8_t id = 0; id < 2; ++id) {
        kemu::game::ContainerState box;
        box.id = id;
        box.item_id = ids::backpack;
        box.name = "backpack";
        box.capacity = 20;
        for (std::uint8_t i = 0; i < 12; ++i) box.items.emplace_back(i % 2 ? ids::small_stone : ids::bag, 1);
        box.total = static_cast<std::uint32_t>(box.items.size());
        snapshot->windows.edit().containers.push_back(std::move(box));
    }
    // Night: the light map is queued on every frame.
    snapshot->world_light = kemu::game::WorldLight{40, 215};
    return snapshot;
}

// Enters the world as a character, so the whole HUD is drawn: the dock with its default panels, the top bar,
// the top menu, the console and the busy view's backpacks as docked containers.
inline void enter_with_hud(ClientApp& app, std::unique_ptr<kemu::game::GameState> view) {
    const std::uint32_t player = view->player_id;
    app.pending_identity = persist::CharacterKey{"Bench", "Busy"};
    app.on_entered_world(player, false, false);
    app.settings.topbar = true;
    app.on_world(std::move(view));
    app.feature<app::containers::ContainersFeature>().sync_container_panels();
}

inline void add_texts(ClientApp& app, kemu::base::SteadyTime now) {
    for (int i = 0; i < 50; ++i) {
        app.scene.ambient.texts.push_back(
            {"123", now, 0, kemu::game::world::Position{std::uint16_t(995 + i % 10), 1000, 7}, 30});
    }
}

// Texts live a second: the benchmarks keep them fresh.
inline void keep_texts_fresh(ClientApp& app, kemu::base::SteadyTime now) {
    for (auto& t : app.scene.ambient.texts) t.start = now;
}

}  // namespace vandel::bench
