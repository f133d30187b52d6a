// The node arena: paths of mounted nodes, generational ids going stale, unmounting and ticking.

#include <gtest/gtest.h>

#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {
namespace {

// Answers a tick with its own name, so the order of the returned messages is the order in which
// the nodes were visited.
struct Ticker : Widget {
    std::string name;
    std::string_view kind() const override { return "ticker"; }
    std::optional<Msg> tick(Instant) override { return Msg(name); }
};

Element ticker(std::string name) {
    Ticker t;
    t.name = std::move(name);
    return Element::make(std::move(t));
}

TEST(UiTree, MountNamesKeyedNodesFromTheirNearestKeyedAncestor) {
    auto ui = make_ui();
    // The third argument is the path the node is mounted under; its key is added after a slash.
    // With an empty path the key stands alone, without a leading slash.
    const NodeId ok = ui->mount(probe("ok").keyed("ok"), std::nullopt, WidgetPath("login/buttons"));
    EXPECT_EQ(ui->node(ok).path.text(), "login/buttons/ok");
    const NodeId bare = ui->mount(probe("ok").keyed("ok"), std::nullopt, WidgetPath());
    EXPECT_EQ(ui->node(bare).path.text(), "ok");
    // Six unkeyed nodes first, so the next one is the seventh.
    for (int i = 0; i < 6; ++i) ui->mount(probe("x"), std::nullopt, WidgetPath("other"));
    const NodeId group = ui->mount(probe("group").child(probe("name").keyed("name")), std::nullopt,
                                   WidgetPath("login"));
    // A node without a key is named by the path it is mounted under and a running number. The six
    // before it lay under "other", so the count runs across paths, and the two keyed nodes mounted
    // first did not add to it.
    EXPECT_EQ(ui->node(group).path.text(), "login#7");
    const NodeId name = ui->node(group).children.at(0);
    // The unkeyed group leaves no trace in its child's path: it is "login/name", not
    // "login#7/name".
    EXPECT_EQ(ui->node(name).path.text(), "login/name");
    EXPECT_EQ(ui->find("login/name"), name);
    EXPECT_EQ(ui->node(name).parent, group);
}

TEST(UiTree, KeysAreTextAndTheLastOneSet) {
    auto ui = make_ui();
    // The number 0 is a key like others and must not be taken for "no key".
    const NodeId zero = ui->mount(probe("z").keyed(0u), std::nullopt, WidgetPath());
    EXPECT_EQ(ui->node(zero).path.text(), "0");
    const NodeId twice = ui->mount(probe("t").keyed("first").keyed(12u), std::nullopt, WidgetPath("w"));
    EXPECT_EQ(ui->node(twice).path.text(), "w/12");
    EXPECT_FALSE(ui->find("w/first"));
}

// Building an element step by step, each call's result assigned back to it, keeps every child and the key.
TEST(UiTree, AnElementAssignedBackFromItsBuilderCallsKeepsWhatItHeld) {
    auto ui = make_ui();
    Element group = probe("group");
    // group is moved from and assigned to in one statement, so the assignment must hold up even if
    // the call hands back the very element it was called on.
    for (const char* name : {"a", "b", "c"}) group = std::move(group).child(probe(name).keyed(name));
    group = std::move(group).keyed("box");
    const NodeId id = ui->mount(std::move(group), std::nullopt, WidgetPath("panel"));
    EXPECT_EQ(ui->node(id).path.text(), "panel/box");
    ASSERT_EQ(ui->node(id).children.size(), 3u);
    EXPECT_EQ(ui->find("panel/box/c"), ui->node(id).children.at(2));
}

TEST(UiTree, AnIdGoesStaleWhenItsSlotIsReusedAndThenTouchesNothing) {
    auto ui = make_ui();
    const NodeId old = ui->mount(probe("a").keyed("a"), std::nullopt, WidgetPath("r"));
    ui->unmount(old);
    const NodeId reused = ui->mount(probe("b").keyed("b"), std::nullopt, WidgetPath("r"));
    // Asserted first because the checks below prove something only if both ids share a slot and
    // differ in generation alone.
    ASSERT_EQ(reused.index, old.index);  // the free slot is taken again
    EXPECT_NE(reused.generation, old.generation);
    EXPECT_FALSE(ui->is_live(old));
    EXPECT_TRUE(ui->is_live(reused));
    // A stale unmount or bind leaves the node that reuses the slot alone.
    ui->unmount(old);
    EXPECT_EQ(ui->bind_subtree(old, NoApp{}), 0);
    EXPECT_TRUE(ui->is_live(reused));
    EXPECT_EQ(ui->find("r/b"), reused);
    // Unlike unmount, bind_subtree and is_live, which accept a stale id, node() stops the program.
    // The death test runs it in a child process, so this one goes on.
    EXPECT_DEATH(ui->node(old), "a live node");
}

TEST(UiTree, UnmountingLeavesANewerNodeUnderTheSamePathInPlace) {
    auto ui = make_ui();
    // Both nodes claim "r/same" and the later one is found. Unmounting the first may drop the
    // path's entry only if it still points at the first.
    const NodeId first = ui->mount(probe("a").keyed("same"), std::nullopt, WidgetPath("r"));
    const NodeId second = ui->mount(probe("b").keyed("same"), std::nullopt, WidgetPath("r"));
    ui->unmount(first);
    EXPECT_EQ(ui->find("r/same"), second);
    ui->unmount(second);
    EXPECT_FALSE(ui->find("r/same"));
    EXPECT_EQ(ui->live_nodes(), 0u);
}

TEST(UiTree, UnmountRemovesTheWholeSubtree) {
    auto ui = make_ui();
    const NodeId root =
        ui->mount(probe("p").keyed("p").child(probe("c").keyed("c").child(probe("g").keyed("g"))), std::nullopt,
                  WidgetPath());
    EXPECT_EQ(ui->live_nodes(), 3u);
    ui->unmount(root);
    EXPECT_EQ(ui->live_nodes(), 0u);
    EXPECT_FALSE(ui->find("p/c/g"));
}

TEST(UiTree, TickVisitsParentsBeforeChildrenAndEarlierRootsFirst) {
    auto ui = make_ui();
    ui->open(root_spec(ticker("A").child(ticker("A1").child(ticker("A1a"))).child(ticker("A2")), "a",
                       RootKind::window()));
    ui->open(root_spec(ticker("B"), "b", RootKind::window()));
    // Depth first: A1's child A1a comes before A1's sibling A2, and root "b" waits until the whole
    // of "a" is done.
    EXPECT_EQ(strings_of(ui->tick(at_ms(0))), (std::vector<std::string>{"A", "A1", "A1a", "A2", "B"}));
}

TEST(UiTree, RectOfAPathIsAbsentUntilMountedAndZeroUntilLaidOut) {
    auto ui = make_ui();
    EXPECT_FALSE(ui->rect("w/x"));
    ui->open(root_spec(probe("w").child(probe("x").keyed("x")), "w", RootKind::window()));
    // Mounted but with no frame run yet: the optional holds a rectangle of zeros, unlike the empty
    // optional above.
    EXPECT_EQ(ui->rect("w/x"), (Rect{0, 0, 0, 0}));
    ui->scale = 2;
    ui->frame(NoApp{}, at_ms(0));
    EXPECT_TRUE(ui->rect("w/x"));
}

}  // namespace
}  // namespace kemu::ui::testing
