// The skull icons shown over creatures and the party shields, one 32 x 32 picture per file.

#include <cmath>

#include "assetgen/art_canvas.hpp"

namespace kemu::assetgen::art {

namespace {

// The order of drawing matters: bone shapes first, then the features on top of them, and the
// outline once every shape is in place.
Canvas skull(Rgba bone, Rgba features) {
    Canvas c(32, 32);
    c.ellipse(16, 13, 11.5f, 10.5f, bone);       // cranium
    // Starts at y = 17, above the cranium's lower end at 23.5, so the two join without a gap. The
    // ellipse below rounds off the chin.
    c.rect(10, 17, 12, 9, bone);                  // jaw
    c.ellipse(16, 25.5f, 6, 2.5f, bone);
    c.ellipse(11.5f, 14.5f, 3.3f, 3.8f, features);  // eye sockets
    c.ellipse(20.5f, 14.5f, 3.3f, 3.8f, features);
    c.polygon({{16, 17.5f}, {14.2f, 21}, {17.8f, 21}}, features);  // nose
    for (float x : {12.5f, 15.0f, 17.5f, 20.0f}) c.line(x, 23, x, 27, 1.0f, features);  // teeth
    c.line(11, 23, 21, 23, 1.0f, features);
    c.outline(rgb(10, 10, 10));
    return c;
}

// Lists the corners in order from the top left, across, down the right side to the point and back
// up the left. A larger inset pulls every side inwards around x = 16: inset 2 puts the sides at 6
// and 26 and the point at y = 27.
std::vector<std::pair<float, float>> shield_outline(float inset) {
    std::vector<std::pair<float, float>> pts = {{4 + inset, 3 + inset}, {28 - inset, 3 + inset}, {28 - inset, 15}};
    // The lower sides curve to the point.
    for (int i = 1; i < 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        // The sine grows from 0 to 1 over a quarter turn, moving x from the side to the middle.
        // With inset 0 and t = 0.5 this gives about (19.5, 22). Both end points are added
        // separately, so i skips 0 and 8.
        pts.emplace_back(28 - inset - (12 - inset) * std::sin(t * 1.5708f), 15 + (14 - inset) * t);
    }
    pts.emplace_back(16, 29 - inset);
    // Counts down so that the points climb from the tip; counting up would make the outline cross
    // itself.
    for (int i = 7; i >= 1; --i) {
        const float t = static_cast<float>(i) / 8.0f;
        pts.emplace_back(4 + inset + (12 - inset) * std::sin(t * 1.5708f), 15 + (14 - inset) * t);
    }
    pts.emplace_back(4 + inset, 15);
    return pts;
}

// The white sign on a shield: a band, a cross, or the same cross struck through in red.
enum class Mark { None, WhiteBand, Shared, NotShared };

Canvas shield(Rgba colour, Mark mark) {
    Canvas c(32, 32);
    // The full shape goes down in a darker colour, and the inset shape then covers its middle,
    // leaving the rim visible.
    c.polygon(shield_outline(0), mix(colour, rgb(0, 0, 0), 0.45f));  // rim
    c.polygon(shield_outline(2), colour);
    // Painted before the mark, so the white sign lies on top of the sheen.
    c.polygon({{6, 5}, {16, 5}, {6, 15}}, Rgba{255, 255, 255, 0.25f});  // sheen
    const Rgba white = rgb(250, 250, 250);
    switch (mark) {
        case Mark::None: break;
        case Mark::WhiteBand: c.rect(6, 12, 20, 5, white); break;
        case Mark::Shared:
            c.rect(14, 8, 4, 15, white);
            c.rect(9, 13.5f, 14, 4, white);
            break;
        case Mark::NotShared:
            // The same cross as for Shared; keep both in step so the two icons differ only by the
            // stroke.
            c.rect(14, 8, 4, 15, white);
            c.rect(9, 13.5f, 14, 4, white);
            c.line(8, 23, 24, 7, 3, rgb(200, 30, 30));
            break;
    }
    c.outline(rgb(10, 10, 10));
    return c;
}

}  // namespace

std::expected<void, std::string> write_skull_icons(const std::filesystem::path& root) {
    const Rgba dark = rgb(24, 20, 20);
    const struct {
        const char* file;
        Rgba bone;
        Rgba features;
    } skulls[] = {
        {"skull_yellow.png", rgb(240, 210, 60), dark}, {"skull_green.png", rgb(80, 200, 70), dark},
        {"skull_white.png", rgb(240, 240, 236), dark}, {"skull_red.png", rgb(220, 40, 36), dark},
        {"skull_black.png", rgb(40, 38, 40), rgb(200, 196, 190)}, {"skull_orange.png", rgb(240, 140, 40), dark},
    };
    for (const auto& s : skulls) {
        if (auto saved = skull(s.bone, s.features).save_png(root / "skulls" / s.file); !saved) return saved;
    }
    return {};
}

std::expected<void, std::string> write_shield_icons(const std::filesystem::path& root) {
    const Rgba yellow = rgb(236, 196, 40);
    const Rgba blue = rgb(50, 96, 210);
    const struct {
        const char* file;
        Rgba colour;
        Mark mark;
    } shields[] = {
        {"shield_yellow_white.png", yellow, Mark::WhiteBand}, {"shield_blue_white.png", blue, Mark::WhiteBand},
        {"shield_blue.png", blue, Mark::None},                 {"shield_yellow.png", yellow, Mark::None},
        {"shield_blue_shared.png", blue, Mark::Shared},        {"shield_yellow_shared.png", yellow, Mark::Shared},
        {"shield_blue_not_shared.png", blue, Mark::NotShared}, {"shield_yellow_not_shared.png", yellow, Mark::NotShared},
        {"shield_gray.png", rgb(140, 140, 140), Mark::None},
    };
    for (const auto& s : shields) {
        if (auto saved = shield(s.colour, s.mark).save_png(root / "shields" / s.file); !saved) return saved;
    }
    return {};
}

}  // namespace kemu::assetgen::art
