// Container messages and the text, list and modal windows: bytes in, state change out, each followed
// by a known message in the same frame.

#include <gtest/gtest.h>

#include "support/frame.hpp"

namespace kemu::game {
namespace {

using testing::Bytes;
using testing::DecodeCase;
using testing::Wire;
namespace item = testing::item;

// Total, items, first index and parent flag keep their defaults. Cases that need a page with
// contents use bag_with() instead.
ContainerState bag(std::uint8_t id, std::uint16_t capacity = 8) {
    ContainerState c;
    c.id = id;
    c.item_id = item::ground;
    c.name = "bag";
    c.capacity = capacity;
    return c;
}

// A total of 0 means "as many as the items given", so this helper cannot express a page with items
// and a total of zero. Pass a total when the container holds more than the page shows.
ContainerState bag_with(std::uint8_t id, std::vector<std::pair<std::uint16_t, std::uint8_t>> items,
                        std::uint16_t first_index = 0, std::uint32_t total = 0, std::uint16_t capacity = 8) {
    ContainerState c = bag(id, capacity);
    // The size has to be read before the next line moves the vector away; in the other order the
    // total could come out as 0.
    c.total = total != 0 ? total : std::uint32_t(items.size());
    c.items = std::move(items);
    c.first_index = first_index;
    return c;
}

// A container opening: the container item is stackable here, so its count byte is read and dropped.
Bytes open_backpack(std::uint8_t id) {
    // After the name come the capacity 20, the parent flag and two items. The stackable one is
    // followed by its count 25, the ground item by no count byte at all, so the next two bytes
    // already belong to the first index 40. The total 41 closes the message as a u32.
    return Wire()
        .u8(0x6E).u8(id).u16(item::stackable).u8(9).str("backpack").u16(20).u8(1)
        .u8(2).u16(item::stackable).u8(25).u16(item::ground)
        .u16(40).u32(41);
}

ContainerState backpack(std::uint8_t id) {
    ContainerState c;
    c.id = id;
    c.item_id = item::stackable;
    c.name = "backpack";
    c.capacity = 20;
    c.has_parent = true;
    // An item sent without a count byte is stored with count 0.
    c.items = {{item::stackable, 25}, {item::ground, 0}};
    // First index and total are stored as sent. They are not compared with the number of items,
    // since two items from index 40 would reach a total of 42.
    c.first_index = 40;
    c.total = 41;
    return c;
}

// Slots in the messages count over the whole container, not over the shown page. With a first
// index of 40, slot 41 is items[1]; slots 39 and 42 lie outside a page of two items. A change to
// such a slot is ignored, but a removal at 42 still lowers the total from 50 to 49, because the
// item is gone from the container even if it was not shown. Totals stop at 0 and at 0xFFFFFFFF
// instead of wrapping.
std::vector<DecodeCase> container_cases() {
    return {
        {"open appends a new container", open_backpack(3),
         [](GameState& s) { s.windows.edit().containers.push_back(backpack(3)); }, [](GameState& s) { s.windows.edit().containers = {bag(1)}; }},
        {"open of a known id replaces it in its place", open_backpack(1),
         [](GameState& s) { s.windows.edit().containers[0] = backpack(1); }, [](GameState& s) { s.windows.edit().containers = {bag(1), bag(2)}; }},
        {"close removes the container and counts", Wire().u8(0x6F).u8(1),
         [](GameState& s) { s.windows.edit().containers = {bag(2)}; s.windows.edit().container_closes[1] = 3; },
         [](GameState& s) { s.windows.edit().containers = {bag(1), bag(2)}; s.windows.edit().container_closes[1] = 2; }},
        {"close of an id not open still counts", Wire().u8(0x6F).u8(7), [](GameState& s) { s.windows.edit().container_closes[7] = 1; }},
        {"added item goes first and raises the total", Wire().u8(0x70).u8(1).u16(item::stackable).u8(5),
         [](GameState& s) { s.windows.edit().containers[0] = bag_with(1, {{item::stackable, 5}, {item::ground, 0}}); },
         [](GameState& s) { s.windows.edit().containers = {bag_with(1, {{item::ground, 0}})}; }},
        {"added item into a full page pushes the last one out", Wire().u8(0x70).u8(1).u16(item::ground),
         [](GameState& s) {
             // The page has room for 8. The new item takes the first place, item 8 drops off the
             // end and the total rises from 8 to 9. The 9 is passed explicitly because the helper
             // would count only the 8 items shown.
             s.windows.edit().containers[0] = bag_with(1, {{item::ground, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, 0, 9);
         },
         [](GameState& s) {
             s.windows.edit().containers = {bag_with(1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}})};
         }},
        {"added item keeps a total already at its maximum", Wire().u8(0x70).u8(1).u16(item::ground),
         [](GameState& s) { s.windows.edit().containers[0] = bag_with(1, {{item::ground, 0}}, 0, 0xFFFFFFFF); },
         [](GameState& s) { s.windows.edit().containers = {bag_with(1, {}, 0, 0xFFFFFFFF)}; }},
        {"added item for an unknown id changes nothing", Wire().u8(0x70).u8(9).u16(item::stackable).u8(1),
         testing::no_change, [](GameState& s) { s.windows.edit().containers = {bag(1)}; }},
        {"transformed item in a shown slot", Wire().u8(0x71).u8(1).u16(41).u16(item::stackable).u8(3),
         [](GameState& s) { s.windows.edit().containers[0].items[1] = {item::stackable, 3}; },
         [](GameState& s) { s.windows.edit().containers = {bag_with(1, {{1, 0}, {2, 0}}, 40, 50)}; }},
        {"transformed slot before the first index changes nothing", Wire().u8(0x71).u8(1).u16(39).u16(item::ground),
         testing::no_change, [](GameState& s) { s.windows.edit().containers = {bag_with(1, {{1, 0}, {2, 0}}, 40, 50)}; }},
        {"transformed slot past the shown items changes nothing", Wire().u8(0x71).u8(1).u16(42).u16(item::ground),
         testing::no_change, [](GameState& s) { s.windows.edit().containers = {bag_with(1, {{1, 0}, {2, 0}}, 40, 50)}; }},
        {"removed item in a shown slot", Wire().u8(0x72).u8(1).u16(40),
         [](GameState& s) { s.windows.edit().containers[0] = bag_with(1, {{2, 0}}, 40, 49); },
         [](GameState& s) { s.windows.edit().containers = {bag_with(1, {{1, 0}, {2, 0}}, 40, 50)}; }},
        {"removed slot not shown still lowers the total", Wire().u8(0x72).u8(1).u16(42),
         [](GameState& s) { s.windows.edit().containers[0].total = 49; },
         [](GameState& s) { s.windows.edit().containers = {bag_with(1, {{1, 0}, {2, 0}}, 40, 50)}; }},
        {"removed item from an empty total keeps it at zero", Wire().u8(0x72).u8(1).u16(0),
         testing::no_change, [](GameState& s) { s.windows.edit().containers = {bag(1)}; }},
    };
}

// The fields stand in the order of the struct, text first, while the message sends the id 77, the
// item and the maximum before the text.
EditTextWindow letter(std::string text, std::uint16_t max_length, bool editable) {
    return {std::move(text), "Ann", "today", 77, item::ground, max_length, editable};
}

Bytes letter_bytes(std::string_view text, std::uint16_t max_length) {
    return Wire().u8(0x96).u32(77).u16(item::ground).u16(max_length).str(text).str("Ann").str("today");
}

// In the state a button or choice is an id followed by its label; on the wire the label comes
// first. The two numbers at the end are kept in the order in which they arrive.
ModalDialog travel_dialog() {
    return {"Travel", "Where to?", {{1, "Go"}, {2, "Stay"}}, {{5, "North"}}, 900, 1, 2};
}

// The last byte, 0xEE, appears nowhere in the expected dialog. It must still be consumed, or the
// next message in the frame would begin one byte early.
Bytes travel_dialog_bytes() {
    return Wire().u8(0xFA).u32(900).str("Travel").str("Where to?")
        .u8(2).str("Go").u8(1).str("Stay").u8(2)
        .u8(1).str("North").u8(5)
        .u8(1).u8(2).u8(0xEE);
}

// The window is editable only if the text has fewer bytes than the maximum. The same text of 21
// bytes is read-only at a maximum of 21 and editable at 100. A maximum of 0 can never be above the
// length, so it gives a read-only window.
std::vector<DecodeCase> window_cases() {
    // The first letter takes two bytes in UTF-8, so 20 characters give 21 bytes. A decoder
    // counting characters would call the text editable at a maximum of 21. The lambdas below
    // capture the string by value because they run after this function has returned.
    const std::string twenty_characters = "\xC3\xA4" + std::string(19, 'a');  // 21 bytes
    return {
        {"text window without a maximum is read-only", letter_bytes("Hello", 0),
         [](GameState& s) { s.text_window.push_back(letter("Hello", 0, false)); }},
        {"text window whose bytes fill its maximum is read-only", letter_bytes(twenty_characters, 21),
         [=](GameState& s) { s.text_window.push_back(letter(twenty_characters, 21, false)); }},
        {"text window of fewer characters than its maximum is editable", letter_bytes(twenty_characters, 100),
         [=](GameState& s) { s.text_window.push_back(letter(twenty_characters, 100, true)); }},
        {"text window exactly as long as its maximum is read-only", letter_bytes(std::string(100, 'x'), 100),
         [](GameState& s) { s.text_window.push_back(letter(std::string(100, 'x'), 100, false)); }},
        {"text window of more characters than bytes allowed is read-only",
         letter_bytes("\xC3\xA4\xC3\xA4\xC3\xA4", 3),
         [](GameState& s) { s.text_window.push_back(letter("\xC3\xA4\xC3\xA4\xC3\xA4", 3, false)); }},
        {"list window", Wire().u8(0x97).u8(4).u32(12).str("Ann\nBob"),
         [](GameState& s) { s.list_window.push_back({"Ann\nBob", 12, 4}); }},
        {"modal dialog keeps its buttons and choices in order", travel_dialog_bytes(),
         [](GameState& s) { s.modal_dialog.push_back(travel_dialog()); }},
        {"modal dialog with no buttons still has its three last bytes",
         Wire().u8(0xFA).u32(1).str("").str("").u8(0).u8(0).u8(3).u8(4).u8(5),
         [](GameState& s) { s.modal_dialog.push_back({"", "", {}, {}, 1, 3, 4}); }},
    };
}

TEST(ContainerMessages, DecodeIntoTheStateAndLeaveTheNextMessageWhole) {
    testing::expect_decodes(container_cases());
}

// No exception is passed here, unlike for the channel list: a container message cut anywhere must
// leave the state as it was, so it has to be read in full before the first change.
TEST(ContainerMessages, CutShortFailAsTruncatedAtTheirOffsetAndChangeNothing) {
    testing::expect_cut_short_fails(container_cases());
}

TEST(WindowMessages, DecodeIntoTheStateAndLeaveTheNextMessageWhole) {
    testing::expect_decodes(window_cases());
}

TEST(WindowMessages, CutShortFailAsTruncatedAtTheirOffsetAndChangeNothing) {
    testing::expect_cut_short_fails(window_cases());
}

// Windows opened in one frame all reach its snapshot, in order; the next snapshot has none.
TEST(WindowMessages, EveryWindowOfAFrameReachesItsSnapshotInOrder) {
    // The contents do not matter for this test, which checks only how many outfit windows arrive.
    // The layout must still be complete, since a short message would fail the whole run.
    const Bytes outfit_window = Wire().u8(0xC8).u16(0).u16(3031).u16(0).u16(0).u16(0).str("").u8(0).u8(0).u8(0).u8(0).u8(0);
    Bytes frame;
    // A braced list in a range-for needs elements of one type, so the Wire values are turned into
    // Bytes explicitly.
    for (const Bytes& message : {letter_bytes("one", 0), letter_bytes("two", 0), Wire().u8(0x97).u8(1).u32(1).str("a").bytes(),
                                 Wire().u8(0x97).u8(2).u32(2).str("b").bytes(), travel_dialog_bytes(), travel_dialog_bytes(),
                                 outfit_window, outfit_window})
        frame = testing::cat(frame, message);
    GameState state;
    ASSERT_FALSE(testing::run_frame(frame, state).failure);
    const GameState snapshot = state.take_snapshot();
    ASSERT_EQ(snapshot.text_window.size(), 2u);
    EXPECT_EQ(snapshot.text_window[0].text, "one");
    EXPECT_EQ(snapshot.text_window[1].text, "two");
    ASSERT_EQ(snapshot.list_window.size(), 2u);
    EXPECT_EQ(snapshot.list_window[1].text, "b");
    // The two dialogs are identical and both must be kept; the id 900 is not used to merge them.
    EXPECT_EQ(snapshot.modal_dialog.size(), 2u);
    EXPECT_EQ(snapshot.outfit_window.size(), 2u);
    // The first snapshot took the windows with it, so each one is handed out once.
    const GameState next = state.take_snapshot();
    EXPECT_TRUE(next.text_window.empty() && next.list_window.empty() && next.modal_dialog.empty() && next.outfit_window.empty());
}

TEST(ContainerPages, CountPagesOnlyForAPageThatExists) {
    struct Case {
        std::uint16_t capacity;
        std::uint32_t total;
        std::uint16_t first_index;
        std::optional<std::uint16_t> pages;
    };
    // The page count is the total divided by the capacity, rounded up: 41 items at 20 a page make
    // 3 pages, and first index 40 is the start of the third. Index 60 would start a fourth, and
    // with 40 items index 40 would start a third of only two, so neither has an answer. An empty
    // container still has one page. A capacity of 0 must be caught before the division.
    const Case cases[] = {
        {20, 41, 40, 3},
        {20, 41, 60, std::nullopt},
        {0, 41, 0, std::nullopt},
        {20, 0, 0, 1},
        {1, 65535, 65534, 65535},
        {1, 65536, 0, std::nullopt},        // more pages than a u16 counts
        {1, 65535, 65535, std::nullopt},    // page 65535 is never one
        {20, 40, 40, std::nullopt},
    };
    for (const Case& c : cases) {
        ContainerState container = bag(1, c.capacity);
        container.total = c.total;
        container.first_index = c.first_index;
        EXPECT_EQ(container.page_count(), c.pages) << c.capacity << " " << c.total << " " << c.first_index;
    }
}

}  // namespace
}  // namespace kemu::game
