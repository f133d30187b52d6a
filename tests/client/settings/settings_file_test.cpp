/*
 * Exercises loading and saving of the client's settings against real files in a temporary config
 * directory. The tests plant files or directories there, call load_settings or
 * write_settings_file, then compare the returned settings, the bytes on disk and the captured log.
 * Failures show up as defaults or log lines, not as errors returned to the caller, so a LogCapture
 * has to exist before the call it observes.
 */
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "client/persist/file_io.hpp"
#include "client/settings/settings_file.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::settings {
namespace {

using testing::LogCapture;
using testing::read_file;
using testing::write_file;
namespace fs = std::filesystem;

class SettingsFile : public testing::TempConfigHome {};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndSaveWritesAWholeFile) {
    EXPECT_EQ(load_settings(), Settings{});
    Settings s;
    s.show_fps = false;
    write_settings_file(s);
    EXPECT_EQ(read_file(config / "settings.cfg"), encode_settings(s));
    EXPECT_FALSE(fs::exists(config / "settings.tmp"));
    EXPECT_EQ(load_settings(), s);
}

TEST_F(SettingsFile, LegacyFileOfTheAssetsIsCopiedOnce) {
    write_file(root / "assets" / "settings.cfg", "show_fps=0\n");
    EXPECT_FALSE(load_settings().show_fps);
    EXPECT_EQ(read_file(config / "settings.cfg"), "show_fps=0\n");

    // The assets file still says show_fps=0, so reading true here shows that an existing config
    // file, even an empty one, stops a second copy.
    write_file(config / "settings.cfg", "");
    EXPECT_TRUE(load_settings().show_fps);
    EXPECT_EQ(read_file(config / "settings.cfg"), "");
}

TEST_F(SettingsFile, FileThatIsNotUtf8GivesDefaultsButIsKeptAside) {
    // The byte E9 followed by a newline is not valid UTF-8. The first line is well formed, yet it
    // must not be applied: the file is rejected as a whole.
    write_file(config / "settings.cfg", "show_fps=0\nname=caf\xE9\n");
    LogCapture log;
    EXPECT_EQ(load_settings(), Settings{});
    EXPECT_TRUE(log.contains("warning settings: unreadable, moved aside e=")) << log.text();
    EXPECT_EQ(read_file(config / "settings.cfg.bad"), "show_fps=0\nname=caf\xE9\n");

    write_settings_file(Settings{});
    EXPECT_EQ(read_file(config / "settings.cfg"), encode_settings(Settings{}));
    EXPECT_EQ(read_file(config / "settings.cfg.bad"), "show_fps=0\nname=caf\xE9\n");
}

TEST_F(SettingsFile, EachUnreadableFileGetsItsOwnCopyAside) {
    write_file(config / "settings.cfg.bad", "first\xFF");
    write_file(config / "settings.cfg.bad.1", "second\xFF");
    // With .bad and .bad.1 taken, the two rounds must land in .bad.2 and .bad.3 without
    // overwriting an earlier copy.
    for (const std::string third : {"third\xFF", "fourth\xFF"}) {
        write_file(config / "settings.cfg", third);
        EXPECT_EQ(load_settings(), Settings{});
        EXPECT_FALSE(fs::exists(config / "settings.cfg"));
    }
    EXPECT_EQ(read_file(config / "settings.cfg.bad"), "first\xFF");
    EXPECT_EQ(read_file(config / "settings.cfg.bad.1"), "second\xFF");
    EXPECT_EQ(read_file(config / "settings.cfg.bad.2"), "third\xFF");
    EXPECT_EQ(read_file(config / "settings.cfg.bad.3"), "fourth\xFF");
}

TEST_F(SettingsFile, SavedFileIsOwnerOnlyWhateverTheUmask) {
    ::umask(0);
    // A zero umask masks no permission bits, so the 0600 checked below has to come from the save
    // itself.
    Settings s;
    s.default_password = kemu::base::Secret("hunter2");
    write_settings_file(s);
    ::umask(022);
    struct stat st {};
    ASSERT_EQ(::stat((config / "settings.cfg").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the permission and set-id bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(SettingsFile, UnreadableFileThatCannotBeMovedIsNeverSavedOver) {
    fs::create_directories(config / "settings.cfg" / "mine");  // exists, cannot be read
    testing::block_set_aside_names(config / "settings.cfg");    // and the move aside fails
    LogCapture log;
    EXPECT_EQ(load_settings(), Settings{});
    EXPECT_TRUE(log.contains("warning settings: unreadable, left untouched for this session e=")) << log.text();

    write_settings_file(Settings{});
    EXPECT_TRUE(log.contains("error settings: save failed e=")) << log.text();
    EXPECT_TRUE(fs::is_directory(config / "settings.cfg" / "mine"));
    EXPECT_FALSE(fs::exists(config / "settings.tmp"));
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFile) {
    write_file(config / "settings.cfg", "show_fps=0\n");
    fs::create_directories(config / "settings.tmp" / "x");  // the sibling cannot be made
    LogCapture log;
    write_settings_file(Settings{});
    EXPECT_TRUE(log.contains("error settings: save failed e=")) << log.text();
    // The defaults have show_fps on, so a save that got through would change this text.
    EXPECT_EQ(read_file(config / "settings.cfg"), "show_fps=0\n");
}

}  // namespace
}  // namespace vandel::settings
