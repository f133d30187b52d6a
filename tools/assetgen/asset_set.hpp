#pragma once
// The generated type and sprite files and the assets directory around them.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace kemu::assetgen {

enum class SetSize {
    Small,    // a few things of each family, for tests
    Default,  // the full content the client and the test server use
    Large,    // the full content plus generated filler up to a sprite count, for benchmarks
};

struct GeneratedThings {
    std::vector<std::uint8_t> dat;
    std::vector<std::uint8_t> spr;
    // things/800/catalog.txt: category, id, name and flag bits of every type with a picture.
    std::string id_table;
    std::size_t sprite_count = 0;
};

// The signatures written at offset 0 of the two files.
inline constexpr std::uint32_t dat_signature = 0x4B4C4556;
inline constexpr std::uint32_t spr_signature = 0x53504C56;

// Deterministic: the same size gives the same bytes on every run.
GeneratedThings generate_things(SetSize size, std::size_t large_sprite_target = 40000);

struct AssetOptions {
    SetSize size = SetSize::Default;
    std::size_t large_sprite_target = 40000;
    // Where the DejaVu fonts are copied from (Debian's fonts-dejavu-core).
    std::filesystem::path font_dir = "/usr/share/fonts/truetype/dejavu";
    std::string login_host = "127.0.0.1";
    std::string login_port = "7171";
    std::string update_site = "https://127.0.0.1:8443";
};

// Writes the whole assets directory: things/800/Velka.dat and Velka.spr with catalog.txt, server.cfg,
// update.cfg, the fonts and every art writer's files.
std::expected<void, std::string> write_assets(const std::filesystem::path& root, const AssetOptions& options);

}  // namespace kemu::assetgen
