#pragma once
// The cyclopedia window's pictures: tab icons, bestiary class pictures, statistic and element icons,
// progress parts, stars, arrows, charm pictures, grade marks and buttons, 88 PNG files of the folder
// "cyclopedia". Loaded whenever the window is resumed; an absent picture only changes the look.

#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "client/chrome/pixel_art.hpp"

namespace vandel::app::cyclopedia {

// The bestiary's creature classes in the order their cards appear; each picture is named by its key.
inline constexpr std::array<std::string_view, 21> bestiary_class_keys{
    "beast",     "bird",   "construct", "crawler", "deep_one", "drake",   "elemental",
    "fiend",     "fungus", "giant",     "goblinoid", "humanoid", "insect", "ooze",
    "phantom",   "plant",  "reptile",   "rodent",  "spirit",   "undead",  "wildfolk",
};

// The charms in their enumeration's order; each picture is named by its key, directly under "cyclopedia".
inline constexpr std::array<std::string_view, 18> charm_keys{
    "ember_brand", "frost_bite",  "storm_call", "venom_fang",  "stone_skin", "soul_drain",
    "life_leech",  "mana_leech",  "swift_step", "iron_will",   "keen_eye",   "last_stand",
    "hunter_mark", "night_veil",  "sun_ward",   "tide_turn",   "bone_shatter", "echo_strike",
};

using Art = std::optional<chrome::PixelArt>;

struct BestiaryArt {
    std::array<Art, 2> tab;                    // bestiary_off, bestiary_on
    std::array<Art, 21> classes;               // by bestiary_class_keys
    std::array<Art, 5> progress;               // fill, orange bar, track, undefined item, separator
    std::array<Art, 4> statistics;             // hitpoints, experience, speed, armor
    std::array<Art, 6> elements;               // physical, fire, energy, earth, lifedrain, drown
    std::array<Art, 2> activity;               // inactive, active
    std::array<Art, 2> stars;                  // dark, active
    Art bonus_points;
    std::array<Art, 4> arrows;                 // left, left disabled, right, right disabled
    Art tracker;
};

struct CharmsArt {
    std::array<Art, 2> tab;                    // charms_off, charms_on
    std::array<Art, 18> charms;                // by charm_keys
    std::array<Art, 3> categories;             // major, minor, echoes
    std::array<Art, 3> grades;                 // grade1 to grade3
    Art grade_border;

    // The picture of a charm named by its key exactly as written; none for any other text.
    const chrome::PixelArt* rune(std::string_view key) const;
};

struct CyclopediaArt {
    std::array<Art, 2> items_tab;
    std::array<Art, 2> archive_tab;
    BestiaryArt bestiary;
    CharmsArt charms;
    std::array<Art, 2> houses_tab;
    Art gold_coin;
    Art clear_search;
    Art check_box;
    Art check_mark;
    std::array<Art, 3> back_button;            // normal, disabled, pressed
};

// Calls visit(name, slot) for every picture in loading order; `name` is the file's path below "cyclopedia"
// without ".png". The loader and the asset generator share this one list.
template <typename Visit>
void for_each_picture(CyclopediaArt& art, Visit&& visit) {
    const auto each = [&](auto& slots, std::initializer_list<std::string_view> names) {
        std::size_t i = 0;
        for (const auto name : names) visit(name, slots[i++]);
    };
    each(art.items_tab, {"items_off", "items_on"});
    each(art.archive_tab, {"magical_off", "magical_on"});
    auto& b = art.bestiary;
    each(b.tab, {"bestiary_off", "bestiary_on"});
    for (std::size_t i = 0; i < bestiary_class_keys.size(); ++i) visit(bestiary_class_keys[i], b.classes[i]);
    each(b.progress, {"bestiary/fill", "bestiary/progressbar-orange-small", "bestiary/barra",
                      "bestiary/undefined_item", "progress-separator"});
    each(b.statistics, {"hitpoints", "experience", "speed", "armor"});
    each(b.elements, {"physical", "fire", "energy", "earth", "lifedrain", "drown"});
    each(b.activity, {"inactive", "active"});
    each(b.stars, {"icon_star_dark", "icon_star_active"});
    visit("bestiary/icons/monster-icon-bonuspoints", b.bonus_points);
    each(b.arrows, {"left-arrow", "left-arrow-disabled", "right-arrow", "right-arrow-disabled"});
    visit("icon-bestiarytracker-widget", b.tracker);
    auto& c = art.charms;
    each(c.tab, {"charms/charms_off", "charms/charms_on"});
    for (std::size_t i = 0; i < charm_keys.size(); ++i) visit(charm_keys[i], c.charms[i]);
    each(c.categories, {"charms/major", "charms/minor", "charms/echoes"});
    each(c.grades, {"grade1", "grade2", "grade3"});
    visit("charms/grade_border", c.grade_border);
    each(art.houses_tab, {"houses_off", "houses_on"});
    visit("icon-goldcoin", art.gold_coin);
    visit("button_clear_search", art.clear_search);
    visit("checkbox", art.check_box);
    visit("checkmark-icon", art.check_mark);
    each(art.back_button, {"button_back", "button_back_disabled", "button_back_pressed"});
}

// Every picture from "cyclopedia/<name>.png"; one that cannot be read or decoded stays absent, silently.
CyclopediaArt load_cyclopedia_art(const std::filesystem::path& assets);

}  // namespace vandel::app::cyclopedia
