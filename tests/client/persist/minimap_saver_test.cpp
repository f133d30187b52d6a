#include <gtest/gtest.h>

#include "base/bytes.hpp"
#include "client/persist/minimap_saver.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::persist {
namespace {

namespace fs = std::filesystem;
using kemu::game::minimap::Minimap;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;

// A minimap of `n` squares in one row.
Minimap seen(int n) {
    Minimap m;
    for (int i = 0; i < n; ++i) {
        m.record_ground({std::uint16_t(100 + i), 200, 7}, std::uint8_t(1 + i % 200), true, i % 2 == 0, 150);
    }
    return m;
}

std::string encoded(const Minimap& m) {
    kemu::base::ByteWriter w;
    kemu::game::minimap::save(m, w);
    return std::string(w.data().begin(), w.data().end());
}

class MinimapSaverTest : public vandel::testing::TempConfigHome {
protected:
    fs::path map(const std::string& character) { return root / "minimap" / "World" / (character + ".bin"); }
};

TEST_F(MinimapSaverTest, ShutdownWaitsForEveryQueuedJobInOrder) {
    LogCapture log;
    MinimapSaver saver;
    saver.save(seen(1), map("Ann"));
    saver.save(seen(2), map("Bob"));
    saver.save(seen(3), map("Ann"));  // the later job for a file is the one left on disk
    saver.shutdown();
    EXPECT_EQ(read_file(map("Ann")), encoded(seen(3)));
    EXPECT_EQ(read_file(map("Bob")), encoded(seen(2)));
    EXPECT_FALSE(fs::exists(root / "minimap" / "World" / "Ann.tmp"));
    EXPECT_FALSE(fs::exists(root / "minimap" / "World" / "Bob.tmp"));
    EXPECT_TRUE(log.contains("minimap: saved tiles=3"));

    // After shutdown a job is dropped without a word; a second shutdown does nothing.
    LogCapture after;
    saver.save(seen(4), map("Cid"));
    saver.shutdown();
    EXPECT_FALSE(fs::exists(map("Cid")));
    EXPECT_EQ(after.text(), "");
}

TEST_F(MinimapSaverTest, WhatIsSavedLoadsBackAsItWas) {
    const Minimap before = seen(3000);
    {
        MinimapSaver saver;
        saver.save(before, map("Ann"));
    }  // the destructor waits for the write
    LogCapture log;
    const Minimap after = load_minimap_from(map("Ann"));
    EXPECT_EQ(after.tiles, before.tiles);
    EXPECT_TRUE(log.contains("minimap: loaded tiles=3000 records=3000 blocks_ok=3 blocks_skipped=0"));
}

TEST_F(MinimapSaverTest, AFailedRenameLeavesTheOldFileAndNoSibling) {
    // A non-empty directory at the target's name cannot be renamed over, even by root.
    write_file(map("Ann") / "keep", "old");
    LogCapture log;
    const auto result = save_minimap_to(seen(5), map("Ann"));
    EXPECT_FALSE(result);
    EXPECT_EQ(read_file(map("Ann") / "keep"), "old");
    EXPECT_FALSE(fs::exists(root / "minimap" / "World" / "Ann.tmp"));
    EXPECT_TRUE(log.contains("minimap: save failed"));
}

TEST_F(MinimapSaverTest, AJobWhoseDirectoryCannotBeMadeIsSkipped) {
    write_file(root / "minimap" / "World", "a file where the directory should be");
    LogCapture log;
    MinimapSaver saver;
    saver.save(seen(1), map("Ann"));
    saver.save(seen(1), root / "other" / "Bob.bin");  // the thread goes on with the next job
    saver.shutdown();
    EXPECT_TRUE(log.contains("minimap: mkdir failed"));
    EXPECT_EQ(read_file(root / "other" / "Bob.bin"), encoded(seen(1)));
    // Directories the saver makes are the owner's alone.
    const auto perms = fs::status(root / "other").permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(MinimapSaverTest, AMissingFileStartsEmpty) {
    LogCapture log;
    EXPECT_TRUE(load_minimap_from(map("Ann")).tiles.empty());
    EXPECT_TRUE(log.contains("minimap: no saved map, starting empty"));
}

TEST_F(MinimapSaverTest, ABadHeaderSetsTheFileAsideAtOnceAndLostBlocksBeforeTheNextSave) {
    write_file(map("Ann"), "abc");
    {
        LogCapture log;
        EXPECT_TRUE(load_minimap_from(map("Ann")).tiles.empty());
        EXPECT_TRUE(log.contains("minimap: load recovered less than expected"));
        EXPECT_TRUE(log.contains("header_ok=false"));
        EXPECT_TRUE(log.contains("minimap: preserved the unreadable file for recovery"));
    }
    EXPECT_FALSE(fs::exists(map("Ann")));
    EXPECT_EQ(read_file(fs::path(map("Ann")) += ".bad"), "abc");

    // A valid header and one damaged block (its last byte flipped): the other blocks load, the file stays
    // for them, and the next save moves it aside before it writes the squares that were recovered.
    std::string damaged = encoded(seen(2500));
    damaged.back() = char(damaged.back() ^ 0xFF);
    write_file(map("Bob"), damaged);
    {
        LogCapture log;
        EXPECT_EQ(load_minimap_from(map("Bob")).tiles.size(), 2048u);
        EXPECT_TRUE(log.contains("tiles=2048 records=2048 blocks_ok=2 blocks_skipped=1 header_ok=true"));
        EXPECT_FALSE(log.contains("preserved"));
    }
    EXPECT_EQ(read_file(map("Bob")), damaged);
    {
        LogCapture log;
        EXPECT_TRUE(save_minimap_to(seen(1), map("Bob")));
        EXPECT_TRUE(log.contains("to=" + (fs::path(map("Bob")) += ".bad").string())) << log.text();
    }
    EXPECT_EQ(read_file(fs::path(map("Bob")) += ".bad"), damaged);
    EXPECT_EQ(read_file(map("Bob")), encoded(seen(1)));
}

TEST_F(MinimapSaverTest, AFileThatCannotBeReadIsNeverSavedOver) {
    // A directory where the file should be cannot be read; it is moved aside like a bad header.
    write_file(map("Ann") / "inside", "precious");
    {
        LogCapture log;
        EXPECT_TRUE(load_minimap_from(map("Ann")).tiles.empty());
        EXPECT_TRUE(log.contains("minimap: cannot read the saved map"));
        EXPECT_TRUE(log.contains("minimap: preserved the unreadable file for recovery"));
    }
    EXPECT_EQ(read_file(fs::path(map("Ann")) += ".bad/inside"), "precious");

    // When it cannot be moved aside either, no save goes over it this run.
    write_file(map("Bob"), "precious");
    vandel::testing::block_set_aside_names(map("Bob"));  // the move aside fails
    {
        LogCapture log;
        EXPECT_TRUE(load_minimap_from(map("Bob")).tiles.empty());
        EXPECT_TRUE(log.contains("minimap: failed to preserve the unreadable file"));
    }
    EXPECT_FALSE(save_minimap_to(seen(1), map("Bob")));
    EXPECT_EQ(read_file(map("Bob")), "precious");
}

}  // namespace
}  // namespace vandel::persist
