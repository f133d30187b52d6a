// Text fields through the tree: focus by a press, editing and its messages, passwords, paste, the caret placed
// by a press, caret scrolling and what a field paints.

#include <gtest/gtest.h>

#include <tuple>

#include "ui/support/editor_fixture.hpp"
#include "ui/widgets/field/field.hpp"

namespace kemu::ui::testing {
namespace {

using platform::Key;
using platform::MouseButton;
using widgets::field::Field;
using widgets::field::FieldAlign;
using widgets::field::FieldWidget;
namespace ev = platform::input;

const MouseButton LEFT_BUTTON{MouseButton::Kind::Left, 0};

// One field of 120 x 20 at (10, 10) in a window root at the origin; edits come back as "edit:<text>".
struct FieldTest : EditorTest {
    void open(Field field, float width = 120) { open_editor(std::move(field), "f", width, 20, 300, 100); }
    FieldWidget& widget() { return static_cast<FieldWidget&>(*ui->node_mut(*ui->find("w/f")).widget); }
    std::vector<std::string> click_at(float x, float y = 20) {
        send(ev::MouseMoved{x, y});
        auto pressed = strings_of(send(ev::MouseButton{LEFT_BUTTON, true, {}}).msgs);
        send(ev::MouseButton{LEFT_BUTTON, false, {}});
        return pressed;
    }
    std::vector<std::string> key(Key k, platform::Modifiers m = {}) { return strings_of(send(ev::Key{k, m, true}).msgs); }
    std::vector<std::string> type(char32_t c) { return strings_of(send(ev::Text{c}).msgs); }
};

TEST_F(FieldTest, EditingSendsAMessageOnlyWhenTheTextChanged) {
    open(Field().text(std::string("ab")));
    click_at(100);  // focuses the field, caret at the end
    EXPECT_EQ(type(U'c'), (std::vector<std::string>{"edit:abc"}));
    EXPECT_EQ(type(U'\x1b'), std::vector<std::string>{});
    EXPECT_EQ(key(Key::Left), std::vector<std::string>{});
    EXPECT_EQ(key(Key::Home), std::vector<std::string>{});
    EXPECT_EQ(key(Key::Delete), (std::vector<std::string>{"edit:bc"}));
    EXPECT_EQ(widget().text.get(), "bc");
    // Enter is the submit event: without a submit message nothing is sent and the text stays.
    EXPECT_EQ(key(Key::Enter), std::vector<std::string>{});
    EXPECT_EQ(widget().text.get(), "bc");
}

// Tab into a field selects its whole text, so that the next character replaces it, wherever its caret stood;
// Shift+Tab likewise. A Tab that finds no other field (a root of one) leaves the caret where it was.
TEST_F(FieldTest, TabSelectsTheWholeTextOfTheFieldItComesTo) {
    layout::Layout w;
    w.width = layout::Size::fixed(300);
    w.height = layout::Size::fixed(100);
    Element window = probe("w", w);
    for (const auto& [name, text, y] : {std::tuple{"price", "100", 10.0f}, std::tuple{"amount", "1", 40.0f}}) {
        window.common.children.push_back(
            Field()
                .text(std::string(text))
                .on_edit([](const std::string& s) -> std::optional<Msg> { return Msg(std::string("edit:" + s)); })
                .with_layout(fixed_at(10, y, 120, 20))
                .named(name));
    }
    RootSpec spec = root_spec(std::move(window), "w", RootKind::window());
    spec.placement = layout::RootPlacement::at({0, 0, 300, 100});
    ui->open(std::move(spec));
    ui->frame(NoApp{}, at_ms(t));
    const auto caret_of = [&](const char* name) {
        const auto& field = static_cast<const FieldWidget&>(*ui->node(*ui->find(std::string("w/") + name)).widget);
        return field.caret_selection(field.text.get(), true);
    };
    using Shown = std::pair<std::optional<std::size_t>, std::optional<widgets::field::Selection>>;

    click_at(60, 20);  // the price, its caret placed inside "100"
    key(Key::Tab);
    EXPECT_EQ(caret_of("amount"), (Shown{1, widgets::field::Selection{0, 1}}));
    EXPECT_EQ(type(U'2'), (std::vector<std::string>{"edit:2"}));
    key(Key::Tab, {false, true, false});
    EXPECT_EQ(caret_of("price"), (Shown{3, widgets::field::Selection{0, 3}}));
    EXPECT_EQ(type(U'7'), (std::vector<std::string>{"edit:7"}));

    open(Field().text(std::string("ab")));
    click_at(100);
    key(Key::Tab);
    EXPECT_EQ(type(U'c'), (std::vector<std::string>{"edit:abc"}));
}

TEST_F(FieldTest, AFieldAtItsLimitSendsNothingWhenTyped) {
    open(Field().text(std::string("abc")).max_chars(3));
    click_at(100);
    EXPECT_TRUE(type(U'd').empty());
    EXPECT_EQ(widget().text.get(), "abc");
}

TEST_F(FieldTest, PasteAndCopyGoThroughTheHostAndNeverForAPassword) {
    struct Case {
        bool password;
        bool copy_expected;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.password);
        ui = make_ui();
        open(Field().text(std::string("secret")).password(c.password));
        click_at(100);
        key(Key::A, {true, false, false});
        for (Key k : {Key::C, Key::X}) {
            const auto o = send(ev::Key{k, {true, false, false}, true});
            EXPECT_EQ(o.copy.has_value(), c.copy_expected);
            if (c.password) {
                EXPECT_TRUE(o.msgs.empty());
            }
        }
        // The host hands the clipboard text over as the paste of this key.
        ui->input_state.paste = std::string("P\tQ");
        const auto pasted = strings_of(send(ev::Key{Key::V, {true, false, false}, true}).msgs);
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(widget().text.get(), "P Q");
    }
}

TEST_F(FieldTest, APasswordMeasuresPaintsAndPlacesByItsStars) {
    // "WWW" is far wider than "***": a field sized by the plain text would reveal its glyph widths.
    open(Field().text(std::string("WWW")).password());
    const auto& metrics = ui->metrics;
    const auto size = widget().measure({&metrics, &ui->theme});
    EXPECT_FLOAT_EQ(size.first, metrics.measure("***", 10) + 12);
    EXPECT_EQ(size.second, 20);

    const auto texts = painted();
    ASSERT_FALSE(texts.empty());
    for (const auto& t : texts) EXPECT_EQ(t.text.find('W'), std::string::npos) << t.text;

    // Between the second and third star: after the second character of the real text.
    const float star = metrics.measure("*", 10);
    click_at(10 + 6 + 2 * star + 0.2f);
    EXPECT_EQ(widget().edit.caret, 2u);
    EXPECT_EQ(widget().state().text, "***");
}

TEST_F(FieldTest, APressPlacesTheCaretOnMultiByteBoundaries) {
    open(Field().text(std::string("\xc3\xa9\xc3\xa9\xc3\xa9")));  // "ééé"
    const float w = ui->metrics.measure("\xc3\xa9", 10);
    click_at(10 + 6 + w + 0.3f);
    EXPECT_EQ(widget().edit.caret, 2u);
    EXPECT_FALSE(widget().edit.anchor);
}

TEST_F(FieldTest, ALongTextScrollsToKeepTheCaretInTheBox) {
    const std::string long_text(40, 'm');
    open(Field().text(long_text), 80);
    auto before = painted();
    ASSERT_FALSE(before.empty());
    EXPECT_FLOAT_EQ(before.front().x, 16);  // unfocused: the start of the text at the padding
    click_at(60);
    widget().edit.caret = long_text.size();
    ui->frame(NoApp{}, at_ms(t));
    const auto after = painted();
    ASSERT_FALSE(after.empty());
    // The caret bar ends at the right padding: x + w - 6.
    const auto& bar = after.back();
    EXPECT_EQ(bar.text, "|");
    EXPECT_NEAR(bar.x + ui->metrics.measure("|", 10), 10 + 80 - 6, 1.0);
}

TEST_F(FieldTest, PlaceholderShowsOnlyWithoutCaretAndCentredFieldsStayDisplayOnly) {
    open(Field().placeholder(strings::Text::literal("Name")));
    auto texts = painted();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Name");
    click_at(50);
    texts = painted();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "|");

    ui = make_ui();
    open(Field().text(std::string("fixed")).align(FieldAlign::Center));
    click_at(50);
    EXPECT_TRUE(type(U'x').empty());
    EXPECT_EQ(widget().text.get(), "fixed");
}

TEST_F(FieldTest, ACheckShowsItsNoticeUntilTheFieldIsEmptied) {
    open(Field()
             .text(std::string("x"))
             .check([](std::string_view) -> std::optional<strings::Text> { return strings::Text::literal("Bad"); }));
    EXPECT_TRUE(widget().notice.has_value());
    click_at(100);
    key(Key::Backspace);
    ui->frame(NoApp{}, at_ms(t));
    EXPECT_FALSE(widget().notice.has_value());
}

TEST_F(FieldTest, AnApplicationEditedFieldReportsClicksAndPressesOnly) {
    open(Field()
             .text(std::string("abc"))
             .edited_by_app(std::optional<widgets::field::Selection>(widgets::field::Selection{1, 1}), Msg(std::string("click")))
             .place_caret([](std::size_t at) -> std::optional<Msg> { return Msg("caret:" + std::to_string(at)); }));
    const float ab = ui->metrics.measure("ab", 10);
    send(ev::MouseMoved{10 + 6 + ab, 20});
    EXPECT_EQ(strings_of(send(ev::MouseButton{LEFT_BUTTON, true, {}}).msgs), (std::vector<std::string>{"caret:2"}));
    EXPECT_EQ(strings_of(send(ev::MouseButton{LEFT_BUTTON, false, {}}).msgs), (std::vector<std::string>{"click"}));
    EXPECT_TRUE(type(U'x').empty());
    EXPECT_EQ(widget().text.get(), "abc");
}

TEST_F(FieldTest, ASearchFieldCarriesItsClearHitArea) {
    open(Field().text(std::string("q")).search(Msg(std::string("clear"))));
    ASSERT_TRUE(ui->find("w/f/clear"));
    const auto r = ui->logical_rect("w/f/clear");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (graphics::Rect{10 + 120 - 2 - 16, 12, 16, 16}));
    send(ev::MouseMoved{r->x + 8, r->y + 8});
    send(ev::MouseButton{LEFT_BUTTON, true, {}});
    EXPECT_EQ(strings_of(send(ev::MouseButton{LEFT_BUTTON, false, {}}).msgs), (std::vector<std::string>{"clear"}));
}

}  // namespace
}  // namespace kemu::ui::testing
