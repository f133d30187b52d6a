/*
 * Turns a container's name, capacity and page position into the values its window is drawn from,
 * and into the index a page change asks for. The sizes rest on slot_rows: natural_height, fit_grid
 * and max_scroll all use it, so the laid-out grid and the wheel's limit agree. A page step goes
 * through previous_page_index or next_page_index, then page_first, which aligns the result to a
 * page start. Only pager_art keeps state between calls, a cache behind a lock.
 */
#include "client/app/containers/container_view.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "base/assets_dir.hpp"
#include "game/window_records.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::containers {

namespace {

std::string lower_ascii(std::string_view word) {
    std::string out(word);
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can be, hence the cast.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr std::array<std::string_view, 7> small_words{"a", "an", "of", "in", "on", "the", "and"};

// The loot pouches whose windows show the pouch's own art (game content): the name the world gives the window,
// the pouch's item type, and the art's loot category.
struct TitledPouch {
    std::string_view name;
    std::uint16_t item;
    std::uint16_t art;
};
constexpr std::uint16_t pouch_item = 2872;
constexpr TitledPouch titled_pouches[] = {
    {"rune pouch", pouch_item, 0}, {"potion pouch", pouch_item, 1}, {"gold pouch", pouch_item, 3}};

// Item references: count 1 in bits 16-23; kind 2 (pouch art) in bits 32-39.
constexpr std::uint64_t count_one = std::uint64_t{1} << 16, pouch_art_kind = std::uint64_t{2} << 32;

}  // namespace

std::string container_title(std::string_view name) {
    std::string out;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t space = name.find(' ', start);
        const std::string_view word = name.substr(start, space == std::string_view::npos ? name.size() - start : space - start);
        if (!first) out += ' ';
        // The first word skips the small-word test, so "the bag" becomes "The Bag".
        if (first) {
            out += kemu::ui::widgets::panel::capitalize_first(word);
        } else if (const auto lower = lower_ascii(word); std::ranges::find(small_words, lower) != small_words.end()) {
            out += lower;
        } else {
            out += kemu::ui::widgets::panel::capitalize_first(word);
        }
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return out;
}

std::uint64_t title_picture(std::string_view name, std::uint16_t item) {
    for (const auto& pouch : titled_pouches) {
        // Both must match exactly, case included; a pouch under another name falls through to its
        // plain item picture.
        if (name == pouch.name && item == pouch.item) return pouch_art_kind | count_one | pouch.art;
    }
    return count_one | item;
}

float title_bar() { return kemu::ui::widgets::window::title_strip_height(); }

bool is_paged(const kemu::game::ContainerState& c) { return c.capacity < c.total; }

std::uint32_t slot_rows(std::uint16_t capacity) {
    const std::uint32_t slots = std::min<std::uint32_t>(capacity, 255);
    // Rounds up: 8 slots give (8 + 4) / 5 = 2 rows, and capacity 0 gives 0, raised to 1.
    return std::max<std::uint32_t>(1, (slots + cells_per_row - 1) / cells_per_row);
}

float natural_height(std::uint16_t capacity, bool paged) {
    return title_band + cell_pitch * static_cast<float>(slot_rows(capacity)) + (paged ? pager_band : 0.0f);
}

kemu::ui::art::PixelArt mirrored_art(const kemu::ui::art::PixelArt& art) {
    kemu::ui::art::PixelArt out = art;
    // With width 16, column 0 moves to 15 and column 15 to 0.
    for (auto& p : out.pixels) p.x = static_cast<std::uint8_t>(art.width - 1 - p.x);
    // Back into rows read left to right.
    std::ranges::sort(out.pixels, [](const auto& a, const auto& b) { return std::pair{a.y, a.x} < std::pair{b.y, b.x}; });
    return out;
}

std::optional<kemu::ui::art::PixelArt> pager_art(bool mirrored, bool enabled) {
    static std::mutex lock;
    // By (mirrored, enabled); read on first use.
    static std::array<std::optional<std::optional<kemu::ui::art::PixelArt>>, 4> cache;
    // Held through the file read, so a second caller waits instead of decoding the same picture
    // again.
    std::lock_guard guard(lock);
    auto& slot = cache[(mirrored ? 2 : 0) + (enabled ? 1 : 0)];
    // The outer optional says whether a read was tried, the inner one whether it gave a picture. A
    // failed read is therefore kept too and not tried again.
    if (!slot) {
        std::optional<kemu::ui::art::PixelArt> art;
        std::ifstream in(kemu::base::asset_path(enabled ? "cyclopedia/icon-left-arrow.png"
                                                        : "cyclopedia/icon-left-arrow-disabled.png"),
                         std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            art = kemu::ui::art::PixelArt::decode(bytes);
        }
        if (art && mirrored) art = mirrored_art(*art);
        slot = std::move(art);
    }
    return *slot;
}

std::optional<std::string> pager_text(const kemu::game::ContainerState& c) {
    if (!is_paged(c)) return std::nullopt;
    // First index 40 with capacity 20 is page 3; capacity 0 must not reach the division.
    const std::uint32_t page = c.capacity == 0 ? 1 : c.first_index / c.capacity + 1u;
    if (const auto count = c.page_count()) return fmt::format("Page {} of {}", page, *count);
    return fmt::format("Page {}", page);
}

GridFit fit_grid(std::uint16_t capacity, bool paged, bool collapsed, float frame_h, float wanted_scroll) {
    const float pager = paged ? pager_band : 0.0f;
    const float natural = natural_height(capacity, paged);
    const float content = cell_pitch * static_cast<float>(slot_rows(capacity));
    // The 0.01 absorbs float rounding, so a frame of just the natural height does not start to
    // scroll.
    if (!collapsed && frame_h < natural - 0.01f) {
        const float viewport = std::max(0.0f, frame_h - title_band - pager);
        // Capacity 20 unpaged in a frame of 126: the viewport is 102, the content 136, so a wanted
        // scroll of 50 is cut to 34.
        const float most = std::max(0.0f, content - viewport);
        return {frame_h, viewport, std::min(most, std::max(0.0f, wanted_scroll)), content};
    }
    const float viewport = collapsed ? 0.0f : std::max(0.0f, natural - title_band - pager);
    return {collapsed ? title_bar() : natural, viewport, 0.0f, 0.0f};
}

float max_scroll(std::uint16_t capacity, bool paged, bool collapsed, float frame_h) {
    if (collapsed) return 0.0f;
    const float pager = paged ? pager_band : 0.0f;
    const float content = cell_pitch * static_cast<float>(slot_rows(capacity));
    // Must keep the same tolerance and bands as fit_grid, or the wheel would page or scroll at an
    // offset the layout does not have.
    if (frame_h >= title_band + content + pager - 0.01f) return 0.0f;
    return std::max(0.0f, content - std::max(0.0f, frame_h - title_band - pager));
}

std::optional<std::uint16_t> page_first(std::uint16_t index, std::uint16_t capacity) {
    if (capacity == 0) return std::nullopt;
    // Index 25 with capacity 20 gives 20.
    return static_cast<std::uint16_t>(index - index % capacity);
}

std::uint16_t previous_page_index(std::uint16_t first, std::uint16_t capacity) {
    // Comparing first keeps the unsigned result from wrapping below 0.
    return first > capacity ? static_cast<std::uint16_t>(first - capacity) : 0;
}

std::uint16_t next_page_index(std::uint16_t first, std::uint16_t capacity) {
    // The subtraction is done in int, so the test itself cannot overflow: first 65530 with
    // capacity 20 gives 65535.
    return capacity > 65535 - first ? std::uint16_t{65535} : static_cast<std::uint16_t>(first + capacity);
}

}  // namespace vandel::app::containers
