#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dat/file_bytes.hpp"
#include "dat/read_file.hpp"

namespace {

namespace fs = std::filesystem;
using kemu::dat::FileBytes;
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

// A named pipe that another thread fills with the bytes, in pieces of odd sizes, so that reads come back short at
// changing offsets.
struct FedPipe {
    fs::path path;
    std::thread writer;
    FedPipe(const TempDir& dir, const std::vector<std::uint8_t>& bytes) : path(dir.path / "pipe") {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        writer = std::thread([this, &bytes] {
            std::ofstream out(path, std::ios::binary);
            for (std::size_t at = 0; at < bytes.size(); at += 4093) {
                out.write(reinterpret_cast<const char*>(bytes.data() + at),
                          static_cast<std::streamsize>(std::min<std::size_t>(4093, bytes.size() - at)));
                out.flush();
            }
        });
    }
    ~FedPipe() { writer.join(); }
};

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
    const auto bytes = pattern(300'000);
    FedPipe pipe(dir, bytes);
    const auto read = read_whole_file(pipe.path);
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

// A regular file with bytes is mapped, not copied; its bytes stay readable wherever the mapping is moved to, and
// only the last holder unmaps them.
TEST(FileBytes, MapsARegularFileAndKeepsItsBytesThroughMoves) {
    const TempDir dir;
    struct Case {
        const char* name;
        std::size_t size;
        bool mapped;
    };
    for (const Case c : {Case{"empty", 0, false}, Case{"one byte", 1, true}, Case{"a sprite file's size", 1673369, true}}) {
        const fs::path path = dir.path / c.name;
        const auto bytes = pattern(c.size);
        write_file(path, bytes);
        // Held by a second opening first, so the assignment must let go of that one's mapping.
        FileBytes kept = FileBytes::open(path).value_or(FileBytes{});
        {
            auto opened = FileBytes::open(path);
            ASSERT_TRUE(opened.has_value()) << c.name;
            EXPECT_EQ(opened->mapped(), c.mapped) << c.name;
            FileBytes moved(std::move(*opened));
            kept = std::move(moved);
        }  // both moved-from holders end here
        const std::span<const std::uint8_t> held = kept;
        EXPECT_EQ(held.size(), c.size) << c.name;
        EXPECT_TRUE(std::equal(held.begin(), held.end(), bytes.begin(), bytes.end())) << c.name;
    }
}

// What cannot be mapped is read like any other file: a pipe's bytes in full, and the system's reason for a file
// that cannot be read at all.
TEST(FileBytes, ReadsAPipeAndGivesTheSystemsReasonForWhatCannotBeRead) {
    const TempDir dir;
    const auto bytes = pattern(100'000);
    FedPipe pipe(dir, bytes);
    const auto read = FileBytes::open(pipe.path);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->mapped());
    const std::span<const std::uint8_t> held = *read;
    EXPECT_TRUE(std::equal(held.begin(), held.end(), bytes.begin(), bytes.end()));

    for (const auto& [path, reason] : {std::pair{dir.path / "missing", "No such file or directory"},
                                       std::pair{dir.path, "Is a directory"}}) {
        const auto failed = FileBytes::open(path);
        ASSERT_FALSE(failed.has_value()) << path;
        EXPECT_EQ(failed.error(), reason) << path;
    }
}

}  // namespace
