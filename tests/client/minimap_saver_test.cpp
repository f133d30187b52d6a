/*
 * Checks how a character's map file is written, read back and protected, with real files under a
 * temporary config home. MinimapSaver queues jobs of bytes, tile count and target path for its
 * thread, while save_minimap_to does one such job at once and returns whether it worked. On the
 * way in, read_minimap_file gives the raw bytes and report_minimap_load judges the counts of a
 * finished load, moving a file with a bad header aside. That verdict also binds later saves to the
 * same path, so loading has to be reported before anything is saved.
 */
#include <gtest/gtest.h>

#include "client/minimap_saver.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::persist {
namespace {

namespace fs = std::filesystem;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;

class MinimapSaverTest : public vandel::testing::TempConfigHome {
protected:
    fs::path map(const std::string& character) { return root / "minimap" / "World" / (character + ".bin"); }
};

TEST_F(MinimapSaverTest, ShutdownWaitsForEveryQueuedJobInOrder) {
    // Captured from before the saver exists, so that lines logged by its thread are held too.
    LogCapture log;
    MinimapSaver saver;
    saver.save({"first Ann", 1, map("Ann")});
    saver.save({"Bob", 2, map("Bob")});
    saver.save({"second Ann", 3, map("Ann")});  // the later job for a file is the one left on disk
    // Returns only when the queue is empty, so the files can be read at once without polling.
    saver.shutdown();
    EXPECT_EQ(read_file(map("Ann")), "second Ann");
    EXPECT_EQ(read_file(map("Bob")), "Bob");
    // The bytes go to a .tmp sibling that is then renamed over the target; one left behind would
    // mean the rename never happened.
    EXPECT_FALSE(fs::exists(root / "minimap" / "World" / "Ann.tmp"));
    EXPECT_FALSE(fs::exists(root / "minimap" / "World" / "Bob.tmp"));
    EXPECT_TRUE(log.contains("minimap: saved tiles=3"));

    // After shutdown a job is dropped without a word; a second shutdown does nothing.
    LogCapture after;
    // A new capture is used because the first already holds the lines of the saved jobs.
    saver.save({"late", 4, map("Cid")});
    saver.shutdown();
    EXPECT_FALSE(fs::exists(map("Cid")));
    EXPECT_EQ(after.text(), "");
}

TEST_F(MinimapSaverTest, AFailedRenameLeavesTheOldFileAndNoSibling) {
    // A non-empty directory at the target's name cannot be renamed over, even by root.
    write_file(map("Ann") / "keep", "old");
    LogCapture log;
    const auto result = save_minimap_to({"new", 5, map("Ann")});
    EXPECT_FALSE(result);
    EXPECT_EQ(read_file(map("Ann") / "keep"), "old");
    EXPECT_FALSE(fs::exists(root / "minimap" / "World" / "Ann.tmp"));
    EXPECT_TRUE(log.contains("minimap: save failed"));
}

TEST_F(MinimapSaverTest, AJobWhoseDirectoryCannotBeMadeIsSkipped) {
    // A plain file takes the name of the directory Ann's map needs, so making that directory
    // fails.
    write_file(root / "minimap" / "World", "a file where the directory should be");
    LogCapture log;
    MinimapSaver saver;
    saver.save({"x", 1, map("Ann")});
    saver.save({"y", 1, root / "other" / "Bob.bin"});  // the thread goes on with the next job
    saver.shutdown();
    EXPECT_TRUE(log.contains("minimap: mkdir failed"));
    EXPECT_EQ(read_file(root / "other" / "Bob.bin"), "y");
    // Directories the saver makes are the owner's alone.
    const auto perms = fs::status(root / "other").permissions();
    // Any bit for group or others fails this: 0700 passes, 0750 does not.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(MinimapSaverTest, AMissingFileStartsEmpty) {
    LogCapture log;
    EXPECT_EQ(read_minimap_file(map("Ann")), std::nullopt);
    EXPECT_TRUE(log.contains("minimap: no saved map, starting empty"));
    write_file(map("Ann"), "abc");
    // The bytes come back unchecked: "abc" is no valid map, yet it is returned, and the header is
    // judged later.
    EXPECT_EQ(read_minimap_file(map("Ann")), "abc");
}

TEST_F(MinimapSaverTest, ABadHeaderSetsTheFileAsideAndSkippedBlocksDoNot) {
    write_file(map("Ann"), "abc");
    {
        LogCapture log;
        // The values are tiles, records, blocks read, blocks skipped and whether the header was
        // good.
        report_minimap_load(map("Ann"), {0, 0, 0, 0, false});
        EXPECT_TRUE(log.contains("minimap: load recovered less than expected"));
        EXPECT_TRUE(log.contains("minimap: preserved the unreadable file for recovery"));
    }
    EXPECT_FALSE(fs::exists(map("Ann")));
    // The suffix goes after the whole name, giving Ann.bin.bad; += works on a temporary copy of
    // the path.
    EXPECT_EQ(read_file(fs::path(map("Ann")) += ".bad"), "abc");

    write_file(map("Bob"), "header and one damaged block");
    {
        LogCapture log;
        report_minimap_load(map("Bob"), {10, 12, 3, 1, true});
        EXPECT_TRUE(log.contains("blocks_skipped=1"));
        EXPECT_FALSE(log.contains("preserved"));
    }
    EXPECT_TRUE(fs::exists(map("Bob")));

    LogCapture log;
    report_minimap_load(map("Bob"), {10, 12, 4, 0, true});
    EXPECT_TRUE(log.contains("minimap: loaded tiles=10 records=12 blocks_ok=4 blocks_skipped=0"));
}

TEST_F(MinimapSaverTest, AnUnreadableFileThatCannotBeSetAsideIsNeverSavedOver) {
    write_file(map("Ann"), "precious");
    // This makes Ann.bin.bad a directory with something in it, which a file cannot be renamed
    // over.
    write_file(fs::path(map("Ann")) += ".bad/blocker", "");  // the move aside fails
    {
        LogCapture log;
        report_minimap_load(map("Ann"), {0, 0, 0, 0, false});
        EXPECT_TRUE(log.contains("minimap: failed to preserve the unreadable file"));
    }
    // Only the path links this save to the report above; were it let through, a map of 0 tiles
    // would replace the one copy left.
    EXPECT_FALSE(save_minimap_to({"empty map", 0, map("Ann")}));
    EXPECT_EQ(read_file(map("Ann")), "precious");
}

}  // namespace
}  // namespace vandel::persist
