// UI-thread time of one frame build for a busy view: 18 x 14 squares on 8 floors, 100 creatures of which a
// third are walking, 50 animated texts, the light map and the health and mana circles, drawn into targets
// that only keep their atlas keys and count what is queued (the renderer's GPU work is not counted).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "busy_view.hpp"
#include "base/clock.hpp"
#include "client/frame/overlay_target.hpp"
#include "client/frame/sprite_cells.hpp"
#include "game/game_state.hpp"

namespace {

// Times `ClientApp::build_frame` on a prepared world while no renderer is attached. World sprites
// go to one target and overlays to a second, and both are handed to the app by address and keep
// their key sets and totals for the whole run. Since neither target drops a key, a sprite once
// uploaded is reported as present in later frames. The benchmark loads the types, attaches the
// targets, puts the world in place, and then repeats build, clock step and text refresh before
// dividing the totals by the iterations.
struct KeysOnly final : vandel::frame::SpriteTarget {
    std::set<std::uint64_t> keys;
    std::size_t shown = 0;
    bool has_sprite(std::uint64_t key) const override { return keys.contains(key); }
    // True only for a new key: a second upload of the same key returns false, though the key is
    // still held. The pixels are dropped.
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t>) override { return keys.insert(key).second; }
    void show_sprite(std::uint64_t, const kemu::graphics::Rect&, float) override { ++shown; }
    void show_hud_sprite(std::uint64_t, const kemu::graphics::Rect&, float) override { ++shown; }
    void show_sprite_silhouette(std::uint64_t, const kemu::graphics::Rect&, const kemu::graphics::Color&) override {
        ++shown;
    }
    void show_aura(const kemu::graphics::Rect&, const kemu::graphics::Color&) override { ++shown; }
    // Text is left out of `shown`, so the "sprites" counter covers sprites, silhouettes and auras
    // only.
    void queue_text(std::string_view, const kemu::graphics::Color&, float, float, float) override {}
    void queue_world_outlined_text(std::string_view, const kemu::graphics::Color&, const kemu::graphics::Color&,
                                   kemu::graphics::FontStyle, float, float, float) override {}
};

// The overlays' share of the renderer: queued items are counted, text is measured at 6 px a character.
struct CountingOverlay final : vandel::frame::OverlayTarget {
    using Color = kemu::graphics::Color;
    using Rect = kemu::graphics::Rect;
    // Kept apart from the keys in `KeysOnly`, so a sprite uploaded to one target is still missing
    // from the other.
    std::set<std::uint64_t> keys;
    std::map<std::uint64_t, std::uint64_t> image_tags;
    std::size_t queued = 0;
    bool has_sprite(std::uint64_t key) const override { return keys.contains(key); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t>) override { return keys.insert(key).second; }
    void show_sprite(std::uint64_t, const Rect&, float) override { ++queued; }
    void show_hud_sprite(std::uint64_t, const Rect&, float) override { ++queued; }
    void show_sprite_silhouette(std::uint64_t, const Rect&, const Color&) override { ++queued; }
    void show_aura(const Rect&, const Color&) override { ++queued; }
    void queue_text(std::string_view, const Color&, float, float, float) override { ++queued; }
    void queue_world_outlined_text(std::string_view, const Color&, const Color&, kemu::graphics::FontStyle, float,
                                   float, float) override {
        ++queued;
    }
    void queue_fill(const Rect&, const Color&) override { ++queued; }
    void queue_world_fill(const Rect&, const Color&) override { ++queued; }
    void stroke_world_rect(const Rect&, const Color&, float) override { ++queued; }
    void show_world_sprite(std::uint64_t, const Rect&, float) override { ++queued; }
    void queue_world_text(std::string_view, const Color&, float, float, float) override { ++queued; }
    void queue_lightmap(std::uint32_t, std::uint32_t, std::span<const Color>, const Rect&, const Rect&) override {
        ++queued;
    }
    float measure_text_styled(kemu::graphics::FontStyle, std::string_view text, float size) const override {
        // Scales linearly from 6 px at size 12: "123" is 18 px wide at size 12 and 36 px at size
        // 24. It counts bytes, so a multi-byte UTF-8 character is wider.
        return static_cast<float>(text.size()) * 6.0f * size / 12.0f;
    }
    std::vector<std::string> wrap_styled(kemu::graphics::FontStyle, std::string_view text, float, float) const override {
        // One line whatever the width; empty text also gives one, empty, line.
        return {std::string(text)};
    }
    float text_line_height(float size) const override { return size + 2; }
    std::uint32_t max_image_side() const override { return 8192; }
    void set_image(std::uint64_t key, std::uint64_t tag, std::uint32_t, std::uint32_t,
                   std::span<const std::uint8_t>) override {
        image_tags[key] = tag;
    }
    std::optional<std::uint64_t> image_tag(std::uint64_t key) const override {
        const auto found = image_tags.find(key);
        // A key never set gives nullopt, which stays distinct from a stored tag of 0.
        return found == image_tags.end() ? std::nullopt : std::optional(found->second);
    }
    void queue_world_image(std::uint64_t, const Rect&, const Rect&, const Color&) override { ++queued; }
};

// The library may call this several times to settle the iteration count, so each call builds its
// own app, targets and totals.
void BM_BuildFrameBusyView(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "vandel-frame-bench";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // Time moves only through `advance`, so the frames see the same 8 ms steps on a fast or a slow
    // machine.
    kemu::base::ManualClock clock;
    vandel::ClientApp app(vandel::settings::Settings{}, clock);
    if (!vandel::bench::load_generated_types(app)) {
        state.SkipWithError("generated assets missing");
        return;
    }
    KeysOnly target;
    app.world_target = &target;
    CountingOverlay overlays;
    app.overlay_target = &overlays;
    app.settings.health_mana_circles = true;
    app.settings.ambient_light_min = 0;

    auto snapshot = vandel::bench::busy_view();
    // Set directly, without the `on_entered_world` call that `enter_with_hud` makes for the docked
    // panels.
    app.in_world = true;
    app.on_world(std::move(snapshot));
    vandel::bench::add_texts(app, clock.now());

    // No frame is built beforehand, so the first iteration's uploads count in the average.
    for (auto _ : state) {
        app.build_frame(clock.now());
        clock.advance(std::chrono::milliseconds(8));
        // Restarted after the clock step, so every build sees texts of age 0. Without this they
        // would be a second old after 125 frames of 8 ms.
        vandel::bench::keep_texts_fresh(app, clock.now());
    }
    state.counters["sprites"] = static_cast<double>(target.shown) / static_cast<double>(state.iterations());
    state.counters["overlays"] = static_cast<double>(overlays.queued) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildFrameBusyView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
