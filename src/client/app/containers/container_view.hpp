#pragma once
// What a docked container window shows, worked out without the application: its title, its pager text, the
// height and scroll of its slot grid, and the key its root is rebuilt from. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/color.hpp"
#include "ui/art.hpp"

namespace kemu::game {
struct ContainerState;
}

namespace vandel::app::containers {

// Cell pitch (a 32 px slot and a 2 px gap), cells a row, the title band with margins, the pager band.
inline constexpr float cell_pitch = 34.0f;
inline constexpr std::uint32_t cells_per_row = 5;
inline constexpr float title_band = 24.0f;
inline constexpr float pager_band = 22.0f;
// The title strip, all a collapsed window shows: 18 px at 100 %, taller with the title's text size.
float title_bar();

// "brown bag of the dead" → "Brown Bag of the Dead": small words after the first stay lower-case; every word
// (empty ones between two spaces included) keeps its place.
std::string container_title(std::string_view name);

// The item reference of the picture before a window's title: the container item (count 1), but for the three
// loot pouches, which show their own pouch art (reference kind 2) when the world names the window after them.
std::uint64_t title_picture(std::string_view name, std::uint16_t item);

// More items than one page holds.
bool is_paged(const kemu::game::ContainerState& c);
// Rows of the slot grid: at least one, five cells each, of at most 255 slots.
std::uint32_t slot_rows(std::uint16_t capacity);
// The window's full height: title band, every row, and the pager when paged.
float natural_height(std::uint16_t capacity, bool paged);
// "Page 2 of 3", "Page 2" when the count is not known; none for a container on one page.
std::optional<std::string> pager_text(const kemu::game::ContainerState& c);

// The pager's arrow: "cyclopedia/icon-left-arrow.png" (enabled) or "icon-left-arrow-disabled.png" of the
// assets directory, mirrored into a right arrow; none when the file is missing or does not decode. Each is
// read once and kept.
std::optional<kemu::ui::art::PixelArt> pager_art(bool mirrored, bool enabled);
// The art with each row reversed.
kemu::ui::art::PixelArt mirrored_art(const kemu::ui::art::PixelArt& art);

// The slot grid inside a frame `frame_h` tall: the height the window is laid out with, the grid's viewport,
// the clamped scroll, and the content height (non-zero only when the grid must scroll).
struct GridFit {
    float height = 0, viewport = 0, scroll = 0, content = 0;
    bool operator==(const GridFit&) const = default;
};
GridFit fit_grid(std::uint16_t capacity, bool paged, bool collapsed, float frame_h, float wanted_scroll);
// The largest useful scroll offset of a window in a frame `frame_h` tall (0 while collapsed).
float max_scroll(std::uint16_t capacity, bool paged, bool collapsed, float frame_h);

// Everything a container window's root is built from; a change of any field rebuilds the root.
struct ContainerKey {
    std::string title;
    std::optional<std::string> pager;
    bool previous_enabled = false, next_enabled = false;
    kemu::graphics::Rect clip;
    std::uint32_t slot_count = 0;
    float x = 0, y = 0, width = 0, height = 0;
    bool collapsed = false;
    float scroll = 0, content_height = 0, viewport = 0;
    std::uint16_t container_item = 0;
    // What the title picture draws (`title_picture` of the container's name and item).
    std::uint64_t title_item = 0;
    bool has_parent = false;
    std::uint8_t container_id = 0;
    bool operator==(const ContainerKey&) const = default;
};

// The first index of the page that holds `index`; none for a capacity of 0.
std::optional<std::uint16_t> page_first(std::uint16_t index, std::uint16_t capacity);
// The first index one page back (saturating at 0) and one page on (saturating at 65535).
std::uint16_t previous_page_index(std::uint16_t first, std::uint16_t capacity);
std::uint16_t next_page_index(std::uint16_t first, std::uint16_t capacity);

}  // namespace vandel::app::containers
