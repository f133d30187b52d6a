// The resume step on a real window: with the generated assets every art file the client looks for is there
// and loads, and the frame loop hands the progress-bar frame to the HUD's bars; with none of them the client
// still resumes and its bars fall back to flat ones.

#include <cstdlib>

#include <gtest/gtest.h>

#include "client/app/client_app.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/chrome/chrome.hpp"
#include "client/support/fixed_size_window.hpp"
#include "client/support/persist_env.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"

namespace vandel {
namespace {

namespace kg = kemu::graphics;

struct Loaded {
    std::size_t conditions = 0, marks = 0, vip = 0, cyclopedia = 0;
    bool button = false, title_buttons = false, progressbar = false;
};

Loaded loaded(ClientApp& app) {
    Loaded out;
    for (const auto& cell : app.feature<app::panels::PanelsFeature>().condition_icons)
        out.conditions += cell.has_value();
    for (const auto& icon : app.feature<app::minimap::MinimapFeature>().mark_icons.icons) out.marks += icon.has_value();
    // Marker 0 means "none": its cell is empty, the others hold a picture.
    for (std::size_t i = 1; i < app.vip_icons.size(); ++i) out.vip += app.vip_icons[i] && !app.vip_icons[i]->pixels.empty();
    app::cyclopedia::for_each_picture(app.feature<app::cyclopedia::CyclopediaFeature>().art,
                                              [&](std::string_view, const app::cyclopedia::Art& art) {
                                                  out.cyclopedia += art.has_value();
                                              });
    out.button = app.feature<app::minimap::MinimapFeature>().mark_icons.button.has_value();
    out.title_buttons = app.feature<app::minimap::MinimapFeature>().mark_icons.title_buttons != nullptr;
    out.progressbar = app.feature<app::minimap::MinimapFeature>().mark_icons.progressbar != nullptr;
    return out;
}

class AppResume : public vandel::testing::TempConfigHome {
protected:
    void SetUp() override {
        TempConfigHome::SetUp();
        std::string why;
        if (!kg::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    }

    // Resumes on a fresh window, runs one frame, then draws a progress bar as the HUD does and answers how
    // many fills it queued (three for the flat bar, many more with the art).
    std::size_t resume_and_draw_a_bar(ClientApp& app) {
        kg::testing::GlWindow gl(64, 48);
        EXPECT_TRUE(gl);
        app.resumed(std::make_shared<testing::FixedSizeWindow>(gl.get(), 64, 48));
        EXPECT_TRUE(app.renderer);
        if (!app.renderer) return 0;
        app.redraw();
        auto& renderer = *app.renderer;
        renderer.clear_fills();
        chrome::draw_progressbar_bordered(renderer, {4, 4, 40, 8}, kg::Color::from_srgb8(200, 0, 0, 1), 0.5f);
        const std::size_t fills = renderer.queues().band(kg::queue_index(renderer.layer)).fills.size();
        chrome::set_progressbar_art(nullptr);
        app.renderer.reset();
        return fills;
    }
};

TEST_F(AppResume, EveryArtFileOfTheGeneratedAssetsLoadsAndTheBarsUseTheProgressBarFrame) {
    ::setenv("KEMU_ASSETS_DIR", VANDEL_BINARY_DIR "/assets", 1);
    ClientApp app(settings::Settings{});
    const std::size_t fills = resume_and_draw_a_bar(app);
    const Loaded l = loaded(app);
    EXPECT_EQ(l.conditions, 11u);
    EXPECT_EQ(l.marks, 20u);
    EXPECT_EQ(l.vip, 10u);
    EXPECT_EQ(l.cyclopedia, 88u);
    EXPECT_TRUE(l.button);
    EXPECT_TRUE(l.title_buttons);
    EXPECT_TRUE(l.progressbar);
    EXPECT_TRUE(app.feature<app::cyclopedia::CyclopediaFeature>().art.charms.rune("ember_brand"));
    EXPECT_FALSE(app.feature<app::cyclopedia::CyclopediaFeature>().art.charms.rune("Ember_Brand"));
    EXPECT_GT(fills, 3u);
}

TEST_F(AppResume, WithoutArtFilesTheClientResumesAndItsBarsAreFlat) {
    kg::testing::AssetsFixture fonts_only;
    ClientApp app(settings::Settings{});
    const std::size_t fills = resume_and_draw_a_bar(app);
    const Loaded l = loaded(app);
    EXPECT_EQ(l.conditions + l.marks + l.vip + l.cyclopedia, 0u);
    EXPECT_FALSE(l.button || l.title_buttons || l.progressbar);
    EXPECT_EQ(fills, 3u);
}

}  // namespace
}  // namespace vandel
