// Bound properties and keyed reconciliation of generated children.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/bind.hpp"
#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {
namespace {

// Checks how bound properties notice a change and how a generated child list is merged into the
// mounted tree. A Prop runs its closure on the application, stores the result and reports whether
// it differs from the last one. A widget turns that report into a level, and a walk over a subtree
// returns the highest level it met: 0 for nothing, 2 for a new layout, 3 for rebuilt children.
// Generators take part in the same walk, either leaving their children alone or returning a list
// in which kept keys retain their nodes.
TEST(BoundProp, ReportsAChangeOnlyWhenTheValueChanges) {
    TestApp app;
    auto title = bind::Prop<strings::Text>::bound<TestApp>(
        [](const TestApp& a) { return strings::Text::literal(a.title); });
    EXPECT_TRUE(title.eval(app));  // the first evaluation always counts
    EXPECT_FALSE(title.eval(app));
    EXPECT_FALSE(title.eval(app));
    app.title = "Other";
    EXPECT_TRUE(title.eval(app));
    EXPECT_EQ(title.get(), strings::Text::literal("Other"));

    // A constant has no closure to run, so even its first evaluation reports no change, unlike a
    // bound one.
    bind::Prop<int> constant(5);
    EXPECT_FALSE(constant.eval(app));
    EXPECT_EQ(constant.get(), 5);
}

// NaN compares unequal to itself, so a plain comparison would report a change in each frame and
// keep the widget repainting. The optional has to treat a NaN inside it the same way.
TEST(BoundProp, ANotANumberValueDoesNotCountAsChangedEveryFrame) {
    TestApp app;
    app.level = std::numeric_limits<float>::quiet_NaN();
    auto level = bind::Prop<float>::bound<TestApp>([](const TestApp& a) { return a.level; });
    auto maybe = bind::Prop<std::optional<float>>::bound<TestApp>(
        [](const TestApp& a) { return std::optional<float>(a.level); });
    EXPECT_TRUE(level.eval(app));
    EXPECT_TRUE(maybe.eval(app));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(level.eval(app));
        EXPECT_FALSE(maybe.eval(app));
    }
    // Leaving NaN for a number is still a real change.
    app.level = 0.5f;
    EXPECT_TRUE(level.eval(app));
    EXPECT_TRUE(maybe.eval(app));
}

// An application of two parts that keep their own state, as the client's features do.
struct Volume {
    int level = 3;
};
struct Caption {
    std::string text = "Inn";
};
struct PartsApp final : AppParts {
    Volume volume;
    Caption caption;
    // Returns the address of the member with the requested type, and null for a type that is not
    // one of the parts, PartsApp included. The pointers lead into this object, so a reader sees
    // later changes but must not outlive it.
    const void* part(const std::type_info& type) const override {
        if (type == typeid(Volume)) return &volume;
        if (type == typeid(Caption)) return &caption;
        return nullptr;
    }
};

TEST(BoundProp, ABindingReadsThePartOfTheApplicationItNamesOrTheApplicationItself) {
    PartsApp app;
    auto level = bind::Prop<int>::bound<Volume>([](const Volume& v) { return v.level; });
    auto caption = bind::Prop<std::string>::bound<Caption>([](const Caption& c) { return c.text; });
    // part() returns null for PartsApp, so this binding has to fall back to the application object
    // itself.
    auto whole = bind::Prop<std::string>::bound<PartsApp>([](const PartsApp& a) { return a.caption.text; });
    EXPECT_TRUE(level.eval(app));
    EXPECT_TRUE(caption.eval(app));
    EXPECT_TRUE(whole.eval(app));
    EXPECT_EQ(level.get(), 3);
    EXPECT_EQ(caption.get(), "Inn");
    EXPECT_EQ(whole.get(), "Inn");

    // Each reads the live part: a change shows in the next evaluation, and only in the props reading it.
    app.volume.level = 7;
    EXPECT_TRUE(level.eval(app));
    EXPECT_FALSE(caption.eval(app));
    // The whole application is the source here, but the closure reads the caption alone. The
    // comparison is made on the result, so a new volume does not count.
    EXPECT_FALSE(whole.eval(app));
    EXPECT_EQ(level.get(), 7);
}

// Generates its children from a script the test sets; reports the keys it was given.
struct Generator : Widget {
    std::function<std::optional<std::vector<Child>>(const std::vector<Segment>&)> next;
    std::vector<Segment>* seen = nullptr;
    std::string_view kind() const override { return "generator"; }
    bool structural() const override { return true; }
    // Records the current keys before the script runs, so a test can see what was passed in even
    // when nothing is rebuilt. Returning nullopt leaves the children as they are, which is not the
    // same as returning an empty list. The vector behind seen belongs to the test.
    std::optional<std::vector<Child>> structure(AppRef, const std::vector<Segment>& current) override {
        if (seen) *seen = current;
        return next ? next(current) : std::nullopt;
    }
};

// A label whose text is bound: 2 when it changed.
struct BoundLabel : Widget {
    bind::Prop<std::string> text = bind::Prop<std::string>::bound<TestApp>([](const TestApp& a) { return a.title; });
    std::string_view kind() const override { return "label"; }
    // A new text can need a different size, so a repaint would not be enough.
    std::uint8_t bind(AppRef app) override { return text.eval(app) ? bind::RELAYOUT : bind::UNCHANGED; }
};

TEST(Reconcile, KeepsKeyedChildrenInTheNewOrderAndMountsNewOnes) {
    auto ui = make_ui();
    TestApp app;
    std::vector<Segment> seen;
    bool rebuild = false;
    Generator g;
    g.seen = &seen;
    g.next = [&](const std::vector<Segment>&) -> std::optional<std::vector<Child>> {
        // The flag makes the rebuild happen once per request; without the reset, later walks would
        // rebuild the list again.
        if (!rebuild) return std::nullopt;
        rebuild = false;
        std::vector<Child> out;
        out.push_back(Child::keep(Segment::key("b")));
        out.push_back(Child::keep(Segment::key("a")));
        out.push_back(Child::make(probe("c").keyed("c")));
        return out;
    };
    const NodeId list = ui->open(root_spec(Element::make(std::move(g))
                                               .child(probe("a").keyed("a"))
                                               .child(probe("u"))
                                               .child(probe("b").keyed("b")),
                                           "list", RootKind::window()));
    const NodeId a = *ui->find("list/a");
    const NodeId b = *ui->find("list/b");
    // The unkeyed child has no path segment of its own to look up, so it is taken by its position.
    const NodeId u = ui->node(list).children[1];
    EXPECT_EQ(ui->bind_subtree(list, app), 0);  // nothing bound, nothing rebuilt
    EXPECT_EQ(seen, (std::vector<Segment>{Segment::key("a"), Segment::key("b")}));  // unkeyed u left out

    rebuild = true;
    EXPECT_EQ(ui->bind_subtree(list, app), 3);
    const auto& children = ui->node(list).children;
    ASSERT_EQ(children.size(), 3u);
    // Equal node ids prove that a and b were moved and not mounted again, so whatever state their
    // nodes hold survives the reordering.
    EXPECT_EQ(children[0], b);
    EXPECT_EQ(children[1], a);
    EXPECT_EQ(ui->node(children[2]).path.text(), "list/c");
    // A child that the new list does not name is unmounted. Without a key, u could not have been
    // kept by one.
    EXPECT_FALSE(ui->is_live(u));
    EXPECT_EQ(ui->node(children[2]).parent, list);
}

TEST(Reconcile, AnEmptyListUnmountsEveryChild) {
    auto ui = make_ui();
    Generator g;
    // An engaged optional around an empty vector means "no children", whereas nullopt would have
    // kept both.
    g.next = [](const std::vector<Segment>&) { return std::optional<std::vector<Child>>(std::vector<Child>{}); };
    const NodeId list = ui->open(
        root_spec(Element::make(std::move(g)).child(probe("a").keyed("a")).child(probe("u")), "l", RootKind::window()));
    EXPECT_EQ(ui->bind_subtree(list, NoApp{}), 3);
    EXPECT_TRUE(ui->node(list).children.empty());
    EXPECT_EQ(ui->live_nodes(), 1u);
}

TEST(Reconcile, AnUnkeyedGeneratorNamesChildrenUnderItsKeyedAncestorAlways) {
    auto ui = make_ui();
    Generator g;
    g.next = [](const std::vector<Segment>& current) -> std::optional<std::vector<Child>> {
        std::vector<Child> out;
        // The first walk finds no keys and makes the row, and the second keeps the key it is
        // handed. If the key were lost in between, the second walk would make a new row, and the
        // id compared below would differ.
        if (current.empty()) out.push_back(Child::make(probe("row").keyed("row")));
        else out.push_back(Child::keep(current[0]));
        return out;
    };
    const NodeId root = ui->open(root_spec(probe("w").child(Element::make(std::move(g))), "w", RootKind::window()));
    ui->bind_subtree(root, NoApp{});
    const auto first = ui->find("w/row");
    ASSERT_TRUE(first);
    ui->bind_subtree(root, NoApp{});
    EXPECT_EQ(ui->find("w/row"), first);
}

TEST(Reconcile, KeepingAKeyThatWasNotThereStopsWithItsName) {
    auto ui = make_ui();
    Generator g;
    g.next = [](const std::vector<Segment>&) -> std::optional<std::vector<Child>> {
        std::vector<Child> out;
        out.push_back(Child::keep(Segment::key("ghost")));
        return out;
    };
    const NodeId root = ui->open(root_spec(Element::make(std::move(g)), "w", RootKind::window()));
    // The death test runs the walk in a child process and matches the message, which names the
    // parent's path and the missing key.
    EXPECT_DEATH(ui->bind_subtree(root, NoApp{}), "w: no child ghost to keep");
}

TEST(Binding, TheHighestLevelOfASubtreeDecidesWhetherARootIsLaidOut) {
    auto ui = make_ui();
    TestApp app;
    ui->open(root_spec(probe("w").child(Element::make(BoundLabel{})), "w", RootKind::window()));
    EXPECT_EQ(ui->frame(app, at_ms(0)), 2);  // the label's first evaluation
    // Layout clears the pending level of the root, so the next frame returns 0 until the title
    // changes.
    EXPECT_EQ(ui->root("w")->change, 0);     // laid out
    EXPECT_EQ(ui->frame(app, at_ms(16)), 0);
    app.title = "Changed";
    EXPECT_EQ(ui->frame(app, at_ms(32)), 2);
}

}  // namespace
}  // namespace kemu::ui::testing
