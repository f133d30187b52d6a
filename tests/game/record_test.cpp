// The recording file: its layout, how it is created, and what a failing write leaves.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/record.hpp"
#include "graphics/support/log_capture.hpp"
#include "support/wire.hpp"

namespace kemu::game::record {
namespace {

namespace fs = std::filesystem;
using graphics::testing::LogCapture;
using testing::Bytes;

// A directory for this process, removed before and after use. Its path depends only on the process
// id, so two at a time in one process would empty each other. Declared first in each test, it is
// destroyed last, after the recorder.
class Scratch {
public:
    Scratch() : m_dir(fs::temp_directory_path() / ("vandel-record-" + std::to_string(::getpid()))) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~Scratch() { fs::remove_all(m_dir); }
    fs::path operator/(const std::string& name) const { return m_dir / name; }

private:
    fs::path m_dir;
};

// A file that cannot be opened gives empty bytes, the same as an empty file.
Bytes contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes with_magic(const Bytes& records) {
    Bytes out(magic.begin(), magic.end());
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// lstat reports a link itself and not its target. If it fails, the test is marked as failed and
// the mode comes back as 0.
unsigned mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
}

TEST(OpcodeRecorder, WritesTheMagicThenOneLengthPrefixedRecordPerMessage) {
    Scratch dir;
    const fs::path path = dir / "fixture.rec";
    auto recorder = OpcodeRecorder::create(path);
    ASSERT_TRUE(recorder) << recorder.error();
    // Read while the recorder is still open, so create() itself must have put the magic in the
    // file.
    EXPECT_EQ(contents(path), with_magic({})) << "the magic is there before any record";
    recorder->record(Bytes{0x82, 0x01, 0x02});
    recorder->record(Bytes{0xB1});
    // Each length takes four bytes, lowest first, and counts the message alone: 3, 0, 0, 0 stands
    // before three bytes.
    EXPECT_EQ(contents(path), with_magic({3, 0, 0, 0, 0x82, 0x01, 0x02, 1, 0, 0, 0, 0xB1}));
    EXPECT_EQ(recorder->count(), 2u);
    EXPECT_EQ(mode_of(path), 0600u);
}

TEST(OpcodeRecorder, AnExistingFileIsEmptiedAndMadeOwnerOnly) {
    Scratch dir;
    const fs::path path = dir / "old.rec";
    std::ofstream(path) << "earlier recording";
    // Group and others may read the file at first. The mode passed to open() acts only on a new
    // file, so an old one needs its mode set separately.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(OpcodeRecorder::create(path));
    EXPECT_EQ(contents(path), with_magic({}));
    EXPECT_EQ(mode_of(path), 0600u);
}

TEST(OpcodeRecorder, ALinkOrAMissingDirectoryIsRefusedAndTheLinkTargetUntouched) {
    Scratch dir;
    const fs::path target = dir / "precious";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, dir / "link.rec");
    // create() neither follows a link in the last place of the path nor makes a missing parent
    // directory.
    for (const fs::path& path : {dir / "link.rec", dir / "missing" / "fixture.rec"}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(OpcodeRecorder::create(path));
    }
    EXPECT_EQ(contents(target), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(OpcodeRecorder, FromTheEnvironmentOnlyWhenTheVariableNamesAFileThatCanBeMade) {
    Scratch dir;
    struct Case {
        const char* value;  // nullptr: unset
        bool recording;
        std::size_t warnings;
    };
    // These strings must outlive the table, which keeps only their c_str() pointers.
    const std::string missing = (dir / "missing" / "x.rec").string();
    const std::string good = (dir / "env.rec").string();
    const Case cases[] = {{nullptr, false, 0}, {"", false, 0}, {missing.c_str(), false, 1}, {good.c_str(), true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) ::setenv("VANDEL_RECORD_OPCODES", c.value, 1);
        else ::unsetenv("VANDEL_RECORD_OPCODES");
        // A new capture for each case, so the warnings do not add up.
        LogCapture log;
        const auto recorder = OpcodeRecorder::from_env();
        EXPECT_EQ(recorder.has_value(), c.recording);
        const auto warnings = log.lines_at(spdlog::level::warn);
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.warnings) {
            EXPECT_TRUE(warnings[0].starts_with("record: could not open recording file e="));
        }
    }
    ::unsetenv("VANDEL_RECORD_OPCODES");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / ""), fs::directory_iterator{}), 1) << "only the good path made a file";
}

TEST(OpcodeRecorder, FinishingLogsTheCountEachTimeAndKeepsRecording) {
    Scratch dir;
    auto recorder = OpcodeRecorder::create(dir / "f.rec");
    ASSERT_TRUE(recorder);
    recorder->record(Bytes{0x82, 1, 2});
    LogCapture log;
    recorder->finish();
    recorder->finish();
    recorder->record(Bytes{0x82, 3, 4});
    // finish() only reports: the count is 1 both times, and the record after it still raises
    // count() to 2.
    EXPECT_EQ(log.lines_at(spdlog::level::info),
              (std::vector<std::string>{"record: fixture written opcodes=1", "record: fixture written opcodes=1"}));
    EXPECT_EQ(recorder->count(), 2u);
}

// A file-size limit makes the second record fail part-way: the file is cut back to the first record, the
// failure is logged once, and once the disk has room again the next record follows the first, whole.
TEST(OpcodeRecorder, AFailedWriteIsCutBackToTheLastWholeRecordAndTheRecordingGoesOn) {
    Scratch dir;
    const fs::path path = dir / "full.rec";
    auto recorder = OpcodeRecorder::create(path);
    ASSERT_TRUE(recorder);
    recorder->record(Bytes{0x82, 1, 2});  // the file now holds 8 + 7 bytes

    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Writing past the file-size limit raises SIGXFSZ, which ends the process by default; with the
    // signal ignored, the write fails with an error instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_limit;
    // Only the soft limit is lowered, so it can be raised again. The file holds 15 bytes, so 3 of
    // the next record's 7 fit before the write fails.
    limit.rlim_cur = 18;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    LogCapture log;
    recorder->record(Bytes{0x82, 3, 4});
    // Taken before the third record, to see the cut-back file on its own.
    const Bytes after_failure = contents(path);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    // Has to start at byte 15, where the cut left the end; a write position still at 18 would
    // leave a gap.
    recorder->record(Bytes{0x82, 5, 6});
    recorder->finish();

    EXPECT_EQ(after_failure, with_magic({3, 0, 0, 0, 0x82, 1, 2})) << "no torn record is left";
    EXPECT_TRUE(recorder->recording());
    EXPECT_EQ(recorder->count(), 2u);
    EXPECT_EQ(contents(path), with_magic({3, 0, 0, 0, 0x82, 1, 2, 3, 0, 0, 0, 0x82, 5, 6}));
    const auto warnings = log.lines_at(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("record: write failed, the record is left out e=")) << warnings[0];
    EXPECT_EQ(log.lines_at(spdlog::level::info), (std::vector<std::string>{"record: fixture written opcodes=2"}));
}

// A recording into a pipe whose reader went away: the write fails and a pipe cannot be cut back, so the
// recording stops, the log says so, and nothing is written or logged after it.
TEST(OpcodeRecorder, WhenTheTornRecordCannotBeCutAwayTheRecordingStopsAndSaysSo) {
    Scratch dir;
    const fs::path path = dir / "pipe.rec";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The reader must exist first: opening a pipe for writing with no reader waits or fails.
    // O_NONBLOCK lets this open return without a writer.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto recorder = OpcodeRecorder::create(path);
    ASSERT_TRUE(recorder) << recorder.error();
    recorder->record(Bytes{0x82, 1, 2});
    ::close(reader);

    // With the reader closed a write raises SIGPIPE, which would end the test process; with the
    // signal ignored, the write fails with EPIPE.
    const auto old_handler = std::signal(SIGPIPE, SIG_IGN);
    LogCapture log;
    recorder->record(Bytes{0x82, 3, 4});
    // Must be dropped without a second warning, as the recording has already stopped.
    recorder->record(Bytes{0x82, 5, 6});
    recorder->finish();
    std::signal(SIGPIPE, old_handler);

    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(recorder->count(), 1u);
    const auto warnings = log.lines_at(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("record: write failed, and the torn record could not be cut away; recording "
                                        "stopped e="))
        << warnings[0];
    EXPECT_TRUE(log.lines_at(spdlog::level::info).empty()) << "a stopped recording reports no count";
}

}  // namespace
}  // namespace kemu::game::record
