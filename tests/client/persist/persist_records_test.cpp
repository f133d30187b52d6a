/*
 * Exercises reading and saving of the client's records on a real file system, with failures
 * provoked by directories, links and pipes placed where files belong. Reads distinguish a missing
 * file from one that exists but cannot be read, and the save tests check that an unreadable record
 * is not replaced. Saves write a temporary sibling and rename it over the target, so the tests
 * look at both paths afterwards. Log lines are compared as text, which makes their wording part of
 * what is tested.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "client/persist/file_io.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::persist {
namespace {

using testing::LogCapture;
using testing::read_file;
using testing::write_file;

class Records : public testing::TempConfigHome {};

// A path that exists but that nobody, not even root, can open: a link that points at itself.
fs::path make_unopenable(const fs::path& path) {
    fs::create_directories(path.parent_path());
    // The link's target is a bare name, resolved in the link's own directory, so it leads back to
    // itself and opening it fails with too many levels of links.
    fs::create_symlink(path.filename(), path);
    return path;
}

TEST_F(Records, TextDecodesPerSequenceWithLatin1ForStrayBytes) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"caf\xE9", "caf\xC3\xA9"},
        {"\xC3\xA9t\xE9", "\xC3\xA9t\xC3\xA9"},  // the valid sequence stays, only the stray byte is Latin-1
        {"", ""},
        {"plain\r\n", "plain\r\n"},
    };
    const fs::path path = root / "record.txt";
    for (const auto& c : cases) {
        write_file(path, c.bytes);
        auto text = read_text(path);
        // Two layers are checked: the outer one says the read succeeded, the inner one that the
        // file exists.
        ASSERT_TRUE(text && *text);
        EXPECT_EQ(**text, c.text);
    }
    // A missing file is a successful read without a value, not an error.
    auto missing = read_text(root / "missing.txt");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->has_value());
    // The file still holds the last row's bytes, and the line ending comes back unchanged.
    EXPECT_EQ(load_blob_from(path), "plain\r\n");
    EXPECT_EQ(load_blob_from(root / "missing.txt"), std::nullopt);
}

TEST_F(Records, OnlyRegularFilesAreRead) {
    const fs::path pipe = root / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(read_text(pipe));  // a pipe without a writer would block a plain read forever
    fs::create_directories(root / "dir.txt");
    auto dir = read_text(root / "dir.txt");
    ASSERT_FALSE(dir);
    // The specific code matters here: a directory is reported as such, not as a missing file.
    EXPECT_EQ(dir.error(), std::errc::is_a_directory);
}

// These are the bytes that read_text accepts as Latin-1 above; the strict reader reports them as
// an error instead of converting them.
TEST_F(Records, StrictTextRefusesInvalidUtf8) {
    write_file(root / "a.cfg", "caf\xE9");
    auto text = read_strict_text(root / "a.cfg");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), std::errc::illegal_byte_sequence);
}

TEST_F(Records, SaveReplacesAndLeavesNoSibling) {
    ASSERT_TRUE(save_client_blob("window", "first\n"));
    ASSERT_TRUE(save_client_blob("window", "second\n"));
    const fs::path path = config / "blobs" / "client" / "window.txt";
    EXPECT_EQ(read_file(path), "second\n");
    EXPECT_FALSE(fs::exists(tmp_sibling(path)));
    EXPECT_EQ(load_client_blob("window"), "second\n");
}

TEST_F(Records, FailedRenameRemovesTheSiblingAndKeepsTheTarget) {
    const fs::path path = config / "blobs" / "client" / "window.txt";
    // A file cannot be renamed over a directory, so the save gets as far as its last step and then
    // has to clean up the sibling.
    fs::create_directories(path / "inner");  // a directory where the record should be
    LogCapture log;
    auto saved = save_blob_to(path, "x");
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.contains("error blob: save failed e="));
    EXPECT_TRUE(fs::is_directory(path / "inner"));
    EXPECT_FALSE(fs::exists(tmp_sibling(path)));
}

TEST_F(Records, UnopenableRecordIsNeverSavedOver) {
    const fs::path path = make_unopenable(config / "blobs" / "client" / "window.txt");
    LogCapture log;
    EXPECT_EQ(load_client_blob("window"), std::nullopt);
    EXPECT_TRUE(log.contains("warning blob: unreadable, treated as absent e="));

    auto saved = save_client_blob("window", "new\n");
    ASSERT_FALSE(saved);
    EXPECT_TRUE(log.contains("warning blob: unreadable, not saved over e="));
    EXPECT_TRUE(fs::is_symlink(path));
    // symlink_status examines the name itself, so even a dangling link left at the sibling's path
    // would count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp_sibling(path))));
}

TEST_F(Records, RecordThatFailedToReadIsLeftAloneForTheRun) {
    const CharacterKey ann{"Velka", "Ann"};
    const CharacterKey bob{"Velka", "Bob"};
    const fs::path ann_path = char_blob_path(ann.world, ann.character, "interface");
    fs::create_directories(ann_path / "keep");  // exists, cannot be read as a file
    // The same object serves the failed load and the later save, and the save's refusal refers to
    // that earlier read.
    UnreadableRecords records;
    LogCapture log;

    EXPECT_EQ(records.load(ann, "interface"), std::nullopt);
    EXPECT_TRUE(log.contains("warning blob: unreadable, left untouched for this session e="));
    auto refused = records.save(ann, "interface", "chat_h=140\n");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "the blob could not be read this session, so it is not saved over");
    EXPECT_TRUE(fs::is_directory(ann_path / "keep"));

    // The same record of another character, and another record of the same character, are unaffected.
    EXPECT_TRUE(records.save(bob, "interface", "b\n"));
    // The refusal covers one combination of world, character and record name, so these neighbours
    // still save and load.
    EXPECT_EQ(records.load(bob, "interface"), "b\n");
    EXPECT_TRUE(records.save(ann, "vip", "v\n"));
    EXPECT_EQ(records.load(ann, "vip"), "v\n");
}

TEST_F(Records, WithoutACharacterNothingIsReadOrWritten) {
    UnreadableRecords records;
    EXPECT_EQ(records.load(std::nullopt, "interface"), std::nullopt);
    // Saving without a character reports success although nothing is written, so callers see no
    // error before a character is known.
    EXPECT_TRUE(records.save(std::nullopt, "interface", "x"));
    EXPECT_FALSE(fs::exists(config / "blobs"));
}

TEST_F(Records, ListFilesLogTheirOwnLines) {
    struct Case {
        ListFile kind;
        std::string saved;  // empty: no success line
        std::string failed;
    };
    const Case cases[] = {
        {ListFile::Hotkeys, "info hotkeys: saved bound=3 path=", "error hotkeys: save failed e="},
        {ListFile::ActionBar, "info action bar: saved bound=3 path=", "error action bar: save failed e="},
        {ListFile::Dock, "", "error dock: save failed e="},
        {ListFile::MapMarks, "info map marks: saved marks=3 path=", "error map marks: save failed e="},
    };
    for (const auto& c : cases) {
        const fs::path path = config / "list" / "Ann.txt";
        // The previous row leaves a directory at `path`, which would make this row's first save
        // fail.
        fs::remove_all(config / "list");
        LogCapture log;
        // The 3 is the count expected in the success lines, as in `bound=3` and `marks=3`.
        ASSERT_TRUE(save_list_file(c.kind, path, "line\n", 3));
        EXPECT_EQ(read_file(path), "line\n");
        // Dock logs nothing on success. Its empty string needs this separate branch, since
        // searching for an empty text would match whatever was logged.
        if (!c.saved.empty()) {
            EXPECT_TRUE(log.contains(c.saved)) << log.text();
        } else {
            EXPECT_EQ(log.text(), "");
        }

        fs::remove(path);
        // Replacing the saved file with a non-empty directory provokes the failure line and the
        // sibling's removal for the same kind.
        fs::create_directories(path / "x");
        EXPECT_FALSE(save_list_file(c.kind, path, "line\n", 3));
        EXPECT_TRUE(log.contains(c.failed)) << log.text();
        EXPECT_FALSE(fs::exists(tmp_sibling(path)));
    }
}

// A writer killed at any moment leaves the old file or the new one, never a mixture; a sibling left
// behind by the killed writer is simply replaced by the next save.
TEST_F(Records, KilledWriterNeverLeavesATornFile) {
    const fs::path path = config / "blobs" / "client" / "big.txt";
    // Each version is one repeated letter and both have the same length, so a truncated or mixed
    // file equals neither.
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    // The first round needs a complete old file in place, in case the writer is killed before its
    // first rename.
    ASSERT_TRUE(save_blob_to(path, a));
    for (int round = 0; round < 12; ++round) {
        fs::remove(tmp_sibling(path));  // so that the wait below sees this writer's own file
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates b, a, b and so on without end. It must not return from here, or
            // it would carry on running the tests as a second process.
            for (int i = 0;; ++i) (void)save_blob_to(path, i % 2 ? a : b);
        }
        testing::kill_while_writing(child, tmp_sibling(path), round);
        int status = 0;
        // Waiting reaps the child and guarantees that it has stopped writing before the file is
        // read. The next check confirms that a signal ended it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = read_file(path);
        ASSERT_TRUE(now == a || now == b) << "torn file of " << now.size() << " bytes in round " << round;
    }
    // The last killed writer may have left its sibling behind, and this save has to succeed in
    // spite of it.
    ASSERT_TRUE(save_blob_to(path, "done"));
    EXPECT_EQ(read_file(path), "done");
    EXPECT_FALSE(fs::exists(tmp_sibling(path)));
}

TEST_F(Records, SiblingPlantedAsALinkIsNotWrittenThrough) {
    const fs::path victim = root / "victim.txt";
    write_file(victim, "keep");
    const fs::path path = config / "settings.cfg";
    fs::create_directories(config);
    // Opening the sibling through this link would overwrite the victim, and renaming the link into
    // place would leave the record itself a link; the checks below cover both outcomes.
    fs::create_symlink(victim, tmp_sibling(path));
    ASSERT_TRUE(replace_file(path, "show_fps=1\n"));
    EXPECT_EQ(read_file(victim), "keep");
    EXPECT_EQ(read_file(path), "show_fps=1\n");
    EXPECT_FALSE(fs::is_symlink(path));
}

}  // namespace
}  // namespace vandel::persist
