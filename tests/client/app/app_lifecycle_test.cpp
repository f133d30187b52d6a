// ClientApp's lifecycle without a window, renderer or network: close, the minimap hand-off, the geometry
// record and the settings the platform layer asks for.

#include <gtest/gtest.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/persist/minimap_saver.hpp"
#include "client/support/persist_env.hpp"
#include "game/minimap.hpp"
#include "platform/window.hpp"

namespace vandel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vandel::testing::read_file;
using kemu::game::minimap::Minimap;

class AppLifecycle : public vandel::testing::TempConfigHome {
protected:
    app::minimap::MinimapFeature& minimap() const { return app->feature<app::minimap::MinimapFeature>(); }

    void SetUp() override {
        TempConfigHome::SetUp();
        app = std::make_unique<ClientApp>(settings::Settings{}, clock);
        minimap().path = root / "minimap" / "World" / "Ann.bin";
        see(1);
    }

    // The player has seen `n` squares of one row.
    void see(int n) {
        for (int i = 0; i < n; ++i) minimap().map.record_ground({std::uint16_t(100 + i), 200, 7}, 24, true, true, 150);
    }
    // How many squares the file on disk holds; -1 when there is none.
    long saved_squares() const {
        if (!fs::exists(*minimap().path)) return -1;
        return long(persist::load_minimap_from(*minimap().path).tiles.size());
    }

    kemu::base::ManualClock clock;
    std::unique_ptr<ClientApp> app;
};

TEST_F(AppLifecycle, CloseOutsideTheWorldWritesAChangedMinimapBeforeItAnswers) {
    minimap().changed = true;
    EXPECT_TRUE(app->close_requested());
    // The old saver was shut down, so the file is complete by now.
    EXPECT_EQ(saved_squares(), 1);
    EXPECT_FALSE(minimap().changed);

    // A fresh saver took its place: a later hand-off is still written.
    see(2);
    minimap().changed = true;
    EXPECT_TRUE(app->close_requested());
    EXPECT_EQ(saved_squares(), 2);
}

TEST_F(AppLifecycle, AnUnchangedMinimapIsNotWrittenAgainOnClose) {
    EXPECT_TRUE(app->close_requested());
    EXPECT_FALSE(fs::exists(*minimap().path));
}

TEST_F(AppLifecycle, CloseInTheGameWorldWaitsForTheQuitDialogsExitChoice) {
    app->in_world = true;
    minimap().changed = true;
    EXPECT_FALSE(app->close_requested());
    EXPECT_TRUE(minimap().changed);  // nothing handed over on a refused close
    app->quit_confirmed = true;
    EXPECT_TRUE(app->close_requested());
    EXPECT_EQ(saved_squares(), 1);
}

TEST_F(AppLifecycle, RedrawsHandTheMinimapOverAtMostOncePerMinute) {
    const auto written = [&] {
        // Waits for whatever was queued, without the close path's own hand-off.
        minimap().saver->shutdown();
        minimap().saver = std::make_unique<persist::MinimapSaver>();
        return saved_squares();
    };
    minimap().changed = true;
    app->redraw();
    see(3);  // the saver has a copy of its own: later changes do not reach it
    EXPECT_EQ(written(), 1);

    minimap().changed = true;
    clock.advance(59s);
    app->redraw();
    EXPECT_EQ(written(), 1);
    EXPECT_TRUE(minimap().changed);
    clock.advance(1s);
    app->redraw();
    EXPECT_EQ(written(), 3);
}

TEST_F(AppLifecycle, TheWindowGeometryGoesThroughTheClientRecord) {
    EXPECT_EQ(app->saved_window_geometry(), std::nullopt);
    app->save_window_geometry({kemu::platform::WindowPosition{-10, 20}, 1024, 768, false});
    EXPECT_EQ(read_file(config / "blobs" / "client" / "window.txt"), "width=1024\nheight=768\nx=-10\ny=20\nmaximized=0\n");
    EXPECT_EQ(app->saved_window_geometry(), "width=1024\nheight=768\nx=-10\ny=20\nmaximized=0\n");
}

TEST_F(AppLifecycle, FullscreenAndTheFrameBudgetFollowTheSettings) {
    EXPECT_FALSE(app->fullscreen_wanted());
    app->settings.fullscreen = true;
    EXPECT_TRUE(app->fullscreen_wanted());
    app->settings.fps_limit = 60;
    EXPECT_EQ(app->frame_budget(), 16'666'666ns);
    app->settings.fps_limit = std::nullopt;
    EXPECT_EQ(app->frame_budget(), std::nullopt);
}

TEST_F(AppLifecycle, RedrawsCountDownTheGraphicsMarkerWithoutARenderer) {
    vandel::testing::write_file(config / "graphics.trying", "3");
    app->marker_countdown.count = 0;
    for (int i = 0; i < 119; ++i) app->redraw();
    EXPECT_TRUE(fs::exists(config / "graphics.trying"));
    app->redraw();
    EXPECT_FALSE(fs::exists(config / "graphics.trying"));
}

// A window without a native one: it only remembers the titles it was given.
class TitleWindow final : public kemu::platform::Window {
public:
    void set_title(std::string_view title) override { titles.emplace_back(title); }
    kemu::platform::WindowState state() const override { return {}; }
    void set_fullscreen(bool) override {}
    void set_min_inner_size(kemu::platform::PhysicalSize) override {}
    kemu::platform::PhysicalSize inner_size() const override { return {800, 600}; }
    SDL_Window* native() const override { return nullptr; }

    std::vector<std::string> titles;
};

TEST_F(AppLifecycle, TheWindowTitleNamesTheCharacterOnTheGameScreenAndIsSetOnlyWhenItChanges) {
    auto window = std::make_shared<TitleWindow>();
    app->window = window;
    app->redraw();
    app->redraw();
    EXPECT_EQ(window->titles, std::vector<std::string>{"Vandel"});

    // Entering the game world from the character list.
    app->feature<app::charlist::CharListFeature>().characters = {{"Aldric", "Velmora", std::nullopt, 1, 7172}};
    app->pending_identity = persist::CharacterKey{"Velmora", "Aldric"};
    app->on_entered_world(0x10000001, false, false);
    app->redraw();
    app->redraw();
    // The character list over the world (Ctrl+G), and back to the game.
    app->open_char_window();
    ASSERT_EQ(app->screen, Screen::CharSelect);
    ASSERT_TRUE(app->in_world);
    app->redraw();
    app->char_list_escape();
    ASSERT_EQ(app->screen, Screen::InGame);
    app->redraw();
    // The server ends the session: the character list again.
    app->on_session_end("The server is saving.");
    app->redraw();
    EXPECT_EQ(window->titles,
              (std::vector<std::string>{"Vandel", "Vandel - Aldric", "Vandel", "Vandel - Aldric", "Vandel"}));
}

}  // namespace
}  // namespace vandel
