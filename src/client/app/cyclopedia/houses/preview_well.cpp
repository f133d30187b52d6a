// The preview well and its painter: the scene of the selected house kept in step with the cache, the default
// floor, the view's messages (floor, zoom, pan), the fit of a floor into the well and the drawing of its items.
// UI thread.

#include "client/app/cyclopedia/houses/preview_well.hpp"

#include <algorithm>
#include <cmath>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/frame/sprite_cells.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

namespace ku = kemu::ui;
using kemu::graphics::Rect;
using Tag = cyclopedia::CyclopediaMsg::Tag;

// The theme's solid well colour.
constexpr std::size_t well_background = 3;
// Zoom multiplies the scale at which the whole floor fits, so 1 shows all of it. Pan is in pixels
// of the well. The pan limit just bounds the stored value; preview_fit narrows it further to what
// the floor overhangs at the current zoom.
constexpr float min_zoom = 1, max_zoom = 8, pan_limit = 2048, pan_step = 32;

// Null for a thing that is not an item as well as for an id without a type. preview_fit and
// paint_house_preview both skip on null, so the measured extent and the drawn picture cover the
// same items.
const kemu::dat::ThingType* item_type(const kemu::dat::Things& things, const kemu::game::view::VisibleThing& thing) {
    const auto* item = std::get_if<kemu::game::view::VisibleItem>(&thing.what);
    return item ? things.get(kemu::dat::ThingCategory::Item, item->id) : nullptr;
}

float displacement_x(const kemu::dat::ThingType& t) { return t.displacement ? static_cast<float>(t.displacement->x) : 0.0f; }
float displacement_y(const kemu::dat::ThingType& t) { return t.displacement ? static_cast<float>(t.displacement->y) : 0.0f; }

}  // namespace

void PreviewWell::paint(ku::paint::PaintCx& cx, const Rect& r) {
    cx.fill(r, cx.theme[well_background]);
    cx.host(preview_picture, r);
}

std::uint8_t PreviewWell::hit() const { return ku::input::Solid; }

// Other events and a wheel step of zero give no message; the step itself is turned into a zoom by
// house_preview_wheel.
std::optional<ku::Msg> PreviewWell::event(const ku::input::WidgetEvent& e) {
    const auto* wheel = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value);
    if (!wheel || wheel->dy == 0) return std::nullopt;
    return app::cyclopedia::cyc_msg(Tag::HousePreviewWheel, wheel->dy);
}

PreviewWellBuilder::operator ku::tree::Element() && { return ku::tree::Element(std::move(common), std::make_unique<PreviewWell>()); }

// Floor 7 wins whenever it is present, however few tiles it has. Otherwise the floor with the most
// tiles is taken, and the lower z on a tie: z 4 with 12 tiles, z 5 with 40 and z 6 with 40 give 5.
std::optional<std::uint8_t> default_house_floor(const std::vector<wire::HouseFloor>& floors) {
    if (std::ranges::any_of(floors, [](const wire::HouseFloor& f) { return f.z == 7; })) return 7;
    if (floors.empty()) return std::nullopt;
    // The comparison puts the larger tile count first, so the minimum is the fullest floor. The
    // empty check above must stay ahead of this, as the result is dereferenced.
    const auto best = std::ranges::min_element(floors, [](const wire::HouseFloor& a, const wire::HouseFloor& b) {
        return a.tile_count != b.tile_count ? a.tile_count > b.tile_count : a.z < b.z;
    });
    return best->z;
}

void keep_house_preview(app::Core& core) {
    auto& cyclopedia = core.feature<CyclopediaFeature>();
    auto& ui = cyclopedia.ui.houses;
    auto& cache = cyclopedia.cache.houses;
    // 1. The scene follows the cache's finished preview of the selected house.
    const wire::HousePreview* preview = ui.selected ? cache.preview(*ui.selected) : nullptr;
    if (!preview) {
        ui.preview_scene.reset();
    } else if (!ui.preview_scene || ui.preview_scene->house_id != preview->house_id || ui.preview_scene->version != preview->version) {
        // The old scene goes before the new one is built, so a house or version that has changed
        // is not shown from stale data while the item types are absent. With no scene held, the
        // next call tries again.
        ui.preview_scene.reset();
        if (core.things) ui.preview_scene = wire::HousePreviewScene::make(*preview, *core.things);
    }
    // 2. A floor of the scene is chosen.
    if (!ui.preview_scene) return;
    const auto& floors = ui.preview_scene->floors;
    // A chosen floor survives a change of house or version if the new scene also has it. A scene
    // without floors leaves the choice empty, and preview_view then hands out no scene.
    if (!ui.preview_floor || !ui.preview_scene->floor(*ui.preview_floor)) ui.preview_floor = default_house_floor(floors);
}

// The pan starts over because it was set against another floor's extent, while the zoom is kept. z
// is not checked here: keep_house_preview replaces a floor the scene lacks.
void pick_house_floor(HousesUi& ui, std::uint8_t z) {
    ui.preview_floor = z;
    ui.preview_pan_x = ui.preview_pan_y = 0;
}

void house_preview_control(HousesUi& ui, std::uint8_t control) {
    switch (control) {
        // Steps multiply by 1.5 and stop at the bounds: from 1 the zoom goes 1.5, 2.25, 3.375,
        // about 5.06, about 7.59, then 8.
        case 0: ui.preview_zoom = std::max(ui.preview_zoom / 1.5f, min_zoom); break;
        case 1: ui.preview_zoom = std::min(ui.preview_zoom * 1.5f, max_zoom); break;
        case 2:
            ui.preview_pan_x = ui.preview_pan_y = 0;
            ui.preview_zoom = 1;
            break;
        case 3: ui.preview_pan_x -= pan_step; break;
        case 4: ui.preview_pan_x += pan_step; break;
        case 5: ui.preview_pan_y -= pan_step; break;
        case 6: ui.preview_pan_y += pan_step; break;
        default: break;
    }
    ui.preview_pan_x = std::max(-pan_limit, std::min(ui.preview_pan_x, pan_limit));
    ui.preview_pan_y = std::max(-pan_limit, std::min(ui.preview_pan_y, pan_limit));
}

void house_preview_wheel(HousesUi& ui, float delta) {
    // NaN has to be caught before the clamp, which would turn it into -10 and zoom far out.
    if (std::isnan(delta)) return;
    const float d = std::max(-10.0f, std::min(delta, 10.0f));
    // The power makes equal steps in and out cancel, unless a bound cut one of them. One call
    // changes the zoom by a factor of about 4 at most, since 1.15 to the 10th is 4.05.
    ui.preview_zoom = std::max(min_zoom, std::min(ui.preview_zoom * std::pow(1.15f, d), max_zoom));
}

// Measures the floor in unscaled pixels, 32 to a cell, and returns a scale and origin for which
// screen = unscaled * scale + origin. A 10 by 8 floor without overhang in a 328 by 328 well at
// zoom 2 gets scale 2 and is 640 wide, so slack_x is 156. A pan_x of 200 becomes 156, which puts
// the floor's left edge exactly on the well's.
PreviewFit preview_fit(const wire::HousePreviewScene& scene, const kemu::dat::Things& things, const wire::HouseFloor& floor,
                       const Rect& rect, float zoom, float pan_x, float pan_y) {
    // 1. The floor's tiles and every item's overhang up and left of its cell.
    float min_x = 0, min_y = 0;
    // Starting from the full grid keeps cells without items in the extent.
    float max_x = static_cast<float>(floor.width) * 32, max_y = static_cast<float>(floor.height) * 32;
    for (const auto& thing : scene.draw_floor(floor.z, things)) {
        const auto* type = item_type(things, thing);
        if (!type) continue;
        const float cx = static_cast<float>(thing.column), cy = static_cast<float>(thing.row), e = thing.elevation;
        max_x = std::max(max_x, (cx + 1) * 32);
        max_y = std::max(max_y, (cy + 1) * 32);
        // This must mirror the cell positions in paint_house_preview, where wide and tall items
        // grow left and up from their cell. Column 0, displacement 8, elevation 4 and width 2 give
        // 0 - 8 - 4 - 32 = -44.
        min_x = std::min(min_x, cx * 32 - displacement_x(*type) - e - (static_cast<float>(type->width) - 1) * 32);
        min_y = std::min(min_y, cy * 32 - displacement_y(*type) - e - (static_cast<float>(type->height) - 1) * 32);
    }
    // 2. Scaled to the well less a 4-px margin, zoomed, centred, panned only as far as the floor overhangs.
    const float ex = max_x - min_x, ey = max_y - min_y;
    const float scale = std::min((rect.w - 8) / ex, (rect.h - 8) / ey) * std::max(min_zoom, std::min(zoom, max_zoom));
    // Half of what sticks out of the well; zero when the floor fits, which forces the pan to zero
    // and keeps the floor centred.
    const float slack_x = std::max((ex * scale - rect.w) / 2, 0.0f), slack_y = std::max((ey * scale - rect.h) / 2, 0.0f);
    PreviewFit fit;
    fit.pan_x = std::max(-slack_x, std::min(pan_x, slack_x));
    fit.pan_y = std::max(-slack_y, std::min(pan_y, slack_y));
    fit.scale = scale;
    // Subtracting scale * min_x puts the left edge of the overhang, not of column 0, at the start
    // of the centred box.
    fit.origin_x = (rect.w - ex * scale) / 2 + rect.x - scale * min_x + fit.pan_x;
    fit.origin_y = (rect.h - ey * scale) / 2 + rect.y - scale * min_y + fit.pan_y;
    return fit;
}

// The scene pointer refers into ui, so the view must not outlive the scene held there. The pan is
// passed as stored, and preview_fit clamps it at drawing.
PreviewView preview_view(const HousesUi& ui) {
    PreviewView view;
    if (ui.preview_floor && ui.preview_scene) {
        view.scene = &*ui.preview_scene;
        view.floor = *ui.preview_floor;
    }
    view.zoom = ui.preview_zoom;
    view.pan_x = ui.preview_pan_x;
    view.pan_y = ui.preview_pan_y;
    return view;
}

void paint_house_preview(kemu::graphics::Renderer& renderer, const kemu::dat::Things& things,
                         const kemu::dat::spr::Sprites& sprites, const PreviewView& view, const Rect& rect) {
    if (!view.scene) return;
    const auto* floor = view.scene->floor(view.floor);
    if (!floor) return;
    const auto things_of_floor = view.scene->draw_floor(floor->z, things);
    const PreviewFit fit = preview_fit(*view.scene, things, *floor, rect, view.zoom, view.pan_x, view.pan_y);
    // The clip is pushed after the early returns, so each push meets the pop at the end.
    renderer.push_clip(rect);
    frame::RendererTarget target(renderer);
    const float side = 32 * fit.scale;
    for (const auto& thing : things_of_floor) {
        const auto* type = item_type(things, thing);
        if (!type) continue;
        // This cannot throw, since item_type gives a type just for a VisibleItem.
        const auto& item = std::get<kemu::game::view::VisibleItem>(thing.what);
        // The wall hooks of the item's tile decide how a hangable item is turned.
        bool hook_south = false, hook_east = false;
        // A hook on any item of the tile counts, wherever it lies in the stack.
        if (const auto* tile = view.scene->tile(thing.position)) {
            for (const auto& t : *tile) {
                const auto* it = std::get_if<kemu::game::world::Item>(&t);
                const auto* tt = it ? things.get(kemu::dat::ThingCategory::Item, it->id) : nullptr;
                hook_south = hook_south || (tt && tt->has_flag(kemu::dat::flag::hook_south));
                hook_east = hook_east || (tt && tt->has_flag(kemu::dat::flag::hook_east));
            }
        }
        const auto [px, py, pz] = kemu::game::view::item_pattern(thing.position, item.count, *type, hook_south, hook_east);
        const frame::Pattern pattern{static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), static_cast<std::uint32_t>(pz)};
        const float cx = static_cast<float>(thing.column), cy = static_cast<float>(thing.row), e = thing.elevation;
        // Layers are the outer loop, so a higher layer's cells are drawn after all cells of the
        // layer below.
        for (std::uint32_t l = 0; l < type->layers; ++l) {
            for (std::uint32_t j = 0; j < type->height; ++j) {
                for (std::uint32_t i = 0; i < type->width; ++i) {
                    // With column 3, no displacement or elevation, scale 1.5 and origin 10, cell i
                    // = 0 starts at 154 and i = 1 at 106. The side is 48, so the two meet without
                    // a gap.
                    const Rect square{(cx * 32 - displacement_x(*type) - e - 32 * static_cast<float>(i)) * fit.scale + fit.origin_x,
                                      (cy * 32 - displacement_y(*type) - e - 32 * static_cast<float>(j)) * fit.scale + fit.origin_y,
                                      side, side};
                    frame::place_outfit_cell(target, sprites, *type, {i, j, l}, pattern, 0, 1.0f, 0, square, true);
                }
            }
        }
    }
    renderer.pop_clip();
}

}  // namespace vandel::app::cyclopedia::houses
