// Planning the map of a frame: the direct and compose paths and the upscale factor.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/map_plan.hpp"

namespace kemu::graphics {
namespace {

TEST(MapPlan, PathsSizesAndUpscaleFactor) {
    struct Case {
        const char* name;
        MapPlanInput input;
        std::optional<MapPlan> plan;
    };
    // Shared by the cases that vary only the mode: k is 64 / 32 = 2, so the 640 x 448 view is
    // planned as 320 x 224.
    const MapView tile64{{0, 0, 640, 448}, 64};
    // The factor is k rounded up, at most 4 on hardware and 2 on a software adapter, so tile 200
    // with k = 6.25 gets 4 or 2. It also drops until the texture fits: 1036 x 4 = 4144 exceeds
    // 4096, while 1036 x 3 = 3108 leaves room for the padding. A factor of 1 still composes when
    // smooth_map is set and k is not 1, as the last case shows.
    const std::vector<Case> cases = {
        {"no tile size", {.view = {{0, 0, 640, 448}, 0}}, std::nullopt},
        {"no width", {.view = {{0, 0, 0, 448}, 32}}, std::nullopt},
        {"direct at tile 64", {.view = tile64}, MapPlan{2, 320, 224, 1, false}},
        {"smooth at tile 64", {.view = tile64, .smooth_map = true}, MapPlan{2, 320, 224, 1, true}},
        {"xbr at tile 64", {.view = tile64, .hd_mode = hd::HdMode::Xbr, .max_texture_side = 16384},
         MapPlan{2, 320, 224, 2, true}},
        {"tile 40 rounds the factor up", {.view = {{0, 0, 400, 400}, 40}, .hd_mode = hd::HdMode::Omni,
                                          .max_texture_side = 16384}, MapPlan{1.25f, 320, 320, 2, true}},
        {"tile 32 never upscales", {.view = {{0, 0, 320, 320}, 32}, .hd_mode = hd::HdMode::Xbr}, MapPlan{1, 320, 320, 1, false}},
        {"tile 200 on hardware", {.view = {{0, 0, 1000, 1000}, 200}, .hd_mode = hd::HdMode::Xbr,
                                  .max_texture_side = 16384}, MapPlan{6.25f, 160, 160, 4, true}},
        {"tile 200 on software", {.view = {{0, 0, 1000, 1000}, 200}, .hd_mode = hd::HdMode::Xbr,
                                  .software_adapter = true, .max_texture_side = 16384}, MapPlan{6.25f, 160, 160, 2, true}},
        {"fits at 4", {.view = {{0, 0, 3750, 3750}, 200}, .hd_mode = hd::HdMode::Xbr, .max_texture_side = 4096},
         MapPlan{6.25f, 600, 600, 4, true}},
        {"shrinks to 3", {.view = {{0, 0, 6475, 6475}, 200}, .hd_mode = hd::HdMode::Xbr, .max_texture_side = 4096},
         MapPlan{6.25f, 1036, 1036, 3, true}},
        {"sRGB without raw views", {.view = tile64, .hd_mode = hd::HdMode::Xbr, .smooth_map = true,
                                    .view_formats_ok = false, .max_texture_side = 16384}, MapPlan{2, 320, 224, 1, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = plan_map(c.input);
        // This has to stop the test on a mismatch, because the checks below dereference both
        // optionals.
        ASSERT_EQ(plan.has_value(), c.plan.has_value());
        if (!plan) continue;
        // k is a quotient of floats and is compared with a tolerance; the sizes and the factor are
        // whole numbers and must match exactly.
        EXPECT_FLOAT_EQ(plan->k, c.plan->k);
        EXPECT_EQ(plan->width, c.plan->width);
        EXPECT_EQ(plan->height, c.plan->height);
        EXPECT_EQ(plan->scale, c.plan->scale);
        EXPECT_EQ(plan->compose, c.plan->compose);
        // The padding follows from the factor, so it is checked here for every plan instead of
        // being listed per case: none at factor 1, 64 from factor 2 up.
        EXPECT_EQ(plan->pad(), plan->scale >= 2 ? 64u : 0u);
    }
}

}  // namespace
}  // namespace kemu::graphics
