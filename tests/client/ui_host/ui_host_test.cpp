// The UI host on a ClientApp without window or renderer: the tree made on the first frame (or the interface
// disabled for good when the fonts are missing), input offered to the tree and its answers, the clipboard read
// once per paste, and settings saved once when a drag ends.

#include <gtest/gtest.h>

#include <filesystem>

#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_msg.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/quit/quit_confirm_msg.hpp"
#include "client/persist/paths.hpp"
#include "client/support/app_fixture.hpp"
#include "graphics/support/log_capture.hpp"
#include "ui/scale.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"

namespace vandel {
namespace {

namespace ev = kemu::platform::input;
namespace ku = kemu::ui;
using kemu::platform::Key;
using kemu::platform::MouseButton;
using State = ui_bridge::UiSlot::State;
using ui_bridge::UiAnswer;

const MouseButton LEFT{MouseButton::Kind::Left, 0};
const MouseButton RIGHT{MouseButton::Kind::Right, 0};

// What the probe window's field sends while it is edited: a message no feature applies.
struct ProbeEdit {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "probe_edit"};
};

class UiHost : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        // The window and the ticking root the tests open themselves.
        opens_own_root("probe_window");
        opens_own_root("ticker");
        app->services.clipboard_text = [this] {
            ++clipboard_reads;
            return clipboard;
        };
    }

    // Opens a 200 x 60 window at (100, 100) holding a field at its top left (the left 100 px of its first
    // 20 rows); the window itself can be dragged. Enter in the field sends `submit`.
    void open_window(ui_bridge::UiMsg submit) {
        app->redraw();
        ASSERT_EQ(app->ui.state, State::Ready);
        app->with_ui([&](ClientApp&, ku::tree::Ui& tree) {
            ku::layout::Layout field_at;
            field_at.width = ku::layout::Size::fixed(100);
            field_at.height = ku::layout::Size::fixed(20);
            ku::layout::Layout window_at;
            window_at.width = ku::layout::Size::fixed(200);
            window_at.height = ku::layout::Size::fixed(60);
            auto window = ku::tree::Element::make(Frame{}, {}).with_layout(window_at).named("probe_window");
            window.common.drags_root = true;
            window.common.children.push_back(ku::widgets::field::Field()
                                                 .text(std::string("abc"))
                                                 .submit(ku::Msg(std::move(submit)))
                                                 .on_edit([](const std::string&) -> std::optional<ku::Msg> {
                                                     return ku::Msg(ui_bridge::UiMsg{ProbeEdit{}});
                                                 })
                                                 .with_layout(field_at)
                                                 .named("name"));
            ku::tree::RootSpec root_spec{std::move(window), {}, ku::tree::RootKind::window(), {}, {}, {}, {}};
            tree.open(std::move(root_spec));
        });
        app->redraw();
        const auto r = app->ui.tree->logical_rect("probe_window");
        ASSERT_TRUE(r);
        window = *r;
    }

    UiAnswer send(const kemu::platform::InputEvent& e) { return app->ui_input(e, ku::input::BandRange::all()); }
    UiAnswer click(float x, float y, MouseButton b = LEFT) {
        send(ev::MouseMoved{x, y});
        send(ev::MouseButton{b, true, {}});
        return send(ev::MouseButton{b, false, {}});
    }
    std::string field_text() {
        auto id = app->ui.tree->find("probe_window/name");
        return static_cast<ku::widgets::field::FieldWidget&>(*app->ui.tree->node_mut(*id).widget).text.get();
    }
    std::filesystem::path settings_file() const { return persist::config_dir() / "settings.cfg"; }

    // A window body: a solid target that draws nothing.
    struct Frame final : ku::tree::Widget {
        std::string_view kind() const override { return "frame"; }
        std::uint8_t hit() const override { return ku::input::Solid; }
    };

    int clipboard_reads = 0;
    kemu::graphics::Rect window;
};

TEST_F(UiHost, TheTreeIsMadeByTheFirstFrameAndKeptAfterwards) {
    EXPECT_EQ(app->ui.state, State::Absent);
    EXPECT_EQ(send(ev::Key{Key::A, {}, true}), UiAnswer::Ignored);  // nothing made by input
    EXPECT_EQ(app->ui.state, State::Absent);
    app->redraw();
    ASSERT_EQ(app->ui.state, State::Ready);
    const auto* made = app->ui.tree.get();
    app->redraw();
    EXPECT_EQ(app->ui.tree.get(), made);
    // An operation reached from inside another finds the tree in use and does nothing.
    bool inner_ran = true;
    EXPECT_TRUE(app->with_ui([&](ClientApp& a, ku::tree::Ui&) { inner_ran = a.with_ui([](ClientApp&, ku::tree::Ui&) {}); }));
    EXPECT_FALSE(inner_ran);
    EXPECT_EQ(app->ui.state, State::Ready);
}

TEST_F(UiHost, EachFrameSetsTheTextZoomFromTheTextSize) {
    const struct {
        std::uint8_t scale;
        float zoom;
    } cases[] = {{0, 1.0f}, {1, 1.25f}, {2, 1.5f}, {7, 1.5f}};
    for (const auto& c : cases) {
        app->settings.ui_scale = c.scale;
        app->redraw();
        EXPECT_FLOAT_EQ(ku::scale::text_zoom(), c.zoom) << int(c.scale);
        // The console's text size 10 is measured and drawn at that zoom.
        EXPECT_FLOAT_EQ(ku::scale::TextSize{10}.px(), 10 * c.zoom) << int(c.scale);
    }
    ku::scale::set_text_zoom(1.0f);
}

// Ticks once with a message that focuses the login form's third field.
struct Ticker final : ku::tree::Widget {
    bool sent = false;
    std::string_view kind() const override { return "ticker"; }
    std::optional<ku::Msg> tick(ku::input::Instant) override {
        if (std::exchange(sent, true)) return std::nullopt;
        return ku::Msg(ui_bridge::UiMsg{app::login::LoginMsg{app::login::LoginMsg::FocusField{2}}});
    }
};

TEST_F(UiHost, MessagesATickProducesAreAppliedInTheSameFrame) {
    app->redraw();
    app->with_ui([](ClientApp&, ku::tree::Ui& tree) {
        tree.open({ku::tree::Element::make(Ticker{}).named("ticker"), {}, ku::tree::RootKind::base(), {}, {}, {}, {}});
    });
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.focus, 0);
    app->redraw();
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.focus, 2);
}

TEST_F(UiHost, MissingFontsDisableTheInterfaceWithOneWarningAndInputIsNeverTaken) {
    std::filesystem::remove(assets() / "fonts" / "DejaVuSans-Bold.ttf");
    kemu::graphics::testing::LogCapture log;
    for (int i = 0; i < 3; ++i) app->redraw();
    const auto warnings = log.lines_at(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("kemu-ui disabled: "), std::string::npos);
    EXPECT_NE(warnings[0].find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_EQ(app->ui.state, State::Disabled);
    for (const kemu::platform::InputEvent& e :
         {kemu::platform::InputEvent(ev::Key{Key::Enter, {}, true}), kemu::platform::InputEvent(ev::MouseMoved{5, 5}),
          kemu::platform::InputEvent(ev::MouseButton{LEFT, true, {}}), kemu::platform::InputEvent(ev::Text{U'a'})}) {
        EXPECT_EQ(send(e), UiAnswer::Ignored);
    }
    EXPECT_FALSE(app->with_ui([](ClientApp&, ku::tree::Ui&) {}));
}

TEST_F(UiHost, InputIsAnsweredConsumedIgnoredOrQuit) {
    open_window(app::quit::QuitConfirmMsg{app::session::QuitAction::ForceExit});
    EXPECT_EQ(click(window.x + 50, window.y + 10), UiAnswer::Consumed);  // the field takes the focus
    EXPECT_EQ(click(5, 5), UiAnswer::Ignored);                             // outside every root
    click(window.x + 50, window.y + 10);
    // Enter submits the field; its message chooses to exit: the run ends although the tree took the key.
    EXPECT_EQ(send(ev::Key{Key::Enter, {}, true}), UiAnswer::Quit);
    EXPECT_FALSE(app->quit_requested);
    EXPECT_TRUE(app->quit_confirmed);
    EXPECT_EQ(send(ev::Key{Key::Enter, {}, true}), UiAnswer::Quit);
}

TEST_F(UiHost, CtrlVReadsTheClipboardOnceAndOnlyForAFocusedField) {
    open_window(ProbeEdit{});
    clipboard = "xyz";
    send(ev::Key{Key::V, {true, false, false}, true});
    EXPECT_EQ(clipboard_reads, 0);  // nothing focused

    click(window.x + 50, window.y + 10);
    for (const kemu::platform::Modifiers m : {kemu::platform::Modifiers{true, true, false},
                                              kemu::platform::Modifiers{true, false, true}}) {
        send(ev::Key{Key::V, m, true});
    }
    EXPECT_EQ(clipboard_reads, 0);
    EXPECT_EQ(send(ev::Key{Key::V, {true, false, false}, true}), UiAnswer::Consumed);
    EXPECT_EQ(clipboard_reads, 1);
    EXPECT_EQ(field_text(), "abcxyz");

    // A copy goes back through the host to the clipboard.
    send(ev::Key{Key::A, {true, false, false}, true});
    send(ev::Key{Key::C, {true, false, false}, true});
    EXPECT_EQ(clipboard, "abcxyz");
}

TEST_F(UiHost, AFailedCopySaysWhyInTheLog) {
    struct Case {
        std::optional<kemu::platform::ClipboardError> error;
        const char* logged;  // none: nothing is logged
    };
    const Case cases[] = {
        {kemu::platform::ClipboardError{true, "no desktop connection"}, "clipboard: unavailable e=no desktop connection"},
        {kemu::platform::ClipboardError{false, "refused"}, "clipboard: copy failed e=refused"},
        {std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        clipboard_error = c.error;
        clipboard.reset();
        vandel::testing::LogCapture log;
        app->copy_to_clipboard("Aldric");
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
            EXPECT_FALSE(clipboard);
        } else {
            EXPECT_EQ(log.text().find("clipboard:"), std::string::npos) << log.text();
            EXPECT_EQ(clipboard, "Aldric");
        }
    }
    // Without any clipboard at all.
    app->services.set_clipboard_text = nullptr;
    vandel::testing::LogCapture log;
    app->copy_to_clipboard("Aldric");
    EXPECT_TRUE(log.contains("clipboard: unavailable")) << log.text();
}

TEST_F(UiHost, AWindowDragIsSavedOnceWhenTheButtonIsReleased) {
    open_window(ProbeEdit{});
    std::filesystem::remove(settings_file());
    send(ev::MouseMoved{window.x + 150, window.y + 40});
    send(ev::MouseButton{LEFT, true, {}});
    for (int step = 1; step <= 5; ++step) send(ev::MouseMoved{window.x + 150 + 10.0f * step, window.y + 40});
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    send(ev::MouseButton{LEFT, false, {}});
    ASSERT_TRUE(std::filesystem::exists(settings_file()));
    ASSERT_TRUE(app->settings.window_positions.contains("probe_window"));
    EXPECT_EQ(app->settings.window_positions.at("probe_window").x, 50.0f);

    // A release with nothing moved saves nothing.
    std::filesystem::remove(settings_file());
    click(5, 5);
    click(window.x + 50, window.y + 10, RIGHT);
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(UiHost, ASliderDragIsSavedOnceAtTheLeftRelease) {
    open_window(ProbeEdit{});
    click(5, 5);  // the window's first position is kept
    std::filesystem::remove(settings_file());
    app->feature<app::options::OptionsFeature>().pending_slider_save = 3;
    send(ev::MouseButton{RIGHT, false, {}});
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    EXPECT_TRUE(app->feature<app::options::OptionsFeature>().pending_slider_save);
    send(ev::MouseButton{LEFT, true, {}});
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    send(ev::MouseButton{LEFT, false, {}});
    EXPECT_TRUE(std::filesystem::exists(settings_file()));
    EXPECT_FALSE(app->feature<app::options::OptionsFeature>().pending_slider_save);
    std::filesystem::remove(settings_file());
    send(ev::MouseButton{LEFT, false, {}});
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(UiHost, WindowsReopenWhereTheSettingsRememberThem) {
    app->settings.window_positions["probe_window"] = {30, 20};
    open_window(ProbeEdit{});
    const auto centred_x = (1280.0f - 200.0f) / 2, centred_y = (720.0f - 60.0f) / 2;
    EXPECT_EQ(window.x, centred_x + 30);
    EXPECT_EQ(window.y, centred_y + 20);
}

}  // namespace
}  // namespace vandel
