// A count in a file's header is only a claim: loading a short file never allocates what it announces.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "support/allocation_probe.hpp"

namespace kemu::dat {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path write_temp(const std::string& name, const Bytes& bytes) {
    const auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Far below what the headers announce (several megabytes of types, a quarter megabyte of addresses).
constexpr std::size_t most_allowed = 64 * 1024;

TEST(HeaderClaims, ATypeFileHeaderAloneReservesNoTables) {
    // Signature, then 65535 ids in each of the four lists, and nothing after.
    const auto path = write_temp("header-claims.dat", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    vandel::testing::AllocationProbe probe;
    const auto things = load_dat(path);
    std::filesystem::remove(path);
    ASSERT_FALSE(things.has_value());
    EXPECT_TRUE(std::holds_alternative<DatError::UnexpectedEnd>(things.error().value));
    EXPECT_LT(probe.largest(), most_allowed);
}

TEST(HeaderClaims, ASpriteFileHeaderAloneReservesNoAddressTable) {
    const auto path = write_temp("header-claims.spr", {1, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 0});
    vandel::testing::AllocationProbe probe;
    const auto sprites = spr::load_spr(path);
    std::filesystem::remove(path);
    ASSERT_FALSE(sprites.has_value());
    EXPECT_EQ(sprites.error(), spr::SprError{spr::SprError::UnexpectedEnd{10}});
    EXPECT_LT(probe.largest(), most_allowed);
}

}  // namespace
}  // namespace kemu::dat
