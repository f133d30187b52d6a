// The cyclopedia window's pictures ("cyclopedia/..."): the file list is the client's own loading list, so
// every picture it looks for is drawn here. Each kind of picture has its own size and look.

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "assetgen/art_canvas.hpp"
#include "client/app/cyclopedia/cyclopedia_art.hpp"

namespace kemu::assetgen::art {

namespace {


bool ends_with(std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail; }

// A tab's picture while it is shown ("_on"): its icon lit.
Canvas shown_tab_icon(std::size_t index) {
    Canvas c(32, 32);
    icon_badge(c, 0, 0, 32, palette(index));
    draw_motif(c, motif_for(index), 16, 16, 10, palette(index));
    return c;
}

// A tab that is not shown ("_off") is a strip of two 34 px rows, the tab's whole face each: the icon greyed, then
// the same icon half lit on a lighter plate with a bright rim, which the tab shows while the pointer is over it.
Canvas tab_strip(std::size_t index) {
    constexpr int side = 34;
    Canvas c(side, 2 * side);
    for (const bool hovered : {false, true}) {
        const float top = hovered ? side : 0;
        const Rgba colour = mix(palette(index), rgb(110, 110, 110), hovered ? 0.3f : 0.7f);
        c.rect(0, top, side, side, hovered ? rgb(58, 56, 64) : rgb(26, 26, 30));
        if (hovered) {
            c.rect(0, top, side, 1, rgb(150, 146, 136));
            c.rect(0, top + side - 1, side, 1, rgb(150, 146, 136));
            c.rect(0, top, 1, side, rgb(150, 146, 136));
            c.rect(side - 1, top, 1, side, rgb(150, 146, 136));
        }
        icon_badge(c, 1, top + 1, 32, colour);
        if (hovered) c.rect(2, top + 3, 30, 29, rgb(52, 50, 56));
        draw_motif(c, motif_for(index), 17, top + 17, 10, colour);
    }
    return c;
}

Canvas bar(int w, int h, Rgba colour) {
    Canvas c(w, h);
    c.rect(0, 0, static_cast<float>(w), static_cast<float>(h), colour);
    c.rect(0, 0, static_cast<float>(w), 1, mix(colour, rgb(255, 255, 255), 0.4f));
    c.rect(0, static_cast<float>(h - 1), static_cast<float>(w), 1, mix(colour, rgb(0, 0, 0), 0.4f));
    return c;
}

Canvas pictogram(int side, Motif motif, Rgba colour) {
    Canvas c(side, side);
    const float half = static_cast<float>(side) / 2;
    draw_motif(c, motif, half, half, half - 1.5f, colour);
    return c;
}

Canvas framed_button(int w, int h, Rgba face, Motif glyph) {
    Canvas c(w, h);
    c.rect(0, 0, static_cast<float>(w), static_cast<float>(h), rgb(12, 10, 8));
    c.rect(1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), face);
    draw_motif(c, glyph, static_cast<float>(w) / 2, static_cast<float>(h) / 2, static_cast<float>(h) / 2 - 4, rgb(230, 220, 200));
    return c;
}

// A grade card shows its grade plate at (29, 4), the charm it holds at (41, 16), and on the selected grade the
// border at (28, 3): the plate is 46 px square, centred in the 104 px card, with its socket one pixel round the
// 32 px charm, and the border goes one pixel round the plate.
constexpr int grade_side = 46, charm_inset = 12, charm_side = 32;

// Grade n: a dark plate in the grade's colour holding the charm in its socket, n diamonds in the band above the
// socket and n bars in the band left of it.
Canvas grade_plate(int n) {
    static constexpr Rgba colours[] = {rgb(176, 116, 64), rgb(170, 178, 190), rgb(226, 190, 80)};
    const Rgba colour = colours[std::clamp(n, 1, 3) - 1];
    const float side = grade_side, socket = charm_inset - 1, socket_side = charm_side + 2;
    Canvas c(grade_side, grade_side);
    c.rect(0, 0, side, side, mix(colour, rgb(0, 0, 0), 0.55f));
    c.rect(1, 1, side - 2, side - 2, rgb(38, 34, 46));
    c.rect(socket, socket, socket_side, socket_side, rgb(18, 16, 24));
    for (int k = 0; k < n; ++k) {
        const float along = socket + socket_side / 2 + 9.0f * (static_cast<float>(k) - static_cast<float>(n - 1) / 2);
        draw_motif(c, Motif::Diamond, along, static_cast<float>(charm_inset) / 2, 3.5f, colour);
        c.rect(3, along - 1, static_cast<float>(charm_inset) - 6, 2, colour);
    }
    return c;
}

// The picture for one file of the list: its kind follows from its name.
Canvas picture(std::string_view name, std::size_t index) {
    const bool is_class = std::find(vandel::app::cyclopedia::bestiary_class_keys.begin(), vandel::app::cyclopedia::bestiary_class_keys.end(), name) != vandel::app::cyclopedia::bestiary_class_keys.end();
    const bool is_charm = std::find(vandel::app::cyclopedia::charm_keys.begin(), vandel::app::cyclopedia::charm_keys.end(), name) != vandel::app::cyclopedia::charm_keys.end();
    if (ends_with(name, "_on")) return shown_tab_icon(index / 2);
    if (ends_with(name, "_off")) return tab_strip(index / 2);
    if (is_class) {
        // A creature class: a large plate with its own pictogram.
        Canvas c(48, 48);
        icon_badge(c, 0, 0, 48, palette(index));
        draw_motif(c, motif_for(index), 24, 24, 16, palette(index));
        return c;
    }
    if (is_charm) {
        // A charm rune: a round stone with its sign.
        Canvas c(32, 32);
        c.disc(16, 16, 15, rgb(70, 64, 84));
        c.disc(16, 16, 13, rgb(44, 40, 56));
        draw_motif(c, motif_for(index + 3), 16, 16, 8, palette(index + 2));
        return c;
    }
    if (name == "bestiary/fill") return bar(4, 8, rgb(196, 120, 30));
    if (name == "bestiary/progressbar-orange-small") return bar(64, 8, rgb(230, 140, 40));
    if (name == "bestiary/barra") return bar(64, 8, rgb(30, 28, 26));
    if (name == "progress-separator") return bar(1, 8, rgb(10, 10, 10));
    if (name == "bestiary/undefined_item") return pictogram(32, Motif::Question, rgb(150, 150, 160));
    if (name == "inactive" || name == "active") return pictogram(12, Motif::Disc, name == "active" ? rgb(80, 200, 80) : rgb(90, 90, 90));
    if (name == "icon_star_dark" || name == "icon_star_active")
        return pictogram(12, Motif::Star, name == "icon_star_active" ? rgb(250, 210, 60) : rgb(70, 66, 60));
    if (name.find("arrow") != std::string_view::npos) {
        const bool left = name.starts_with("left");
        const bool disabled = ends_with(name, "disabled");
        return pictogram(16, left ? Motif::ArrowLeft : Motif::ArrowRight, disabled ? rgb(90, 90, 90) : rgb(220, 200, 150));
    }
    if (name == "icon-goldcoin") return pictogram(12, Motif::Disc, rgb(230, 190, 50));
    if (name == "button_clear_search") return pictogram(12, Motif::Cross, rgb(210, 200, 190));
    if (name == "checkbox") {
        Canvas c(12, 12);
        c.rect(0, 0, 12, 12, rgb(12, 10, 8));
        c.rect(1, 1, 10, 10, rgb(60, 56, 50));
        return c;
    }
    if (name == "checkmark-icon") {
        Canvas c(12, 12);
        c.line(2, 6, 5, 9, 2, rgb(90, 210, 90));
        c.line(5, 9, 10, 2, 2, rgb(90, 210, 90));
        return c;
    }
    if (name.starts_with("button_back")) {
        const Rgba face = ends_with(name, "disabled") ? rgb(56, 54, 52) : ends_with(name, "pressed") ? rgb(52, 46, 40) : rgb(86, 76, 62);
        return framed_button(48, 20, face, Motif::ArrowLeft);
    }
    if (name.starts_with("grade") && name.size() == 6) return grade_plate(name.back() - '0');
    if (name == "charms/grade_border") {
        // The selected grade's gold frame, one pixel round the grade plate and over its rim: clear of the charm.
        Canvas c(grade_side + 2, grade_side + 2);
        const int n = grade_side + 2;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (x < 2 || y < 2 || x >= n - 2 || y >= n - 2) c.blend(x, y, rgb(214, 178, 86));
        return c;
    }
    // Statistic, element, category, bonus and tracker icons.
    return pictogram(16, motif_for(index), palette(index));
}

}  // namespace

std::expected<void, std::string> write_cyclopedia_art(const std::filesystem::path& root) {
    vandel::app::cyclopedia::CyclopediaArt names_only;
    std::size_t index = 0;
    std::expected<void, std::string> result;
    vandel::app::cyclopedia::for_each_picture(names_only, [&](std::string_view name, vandel::app::cyclopedia::Art&) {
        if (!result) return;
        result = picture(name, index++).save_png(root / "cyclopedia" / (std::string(name) + ".png"));
    });
    return result;
}

}  // namespace kemu::assetgen::art
