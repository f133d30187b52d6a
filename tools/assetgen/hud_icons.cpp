// The HUD's small pictures: the condition icons ("states"), the combat-mode buttons ("combatmodes"), the VIP markers ("viplist/icons.png"), the
// twenty map-mark icons ("mapmarks") and the three button faces ("ui/button.png").

#include <fmt/format.h>

#include "assetgen/art_canvas.hpp"
#include "client/app/panels/condition_icons.hpp"

namespace kemu::assetgen::art {

std::expected<void, std::string> write_condition_icons(const std::filesystem::path& root) {
    struct Look {
        Motif motif;
        Rgba colour;
    };
    // One per condition row, in row order; the colours follow the HUD's letter fallbacks.
    const Look looks[] = {
        {Motif::Drop, rgb(60, 160, 60)},      {Motif::Flame, rgb(230, 120, 32)},  {Motif::Bolt, rgb(240, 220, 60)},
        {Motif::Bubbles, rgb(190, 140, 80)},  {Motif::Ring, rgb(64, 160, 220)},   {Motif::ArrowDown, rgb(192, 64, 64)},
        {Motif::ArrowUp, rgb(220, 200, 64)},  {Motif::Swords, rgb(190, 190, 204)}, {Motif::Bubbles, rgb(80, 140, 230)},
        {Motif::Cross, rgb(210, 48, 48)},     {Motif::Shield, rgb(64, 176, 96)},
    };
    static_assert(std::size(looks) == vandel::app::panels::condition_rows.size());
    for (std::size_t row = 0; row < std::size(looks); ++row) {
        Canvas c(32, 32);
        icon_badge(c, 0, 0, 32, looks[row].colour);
        draw_motif(c, looks[row].motif, 16, 16, 10, looks[row].colour);
        const auto file = root / "states" / vandel::app::panels::condition_rows[row].icon_file;
        if (auto r = c.save_png(file); !r) return r;
    }
    return {};
}

std::expected<void, std::string> write_combat_mode_art(const std::filesystem::path& root) {
    // Offensive, balanced, defensive, chase and safe fight: a strip of two 20 x 20 frames, normal then lit.
    struct Look {
        const char* file;
        Motif motif;
        Rgba colour;
    };
    const Look looks[] = {
        {"fightoffensive.png", Motif::Swords, rgb(220, 80, 60)}, {"fightbalanced.png", Motif::Diamond, rgb(220, 200, 80)},
        {"fightdefensive.png", Motif::Shield, rgb(90, 140, 230)}, {"chasemode.png", Motif::ArrowRight, rgb(110, 200, 110)},
        {"safefight.png", Motif::Lock, rgb(200, 200, 210)},
    };
    for (const auto& look : looks) {
        Canvas c(40, 20);
        icon_badge(c, 0, 0, 20, rgb(70, 66, 58));
        draw_motif(c, look.motif, 10, 10, 6, mix(look.colour, rgb(60, 60, 60), 0.5f));
        icon_badge(c, 20, 0, 20, look.colour);
        draw_motif(c, look.motif, 30, 10, 6, look.colour);
        if (auto r = c.save_png(root / "combatmodes" / look.file); !r) return r;
    }
    return {};
}

std::expected<void, std::string> write_vip_icons(const std::filesystem::path& root) {
    // Cell 0 means "no marker" and stays empty; cells 1 to 10 are markers of their own shape and colour.
    constexpr int side = 12;
    Canvas c(side * 11, side);
    const Motif shapes[] = {Motif::Heart, Motif::Star, Motif::Disc, Motif::Diamond, Motif::Square,
                            Motif::Shield, Motif::Crescent, Motif::Flame, Motif::Drop, Motif::Bolt};
    for (int i = 1; i <= 10; ++i)
        draw_motif(c, shapes[i - 1], side * i + 6.0f, 6.0f, 4.5f, palette(static_cast<std::size_t>(i)));
    return c.save_png(root / "viplist" / "icons.png");
}

std::expected<void, std::string> write_map_mark_icons(const std::filesystem::path& root) {
    for (std::size_t i = 0; i < 20; ++i) {
        Canvas c(11, 11);
        draw_motif(c, motif_for(i), 5.5f, 5.5f, 4.5f, palette(i * 3 + 1));
        if (auto r = c.save_png(root / "mapmarks" / fmt::format("flag{}.png", i)); !r) return r;
    }
    return {};
}

namespace {

// A raised (or, pressed, sunken) square face.
void button_face(Canvas& c, float x, float y, float w, float h, Rgba face, bool pressed) {
    const Rgba lit = mix(face, rgb(255, 255, 255), 0.35f);
    const Rgba shade = mix(face, rgb(0, 0, 0), 0.5f);
    c.rect(x, y, w, h, rgb(12, 10, 8));
    c.rect(x + 1, y + 1, w - 2, h - 2, pressed ? shade : lit);
    c.rect(x + 2, y + 2, w - 3, h - 3, pressed ? lit : shade);
    c.rect(x + 2, y + 2, w - 4, h - 4, face);
}

}  // namespace

std::expected<void, std::string> write_window_buttons(const std::filesystem::path& root) {
    // "ui/button.png": normal, hovered and pressed faces of 22 x 23, one under the other.
    Canvas button(22, 69);
    const Rgba faces[] = {rgb(72, 66, 58), rgb(96, 88, 76), rgb(60, 55, 48)};
    for (int k = 0; k < 3; ++k) button_face(button, 0, 23.0f * k, 22, 23, faces[k], k == 2);
    return button.save_png(root / "ui" / "button.png");
}

}  // namespace kemu::assetgen::art
