// UI-thread time of one frame build for a busy view: 18 x 14 squares on 8 floors, 100 creatures of which a
// third are walking, 50 animated texts, drawn into a sprite target that only keeps its atlas keys (the
// renderer's GPU work is not counted).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "assetgen/ids.hpp"
#include "base/clock.hpp"
#include "client/app/client_app.hpp"
#include "client/frame/sprite_cells.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"

namespace {

namespace ids = kemu::assetgen::ids;
using kemu::game::world::Position;

struct KeysOnly final : vandel::frame::SpriteTarget {
    std::set<std::uint64_t> keys;
    std::size_t shown = 0;
    bool has_sprite(std::uint64_t key) const override { return keys.contains(key); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t>) override { return keys.insert(key).second; }
    void show_sprite(std::uint64_t, const kemu::graphics::Rect&, float) override { ++shown; }
    void show_hud_sprite(std::uint64_t, const kemu::graphics::Rect&, float) override { ++shown; }
    void show_sprite_silhouette(std::uint64_t, const kemu::graphics::Rect&, const kemu::graphics::Color&) override {
        ++shown;
    }
    void show_aura(const kemu::graphics::Rect&, const kemu::graphics::Color&) override { ++shown; }
    void queue_text(std::string_view, const kemu::graphics::Color&, float, float, float) override {}
    void queue_world_text_styled(std::string_view, const kemu::graphics::Color&, kemu::graphics::FontStyle, float,
                                 float, float) override {}
};

void BM_BuildFrameBusyView(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "vandel-frame-bench";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    kemu::base::ManualClock clock;
    vandel::ClientApp app(vandel::settings::Settings{}, clock);
    auto things = kemu::dat::load_dat(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.dat");
    auto sprites = kemu::dat::spr::load_spr(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.spr");
    if (!things || !sprites) {
        state.SkipWithError("generated assets missing");
        return;
    }
    app.things = std::make_shared<kemu::dat::Things>(std::move(*things));
    app.sprites = std::make_shared<kemu::dat::spr::Sprites>(std::move(*sprites));
    KeysOnly target;
    app.world_target = &target;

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
    app.in_world = true;
    app.on_world(std::move(snapshot));
    for (int i = 0; i < 50; ++i) {
        app.scene.ambient.texts.push_back({"123", clock.now(), 0, Position{std::uint16_t(995 + i % 10), 1000, 7}, 30});
    }

    for (auto _ : state) {
        app.build_frame(clock.now());
        clock.advance(std::chrono::milliseconds(8));
        // Texts live a second: keep them fresh.
        for (auto& t : app.scene.ambient.texts) t.start = clock.now();
    }
    state.counters["sprites"] = static_cast<double>(target.shown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildFrameBusyView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
