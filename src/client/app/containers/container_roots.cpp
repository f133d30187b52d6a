// The container windows on screen: once per frame each docked, open container becomes a key, its root is
// rebuilt only when the key changed, and the hit geometry of the frame is read back from the laid-out roots.
// UI thread only.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <string>

#include "client/app/containers/container_msg.hpp"
#include "client/app/containers/container_view.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scrollbar.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/title_button.hpp"

namespace vandel::app::containers {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using kemu::graphics::Rect;
using ku::layout::Size;

// The recolourable torches and the container whose torches burn in the chosen colour (game content).
constexpr std::array<std::uint16_t, 2> recolourable_torches{441, 450};
constexpr std::string_view store_inbox_name = "Store Inbox";
constexpr float flash_time_ms = 300;
// The theme colour of highlighted frames (the resize grip's), taken for the flash ring.
constexpr std::size_t ring_token = 53;
// The pager's arrows: their side, their top in the band and their distance from the window's right edge.
constexpr float pager_arrow_side = 18, pager_arrow_top = 2, pager_arrow_inset = 8;
// The title picture: its side, its place in the title strip, and where the title starts after it.
constexpr float title_item_side = 16, title_item_left = 3, title_item_top = 1, title_after_item = 22;

// The texts "0" to "255", made once: a root's key must outlive the root.
std::string_view cid_name(std::uint8_t id) {
    static const auto names = [] {
        std::array<std::string, 256> out;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::to_string(i);
        return out;
    }();
    return names[id];
}

std::string root_id(std::uint8_t id) { return "hud/containers/" + std::string(cid_name(id)); }

ku::Msg container_msg(ContainerMsg::Kind kind, std::uint8_t id, bool backwards = false) {
    return ui_bridge::UiMsg{ContainerMsg{kind, id, backwards}};
}

const kemu::game::ContainerState* shown_container(const app::Core& core, std::uint8_t id) {
    const auto* game = core.game.get();
    if (game == nullptr) return nullptr;
    const auto found = std::ranges::find(game->windows->containers, id, &kemu::game::ContainerState::id);
    return found == game->windows->containers.end() ? nullptr : &*found;
}

// The slot grid: clicks pass through to the container routing; a scrollbar over its right edge when it scrolls.
struct PassThroughList final : ku::tree::Widget {
    float scroll = 0, content = 0;
    std::string_view kind() const override { return "list"; }
    std::uint8_t hit() const override { return ku::input::PassThrough; }
    void paint_over(ku::paint::PaintCx& cx, const Rect& r) override {
        if (content <= r.h) return;
        constexpr float strip = 6;
        kw::scrollbar::paint_scrollbar(cx, {r.x + r.w - strip, r.y, strip, r.h}, static_cast<std::size_t>(scroll + 0.5f),
                                       static_cast<std::size_t>(r.h + 0.5f), static_cast<std::size_t>(content + 0.5f));
    }
};

// A 1 px outline while its window is freshly opened.
struct FlashRing final : ku::tree::Widget {
    std::uint8_t id = 0;
    bool on = false;
    std::string_view kind() const override { return "ring"; }
    std::uint8_t bind(ku::AppRef app) override {
        const auto& opened_at = app.get<app::dock::DockFeature>().dock.container_opened_at;
        const auto opened = opened_at.find(id);
        const bool now = opened != opened_at.end() && app.get<app::Core>().clock.now() - opened->second <
                                                          std::chrono::milliseconds(static_cast<int>(flash_time_ms));
        const bool changed = now != on;
        on = now;
        return changed ? ku::bind::REPAINT : ku::bind::UNCHANGED;
    }
    void paint(ku::paint::PaintCx& cx, const Rect& r) override {
        if (!on) return;
        const auto colour = cx.theme[ring_token];
        cx.fill({r.x, r.y, r.w, 1}, colour);
        cx.fill({r.x, r.y + r.h - 1, r.w, 1}, colour);
        cx.fill({r.x, r.y, 1, r.h}, colour);
        cx.fill({r.x + r.w - 1, r.y, 1, r.h}, colour);
    }
};

// The container's picture before its title, drawn through the sprite painter.
struct TitleItem final : ku::tree::Widget {
    std::uint64_t reference = 0;
    std::string_view kind() const override { return "picture"; }
    void paint(ku::paint::PaintCx& cx, const Rect& r) override { cx.item(reference, r); }
    std::vector<ku::tree::ShownPicture> pictures() const override {
        if (reference == 0) return {};
        return {ku::tree::ShownPicture::item(reference)};
    }
};

// The picture state of one cell: the item with its count, a torch of the store inbox recoloured, the drop ring.
kw::slot::SlotState slot_state(const app::Core& core, std::uint8_t id, std::uint32_t slot) {
    kw::slot::SlotState state;
    state.marked = core.feature<ContainersFeature>().state.drop_slot_hover ==
                   std::pair{id, static_cast<std::uint8_t>(slot)};
    const auto* open = shown_container(core, id);
    if (open == nullptr || slot >= open->items.size()) return state;
    const auto [item, count] = open->items[slot];
    const bool torch = open->name == store_inbox_name && std::ranges::find(recolourable_torches, item) != recolourable_torches.end();
    state.item = std::uint64_t{item} | std::uint64_t{count} << 16 | std::uint64_t{torch ? 1u : 0u} << 32;
    const bool counted = core.things && (kemu::game::item_has_flag(*core.things, item, kemu::dat::flag::stackable) ||
                                         kemu::game::item_has_flag(*core.things, item, kemu::dat::flag::chargeable));
    state.hide_count = !counted;
    return state;
}

// Where a slot's cell lies inside the grid (logical, relative to the grid's top left).
Rect cell_in_grid(const ContainerKey& key, std::uint32_t i) {
    const float x0 = std::max(0.0f, std::floor(std::max(0.0f, key.width - 4) - 9 - 170));
    return {x0 + cell_pitch * static_cast<float>(i % cells_per_row),
            cell_pitch * static_cast<float>(i / cells_per_row) - key.scroll, kw::slot::SLOT_SIDE - 2,
            kw::slot::SLOT_SIDE - 2};
}

ku::tree::Element pager_arrow(std::string_view name, bool next, bool enabled, std::uint8_t id) {
    const ku::strings::Str tip = next ? (enabled ? 128 : 129) : (enabled ? 126 : 127);
    auto msg = container_msg(ContainerMsg::Kind::Page, id, !next);
    // The arrow's picture; "<" and ">" when it cannot be read.
    auto picture = pager_art(next, enabled);
    auto button = (picture ? kw::button::Button::art(std::move(*picture), std::move(msg))
                           : kw::button::Button::label(ku::strings::Text::literal(next ? ">" : "<"), std::move(msg)))
                      .disabled([enabled](const app::Core&) { return !enabled; })
                      .keyed(name)
                      .tooltip_key(ku::strings::Text(tip))
                      .width(Size::fixed(pager_arrow_side))
                      .height(Size::fixed(pager_arrow_side));
    return ku::tree::Element(std::move(button));
}

std::pair<ku::tree::Element, Rect> container_root(const ContainerKey& key) {
    const std::uint8_t id = key.container_id;
    chrome::dock_panel::DockPanel panel;
    panel.title = ku::strings::Text::literal(key.title);
    panel.keep_case = true;
    panel.on_collapse = container_msg(ContainerMsg::Kind::ToggleCollapsed, id);
    panel.on_close = container_msg(ContainerMsg::Kind::Close, id);
    panel.kind = dock_model::DockKind::container(id);
    panel.key = "window";
    panel.frame = {key.x, key.y, key.width, key.height};
    panel.collapsed = key.collapsed;
    panel.grip = true;
    panel.grip_active = [kind = panel.kind](ku::AppRef a) {
        const auto& docked = a.get<app::dock::DockFeature>();
        const auto& pointer = a.get<app::Core>().pointer;
        return docked.dock.resize == kind || docked.dock_resize_at(pointer.first, pointer.second) == kind;
    };
    TitleItem picture;
    picture.reference = key.title_item;
    panel.icon = ku::tree::Element::make(std::move(picture))
                     .named("icon")
                     .with_layout([] {
                         ku::layout::Layout l;
                         l.width = Size::fixed(title_item_side);
                         l.height = Size::fixed(title_item_side);
                         l.left = kw::to_parent(kw::Edge::Left, title_item_left);
                         l.top = kw::to_parent(kw::Edge::Top, title_item_top);
                         return l;
                     }());
    panel.icon_inset = title_after_item;
    if (key.has_parent) {
        panel.title_button = kw::title_button::TitleButton::make("up", kw::title_button::TitleGlyph::Up, ku::strings::str::open_parent_container)
                                 .on_click(container_msg(ContainerMsg::Kind::Up, id));
    }

    // The grid holds only the cells of rows in view.
    PassThroughList list;
    list.scroll = key.scroll;
    list.content = key.content_height;
    auto slots = ku::tree::Element::make(std::move(list)).named("slots");
    slots.common.layout.width = Size::fill();
    slots.common.layout.height = Size::fixed(key.viewport);
    // A row only partly in view is cut at the grid's edge, never drawn under the pager below it.
    slots.common.clip = true;
    for (std::uint32_t i = 0; i < key.slot_count; ++i) {
        const Rect cell = cell_in_grid(key, i);
        if (cell.y + cell_pitch <= 0 || cell.y >= key.viewport) continue;
        auto slot = kw::slot::Slot::bound([id, i](const app::Core& core) { return slot_state(core, id, i); })
                        .keyed(std::uint64_t{i})
                        .left(kw::to_parent(kw::Edge::Left, cell.x))
                        .top(kw::to_parent(kw::Edge::Top, cell.y));
        ku::tree::Element element(std::move(slot));
        element.common.hittable = ku::input::PassThrough;
        slots.common.children.push_back(std::move(element));
    }
    auto body = kw::flex::Column{}.named("body").child(std::move(slots));
    if (key.pager) {
        // The arrows at both ends of the band, the page text between them.
        // Unkeyed, so that the arrows answer to "body/prev" and "body/next".
        auto pager = kw::flex::Row{}.width(Size::fill()).height(Size::fixed(pager_band));
        auto prev = pager_arrow("prev", false, key.previous_enabled, id);
        prev.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
        prev.common.layout.top = kw::to_parent(kw::Edge::Top, pager_arrow_top);
        auto next = pager_arrow("next", true, key.next_enabled, id);
        next.common.layout.right = kw::to_parent(kw::Edge::Right, pager_arrow_inset);
        next.common.layout.top = kw::to_parent(kw::Edge::Top, pager_arrow_top);
        auto page = kw::label::Label::of(ku::strings::Text::literal(*key.pager))
                        .text_size(10)
                        .keyed("page")
                        .top(kw::to_parent(kw::Edge::Top, 5));
        page.common.layout.center_x = kw::to_parent(kw::Edge::CenterX, 0);
        pager = std::move(pager).child(std::move(prev)).child(std::move(page)).child(std::move(next));
        body = std::move(body).child(std::move(pager));
    }
    FlashRing ring;
    ring.id = id;
    auto flash = ku::tree::Element::make(std::move(ring)).named("flash");
    flash.common.layout.left = kw::to_parent(kw::Edge::Left, -2);
    flash.common.layout.right = kw::to_parent(kw::Edge::Right, -2);
    flash.common.layout.top = kw::to_parent(kw::Edge::Top, -22);
    flash.common.layout.bottom = kw::to_parent(kw::Edge::Bottom, 0);
    panel.children.push_back(std::move(flash));
    panel = std::move(panel).body_of(std::move(body));
    // The root is keyed by the container id and holds the window, so that every container's parts answer to
    // the same paths under their own root ("window", "window/up", "window/body/slots/{i}" ...).
    const Rect frame = panel.frame;
    auto root = ku::tree::Element::make(chrome::dock_panel::PanelBox{}).named(cid_name(id));
    root.common.layout.width = Size::fixed(frame.w);
    root.common.layout.height = Size::fixed(frame.h);
    root.common.children.push_back(std::move(panel).element());
    return {std::move(root), frame};
}

Rect clipped(const Rect& r, const Rect& clip) {
    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    const float x1 = std::min(r.x + r.w, clip.x + clip.w), y1 = std::min(r.y + r.h, clip.y + clip.h);
    if (x1 < x0 || y1 < y0 || r.w <= 0 || r.h <= 0) return no_rect;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.w * s, r.h * s}; }

}  // namespace

void ContainersFeature::draw_container_windows(kemu::base::SteadyTime now) {
    auto& docked = core.feature<app::dock::DockFeature>();
    const float s = docked.dock_ui_scale();
    // 1. The keys of the docked, open containers, in dock order; scroll offsets are clamped here.
    std::vector<ContainerKey> keys;
    if (core.screen == Screen::InGame && core.in_world && core.live_panels.containers) {
        for (auto& item : docked.dock.items) {
            if (!item.kind.is_container()) continue;
            const auto id = static_cast<std::uint8_t>(item.kind.number);
            const auto* open = shown_container(core, id);
            const auto frame = open ? docked.dock_item_frame(item.kind) : std::nullopt;
            if (!frame) continue;
            const bool paged = is_paged(*open);
            const auto fit = fit_grid(open->capacity, paged, item.collapsed, frame->frame.h / s, item.scroll);
            item.scroll = fit.scroll;
            ContainerKey key;
            key.title = container_title(open->name);
            key.pager = pager_text(*open);
            key.previous_enabled = open->first_index != 0;
            key.next_enabled = open->first_index + open->items.size() < open->total;
            key.clip = scaled(frame->clip, 1.0f / s);
            key.slot_count = std::min<std::uint32_t>(open->capacity, 255);
            key.x = frame->frame.x / s;
            key.y = frame->frame.y / s;
            key.width = frame->frame.w / s;
            key.height = fit.height;
            key.collapsed = item.collapsed;
            key.scroll = fit.scroll;
            key.content_height = fit.content;
            key.viewport = fit.viewport;
            key.container_item = open->item_id;
            key.title_item = title_picture(open->name, open->item_id);
            key.has_parent = open->has_parent;
            key.container_id = id;
            keys.push_back(std::move(key));
        }
    }

    // 2. Roots follow their keys; gone containers close theirs.
    std::vector<std::uint8_t> shown;
    core.with_ui([&](ku::tree::Ui& tree) {
        const ku::AppRef ref(std::as_const(core));
        auto& memo = state.memo;
        for (auto it = memo.begin(); it != memo.end();) {
            if (std::ranges::none_of(keys, [&](const auto& k) { return k.container_id == it->first; })) {
                tree.close(root_id(it->first));
                it = memo.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& key : keys) {
            const auto id = root_id(key.container_id);
            if (const auto held = memo.find(key.container_id); held != memo.end() && held->second == key && tree.is_open(id)) {
                tree.raise(id);
                continue;
            }
            tree.close(id);
            auto [element, frame] = container_root(key);
            // Painted by this step under its column's clip, never by the UI's own pass over every root.
            ku::tree::RootSpec root{.element = std::move(element),
                                    .backdrop = std::nullopt,
                                    .kind = ku::tree::RootKind::base(),
                                    .on_close = std::nullopt,
                                    .enter_target = std::nullopt,
                                    .owner = "hud/containers",
                                    .placement = ku::layout::RootPlacement::at(frame),
                                    .host_painted = true};
            tree.open(std::move(root));
            tree.frame_root(id, ref, now);
            memo[key.container_id] = key;
            shown.push_back(key.container_id);
        }
        // Each window is painted clipped to the part of its column it stands in.
        if (!core.renderer) return;
        chrome::ItemPainter painter(core.things.get(), core.sprites.get(), core.torch_value(now));
        ku::paint::RendererCanvas canvas(*core.renderer);
        // The windows take their band's layer; what the pass draws after them keeps the layer it had.
        const auto layer = canvas.layer();
        for (const auto& key : keys) {
            core.renderer->push_clip(scaled(key.clip, s));
            tree.paint_root(root_id(key.container_id), canvas, painter.get());
            core.renderer->pop_clip();
        }
        canvas.set_layer(layer);
    });

    // 3. What the pointer would drop on, then the hit geometry of this frame.
    state.drop_slot_hover.reset();
    tree_container_windows();
    for (const auto id : shown) {
        const auto window = std::ranges::find(windows, id, &ContainerWindowUi::container_id);
        if (window == windows.end() || window->slots.empty()) continue;
        const auto centre = [](const Rect& r) { return fmt::format("{},{}", r.x + r.w / 2, r.y + r.h / 2); };
        const auto& cells = window->slots;
        const auto icon = core.ui.state == ui_bridge::UiSlot::State::Ready ? core.ui.tree->rect(root_id(id) + "/window/icon")
                                                                        : std::nullopt;
        spdlog::info("containers: window shown id={} x={} y={} w={} h={} cell0={} cell4={} next={} icon={}", id,
                     window->rect.x, window->rect.y, window->rect.w, window->rect.h, centre(cells.front()),
                     centre(cells.size() > 4 ? cells[4] : no_rect), centre(window->next),
                     icon ? fmt::format("{},{},{},{}", icon->x, icon->y, icon->w, icon->h) : std::string("-"));
    }
    if (core.item_drag && core.pointer_dragging) {
        if (const auto* window = topmost_window_at(windows, core.drag_pointer.first, core.drag_pointer.second)) {
            for (std::size_t i = 0; i < window->slots.size() && i <= 255; ++i) {
                if (window->slots[i].contains(core.drag_pointer.first, core.drag_pointer.second)) {
                    state.drop_slot_hover = {window->container_id, static_cast<std::uint8_t>(i)};
                }
            }
        }
    }
}

void ContainersFeature::tree_container_windows() {
    // The rectangles come from the tree as it was laid out for painting, so a click lands on what is drawn.
    windows.clear();
    if (core.ui.state != ui_bridge::UiSlot::State::Ready) return;
    const ku::tree::Ui& tree = *core.ui.tree;
    const auto& docked = core.feature<app::dock::DockFeature>();
    const float s = docked.dock_ui_scale();
    std::string path;
    const auto laid_out = [&](std::string_view suffix) {
        const auto at = path.size();
        path += suffix;
        const auto r = tree.rect(path);
        path.resize(at);
        return r;
    };
    for (const auto& item : docked.dock.items) {
        if (!item.kind.is_container()) continue;
        const auto id = static_cast<std::uint8_t>(item.kind.number);
        const auto held = state.memo.find(id);
        const auto* open = shown_container(core, id);
        if (held == state.memo.end() || open == nullptr || !docked.dock_item_frame(item.kind)) continue;
        const auto& key = held->second;
        path = root_id(id) + "/window";
        const auto window = laid_out("");
        if (!window) continue;
        const Rect clip = scaled(key.clip, s);
        ContainerWindowUi ui;
        ui.container_id = id;
        ui.rect = clipped(*window, clip);
        ui.title = clipped({window->x, window->y, window->w, std::min(title_bar() * s, window->h)}, clip);
        if (const auto up = laid_out("/up")) ui.parent = clipped(*up, clip);
        // A collapsed window has no grid, hence no cells and no pager.
        if (const auto grid = laid_out("/body/slots")) {
            const Rect grid_clip = clipped(*grid, clip);
            for (std::uint32_t i = 0; i < key.slot_count; ++i) {
                const auto cell = laid_out(fmt::format("/body/slots/{}", i));
                ui.slots.push_back(cell ? clipped(*cell, grid_clip) : no_rect);
            }
            if (const auto previous = laid_out("/body/prev"); previous && key.previous_enabled) {
                ui.previous = clipped(*previous, clip);
            }
            if (const auto next = laid_out("/body/next"); next && key.next_enabled) ui.next = clipped(*next, clip);
        }
        windows.push_back(std::move(ui));
    }
}

}  // namespace vandel::app::containers
