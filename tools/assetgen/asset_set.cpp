/*
 * Builds the type and sprite data in memory, then lays out the assets directory around it.
 * generate_things lets the content families fill one Content that shares a SpriteSheet, and
 * encodes both once the last family is in. write_assets saves those bytes through write_file, adds
 * the two config files, copies the fonts and finally runs the art writers. It stops at the first
 * error and returns it, leaving what was already written on disk.
 */
#include "assetgen/asset_set.hpp"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

#include "assetgen/art_writers.hpp"
#include "assetgen/content.hpp"
#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace {

// Filler for the large set: animated, patterned floor tiles after the last real item, until the sprite
// sheet holds the wanted number of sprites.
void add_filler(Content& c, std::size_t target, const SpriteSheet& sheet) {
    constexpr Ground kinds[] = {Ground::Grass, Ground::Sand, Ground::StoneFloor, Ground::Cobblestone,
                                Ground::Wood, Ground::Lava, Ground::Water, Ground::Gravel};
    std::uint32_t id = 6000;
    // A tile has 4 x 2 patterns and 4 phases, 32 pictures, so the loop ends when a whole tile
    // might no longer fit under the target. The id is 32 bits wide so that it can step past 0xFFFF
    // and end the loop; 16 bits would wrap to 0.
    while (sheet.size() + 32 <= target && id <= 0xFFFF) {
        const Ground kind = kinds[id % std::size(kinds)];
        ThingDef& t = c.item(static_cast<std::uint16_t>(id), fmt::format("filler tile {}", id),
                             Dims{.px = 4, .py = 2, .phases = 4}, [kind, id](Image& img, const Frame& f) {
                                 // Eight numbers per id keep the patterns of neighbouring tiles
                                 // apart: id 6000 uses 48000 to 48007 and id 6001 starts at 48008.
                                 paint_ground(img, kind, static_cast<int>(id * 8 + static_cast<std::uint32_t>(f.y * 4 + f.x)), f.phase);
                             });
        t.set(kemu::dat::flag::ground).set(kemu::dat::flag::animate_always);
        t.ground_speed = 150;
        ++id;
    }
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return std::unexpected(fmt::format("{}: {}", path.parent_path().string(), ec.message()));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so this one check covers a failed open, write or
    // flush.
    out.close();
    if (!out) return std::unexpected(fmt::format("{}: write failed", path.string()));
    return {};
}

std::string_view as_chars(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

GeneratedThings generate_things(SetSize size, std::size_t large_sprite_target) {
    SpriteSheet sheet;
    Content content(sheet, size == SetSize::Small);
    add_terrain(content);
    add_nature(content);
    add_furnishings(content);
    add_carried_items(content);
    add_outfits(content);
    add_effects(content);
    add_missiles(content);
    if (size == SetSize::Large) add_filler(content, std::min<std::size_t>(large_sprite_target, 0xFFFF), sheet);

    GeneratedThings out;
    // Encoding comes after the last family, because the sheet keeps growing until then.
    out.dat = encode_dat(content.finish(dat_signature));
    out.spr = sheet.encode(spr_signature);
    out.id_table = content.id_table();
    out.sprite_count = sheet.size();
    return out;
}

std::expected<void, std::string> write_assets(const std::filesystem::path& root, const AssetOptions& options) {
    const GeneratedThings things = generate_things(options.size, options.large_sprite_target);
    const std::filesystem::path dir = root / "things" / "800";
    if (auto r = write_file(dir / "Velka.dat", as_chars(things.dat)); !r) return r;
    if (auto r = write_file(dir / "Velka.spr", as_chars(things.spr)); !r) return r;
    if (auto r = write_file(dir / "catalog.txt", things.id_table); !r) return r;

    // The login server: a host line and a port line. The update check's site: one https:// line.
    if (auto r = write_file(root / "server.cfg", options.login_host + "\n" + options.login_port + "\n"); !r) return r;
    if (auto r = write_file(root / "update.cfg", options.update_site + "\n"); !r) return r;

    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"}) {
        std::error_code ec;
        std::filesystem::create_directories(root / "fonts", ec);
        // Without overwrite_existing a second run into the same directory would fail here. If the
        // fonts directory could not be created, the copy fails and reports it.
        std::filesystem::copy_file(options.font_dir / font, root / "fonts" / font,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return std::unexpected(fmt::format("{}: {}", (options.font_dir / font).string(), ec.message()));
    }

    for (const auto& writer : art_writers()) {
        if (auto r = writer.write(root); !r) return std::unexpected(fmt::format("{}: {}", writer.name, r.error()));
    }
    return {};
}

}  // namespace kemu::assetgen
