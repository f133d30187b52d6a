#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dat/read_file.hpp"

namespace {

namespace fs = std::filesystem;
using kemu::dat::read_whole_file;

std::vector<std::uint8_t> pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("read_file_test." + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The buffer is sized from the file's stated size plus one spare byte and filled without being zeroed first, so
// every byte handed back must come from the file and none of the spare room may be.
TEST(ReadWholeFile, GivesExactlyTheFilesBytesWhateverItsStatedSize) {
    const TempDir dir;
    struct Case {
        const char* name;
        std::size_t size;
    };
    for (const Case c : {Case{"empty", 0}, Case{"one byte", 1}, Case{"a sprite file's size", 1673369}}) {
        const fs::path path = dir.path / c.name;
        const auto bytes = pattern(c.size);
        write_file(path, bytes);
        const auto read = read_whole_file(path);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->size(), c.size) << c.name;
        EXPECT_TRUE(std::equal(read->begin(), read->end(), bytes.begin(), bytes.end())) << c.name;
    }
}

// A pipe states size 0 and hands its bytes over in short reads: the buffer grows as they come, and none of its
// spare room is handed back.
TEST(ReadWholeFile, ReadsAPipeOfUnstatedSizeThroughShortReadsAndGrowth) {
    const TempDir dir;
    const fs::path fifo = dir.path / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto bytes = pattern(300'000);
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        // In pieces of odd sizes, so reads come back short at changing offsets.
        for (std::size_t at = 0; at < bytes.size(); at += 4093) {
            out.write(reinterpret_cast<const char*>(bytes.data() + at),
                      static_cast<std::streamsize>(std::min<std::size_t>(4093, bytes.size() - at)));
            out.flush();
        }
    });
    const auto read = read_whole_file(fifo);
    writer.join();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), bytes.size());
    EXPECT_TRUE(std::equal(read->begin(), read->end(), bytes.begin(), bytes.end()));
}

TEST(ReadWholeFile, AFileThatCannotBeReadGivesTheSystemsReason) {
    const TempDir dir;
    struct Case {
        fs::path path;
        std::string reason;
    };
    for (const Case& c : {Case{dir.path / "missing", "No such file or directory"}, Case{dir.path, "Is a directory"}}) {
        const auto read = read_whole_file(c.path);
        ASSERT_FALSE(read.has_value()) << c.path;
        EXPECT_EQ(read.error(), c.reason) << c.path;
    }
}

}  // namespace
