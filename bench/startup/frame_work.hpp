#pragma once
// What the frame-rate benchmark's bare programs draw, whatever API they draw with: the client's frame as
// client_fps_bench reports it (vertices, draw calls and shaded pixels of the map pass and of the frame pass),
// read from the command line, and the quads and sprite sheet that stand for it. Header-only: the bare programs
// link nothing of ours.
//
//   [--seconds S] [--map W H VERTICES BATCHES PIXELS] [--frame VERTICES BATCHES PIXELS]
// With no work given a bare program clears and presents an empty window: what presenting alone costs.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vandel::bench {

// The client's default window.
constexpr int window_width = 984, window_height = 648;

// The client's vertex layout: position, texture coordinates, colour and the fragment's mode.
struct Vertex {
    float position[2];
    float uv[2];
    float color[4];
    float mode;
};

struct PassWork {
    std::uint64_t vertices = 0;
    std::uint64_t batches = 1;
    double pixels = 0;
};

struct FrameWork {
    double seconds = 5;
    int map_width = 0, map_height = 0;
    PassWork map, frame;
    bool has_map() const { return map_width > 0 && map_height > 0; }
};

// The work from the command line; nothing (after saying why) for an argument it does not know.
inline std::optional<FrameWork> parse_frame_work(int argc, char** argv, const char* program) {
    FrameWork work;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            work.seconds = std::atof(argv[++i]);
        } else if (arg == "--map" && i + 5 < argc) {
            work.map_width = std::atoi(argv[++i]);
            work.map_height = std::atoi(argv[++i]);
            work.map = {std::strtoull(argv[i + 1], nullptr, 10), std::strtoull(argv[i + 2], nullptr, 10),
                        std::atof(argv[i + 3])};
            i += 3;
        } else if (arg == "--frame" && i + 3 < argc) {
            work.frame = {std::strtoull(argv[i + 1], nullptr, 10), std::strtoull(argv[i + 2], nullptr, 10),
                          std::atof(argv[i + 3])};
            i += 3;
        } else {
            std::fprintf(stderr, "%s: unknown argument: %s\n", program, arg.c_str());
            return std::nullopt;
        }
    }
    return work;
}

// `work.vertices / 6` square quads of equal area shading `work.pixels` in all, laid out row by row over a
// width x height target (wrapping, so they overlap as a stacked map does), each sampling a 32 x 32 cell of the
// sprite sheet. Positions are in clip space, y up.
inline void build_quads(std::vector<Vertex>& out, const PassWork& work, int width, int height) {
    const std::uint64_t quads = work.vertices / 6;
    out.clear();
    if (quads == 0) return;
    const float side = std::max(1.0f, static_cast<float>(std::sqrt(work.pixels / static_cast<double>(quads))));
    const int per_row = std::max(1, static_cast<int>(static_cast<float>(width) / side));
    const int rows = std::max(1, static_cast<int>(static_cast<float>(height) / side));
    for (std::uint64_t q = 0; q < quads; ++q) {
        const float x = static_cast<float>(q % per_row) * side;
        const float y = static_cast<float>((q / per_row) % rows) * side;
        const auto at = [&](float px, float py, float u, float v) {
            return Vertex{{2.0f * px / width - 1.0f, 1.0f - 2.0f * py / height}, {u, v}, {1, 1, 1, 1}, 0};
        };
        const float u0 = (q % 2) * 0.5f, u1 = u0 + 0.5f;
        const Vertex tl = at(x, y, u0, 0), tr = at(x + side, y, u1, 0), br = at(x + side, y + side, u1, 0.5f),
                     bl = at(x, y + side, u0, 0.5f);
        for (const Vertex& v : {tl, tr, br, tl, br, bl}) out.push_back(v);
    }
}

// The draw calls of a pass: `batches` runs of quads (at least one, at most one per quad), as (first vertex,
// vertex count); each is bound to its texture again, as a batch change does.
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> split_batches(std::uint64_t quads, std::uint64_t batches) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    if (quads == 0) return runs;
    const std::uint64_t n = std::clamp<std::uint64_t>(batches, 1, quads);
    std::uint64_t first = 0;
    for (std::uint64_t b = 0; b < n; ++b) {
        const std::uint64_t count = quads / n + (b < quads % n ? 1 : 0);
        runs.emplace_back(static_cast<std::uint32_t>(first * 6), static_cast<std::uint32_t>(count * 6));
        first += count;
    }
    return runs;
}

// A 64 x 64 RGBA sprite sheet, half of it with transparent pixels, as sprites are.
inline std::vector<unsigned char> sprite_sheet() {
    std::vector<unsigned char> sheet(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i) {
        sheet[i * 4] = static_cast<unsigned char>(i * 5);
        sheet[i * 4 + 1] = static_cast<unsigned char>(i * 3);
        sheet[i * 4 + 2] = static_cast<unsigned char>(i);
        sheet[i * 4 + 3] = (i % 64) < 32 ? 255 : static_cast<unsigned char>((i % 7) * 40);
    }
    return sheet;
}

}  // namespace vandel::bench
