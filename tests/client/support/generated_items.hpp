/*
 * A painter under test draws into the recorder as it would into the real target: it can ask for a
 * sprite, upload its pixels and show it, and the test then reads `atlas` and `calls`. The loaded
 * files are shared by the whole suite, while each test gets an empty recorder, because the test
 * library builds a new fixture object per test.
 */
#pragma once
// What the tests of item painters share: the generated type and sprite files, loaded once per suite, and a
// sprite target that records the HUD sprites drawn into it with an atlas that keeps the uploaded pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "client/frame/sprite_cells.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"

namespace vandel::testing {

struct HudRecorder final : frame::SpriteTarget {
    struct Call {
        std::uint64_t key = 0;
        kemu::graphics::Rect rect;
        float alpha = 0;
    };
    std::map<std::uint64_t, std::vector<std::uint8_t>> atlas;
    std::vector<Call> calls;

    bool has_sprite(std::uint64_t key) const override { return atlas.contains(key); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) override {
        // The span does not own its pixels, so they are copied; a second upload under the same key
        // replaces the first.
        atlas[key].assign(pixels.begin(), pixels.end());
        return true;
    }
    void show_sprite(std::uint64_t, const kemu::graphics::Rect&, float) override {
        // Marks the test as failed but lets the painter run on.
        ADD_FAILURE() << "a map sprite from a HUD painter";
    }
    void show_hud_sprite(std::uint64_t key, const kemu::graphics::Rect& r, float alpha) override {
        // Kept in drawing order, whether or not the key was uploaded; a test that cares compares
        // with `atlas`.
        calls.push_back({key, r, alpha});
    }
    void show_sprite_silhouette(std::uint64_t, const kemu::graphics::Rect&, const kemu::graphics::Color&) override {}
    void show_aura(const kemu::graphics::Rect&, const kemu::graphics::Color&) override {}
    void queue_text(std::string_view, const kemu::graphics::Color&, float, float, float) override {}
    void queue_world_outlined_text(std::string_view, const kemu::graphics::Color&, const kemu::graphics::Color&,
                                   kemu::graphics::FontStyle, float, float, float) override {}
};

class GeneratedItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto dat = kemu::dat::load_dat(VANDEL_BINARY_DIR "/assets/things/800/Velka.dat");
        auto spr = kemu::dat::spr::load_spr(VANDEL_BINARY_DIR "/assets/things/800/Velka.spr");
        // On failure this returns before the pointers are set, and deleting null in the teardown
        // does nothing.
        ASSERT_TRUE(dat && spr) << "the generated assets are missing";
        things = new kemu::dat::Things(std::move(*dat));
        sprites = new kemu::dat::spr::Sprites(std::move(*spr));
    }
    static void TearDownTestSuite() {
        delete things;
        delete sprites;
    }
    // The id must exist in the loaded file, since the result is dereferenced unchecked.
    static const kemu::dat::ThingType& item(std::uint16_t id) { return *things->get(kemu::dat::ThingCategory::Item, id); }

    static inline kemu::dat::Things* things = nullptr;
    static inline kemu::dat::spr::Sprites* sprites = nullptr;
    HudRecorder target;
};

}  // namespace vandel::testing
