// Widget names: segments, paths and how mounting names keyed and unkeyed nodes.

#include <gtest/gtest.h>

#include <unordered_set>

#include "ui/id.hpp"

namespace kemu::ui::id {
namespace {

TEST(Segment, KeyAndNameWithOneTextDisplayAlikeButDiffer) {
    const Segment key = Segment::key(5);
    const Segment name = Segment::name("5");
    EXPECT_EQ(key.text(), "5");
    EXPECT_EQ(name.text(), "5");
    EXPECT_NE(key, name);
    EXPECT_EQ(key, Segment::key("5"));
    EXPECT_EQ(Segment::key(-12).text(), "-12");

    std::unordered_set<Segment> set{key, name, Segment::key("5")};
    EXPECT_EQ(set.size(), 2u);

    EXPECT_EQ(debug_string(key), "Key(\"5\")");
    EXPECT_EQ(debug_string(name), "Name(\"5\")");
    EXPECT_EQ(debug_string(std::optional<Segment>{}), "None");
    EXPECT_EQ(debug_string(std::optional<Segment>{Segment::name("login")}), "Some(Name(\"login\"))");
}

TEST(WidgetPath, ChildAndRootJoinWithASlash) {
    EXPECT_EQ(WidgetPath("login").child(Segment::key("ok")).text(), "login/ok");
    EXPECT_EQ(WidgetPath::root("store").text(), "store");
    EXPECT_EQ(WidgetPath::root("menu", "hud").text(), "hud/menu");
}

// Mounts a chain of nodes, each below the previous one, and returns their paths.
std::vector<std::string> mount_chain(const std::vector<std::optional<Segment>>& keys, std::uint32_t& counter) {
    std::vector<std::string> paths;
    WidgetPath base = WidgetPath::root("store");
    paths.push_back(base.text());
    for (const auto& key : keys) {
        NodePaths named = name_node(base, key, counter);
        paths.push_back(named.path.text());
        base = named.children_base;
    }
    return paths;
}

TEST(WidgetPath, UnkeyedNodesStayOutOfTheirDescendantsPaths) {
    struct Case {
        std::vector<std::optional<Segment>> chain;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        {{std::nullopt, Segment::key("name")}, {"store", "store#1", "store/name"}},
        {{Segment::name("list"), std::nullopt, std::nullopt, Segment::key(3)},
         {"store", "store/list", "store/list#1", "store/list#2", "store/list/3"}},
        {{Segment::key("row"), Segment::name("label")}, {"store", "store/row", "store/row/label"}},
    };
    for (const Case& c : cases) {
        std::uint32_t counter = 0;
        EXPECT_EQ(mount_chain(c.chain, counter), c.paths);
    }

    // The counter only grows, so an unkeyed path is never handed out twice in a run.
    std::uint32_t counter = 6;
    EXPECT_EQ(name_node(WidgetPath("a"), std::nullopt, counter).path.text(), "a#7");
    EXPECT_EQ(name_node(WidgetPath("a"), std::nullopt, counter).path.text(), "a#8");
    EXPECT_EQ(counter, 8u);
    // Under an empty base a key stands alone.
    EXPECT_EQ(name_node(WidgetPath(), Segment::key("top"), counter).path.text(), "top");
}

}  // namespace
}  // namespace kemu::ui::id
