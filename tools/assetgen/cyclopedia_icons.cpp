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

// A tab icon: lit when `on`, greyed otherwise.
Canvas tab_icon(std::size_t index, bool on) {
    Canvas c(32, 32);
    const Rgba colour = on ? palette(index) : mix(palette(index), rgb(110, 110, 110), 0.7f);
    icon_badge(c, 0, 0, 32, colour);
    draw_motif(c, motif_for(index), 16, 16, 10, colour);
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

// The picture for one file of the list: its kind follows from its name.
Canvas picture(std::string_view name, std::size_t index) {
    const bool is_class = std::find(vandel::app::cyclopedia::bestiary_class_keys.begin(), vandel::app::cyclopedia::bestiary_class_keys.end(), name) != vandel::app::cyclopedia::bestiary_class_keys.end();
    const bool is_charm = std::find(vandel::app::cyclopedia::charm_keys.begin(), vandel::app::cyclopedia::charm_keys.end(), name) != vandel::app::cyclopedia::charm_keys.end();
    if (ends_with(name, "_off") || ends_with(name, "_on")) return tab_icon(index / 2, ends_with(name, "_on"));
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
    if (name.starts_with("grade") && name.size() == 6) {
        // Grade n: n small diamonds.
        Canvas c(24, 10);
        const int n = name.back() - '0';
        for (int k = 0; k < n; ++k) draw_motif(c, Motif::Diamond, 4.0f + 8.0f * static_cast<float>(k), 5, 3.5f, rgb(120, 200, 240));
        return c;
    }
    if (name == "charms/grade_border") {
        // A two-pixel gold frame around a charm picture; the inside stays clear.
        Canvas c(34, 34);
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 34; ++x)
                if (x < 2 || y < 2 || x >= 32 || y >= 32) c.blend(x, y, rgb(180, 150, 80));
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
