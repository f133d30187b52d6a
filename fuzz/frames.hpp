#pragma once
// Splits one fuzz input into the frames a connection would hand over: each frame is a u16
// little-endian length and that many bytes (fewer when the input ends first), as on the wire.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vandel::fuzz {

inline std::vector<std::span<const std::uint8_t>> split_frames(std::span<const std::uint8_t> input,
                                                              std::size_t max_frames) {
    std::vector<std::span<const std::uint8_t>> frames;
    while (input.size() >= 2 && frames.size() < max_frames) {
        const std::size_t length = std::size_t{input[0]} | std::size_t{input[1]} << 8;
        input = input.subspan(2);
        const std::size_t taken = length < input.size() ? length : input.size();
        frames.push_back(input.first(taken));
        input = input.subspan(taken);
    }
    return frames;
}

}  // namespace vandel::fuzz
