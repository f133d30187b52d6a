// The ignore and white lists: which talk the console drops, and the record "ignore" read and written,
// hostile names included.

#include <gtest/gtest.h>

#include "client/chat_model/ignore.hpp"

namespace vandel::chat_model::ignore {
namespace {

// The rows fix an order of precedence: the player's own name wins over the ignored list and both
// talk filters, the white list wins over the filters, and a VIP is exempt only while use_white and
// allow_vips are both on.
TEST(IgnoreList, DropTruthTable) {
    struct Case {
        const char* what;
        bool use_ignore, use_white, ignore_private, ignore_yelling, allow_vips;
        const char* speaker;
        // In the rows 3 goes with yelling and 11 with private talk; 1 is used where both filters
        // are off, so the names alone decide.
        std::uint8_t mode;
        bool dropped;
    };
    // Bob is ignored, Wendy white-listed, Vic a VIP who is also ignored; the player is Me (also ignored).
    const Case cases[] = {
        {"both switches off keep a yelled line of an ignored name", false, false, false, true, false, "Bob", 3, false},
        {"an ignored name is dropped", true, false, false, false, false, "bob", 1, true},
        {"a name on no list is kept", true, false, false, false, false, "Ann", 1, false},
        {"the own lines are kept", true, false, true, true, false, "ME", 4, false},
        {"yelling is dropped", true, false, false, true, false, "Ann", 3, true},
        {"private talk is dropped", true, false, true, false, false, "Ann", 11, true},
        {"the white list exempts", true, true, true, true, false, "Wendy", 3, false},
        {"only the white list on still drops ignored names", false, true, false, false, false, "Bob", 1, true},
        {"only the white list on keeps unknown names", false, true, false, false, false, "Ann", 1, false},
        {"a VIP without allow_vips is dropped", false, true, false, false, false, "Vic", 1, true},
        {"a VIP with allow_vips is kept", false, true, false, false, true, "Vic", 1, false},
        {"allow_vips counts only with the white list", true, false, false, false, true, "Vic", 1, true},
    };
    for (const Case& c : cases) {
        IgnoreList list;
        list.ignored = {"Bob", "Vic", "Me"};
        list.white = {"Wendy"};
        list.own_name = "Me";
        list.use_ignore = c.use_ignore;
        list.use_white = c.use_white;
        list.ignore_private = c.ignore_private;
        list.ignore_yelling = c.ignore_yelling;
        list.allow_vips = c.allow_vips;
        // The VIP is passed in lower case while the rows say "Vic", so the allow_vips row passes
        // only if that match ignores case.
        EXPECT_EQ(list.drops(c.speaker, c.mode, {"vic"}), c.dropped) << c.what;
    }
}

TEST(IgnoreList, RecordRoundTripKeepsNamesAndDropsWhatCouldForgeLines) {
    IgnoreList list;
    list.own_name = "Me";
    list.use_white = true;
    list.allow_vips = true;
    list.add_ignored("Bob");
    list.add_ignored("BOB");  // already there
    // The line breaks are removed, not escaped, leaving the single name "Eveuse_white=0white=Eve".
    // Kept, they would let the record switch the white list off and put Eve on it. The equals
    // signs stay, so a line must be split at its first one.
    list.add_ignored("Eve\nuse_white=0\nwhite=Eve");
    list.white = {" Spaced", "Zo\xC3\xAB"};
    EXPECT_TRUE(list.use_ignore);
    const std::string record = list.encode();
    EXPECT_EQ(record,
              "use_ignore=1\nuse_white=1\nignore_private=0\nignore_yelling=0\nallow_vips=1\n"
              "ignore=Bob\nignore=Eveuse_white=0white=Eve\nwhite= Spaced\nwhite=Zo\xC3\xAB\n");
    const IgnoreList back = IgnoreList::loaded(record, "Me");
    EXPECT_EQ(back, list);
    EXPECT_FALSE(back.is_ignored("Eve"));
    EXPECT_FALSE(back.drops("Spaced", 1, {}));
}

TEST(IgnoreList, LoadingSkipsWhatItCannotUse) {
    EXPECT_EQ(IgnoreList::loaded(std::nullopt, "Me"), (IgnoreList{{}, {}, "Me"}));
    // "yes" does not turn a switch on, carriage returns before a line break do not matter, an
    // empty name is skipped and keys must match in case. Of two allow_vips lines the later wins,
    // here 0, even with no line break after it.
    const auto list = IgnoreList::loaded(
        "use_ignore=yes\r\nignore_yelling=1\r\r\nignore=\nignore=Bob\r\nnonsense\nUSE_WHITE=1\nwhite=Ann\nwhite=Ann\n"
        "allow_vips=1\nallow_vips=0",
        "Me");
    EXPECT_FALSE(list.use_ignore);
    EXPECT_TRUE(list.ignore_yelling);
    EXPECT_FALSE(list.use_white);
    EXPECT_FALSE(list.allow_vips);
    EXPECT_EQ(list.ignored, std::vector<std::string>{"Bob"});
    // Loading keeps a repeated name, unlike add_ignored, which takes a name once whatever its
    // case.
    EXPECT_EQ(list.white, (std::vector<std::string>{"Ann", "Ann"}));
    IgnoreList removing = list;
    removing.remove_ignored("bOB");
    EXPECT_TRUE(removing.ignored.empty());
}

}  // namespace
}  // namespace vandel::chat_model::ignore
