// One panel holding each display widget, and one window holding each interactive widget, painted by the real
// renderer under Xvfb and read back: known pixels are checked and each frame is written as a PNG
// ("ui_widgets_display.png", "ui_widgets_window.png") into the build directory for a person to look at.

#include <gtest/gtest.h>

#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/widgets/bar.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/card.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/link.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/marks.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/rule.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/title_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/window.hpp"

namespace kemu::ui::testing {
namespace {

using namespace kemu::ui::widgets;
using layout::Size;
using strings::Text;

// Size of the GL window, the rendered frame and the Ui's viewport alike, so a position in the tree
// is the same position in the frame read back.
constexpr int W = 320, H = 200;

// The state the widgets' callbacks read when a frame runs. The defaults matter to the checks:
// "Beta" is the list row expected to be filled as selected.
struct App {
    int page = 1;
    std::vector<std::string> lines{"Alpha", "Beta", "Gamma"};
    std::string selected = "Beta";
};

// Draws every item as a solid square in one colour, standing in for the game's sprites.
struct SquareSprites final : paint::SpritePainter {
    graphics::Renderer* renderer = nullptr;
    void item(paint::Canvas& canvas, std::uint64_t, const Rect& r) override {
        // Inset 4 px on each side, so a pixel 2 px inside a slot's corner still shows the slot and
        // one at its middle shows this colour.
        canvas.fill({r.x + 4, r.y + 4, r.w - 8, r.h - 8}, tokens::Srgb8{40, 160, 220, 255}.to_color());
    }
    void host(paint::Canvas&, std::uint32_t, const Rect&) override {}
};

using RgbaPixel = std::array<std::uint8_t, 4>;
// Frame pixels are compared with all four channels. The theme's alpha is replaced by 255, since
// the finished frame is expected to be opaque.
RgbaPixel opaque(tokens::Srgb8 c) { return {c.r, c.g, c.b, 255}; }

// A W x H frame of the real renderer under Xvfb, read back after painting the Ui.
struct Screen {
    graphics::testing::AssetsFixture assets;
    graphics::testing::GlWindow window{W, H};
    // Declared after the window on purpose to be kept so: members are destroyed in reverse order,
    // and the renderer has to go while the window it was created on still exists.
    std::unique_ptr<graphics::Renderer> renderer;
    std::vector<std::uint8_t> frame;
    std::unique_ptr<Ui> ui = make_ui();

    // False (with the reason) when the renderer cannot start. The Ui's viewport is the whole frame.
    bool start(std::string* why) {
        ui->viewport = {0, 0, W, H};
        ui->center_area = ui->viewport;
        // Reports through why and returns false instead of failing the test here; the caller's
        // ASSERT_TRUE prints the reason and stops.
        if (!window) {
            *why = "no window";
            return false;
        }
        auto made = graphics::Renderer::create({window.get(), nullptr});
        if (!made) {
            *why = graphics::to_string(made.error());
            return false;
        }
        renderer = std::move(*made);
        // Has to be asked for before the render whose pixels are wanted, as shoot() reads them
        // back after render() returns.
        renderer->keep_frame_pixels(true);
        renderer->resize(W, H);
        return true;
    }
    // Paints the Ui, reads the frame back and writes it as `png` into the build directory.
    void shoot(paint::SpritePainter& sprites, std::string_view png) {
        // The order is fixed: paint the tree into the renderer, render, then read back. An ASSERT
        // in here leaves this method alone, not the test, which is why both callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ui->paint(*renderer, sprites);
        ASSERT_TRUE(renderer->render().has_value());
        frame = renderer->read_frame_pixels();
        // 320 * 200 * 4 = 256000 bytes. pixel() indexes the frame without a check of its own and
        // relies on this size.
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(W) * H * 4);
        const graphics::RgbaImage shot{W, H, frame};
        // An EXPECT, so a picture that cannot be written fails the test but still lets the pixel
        // checks run.
        EXPECT_TRUE(graphics::write_png(std::filesystem::path(VANDEL_BINARY_DIR) / png, shot));
    }
    // Needs a successful shoot() first and a point inside the frame. Rows lie one after another,
    // four bytes to a pixel, and fractions are cut off: 12, 188 is at (188 * 320 + 12) * 4 =
    // 240688.
    RgbaPixel pixel(float x, float y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
        return RgbaPixel{frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
    }
};

TEST(WidgetPixels, APanelOfDisplayWidgetsOnScreen) {
    std::string why;
    // Having no display skips the test. Once there is one, a renderer that does not start is a
    // failure.
    if (!graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    Screen screen;
    ASSERT_TRUE(screen.start(&why)) << why;
    Ui* ui = screen.ui.get();

    slot::SlotState stack;
    // Two numbers in one value: 3031 in the low 16 bits and 25 above them, 25 * 65536 + 3031 =
    // 1641431. The shift binds tighter than the bitwise or, and 3031 is below 65536, so the two do
    // not overlap.
    stack.item = 3031 | std::uint64_t{25} << 16;
    slot::SlotState cooling;
    cooling.item = 3160 | std::uint64_t{1} << 16;
    cooling.cooldown = slot::Cooldown{0.5f, 7};
    std::vector<tabs::Page> pages;
    for (const char* p : {"General", "Skills", "Loot"}) pages.push_back(tabs::Page::of(Text::literal(p)));

    // The group has the same 300 x 180 as the root's placement below. The keys "bar", "slot" and
    // "card" are there for the checks, which find those widgets by path; the second slot has no
    // key and is there for the picture alone.
    Element panel =
        group::Group{}
            .size(Size::fixed(300), Size::fixed(180))
            .child(flex::Column{}
                       .size(Size::fill(1), Size::fill(1))
                       .padding(6, 6, 6, 6)
                       .gap(4)
                       .child(tabs::Tabs::make("tabs", std::move(pages), [](const App& a) { return a.page; },
                                               [](std::size_t i) { return Msg(i); }))
                       .child(label::Label::of(Text::literal("Character sheet")).tone(label::Tone::Gold).bold())
                       .child(key_value::KeyValue::of(Text::literal("Level"), "42")
                                  .tone(label::Tone::Green)
                                  .width(Size::fill(1)))
                       .child(rule::Rule{}.size(Size::fill(1), Size::fixed(1)))
                       .child(bar::Bar::fixed(0.75f, bar::BarColour::Red)
                                  .styled()
                                  .label([](const App&) { return std::string("75/100"); })
                                  .size(Size::fill(1), Size::fixed(14))
                                  .keyed("bar"))
                       .child(flex::Row{}
                                  .gap(8)
                                  .align(layout::Align::Center)
                                  .child(slot::Slot::of(stack).keyed("slot"))
                                  .child(slot::Slot::of(cooling))
                                  .child(picture::Picture::item(3031)
                                             .selected(true)
                                             .target(picture::Target::Green)
                                             .size(Size::fixed(34), Size::fixed(34)))
                                  .child(image::Image::of(nullptr, "?").square(32))
                                  .child(marks::Dot::of(marks::DOT_GREEN).size(Size::fixed(6), Size::fixed(6))))
                       .child(card::Card::choice_toned(Text::literal("Knight"), Text::literal("Level 8"),
                                                       label::Tone::Gold)
                                  .selected_const(true)
                                  .keyed("card"))
                       .child(state_view::StateView::empty(Text::literal("No offers")).height(Size::fixed(14))));
    RootSpec spec = root_spec(std::move(panel), "panel", RootKind::window());
    // The panel covers x 10 to 309 and y 10 to 189, the corner pixels checked below.
    spec.placement = layout::RootPlacement::at({10, 10, 300, 180});
    ui->open(std::move(spec));
    // Gives the widgets their App values and their rectangles. It must come before shoot(), which
    // only paints, and before logical_rect() is asked for positions.
    ui->frame(App{}, at_ms(0));

    // This panel holds items, so it needs a painter that leaves a known colour; the other test
    // gets by with NoSprites.
    SquareSprites sprites;
    ASSERT_NO_FATAL_FAILURE(screen.shoot(sprites, "ui_widgets_display.png"));
    const auto pixel = [&](float x, float y) { return screen.pixel(x, y); };
    const tokens::Theme& theme = tokens::client_theme();
    // One row above the panel's last one and 2 px in from its left edge: inside the frame, and in
    // the column's 6 px padding, where no widget draws.
    EXPECT_EQ(pixel(12, 188), opaque(theme[3]));   // the group's background
    EXPECT_EQ(pixel(10, 10), opaque(theme[5]));    // its top-left frame
    EXPECT_EQ(pixel(309, 189), opaque(theme[6]));  // its bottom-right frame

    const Rect bar = *ui->logical_rect("panel/bar");
    // The sheen shifts the exact shade, so the red channel alone is held to a lower bound. The bar
    // is 75 % full: 2 px from its left end is in the fill, 3 px from its right end is in the empty
    // quarter.
    EXPECT_EQ(pixel(bar.x + 2, bar.y + bar.h / 2)[0] > 150, true);  // the red fill under the sheen
    EXPECT_EQ(pixel(bar.x + bar.w - 3, bar.y + bar.h / 2), opaque(theme[68]));  // the empty track

    const Rect slot = *ui->logical_rect("panel/slot");
    // 2 px in lies outside the item's square, which keeps at least 4 px from the edge, so the
    // slot's own colour shows here.
    EXPECT_EQ(pixel(slot.x + 2, slot.y + 2), opaque(theme[4]));  // the well
    EXPECT_EQ(pixel(slot.x + 16, slot.y + 16), (RgbaPixel{40, 160, 220, 255}));  // the item

    const Rect card = *ui->logical_rect("panel/card");
    EXPECT_EQ(pixel(card.x + 2, card.y + 2), opaque(theme[56]));  // the selected card
}

TEST(WidgetPixels, AWindowOfInteractiveWidgetsOnScreen) {
    std::string why;
    if (!graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    Screen screen;
    ASSERT_TRUE(screen.start(&why)) << why;
    Ui* ui = screen.ui.get();

    // Three functions make the list: the lines out of App, a line's key, and the row for a line.
    // The key ends the row's path, as in "win/list/Beta". Three lines of 16 px fill the 48 px
    // height exactly, so all rows are in view.
    list::List lines = list::List::keyed([](const App& a) { return a.lines; },
                                         [](const std::string& line) { return line; },
                                         [](const std::string& line) {
                                             // The predicate takes its own copy of line: it is
                                             // handed to the row and asked with an App later on,
                                             // when the reference given to this function may no
                                             // longer hold.
                                             return list::ListRow::make()
                                                 .selected([line](const App& a) { return a.selected == line; })
                                                 .child(label::Label::of(Text::literal(line)));
                                         })
                           .size(Size::fill(1), Size::fixed(48))
                           .row_height(16)
                           .keyed("list");
    // The messages are there because the widgets take them; nothing is clicked in this test. The
    // keys "apply", "link", "ok" and "tip" and the names "close" and "extra" are how the checks
    // below find the parts.
    Element win =
        window::Window::make("win")
            .titled(Text::literal("Widgets"))
            .with_close()
            .on_close(Msg(std::string("close")))
            .size(Size::fixed(300), Size::fixed(180))
            .with_body(flex::Column{}
                           .gap(4)
                           .child(flex::Row{}
                                      .gap(8)
                                      .align(layout::Align::Center)
                                      .child(button::Button::label(Text::literal("Apply"), Msg(std::string("apply")))
                                                 .keyed("apply"))
                                      .child(link::Link::make(Text::literal("Details"), Msg(std::string("link")))
                                                 .keyed("link"))
                                      .child(title_button::TitleButton::make("extra", title_button::TitleGlyph::Collapse,
                                                                             Text::literal("Collapse"))))
                           .child(std::move(lines))
                           .child(tooltip::Tooltip::make(Text::literal("Tip"), Text::literal("Ctrl+T")).keyed("tip")))
            .button(button::Button::label(Text::literal("OK"), Msg(std::string("ok"))).keyed("ok"));
    RootSpec spec = root_spec(std::move(win), "win", RootKind::window());
    spec.placement = layout::RootPlacement::at({10, 10, 300, 180});
    ui->open(std::move(spec));
    ui->frame(App{}, at_ms(0));

    paint::NoSprites sprites;
    ASSERT_NO_FATAL_FAILURE(screen.shoot(sprites, "ui_widgets_window.png"));
    const auto pixel = [&](float x, float y) { return screen.pixel(x, y); };
    const tokens::Theme& theme = tokens::client_theme();

    // The frame: a raised 2 px bevel, its fill, and the rule under the title line.
    EXPECT_EQ(pixel(10, 10), opaque(theme[1]));
    // The last pixel inside the window: 10 + 300 - 1 and 10 + 180 - 1.
    EXPECT_EQ(pixel(309, 189), opaque(theme[2]));
    // 3 px in from the left and from the bottom, just past the 2 px bevel.
    EXPECT_EQ(pixel(13, 186), opaque(theme[0]));
    // The rule lies 16 px below the window's top, at 10 + 16 = 26. The x is far to the right,
    // clear of the title's letters.
    EXPECT_EQ(pixel(280, 26), opaque(theme[52]));

    // The buttons' raised faces, in the body and in the bottom row.
    for (const char* path : {"win/apply", "win/ok"}) {
        // The corner pixel is the light edge of the bevel; 2 px in from it the button's face
        // begins.
        const Rect b = *ui->logical_rect(path);
        EXPECT_EQ(pixel(b.x, b.y), opaque(theme[1])) << path;
        EXPECT_EQ(pixel(b.x + 2, b.y + 2), opaque(theme[72])) << path;
    }
    // The link's underline.
    const Rect link = *ui->logical_rect("win/link");
    EXPECT_EQ(pixel(link.x + 1, link.y + 13), opaque(theme[65]));

    // The title buttons: the generated sheet's normal frame (or the fallback box without the sheet).
    const auto sheet = title_button::shared_art();
    for (const auto& [path, glyph] : {std::pair{"win/close", title_button::TitleGlyph::Close},
                                      std::pair{"win/extra", title_button::TitleGlyph::Collapse}}) {
        const Rect b = *ui->logical_rect(path);
        // Null when there is no sheet, and also when the sheet has no such frame; both lead to the
        // fallback box.
        const art::PixelArt* face = sheet ? sheet->frame(glyph, 0) : nullptr;
        if (!face) {
            EXPECT_EQ(pixel(b.x, b.y), opaque(theme[84])) << path;
            continue;
        }
        std::size_t checked = 0;
        for (const art::ArtPixel& p : face->pixels) {
            // Pixels that are not fully opaque mix with what lies under them, so their final
            // colour cannot be read off the art.
            if (p.a != 255) continue;
            EXPECT_EQ(pixel(b.x + p.x, b.y + p.y), (RgbaPixel{p.r, p.g, p.b, 255})) << path << " " << int{p.x} << ","
                                                                                  << int{p.y};
            ++checked;
        }
        // Without this the test would pass on art that has no opaque pixel, having compared
        // nothing.
        EXPECT_GT(checked, 0u) << path;
    }

    // The selected list row's fill, and no fill on the others.
    const Rect beta = *ui->logical_rect("win/list/Beta");
    // 2 px in from the row's corner shows the fill and not the label's letters. The same point of
    // "Alpha" must differ, or a fill under all rows would pass too.
    EXPECT_EQ(pixel(beta.x + 2, beta.y + 2), opaque(theme[56]));
    const Rect alpha = *ui->logical_rect("win/list/Alpha");
    EXPECT_NE(pixel(alpha.x + 2, alpha.y + 2), opaque(theme[56]));

    // The tooltip box's own raised frame over the window's fill.
    const Rect tip = *ui->logical_rect("win/tip");
    // The first and the last pixel of the box, in the same light and dark colours as the window's
    // own frame, which shows that the box is raised and not sunk.
    EXPECT_EQ(pixel(tip.x, tip.y), opaque(theme[1]));
    EXPECT_EQ(pixel(tip.x + tip.w - 1, tip.y + tip.h - 1), opaque(theme[2]));
}

}  // namespace
}  // namespace kemu::ui::testing
