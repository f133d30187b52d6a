#include "assetgen/art_writers.hpp"

#include <array>

namespace kemu::assetgen {

// Declarations of the art writers, each defined in its own source file.

std::span<const ArtWriter> art_writers() {
    // One line per writer: {"what it draws", &function}.
    static constexpr std::array<ArtWriter, 0> writers{};
    return writers;
}

}  // namespace kemu::assetgen
