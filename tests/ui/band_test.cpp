// Bands: which renderer layer each open root draws in.

#include <gtest/gtest.h>

#include "graphics/support/log_capture.hpp"
#include "ui/band.hpp"
#include "ui/input.hpp"
#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::band {
namespace {

using graphics::Layer;
using tree::RootKind;

// Drops the keys and keeps the order of allocate(), so the tests can compare layers with roots
// position by position.
std::vector<Layer> layers_of(const std::vector<RootBand>& roots) {
    std::vector<Layer> out;
    for (const auto& [key, layer] : allocate(roots)) out.push_back(layer);
    return out;
}

TEST(Bands, WindowsStackWithTheirDialogsBetweenBarsAndModals) {
    // The bar takes window layer 1, W1 and its dialog 2 and 3, W2 4 and the modal 5. The base and
    // overlay roots have layers of their own and use up no window layer.
    const std::vector<RootBand> roots = {
        {"hud", RootKind::base()},          {"menu", RootKind::bar()},   {"W1", RootKind::window()},
        {"D1", RootKind::dialog("W1")},     {"W2", RootKind::window()},  {"M", RootKind::modal()},
        {"P", RootKind::overlay()},
    };
    EXPECT_EQ(layers_of(roots), (std::vector<Layer>{Layer::base0(), Layer::window(1), Layer::window(2),
                                                    Layer::window(3), Layer::window(4), Layer::window(5),
                                                    Layer::overlay()}));
    // W1 raised: it moves to the end of the list and its dialog follows it.
    const std::vector<RootBand> raised = {
        {"hud", RootKind::base()}, {"menu", RootKind::bar()}, {"D1", RootKind::dialog("W1")},
        {"W2", RootKind::window()}, {"M", RootKind::modal()},  {"P", RootKind::overlay()},
        {"W1", RootKind::window()},
    };
    // Results stay in list order although the stacking differs: W2 is now 2, W1 at the end of the
    // list is 3, and D1, listed before its parent, is 4. The modal keeps 5 although W1 comes after
    // it in the list.
    EXPECT_EQ(layers_of(raised), (std::vector<Layer>{Layer::base0(), Layer::window(1), Layer::window(4),
                                                     Layer::window(2), Layer::window(5), Layer::overlay(),
                                                     Layer::window(3)}));
}

TEST(Bands, StrayDialogsFollowTheWindowsAndDialogsOfDialogsFollowTheirParent) {
    // D2 is listed before its parent D1, and D1 after W1, so parents have to be found by key. The
    // dialog of a modal is stacked below it, next to the stray one.
    const std::vector<RootBand> roots = {
        {"stray", RootKind::dialog("closed")}, {"M", RootKind::modal()},      {"of-modal", RootKind::dialog("M")},
        {"D2", RootKind::dialog("D1")},        {"W1", RootKind::window()},    {"D1", RootKind::dialog("W1")},
        {"free", RootKind::free()},
    };
    // Order: W1, D1, D2, stray, of-modal, M; a Free root always takes window layer 1.
    EXPECT_EQ(layers_of(roots), (std::vector<Layer>{Layer::window(4), Layer::window(6), Layer::window(5),
                                                    Layer::window(3), Layer::window(1), Layer::window(2),
                                                    Layer::window(1)}));
}

TEST(Bands, PastThirtyOneStackedRootsTheRestShareTheTopBandAndItIsLoggedOnce) {
    // 33 names: 31 that fill the window layers, one that overflows them, and one that overflows
    // them again later. Being static, they outlive `ui`.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < 33; ++i) n.push_back("w" + std::to_string(i));
        return n;
    }();
    auto ui = ui::testing::make_ui();
    graphics::testing::LogCapture log;
    // The roots take window layers 1 to 31, one each, so there is nothing to warn about yet.
    for (int i = 0; i < 31; ++i) ui->open(ui::testing::root_spec(ui::testing::probe("w"), names[i], RootKind::window()));
    ui->bands();
    EXPECT_TRUE(log.lines_at(spdlog::level::warn).empty());

    ui->open(ui::testing::root_spec(ui::testing::probe("w"), names[31], RootKind::window()));
    const auto bands = ui->bands();
    // Indexes start at 0 and window layers at 1: root 29 has layer 30, root 30 has 31, and root 31
    // has to share 31.
    EXPECT_EQ(bands[29].second, Layer::window(30));
    EXPECT_EQ(bands[30].second, Layer::window(31));
    EXPECT_EQ(bands[31].second, Layer::window(31));
    // bands() runs again with the same 32 roots; the warning must not be repeated on each call.
    for (int frame = 0; frame < 3; ++frame) ui->bands();
    EXPECT_EQ(log.lines_at(spdlog::level::warn),
              (std::vector<std::string>{"kemu-ui: 32 stacked roots open; past 31 they share the top band"}));

    // Said again only when the crowding starts anew.
    ui->close(names[31]);
    // Lets the bands be worked out once with 31 roots, so the crowding has ended before the next
    // window brings it back.
    ui->bands();
    ui->open(ui::testing::root_spec(ui::testing::probe("w"), names[32], RootKind::window()));
    ui->bands();
    // The capture still holds the first warning, so 2 means one new line.
    EXPECT_EQ(log.lines_at(spdlog::level::warn).size(), 2u);
}

TEST(Bands, ARangeContainsTheLayersBetweenItsEndsInPaintOrder) {
    // Both ends belong to the range. Window layer 0 lies below its start, and the overlay still
    // falls within its top end.
    const input::BandRange windows{Layer::window(1), Layer::top()};
    EXPECT_FALSE(windows.contains(Layer::base0()));
    EXPECT_FALSE(windows.contains(Layer::window(0)));
    EXPECT_TRUE(windows.contains(Layer::window(1)));
    EXPECT_TRUE(windows.contains(Layer::window(31)));
    EXPECT_TRUE(windows.contains(Layer::overlay()));
    const input::BandRange base{Layer::base0(), Layer::base0()};
    EXPECT_TRUE(base.contains(Layer::base0()));
    EXPECT_FALSE(base.contains(Layer::base1()));
}

}  // namespace
}  // namespace kemu::ui::band
