/*
 * Draws the pictures of store entries. store_pic makes a small element that carries only a code;
 * painting it draws a frame and passes the code on to the host drawing call. StorePainter::host
 * wraps the canvas's renderer as a sprite target, and draw_host looks the code up in the painter's
 * `selected` and `heads`, then draws an outfit, a pouch, a torch or a plain item. Those members
 * and `own` must therefore be up to date before painting. A code that names no entry draws
 * nothing.
 */
#include "client/app/store/store_painter.hpp"

#include <algorithm>
#include <cmath>

#include "client/chrome/pouch_art.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/frame/walk_animator.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "ui/layout.hpp"
#include "ui/widgets/picture.hpp"

namespace vandel::app::store {

using kemu::graphics::Rect;
namespace torch = chrome;

namespace {

// The player's own looks that the preview shows in an entry's second look.
bool takes_second_look(std::uint16_t look) {
    // Both ends are inclusive, so a single look is written as a range with equal ends.
    constexpr std::pair<std::uint16_t, std::uint16_t> ranges[] = {{75, 75},   {128, 134}, {143, 146}, {151, 154},
                                                                  {162, 162}, {251, 251}, {289, 289}};
    return std::ranges::any_of(ranges, [&](const auto& r) { return look >= r.first && look <= r.second; });
}

// Strips spaces and tabs only and lowers A to Z only, so the result does not depend on the locale.
std::string lower_trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

void StorePic::paint(kemu::ui::paint::PaintCx& cx, const Rect& r) {
    kemu::ui::widgets::picture::paint_well(cx, r, false);
    const Rect inner{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    // The clip is in physical pixels while the host gets the logical rectangle. It must be popped
    // again, or whatever is painted next would be cut to this picture.
    cx.canvas.push_clip(kemu::ui::layout::physical(inner, cx.scale));
    cx.host(code, inner);
    cx.canvas.pop_clip();
}

kemu::ui::tree::Element store_pic(std::uint32_t code) {
    StorePic pic;
    pic.code = code;
    auto e = kemu::ui::tree::Element::make(std::move(pic));
    e.common.key = kemu::ui::id::Segment::name("picture");
    e.common.layout.width = kemu::ui::layout::Size::fixed(34);
    e.common.layout.height = kemu::ui::layout::Size::fixed(34);
    return e;
}

// The player is looked for on the world's centre tile and matched by id, since other creatures may
// stand there too. None when the world, the tile or the player on it is missing.
std::optional<kemu::game::world::Outfit> own_outfit(const kemu::game::GameState& game) {
    if (!game.world) return std::nullopt;
    const auto* tile = game.world->tile(game.world->centre);
    if (!tile) return std::nullopt;
    for (const auto& thing : *tile) {
        const auto* creature = std::get_if<kemu::game::world::Creature>(&thing);
        if (creature && creature->id == game.player_id) return creature->outfit;
    }
    return std::nullopt;
}

// An own look of 130 lies in 128-134 and gives the second look; 136 lies in no range and gives the
// first. With no known outfit the second is used.
std::uint16_t preview_look(std::pair<std::uint16_t, std::uint16_t> looks,
                           const std::optional<kemu::game::world::Outfit>& own) {
    if (!own) return looks.second;
    return takes_second_look(own->look_type) ? looks.second : looks.first;
}

// The flame's name is the variant, or else what follows the description's last comma without
// closing brackets: "Torch (30 days, Blue)" gives "blue". None for an unknown name, and the caller
// then draws the ordinary item picture.
std::optional<std::uint32_t> torch_picture_flame(const StoreOffer& offer, double seconds) {
    std::string name;
    if (offer.variant) {
        name = lower_trimmed(*offer.variant);
    } else {
        const auto comma = offer.description.rfind(',');
        if (comma == std::string::npos) return std::nullopt;
        std::string_view rest = std::string_view(offer.description).substr(comma + 1);
        while (rest.ends_with(')')) rest.remove_suffix(1);
        name = lower_trimmed(rest);
    }
    // NaN, infinite and negative times become 0, which keeps the casts to an index below in range.
    const double t = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    // Each colour stands for 1.5 seconds: at 4 seconds floor(4 / 1.5) is 2, "yellow", and the
    // cycle restarts after 7.5. The chosen name then goes through the plain colour lookup below.
    if (name.starts_with("random")) {
        constexpr std::string_view cycle[] = {"blue", "red", "yellow", "green", "black"};
        name = cycle[static_cast<std::size_t>(std::fmod(std::floor(t / 1.5), 5.0))];
    }
    if (name == "off") return torch::torch_off;
    // Twelve steps of 0.12 seconds, numbered 0 to 11, so the rainbow repeats every 1.44 seconds.
    if (name == "rainbow") return torch::rainbow_torch(static_cast<std::uint8_t>(std::fmod(std::floor(t / 0.12), 12.0)));
    if (const auto rgb = torch::plain_flame_rgb(name)) return torch::plain_torch((*rgb)[0], (*rgb)[1], (*rgb)[2]);
    return std::nullopt;
}

void StorePainter::item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const Rect& rect) {
    items.item(canvas, reference, rect);
}

void StorePainter::host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const Rect& rect) {
    auto* renderer = canvas.renderer();
    if (!renderer) return;
    frame::RendererTarget target(*renderer);
    draw_host(target, code, rect);
}

// The code's top 8 bits say which kind of picture it is, the low 24 bits which row. The steps run
// from most to least specific, and each returns only once it has drawn, so an outfit missing from
// `things` still falls through to the pouch and item steps.
void StorePainter::draw_host(frame::SpriteTarget& target, std::uint32_t code, const Rect& rect) const {
    // 1. The entry the code names.
    const std::uint32_t tag = code & 0xFF000000u, index = code & 0xFFFFFFu;
    const StoreOffer* entry = nullptr;
    // The selected entry ignores the index; a row's index is checked against `heads`, so a code
    // left from a longer list draws nothing.
    if (tag == selected_picture) entry = selected ? &*selected : nullptr;
    else if (tag == row_picture && index < heads.size()) entry = &heads[index];
    if (!entry) return;

    // 2. An outfit, in the player's own colours where they are known.
    if (entry->outfit) {
        const std::uint16_t look = preview_look(*entry->outfit, own);
        std::array<std::uint8_t, 4> colours{78, 69, 58, 76};
        if (own) colours = {own->head, own->body, own->legs, own->feet};
        // The addons are a bit mask: 1 is the first addon alone, 3 is both.
        const std::uint8_t addons = entry->description.find(names::single_addon_word) != std::string::npos ? 1 : 3;
        if (things.get(kemu::dat::ThingCategory::Outfit, look)) {
            frame::draw_outfit_preview(target, things, sprites, look, colours, addons, 2, rect);
            return;
        }
    }

    // 3. A loot pouch's own picture.
    for (std::size_t i = 0; i < std::size(names::pouches); ++i) {
        if (!entry->group.starts_with(names::pouches[i])) continue;
        // When the pouch art cannot be drawn, the loop ends and the entry's icon is tried instead.
        if (chrome::draw_pouch_art(target, names::pouch_art_kinds[i], rect, 1.0f)) return;
        break;
    }

    // 4. The item: a torch with its flame, or the ordinary picture of one.
    if (!entry->icon) return;
    if (entry->group.starts_with(names::torch)) {
        // The clock gives milliseconds, while the flame's steps are reckoned in seconds.
        const double seconds = static_cast<double>(frame::item_cell_clock_ms()) / 1000.0;
        if (const auto flame = torch_picture_flame(*entry, seconds)) {
            torch::draw_torch_sprite(target, things, sprites, *entry->icon, *flame, rect);
            return;
        }
    }
    const auto* type = things.get(kemu::dat::ThingCategory::Item, *entry->icon);
    if (!type) return;
    if (const auto sprite = item_sprite::stack_sprite_id(*type, 1)) {
        frame::place_hud_cell_alpha(target, sprites, *sprite, *sprite, rect, 1.0f);
    }
}

}  // namespace vandel::app::store
