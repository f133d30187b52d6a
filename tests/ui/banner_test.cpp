// Banners mounted in a tree: the notice with its actions, the undo banner's highlighted name, its 5 s
// countdown line and its one-shot expiry, and the "Undo" button.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/widgets/banner.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::banner::Banner;
using widgets::banner::UndoBanner;
namespace ev = platform::input;
using Msgs = std::vector<std::string>;

struct BannerTest : ::testing::Test, WidgetHarness {
    // The first frame comes at the instant the banner opens, so a countdown starting then is still whole.
    void open(Element e) {
        open_own_size(std::move(e), "b");
        ui->frame(NoApp{}, at_ms(now_ms));
    }
    // The kinds of the banner's children, in order.
    std::vector<std::string> child_kinds(std::string_view path) {
        std::vector<std::string> out;
        for (NodeId c : ui->node(*ui->find(path)).children) out.emplace_back(ui->node(c).widget->kind());
        return out;
    }
    std::vector<std::string> click(float x, float y) { return strings_of(WidgetHarness::click(x, y)); }
    UndoBanner undo(Text text, std::optional<std::string> highlight, input::Instant start) {
        UndoBanner u{{}, std::move(highlight), std::move(text), Msg(std::string("undo")), Msg(std::string("expire")),
                     start};
        u.common.layout = sized(300, 30);
        return u;
    }
};

TEST_F(BannerTest, ABannerShowsItsTextAndItsActionsAtTheRightUnderIt) {
    open(Banner(Text(18)));
    EXPECT_EQ(child_kinds("b"), Msgs{"label"});

    Banner b(Text::literal("Connection lost."));
    b.common.layout.width = layout::Size::fixed(300);
    open(std::move(b)
             .action(widgets::button::Button::label(Text(18), Msg(std::string("retry"))).named("retry"))
             .action(widgets::button::Button::label(Text(16), Msg(std::string("cancel"))).named("cancel")));
    EXPECT_EQ(child_kinds("b"), (Msgs{"label", "row"}));
    const Rect cancel = *ui->logical_rect("b/cancel");
    EXPECT_EQ(cancel.x + cancel.w, 300 - 8);  // at the right edge inside the padding
    EXPECT_EQ(ui->logical_rect("b/retry")->x + ui->logical_rect("b/retry")->w + 4, cancel.x);
    EXPECT_EQ(cancel.y, 6 + ui->metrics.line_height(10) + 6);
    EXPECT_EQ(click(cancel.x + 4, cancel.y + 4), Msgs{"cancel"});
    // Clicks on the banner itself do not fall through, and send nothing.
    const input::Outcome on_frame = ui->input(ev::MouseMoved{2, 2}, NoApp{}, input::BandRange::all(), at_ms(now_ms));
    EXPECT_TRUE(on_frame.consumed);
    EXPECT_TRUE(click(2, 2).empty());
}

TEST_F(BannerTest, TheRemovedNameIsHighlightedWhereItOccurs) {
    struct Case {
        const char* name;
        Text text;
        std::optional<std::string> highlight;
        std::vector<std::pair<std::string, std::size_t>> labels;  // text, colour token
    };
    const Text removed = Text::fmt(607, {{"name", "Aleron"}});
    const std::vector<Case> cases = {
        {"name inside", removed, "Aleron", {{"Removed ", 88}, {"Aleron", 92}, {" from VIP.", 88}}},
        {"name absent", removed, "Zed", {{"Removed Aleron from VIP.", 88}}},
        {"empty highlight", removed, "", {{"Removed Aleron from VIP.", 88}}},
        {"no highlight", removed, std::nullopt, {{"Removed Aleron from VIP.", 88}}},
        {"name first", Text::literal("Aleron was removed."), "Aleron", {{"Aleron", 92}, {" was removed.", 88}}},
        {"first of two", Text::literal("ab ab"), "ab", {{"ab", 92}, {" ab", 88}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(undo(c.text, c.highlight, at_ms(now_ms)));
        paint();
        std::vector<std::pair<std::string, std::size_t>> shown;
        for (const auto& text : all_texts()) {
            if (text.text == "Undo") continue;
            std::size_t token = 0;
            for (std::size_t k : {88u, 92u}) {
                if (text.color == tokens::client_theme()[k].to_color()) token = k;
            }
            shown.emplace_back(text.text, token);
        }
        EXPECT_EQ(shown, c.labels);
        EXPECT_EQ(ui->find("b/name").has_value(), c.labels.size() > 1);
    }
}

TEST_F(BannerTest, TheCountdownShrinksOverFiveSecondsAndTheExpiryIsSentOnce) {
    now_ms = 1000;
    open(undo(Text::literal("Removed."), std::nullopt, at_ms(1000)));
    const auto line = [&] {
        paint();
        const auto lines = areas_of(53);
        return lines.empty() ? 0.0f : lines.at(0).w;
    };
    EXPECT_EQ(line(), 296);  // the whole inside of the frame at creation
    EXPECT_EQ(strings_of(ui->tick(at_ms(3500))), Msgs{});
    EXPECT_EQ(line(), 148);
    paint();
    EXPECT_EQ(areas_of(53).at(0), (Rect{2, 27, 148, 1}));
    EXPECT_EQ(strings_of(ui->tick(at_ms(5999))), Msgs{});
    EXPECT_EQ(strings_of(ui->tick(at_ms(6000))), Msgs{"expire"});
    EXPECT_EQ(line(), 0);
    for (int ms : {6010, 7000, 60000}) EXPECT_EQ(strings_of(ui->tick(at_ms(ms))), Msgs{});

    // "Undo" still sends after the expiry.
    const Rect button = *ui->logical_rect("b/undo");
    EXPECT_EQ(click(button.x + 4, button.y + 4), Msgs{"undo"});
}

TEST_F(BannerTest, ACountdownThatStartedLongAgoExpiresOnTheFirstTickAndOneInTheFutureWaits) {
    open(undo(Text::literal("Removed."), std::nullopt, at_ms(0)));
    EXPECT_EQ(strings_of(ui->tick(at_ms(9000))), Msgs{"expire"});

    // Rebuilt with the same start, the countdown goes on where it was.
    open(undo(Text::literal("Removed."), std::nullopt, at_ms(10000)));
    EXPECT_EQ(strings_of(ui->tick(at_ms(2000))), Msgs{});  // a start in the future counts as no time passed
    paint();
    EXPECT_EQ(areas_of(53).at(0).w, 296);
    EXPECT_EQ(strings_of(ui->tick(at_ms(15000))), Msgs{"expire"});
}

}  // namespace
}  // namespace kemu::ui::testing
