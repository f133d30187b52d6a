#pragma once
// The outfit dialog: the player's choice of look among what the server offers (outfit, four palette colours,
// addons, mount and the extra looks), the search and scrolling of the outfit page, the preset page's place,
// and the look it sends back. Plain data built from the server's outfit window; the outfit feature
// (app/outfit/outfit_feature.hpp) holds it, sends and saves. UI thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "client/app/outfit/presets.hpp"
#include "game/game_state.hpp"

namespace vandel::app::outfit {

struct OutfitMsg;

// The outfit palette's size; a colour index past it changes nothing.
inline constexpr std::uint8_t palette_size = 133;

// The look sent with the set-outfit command: addons already masked by what the chosen outfit offers.
struct ChosenLook {
    std::uint16_t look_type = 0;
    std::array<std::uint8_t, 4> colours{};  // head, body, legs, feet
    std::uint8_t addons = 0;
    std::uint16_t mount = 0;
    std::uint16_t extra_1 = 0;
    std::uint16_t extra_2 = 0;
    std::string extra_name;
    bool operator==(const ChosenLook&) const = default;
};

struct OutfitDialogState {
    std::optional<std::size_t> selected_preset;
    std::vector<kemu::game::OutfitChoice> outfits;
    std::vector<kemu::game::OutfitListEntry> mounts, extras_1, extras_2, extra_names;
    std::string search;  // at most 32 characters
    std::vector<OutfitPreset> presets;
    std::optional<std::string> rename;  // the rename field's text while renaming
    kemu::base::SteadyTime opened{};    // the preview's animation clock starts here
    std::size_t selected_outfit = 0;
    // 0 none, k entry k-1 of the matching list.
    std::size_t mount_choice = 0, extra_1_choice = 0, extra_2_choice = 0, extra_name_choice = 0;
    std::size_t outfit_scroll = 0;  // first row (of two outfits) shown
    std::size_t preset_scroll = 0;
    std::uint16_t current_look = 0;
    bool mounted = false;
    bool show_floor = false;
    bool animate = false;
    bool presets_page = false;
    std::array<std::uint8_t, 4> colours{};  // head, body, legs, feet
    std::uint8_t addons = 0;
    std::uint8_t region = 0;  // palette target: 0 head, 1 body, 2 legs, 3 feet
    std::uint8_t facing = 2;  // 0 north, 1 east, 2 south, 3 west

    // A fresh dialog for the window. The current look, mount, extras and extra name are always selectable:
    // a list that lacks one gets a "Current" entry in front.
    static OutfitDialogState from_window(const kemu::game::OutfitWindow& window, kemu::base::SteadyTime now);
    // A newer window replaces the lists and the choice but keeps the player's place (page, presets, facing,
    // preview switches, animation clock).
    void rebuild(const kemu::game::OutfitWindow& window, kemu::base::SteadyTime now);
    // Indexes of `outfits` whose name holds the trimmed search text, ignoring case; all when it is blank.
    std::vector<std::size_t> visible_outfits() const;
    // The outfit page's last possible first row (two outfits a row, two rows a page).
    std::size_t last_outfit_row() const;
    // One row towards later (or earlier) rows, within the page's range.
    void scroll_list(bool later);
    // The preset page's first row used (the stored one clamped to the list).
    std::size_t first_preset_row() const;
    // The look type and colours a new or overwritten preset takes from the current choice.
    OutfitPreset current_as_preset(std::string name) const;
    // Puts a preset's look on: its outfit when offered (else the selection stays), colours and addons.
    void wear_preset(const OutfitPreset& preset);
    // What Apply sends: the chosen outfit with only the addons it offers (the current look without addons
    // when the selection is out of range), the mount while mounted, the extras by their choices.
    ChosenLook chosen_look() const;
    // The effect of a message that needs nothing beyond the dialog (rotate, switches, addons, region,
    // colour, outfit selection, scrolling); false for every other kind.
    bool apply(const OutfitMsg& msg);
    // The palette colour being edited (region 1 body, 2 legs, 3 feet, any other head).
    std::uint8_t& region_colour();
    std::uint8_t region_colour() const;
};

// What gives the outfit window its structure; the window is rebuilt when it changes, and everything else
// reaches the widgets through their bindings.
struct OutfitKey {
    bool presets_page = false;
    bool renaming = false;
    std::vector<std::size_t> shown;  // outfit indexes (Outfits page) or preset indexes (Presets page)
    std::size_t preset_count = 0;
    std::size_t selected_outfit = 0;
    bool operator==(const OutfitKey&) const = default;
};
OutfitKey outfit_key(const OutfitDialogState& dialog);

// The facing label's text key: North, East, South or West ("South" for anything else).
std::uint16_t facing_text(std::uint8_t facing);

}  // namespace vandel::app::outfit
