// The pointer feedback of the game screen: the cursor chosen for each pointer situation, reached through the
// application's input path and recorded by a fake window (the console's top edge over a real renderer), and
// the tooltips of the chat console's say-mode button and stay-on toggle.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "platform/window.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/flex.hpp"

namespace vandel {
namespace {

namespace ev = kemu::platform::input;
namespace ku = kemu::ui;
using kemu::platform::CursorIcon;

// A window that records every cursor it is asked to show.
struct CursorWindow final : kemu::platform::Window {
    void set_title(std::string_view) override {}
    kemu::platform::WindowState state() const override { return {}; }
    void set_fullscreen(bool) override {}
    void set_min_inner_size(kemu::platform::PhysicalSize) override {}
    kemu::platform::PhysicalSize inner_size() const override { return {1280, 960}; }
    SDL_Window* native() const override { return nullptr; }
    void set_cursor(CursorIcon icon) override { set.push_back(icon); }
    std::vector<CursorIcon> set;
};

class PointerFeedback : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app(false);
        app->screen = Screen::InGame;
        app->in_world = true;
        app->window = window;
    }
    void move(float x, float y) { app->input(ev::MouseMoved{x, y}); }
    kemu::graphics::Rect console() const { return app->hud(1280, 960).console; }

    std::shared_ptr<CursorWindow> window = std::make_shared<CursorWindow>();
};

TEST_F(PointerFeedback, TheCursorFollowsTheDragsUnderWayAndOnlyAChangeReachesTheWindow) {
    const auto edge = console();
    struct Step {
        const char* name;
        std::function<void(ClientApp&)> before;
        std::pair<float, float> to;
        std::vector<CursorIcon> set;  // every cursor set so far
    };
    const std::vector<Step> steps = {
        {"first move over the map", {}, {500, 300}, {CursorIcon::Default}},
        {"another move, same icon", {}, {510, 300}, {CursorIcon::Default}},
        // The console's edge needs a renderer; without one it is plain map.
        {"console edge without a renderer", {}, {edge.x + 10, edge.y}, {CursorIcon::Default}},
        {"an item dragged", [](ClientApp& a) { a.pointer_dragging = true; }, {520, 300},
         {CursorIcon::Default, CursorIcon::Grabbing}},
        {"the console's height dragged",
         [](ClientApp& a) {
             a.pointer_dragging = false;
             a.feature<app::chat::ChatFeature>().grip_drag = true;
         },
         {520, 300}, {CursorIcon::Default, CursorIcon::Grabbing, CursorIcon::NsResize}},
        {"a panel resized: still the resize cursor, nothing set",
         [](ClientApp& a) {
             a.feature<app::chat::ChatFeature>().grip_drag = false;
             a.feature<app::dock::DockFeature>().dock.resize = dock_model::DockKind::panel(6);
         },
         {530, 300}, {CursorIcon::Default, CursorIcon::Grabbing, CursorIcon::NsResize}},
        {"the drags end", [](ClientApp& a) { a.feature<app::dock::DockFeature>().dock.resize.reset(); }, {530, 310},
         {CursorIcon::Default, CursorIcon::Grabbing, CursorIcon::NsResize, CursorIcon::Default}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.before) s.before(*app);
        move(s.to.first, s.to.second);
        EXPECT_EQ(window->set, s.set);
    }

    // Losing the focus ends every drag, and the cursor follows at once.
    app->pointer_dragging = true;
    move(540, 300);
    ASSERT_EQ(window->set.back(), CursorIcon::Grabbing);
    app->input(ev::FocusLost{});
    EXPECT_EQ(window->set.back(), CursorIcon::Default);
    EXPECT_FALSE(app->pointer_dragging);

    // Without a window the choice is remembered and nothing is set.
    window->set.clear();
    app->window.reset();
    app->pointer_dragging = true;
    move(550, 300);
    EXPECT_EQ(app->feature<app::map_pick::MapPickFeature>().hover_cursor, CursorIcon::Grabbing);
    EXPECT_TRUE(window->set.empty());
}

TEST_F(PointerFeedback, TheConsolesTopEdgeShowsTheResizeCursorThreePixelsEitherSide) {
    std::string why;
    if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    kemu::graphics::testing::AssetsFixture fonts;
    kemu::graphics::testing::GlWindow gl(64, 64);
    ASSERT_TRUE(gl);
    auto made = kemu::graphics::Renderer::create({gl.get(), nullptr});
    ASSERT_TRUE(made.has_value());
    app->renderer = std::move(*made);

    const auto c = console();
    struct Case {
        float x, y;
        CursorIcon icon;
    };
    for (const Case& k : {Case{c.x + 10, c.y - 3, CursorIcon::NsResize}, Case{c.x + 10, c.y + 3, CursorIcon::NsResize},
                          Case{c.x + 10, c.y + 4, CursorIcon::Default}, Case{c.x + c.w, c.y, CursorIcon::NsResize},
                          Case{c.x, c.y - 4, CursorIcon::Default}, Case{c.x - 1, c.y, CursorIcon::Default},
                          Case{c.x + c.w + 1, c.y, CursorIcon::Default}}) {
        move(k.x, k.y);
        EXPECT_EQ(app->feature<app::map_pick::MapPickFeature>().hover_cursor, k.icon) << k.x << "," << k.y;
        EXPECT_EQ(window->set.back(), k.icon) << k.x << "," << k.y;
    }
    // Four changes over seven moves.
    EXPECT_EQ(window->set.size(), 4u);
    app->renderer.reset();
}

class ChatTooltips : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app(false);
    }
    // The game world's console, laid out by the frame pass at the bottom of the window.
    void mount_chat() {
        app->set_screen(Screen::InGame);
        app->redraw();
        ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    }
};

TEST_F(ChatTooltips, TheButtonsNameTheSayModeAndTheStayOnOption) {
    // No interface yet, then an interface without the console: no tooltip.
    EXPECT_FALSE(app->say_mode_tooltip_at(210, 310));
    app->redraw();
    EXPECT_FALSE(app->say_mode_tooltip_at(210, 310));
    EXPECT_FALSE(app->chat_toggle_tooltip_at(210, 310));

    mount_chat();
    const auto say = app->ui.tree->rect("hud/chat/say_mode");
    const auto toggle = app->ui.tree->rect("hud/chat/toggle");
    ASSERT_TRUE(say && toggle);
    ASSERT_GT(say->w, 0);
    struct Case {
        std::uint8_t mode;
        const char* text;
    };
    for (const Case& c : {Case{0, "Whisper"}, Case{1, "Say"}, Case{2, "Yell"}}) {
        app->feature<app::chat::ChatFeature>().state.say_mode = c.mode;
        EXPECT_EQ(app->say_mode_tooltip_at(say->x + 1, say->y + 1), c.text);
        // Every edge belongs to the button.
        EXPECT_EQ(app->say_mode_tooltip_at(say->x + say->w, say->y + say->h), c.text);
    }
    EXPECT_FALSE(app->say_mode_tooltip_at(say->x + say->w + 1, say->y + 1));
    EXPECT_FALSE(app->say_mode_tooltip_at(say->x, say->y - 1));

    EXPECT_EQ(app->chat_toggle_tooltip_at(toggle->x, toggle->y + toggle->h / 2),
              "Allow chat to stay on while checked.");
    EXPECT_FALSE(app->chat_toggle_tooltip_at(toggle->x - 1, toggle->y + 1));
    EXPECT_FALSE(app->chat_toggle_tooltip_at(toggle->x + 1, toggle->y + toggle->h + 1));
}

}  // namespace
}  // namespace vandel
