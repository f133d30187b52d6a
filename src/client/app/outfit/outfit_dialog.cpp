/*
 * Holds the state of the outfit dialog and the rules that turn it into a look, with no access to
 * network or storage. A server window is copied into a state whose choices point at what the
 * character wears now; messages and presets then change these choices, and chosen_look resolves
 * them into the values to send. Outfits are chosen by index, while mounts and extras use a counter
 * where 0 means none. Scroll positions may be stale after a list shrinks, so they are clamped
 * where they are read. At the end, outfit_key gathers which rows are on show.
 */
#include "client/app/outfit/outfit_dialog.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"
#include "client/app/outfit/outfit_msg.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::outfit {

namespace {

using Entries = std::vector<kemu::game::OutfitListEntry>;

// The choice counter for `value` in `list` (0 for none, 1 + index when offered), putting a "Current" entry
// in front when the value is not offered.
std::size_t choose_id(Entries& list, std::uint16_t value) {
    if (value == 0) return 0;
    const auto it = std::ranges::find(list, value, &kemu::game::OutfitListEntry::id);
    if (it != list.end()) return 1 + static_cast<std::size_t>(it - list.begin());
    // With ids 5 and 9 in the list, value 9 gives 2, while value 7 is put in front and gives 1.
    // The insert shifts the other entries, so a counter taken earlier for this list would be off
    // by one.
    list.insert(list.begin(), kemu::game::OutfitListEntry{value, "Current"});
    return 1;
}

std::size_t choose_name(Entries& list, const std::string& name) {
    if (name.empty()) return 0;
    const auto it = std::ranges::find(list, name, &kemu::game::OutfitListEntry::name);
    if (it != list.end()) return 1 + static_cast<std::size_t>(it - list.begin());
    // The id is 0 because entries of this list are matched and sent by name.
    list.insert(list.begin(), kemu::game::OutfitListEntry{0, name});
    return 1;
}

// The entry a choice counter names, if in range.
const kemu::game::OutfitListEntry* chosen(const Entries& list, std::size_t choice) {
    // Counter 0 and counters past the end give null. The pointer goes into the list, so it holds
    // only until the list changes.
    return choice >= 1 && choice <= list.size() ? &list[choice - 1] : nullptr;
}

}  // namespace

OutfitDialogState OutfitDialogState::from_window(const kemu::game::OutfitWindow& window, kemu::base::SteadyTime now) {
    const auto& current = window.current;
    OutfitDialogState s;
    // The lists are copied because a worn look that is not offered gets inserted into them.
    s.outfits = window.outfits;
    const auto it = std::ranges::find(s.outfits, current.look_type, &kemu::game::OutfitChoice::look_type);
    if (it != s.outfits.end()) {
        s.selected_outfit = static_cast<std::size_t>(it - s.outfits.begin());
    } else {
        // The entry carries the worn addons as its offered ones; with none, the mask in
        // chosen_look would strip them from an unchanged look.
        s.outfits.insert(s.outfits.begin(), kemu::game::OutfitChoice{current.look_type, "Current", current.addons});
        s.selected_outfit = 0;
    }
    s.mounts = window.lists[0];
    s.extras_1 = window.lists[1];
    s.extras_2 = window.lists[2];
    s.extra_names = window.lists[3];
    s.mount_choice = choose_id(s.mounts, current.extra_looks[0]);
    s.extra_1_choice = choose_id(s.extras_1, current.extra_looks[1]);
    s.extra_2_choice = choose_id(s.extras_2, current.extra_looks[2]);
    s.extra_name_choice = choose_name(s.extra_names, current.look_text);
    s.current_look = current.look_type;
    s.colours = {current.head, current.body, current.legs, current.feet};
    s.addons = current.addons;
    // Kept apart from the mount choice: chosen_look sends a mount only when one is chosen and this
    // is set.
    s.mounted = current.extra_looks[0] != 0;
    s.opened = now;
    return s;
}

// The offered lists and the chosen look come from the new window, while the view settings, the
// presets and the opening time carry over. Fields not copied here, such as the search, start
// afresh.
void OutfitDialogState::rebuild(const kemu::game::OutfitWindow& window, kemu::base::SteadyTime now) {
    OutfitDialogState next = from_window(window, now);
    next.selected_preset = selected_preset;
    next.presets = std::move(presets);
    next.rename = std::move(rename);
    next.opened = opened;
    next.preset_scroll = preset_scroll;
    next.show_floor = show_floor;
    next.animate = animate;
    next.presets_page = presets_page;
    next.facing = facing;
    *this = std::move(next);
}

// Returns indices into outfits, not entries, so a row still names the right outfit while a filter
// is on. Case and outer spaces do not count, and a blank search shows everything.
std::vector<std::size_t> OutfitDialogState::visible_outfits() const {
    const std::string needle = kemu::ui::widgets::panel::lower_case(kemu::base::trim_unicode(search));
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < outfits.size(); ++i) {
        if (needle.empty() || kemu::ui::widgets::panel::lower_case(outfits[i].name).find(needle) != std::string::npos) {
            shown.push_back(i);
        }
    }
    return shown;
}

std::size_t OutfitDialogState::last_outfit_row() const {
    const std::size_t n = visible_outfits().size();
    // Two outfits share a row and an odd one gets its own: 7 outfits make 4 rows. Two rows are on
    // show, so the last top row is 2.
    const std::size_t rows = n - n / 2;
    return rows >= 2 ? rows - 2 : 0;
}

void OutfitDialogState::scroll_list(bool later) {
    // The test for 0 keeps the unsigned value from wrapping round when scrolling up at the top.
    const std::size_t next = later ? outfit_scroll + 1 : (outfit_scroll == 0 ? 0 : outfit_scroll - 1);
    outfit_scroll = std::min(next, last_outfit_row());
}

std::size_t OutfitDialogState::first_preset_row() const {
    // The size is compared before subtracting, as a list shorter than preset_rows would wrap the
    // unsigned difference.
    return std::min(preset_scroll, presets.size() > preset_rows ? presets.size() - preset_rows : 0);
}

OutfitPreset OutfitDialogState::current_as_preset(std::string name) const {
    const std::uint16_t look = selected_outfit < outfits.size() ? outfits[selected_outfit].look_type : current_look;
    // Addons are stored as toggled, without the outfit's mask; the mount and the extras are not
    // part of a preset.
    return OutfitPreset{std::move(name), look, colours[0], colours[1], colours[2], colours[3], addons};
}

void OutfitDialogState::wear_preset(const OutfitPreset& preset) {
    const auto it = std::ranges::find(outfits, preset.look, &kemu::game::OutfitChoice::look_type);
    // If the preset's outfit is not offered, the selected outfit stays and just the colours and
    // addons are taken over.
    if (it != outfits.end()) selected_outfit = static_cast<std::size_t>(it - outfits.begin());
    colours = {preset.head, preset.body, preset.legs, preset.feet};
    addons = preset.addons;
}

ChosenLook OutfitDialogState::chosen_look() const {
    ChosenLook look;
    if (selected_outfit < outfits.size()) {
        look.look_type = outfits[selected_outfit].look_type;
        // Masked here and not in the state: toggled addons 3 on an outfit offering 1 give 1, and
        // the other bit returns when an outfit that has it is picked.
        look.addons = static_cast<std::uint8_t>(outfits[selected_outfit].addons & addons);
    } else {
        look.look_type = current_look;
    }
    look.colours = colours;
    if (const auto* mount = chosen(mounts, mount_choice); mount && mounted) look.mount = mount->id;
    if (const auto* e = chosen(extras_1, extra_1_choice)) look.extra_1 = e->id;
    if (const auto* e = chosen(extras_2, extra_2_choice)) look.extra_2 = e->id;
    if (const auto* e = chosen(extra_names, extra_name_choice)) look.extra_name = e->name;
    return look;
}

// A region outside 0 to 3 falls back to 0, so the index stays within the four colours.
std::uint8_t& OutfitDialogState::region_colour() { return colours[region >= 1 && region <= 3 ? region : 0]; }
std::uint8_t OutfitDialogState::region_colour() const { return colours[region >= 1 && region <= 3 ? region : 0]; }

// True means the kind belongs to the dialog, not that something changed: an outfit index or colour
// out of range is ignored and still gives true.
bool OutfitDialogState::apply(const OutfitMsg& msg) {
    using Kind = OutfitMsg::Kind;
    switch (msg.kind) {
        // The sum is made in int, so it cannot overflow before the remainder. An arg of 3 turns
        // one step back: from 1 it gives 0, from 0 it gives 3.
        case Kind::RotatePreview: facing = static_cast<std::uint8_t>((facing + msg.arg) % 4); return true;
        case Kind::TogglePreviewFloor: show_floor = !show_floor; return true;
        case Kind::TogglePreviewAnimation: animate = !animate; return true;
        case Kind::ToggleAddon: addons ^= msg.arg; return true;
        case Kind::SelectColourRegion: region = std::min<std::uint8_t>(msg.arg, 3); return true;
        case Kind::PickColour:
            if (msg.arg < palette_size) region_colour() = msg.arg;
            return true;
        case Kind::SelectOutfit:
            if (msg.index < outfits.size()) selected_outfit = static_cast<std::size_t>(msg.index);
            return true;
        case Kind::OutfitTextEdited: return true;
        default: return false;
    }
}

OutfitKey outfit_key(const OutfitDialogState& dialog) {
    OutfitKey key;
    key.presets_page = dialog.presets_page;
    key.preset_count = dialog.presets.size();
    key.selected_outfit = dialog.selected_outfit;
    if (dialog.presets_page) {
        const std::size_t first = dialog.first_preset_row();
        for (std::size_t i = first; i < std::min(first + preset_rows, dialog.presets.size()); ++i) key.shown.push_back(i);
        key.renaming = dialog.rename.has_value();
    } else {
        const auto visible = dialog.visible_outfits();
        const std::size_t rows = visible.size() - visible.size() / 2;
        // The same clamp as last_outfit_row, worked out from the list at hand so that the search
        // filter does not run twice.
        const std::size_t first = std::min(dialog.outfit_scroll, rows >= 2 ? rows - 2 : 0);
        // Two rows of two: with 7 visible outfits and first at 2, k runs from 4 to 6 and three
        // indices are kept.
        for (std::size_t k = 2 * first; k < std::min(2 * first + 4, visible.size()); ++k) key.shown.push_back(visible[k]);
    }
    return key;
}

std::uint16_t facing_text(std::uint8_t facing) {
    // North, East, South, West in the string table.
    constexpr std::uint16_t keys[4] = {297, 298, 299, 300};
    // A facing past 3 gets the text of South, so the array is not read beyond its end.
    return facing < 4 ? keys[facing] : keys[2];
}

}  // namespace vandel::app::outfit
