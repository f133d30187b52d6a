// The dock file's text and its load and save: what the writer emits, what each reader takes and skips,
// and a file that cannot be read.

#include <gtest/gtest.h>

#include "client/dock_model/saved_dock.hpp"
#include "client/persist/dock.hpp"
#include "client/support/persist_env.hpp"

namespace vandel {
namespace {

using namespace dock_model;
using vandel::testing::read_file;
using vandel::testing::write_file;
using Position = std::optional<std::pair<float, float>>;

TEST(DockFile, TheWriterEmitsTheColumnLineThenPanelsThenContainers) {
    const std::vector<SavedPanel> panels{{0, 0, 0, 307.0f, std::nullopt, false, true}};
    const std::vector<SavedDock> docks{{2, std::pair{40.0f, 60.5f}, 1, 116.0f, false, false, 3}};
    EXPECT_EQ(encode_saved_dock(docks, panels, 1, 2), "cols 1 2\npanel 0 0 0 307 0 1 - -\n3 2 1 116 0 0 40 60.5\n");
}

TEST(DockFile, NumbersAreWrittenShortestWithoutExponentAndReadBackExactly) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{150.0f, "150"}, {62.5f, "62.5"}, {0.1f, "0.1"}, {1e-3f, "0.001"}, {-40.25f, "-40.25"},
                 {116.33f, "116.33"}, {4096.0f, "4096"}};
    for (const auto& c : cases) {
        EXPECT_EQ(format_dock_float(c.value), c.text);
        const std::vector<SavedDock> docks{{0, std::pair{c.value, 1.0f}, 0, std::abs(c.value), true, false, 9}};
        EXPECT_EQ(decode_saved_dock(encode_saved_dock(docks, {}, 1, 1)), docks) << c.text;
    }
}

TEST(DockFile, ColumnCountsComeFromTheFirstValidLineWithinOneToTwo) {
    const struct {
        const char* text;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> cols;
    } cases[] = {
        {"cols 0 7\n", std::pair<std::uint64_t, std::uint64_t>{1, 2}},
        {"cols 2\ncols 2 2\n", std::pair<std::uint64_t, std::uint64_t>{2, 2}},
        {"cols 1 2\ncols 2 2\n", std::pair<std::uint64_t, std::uint64_t>{1, 2}},
        {"cols +2 1\n", std::pair<std::uint64_t, std::uint64_t>{2, 1}},
        {"cols 99999999999999999999 1\n", std::nullopt},
        {"cols a 1\nCOLS 1 1\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_saved_cols(c.text), c.cols) << c.text;
}

TEST(DockFile, AMalformedLineIsSkippedAndTheOthersStillCount) {
    // Each line is malformed; one valid line of each kind follows them.
    const char* malformed[] = {
        "300 0 0 100 0 0 - -",         // container id past one byte
        "1 0 4294967296 100 0 0 - -",  // order past 32 bits
        "1 0 0 0 0 0 - -",             // height not above 0
        "1 0 0 -5 0 0 - -",
        "1 0 0 nan 0 0 - -",
        "1 0 0 inf 0 0 - -",
        "1 0 0 1e39 0 0 - -",          // past a float
        "1 0 0 100 0 0 - 5",           // one position field a number, the other "-"
        "panel 1 0 0 200 0 0 5 -",
        "1 0 0 100 0 0 nan 1",         // a position that is no place on screen
        "1 0 0 100 0 0 x y",
        "1 -1 0 100 0 0 - -",
        "1 0 0 100 0 0 - - extra",
        "panel 1 0 0 200 0 0 - - extra",
        "panel x 0 0 200 0 0 - -",
        "cols 1 1 1",
        "garbage",
    };
    std::string text;
    for (const auto* line : malformed) text += std::string(line) + "\n";
    text += "7 1 2 100 0 0 - -\npanel 6 1 0 150 1 0 - -\n";
    const auto docks = decode_saved_dock(text);
    ASSERT_EQ(docks.size(), 1u);
    EXPECT_EQ(docks[0].container, 7);
    const auto panels = decode_saved_panels(text);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].panel, 6u);
    EXPECT_TRUE(panels[0].sized_by_user);
    EXPECT_EQ(decode_saved_cols(text), std::nullopt);
}

TEST(DockFile, FlagsAreTrueOnlyForOneAndLineEndingsAndSpacingDoNotMatter) {
    const auto words = decode_saved_dock("1 0 0 100 true 01 - -\n");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_FALSE(words[0].sized_by_user);
    EXPECT_FALSE(words[0].collapsed);

    const std::string lf = "cols 1 2\npanel 0 0 0 307 0 1 - -\n3 2 1 116 0 0 40 60.5\n";
    const std::string crlf = "cols 1 2\r\npanel 0 0 0 307 0 1 - -\r\n3 2 1 116 0 0 40 60.5\r\n";
    const std::string spaced = "  cols\t1   2\npanel 0 0 0 307 0 1 -\t-  \n3 2 1 116 0 0 40 60.5";
    for (const auto& text : {crlf, spaced}) {
        EXPECT_EQ(decode_saved_cols(text), decode_saved_cols(lf));
        EXPECT_EQ(decode_saved_panels(text), decode_saved_panels(lf));
        EXPECT_EQ(decode_saved_dock(text), decode_saved_dock(lf));
    }
    ASSERT_EQ(decode_saved_dock(lf).size(), 1u);
    EXPECT_EQ(decode_saved_dock(lf)[0].floating, (Position{std::pair{40.0f, 60.5f}}));
}

TEST(DockFile, PlacesOfTheContainerSettingFollowTheLiveColumns) {
    // With two columns a side: 1-4 count from the window's left edge, 5-8 from the game view outwards.
    const std::uint64_t two_each[] = {0, 0, 1, 1, 1, 3, 2, 2, 2, 2};
    for (std::uint8_t v = 0; v <= 9; ++v) EXPECT_EQ(container_panel_column(v, 2, 2), two_each[v]) << int(v);
    for (std::uint8_t v = 1; v <= 4; ++v) EXPECT_EQ(container_panel_column(v, 1, 1), 0u);
    for (std::uint8_t v = 5; v <= 8; ++v) EXPECT_EQ(container_panel_column(v, 1, 1), 1u);
    // No right column: the last left one.
    EXPECT_EQ(container_panel_column(6, 2, 0), 1u);
}

class DockFileOnDisk : public vandel::testing::TempConfigHome {};

TEST_F(DockFileOnDisk, ASavedLayoutLoadsBackAndAnUnreadableOneIsMovedAside) {
    const auto path = config / "dock" / "W" / "C.txt";
    EXPECT_FALSE(persist::load_dock_from(path).found);

    const std::vector<SavedDock> docks{{1, std::nullopt, 0, 92.0f, false, false, 4}};
    ASSERT_TRUE(persist::save_dock_to(path, docks, {}, 2, 1));
    EXPECT_EQ(read_file(path), "cols 2 1\n4 1 0 92 0 0 - -\n");
    const auto loaded = persist::load_dock_from(path);
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.cols, (std::pair<std::uint64_t, std::uint64_t>{2, 1}));
    EXPECT_EQ(loaded.docks, docks);

    // Not text: read as nothing saved, and kept beside it so that the next save loses nothing.
    write_file(path, "cols 2 1\n\xff\xfe\n");
    const auto bad = persist::load_dock_from(path);
    EXPECT_FALSE(bad.found);
    EXPECT_EQ(bad.cols, std::nullopt);
    EXPECT_EQ(read_file(path.string() + ".bad"), "cols 2 1\n\xff\xfe\n");
}

}  // namespace
}  // namespace vandel
