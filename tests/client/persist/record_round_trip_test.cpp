// Every record the client reads keeps only what its writer can write: whatever bytes a file holds,
// reading it, saving what was read and reading that again gives what the first read gave. Otherwise the
// next save silently changes the record (and, for the ignore list, ignores another name).

#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "client/support/record_round_trips.hpp"

namespace vandel {
namespace {

using testing::records;

// Bytes that tend to matter to line records: separators, signs, digits, control bytes, the lead and
// continuation bytes of UTF-8 and stray Latin-1.
constexpr std::string_view telling_bytes = "\t\n\r =,.:;+-0123456789\x01\x1f\x7f\x80\x85\xC2\xC3\xE9\xFF";

char random_byte(std::mt19937& rng) {
    if (rng() % 2 == 0) return telling_bytes[rng() % telling_bytes.size()];
    return static_cast<char>(rng() % 256);
}

// The sample with a few bytes inserted, replaced or removed, or (now and then) plain random bytes.
std::string mutated(std::string_view sample, std::mt19937& rng) {
    std::string bytes(sample);
    if (bytes.empty() || rng() % 8 == 0) {
        bytes.clear();
        for (std::size_t n = rng() % 48; n > 0; --n) bytes.push_back(random_byte(rng));
        return bytes;
    }
    for (std::size_t edits = 1 + rng() % 4; edits > 0; --edits) {
        const std::size_t at = rng() % (bytes.size() + 1);
        switch (rng() % 3) {
            case 0: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), random_byte(rng)); break;
            case 1: if (at < bytes.size()) bytes[at] = random_byte(rng); break;
            default: if (at < bytes.size()) bytes.erase(at, 1); break;
        }
    }
    return bytes;
}

TEST(RecordRoundTrip, WhatIsReadIsWhatIsWrittenForEveryRecord) {
    std::mt19937 rng(7310);
    for (const auto& record : records()) {
        std::vector<std::string> inputs = record.cases;
        inputs.push_back(record.sample);
        for (int i = 0; i < 200; ++i) inputs.push_back(mutated(record.sample, rng));
        for (const auto& bytes : inputs) {
            EXPECT_TRUE(record.holds(bytes))
                << "record " << record.name << " changes on a save of \"" << kemu::base::escape_control(bytes, '"') << '"';
        }
    }
}

}  // namespace
}  // namespace vandel
