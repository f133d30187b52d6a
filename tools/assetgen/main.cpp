// assetgen: writes a complete assets directory of our own (type and sprite files, configuration files,
// fonts and art) so the client, the test server and the tests never need game files from elsewhere.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assetgen/asset_set.hpp"
#include "assetgen/png_writer.hpp"
#include "assetgen/preview.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"

namespace {

void usage() {
    std::fputs(
        "usage: assetgen --out DIR [--set small|default|large] [--sprites N] [--fonts DIR]\n"
        "                [--preview PREFIX [--preview-scale N]]\n"
        "  --set      how much to generate (default: default; large adds filler up to N sprites)\n"
        "  --sprites  sprite count of the large set (default 40000, at most 65535)\n"
        "  --fonts    where DejaVuSans*.ttf are copied from (default /usr/share/fonts/truetype/dejavu)\n"
        "  --preview  also write PREFIX-items.png, -outfits.png, -effects.png and -missiles.png\n"
        "  --preview-scale  enlarge the preview pictures N times (default 1)\n",
        stderr);
}

// Loads the type and sprite files back from root, so they must be written before the call. The
// result is the process exit code, and a failure leaves the sheets already written in place.
int preview(const std::filesystem::path& root, const std::string& prefix, int scale) {
    namespace dat = kemu::dat;
    const auto things = dat::load_dat(root / "things/800/Velka.dat");
    // The comma operator prints the message and then yields 1 as the return value; the usage
    // errors in main work the same way with 2.
    if (!things) return std::fprintf(stderr, "assetgen: %s\n", dat::to_string(things.error()).c_str()), 1;
    const auto sprites = dat::spr::load_spr(root / "things/800/Velka.spr");
    if (!sprites) return std::fprintf(stderr, "assetgen: %s\n", dat::spr::to_string(sprites.error()).c_str()), 1;
    // Each name becomes a file suffix, so prefix "out/p" gives "out/p-items.png". The usage text
    // lists these names and has to change with them.
    const std::pair<dat::ThingCategory, const char*> sheets[] = {{dat::ThingCategory::Item, "items"},
                                                                 {dat::ThingCategory::Outfit, "outfits"},
                                                                 {dat::ThingCategory::Effect, "effects"},
                                                                 {dat::ThingCategory::Missile, "missiles"}};
    for (const auto& [category, name] : sheets) {
        const auto written =
            kemu::assetgen::write_png(prefix + "-" + name + ".png", kemu::assetgen::contact_sheet(*things, *sprites, category, scale));
        if (!written) return std::fprintf(stderr, "assetgen: %s\n", written.error().c_str()), 1;
    }
    return 0;
}

}  // namespace

// Exits with 0 on success, 1 when writing or previewing fails and 2 for a bad command line. When
// an option is repeated, the last value wins.
int main(int argc, char** argv) {
    kemu::assetgen::AssetOptions options;
    std::filesystem::path out;
    std::string preview_prefix;
    int preview_scale = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but comes last matches none of the branches and ends in the
        // usage message.
        const bool has_value = i + 1 < argc;
        if (arg == "--out" && has_value) {
            // Advancing i here consumes the value, so the loop does not read it as an option.
            out = argv[++i];
        } else if (arg == "--set" && has_value) {
            const std::string_view v = argv[++i];
            if (v == "small") options.size = kemu::assetgen::SetSize::Small;
            else if (v == "default") options.size = kemu::assetgen::SetSize::Default;
            else if (v == "large") options.size = kemu::assetgen::SetSize::Large;
            else return usage(), 2;
        } else if (arg == "--sprites" && has_value) {
            char* end = nullptr;
            const unsigned long n = std::strtoul(argv[++i], &end, 10);
            // The whole argument must be a number: "12x" leaves end at the x and is refused. Text
            // without digits and a plain 0 are refused too.
            if (!end || *end != '\0' || n == 0) return usage(), 2;
            options.large_sprite_target = n;
        } else if (arg == "--fonts" && has_value) {
            options.font_dir = argv[++i];
        } else if (arg == "--preview" && has_value) {
            preview_prefix = argv[++i];
        } else if (arg == "--preview-scale" && has_value) {
            preview_scale = std::atoi(argv[++i]);
            // atoi gives 0 for text that does not start with a number, so the lower bound also
            // catches that case.
            if (preview_scale < 1 || preview_scale > 8) return usage(), 2;
        } else {
            return usage(), 2;
        }
    }
    // Checked after the loop because options may come in any order; --out is the only mandatory
    // one.
    if (out.empty()) return usage(), 2;

    // Has to finish before the preview, which reads its input from the same directory.
    if (const auto written = kemu::assetgen::write_assets(out, options); !written) {
        std::fprintf(stderr, "assetgen: %s\n", written.error().c_str());
        return 1;
    }
    // Without a prefix no preview is made, and a given scale has no effect.
    if (!preview_prefix.empty()) return preview(out, preview_prefix, preview_scale);
    return 0;
}
