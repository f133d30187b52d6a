// The equipment and vitals panels on the application side: the bodies with their bound values, the slot
// under a point, and the condition bits they show. UI thread only.

#include <algorithm>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/panels/condition_strip.hpp"
#include "client/app/panels/equipment_panel.hpp"
#include "client/app/panels/own_creature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/panels/vitals_panel.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"
#include "ui/format.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/bar.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/new_marker.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/slot.hpp"

namespace vandel::app::panels {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Edge;
using ku::layout::Size;

// The one item id for which slot_state looks at the creature's light; the other ids get picture
// kind 0.
constexpr std::uint16_t torch_item = 2921;

// With all four edges at offset 0 the box covers its whole parent, so the children of the "slots"
// and "combat" groups are placed in the body's own coordinates.
ku::tree::Element box(std::string_view name) {
    ku::tree::Element e = ku::tree::Element::make(chrome::dock_panel::PanelBox{}).named(name);
    e.common.layout.left = kw::to_parent(Edge::Left, 0);
    e.common.layout.top = kw::to_parent(Edge::Top, 0);
    e.common.layout.right = kw::to_parent(Edge::Right, 0);
    e.common.layout.bottom = kw::to_parent(Edge::Bottom, 0);
    return e;
}

// Wraps the kind in the UiMsg that the buttons of this body carry; the other fields of PanelMsg
// keep their defaults.
ku::Msg panel_msg(chrome::dock_panel::PanelMsg::Kind kind) { return ui_bridge::UiMsg{chrome::dock_panel::PanelMsg{kind}}; }

// The bound lambdas reach the state through this when they are evaluated, so they hold neither the
// feature nor a game pointer from the time the body was built.
const Core& core_of(ku::AppRef app) { return app.get<Core>(); }

// What slot `slot` shows: the first inventory entry of that slot number, when it holds an item; a torch the
// player's own creature is lit by shows its lit form.
kw::slot::SlotState slot_state(const Core& core, std::uint8_t slot) {
    kw::slot::SlotState state;
    const auto* game = core.game.get();
    if (!game) return state;
    // The search stops at the first entry with this number. If that entry holds no item the slot
    // is empty, whatever later entries say.
    const auto entry = std::ranges::find(game->belongings->inventory, slot, &kemu::game::InventorySlot::slot);
    if (entry == game->belongings->inventory.end() || !entry->item) return state;
    bool torch = false;
    if (entry->item->id == torch_item) {
        // A torch counts as lit by the light of the player's creature, not by anything in the
        // item. Without a known creature it shows unlit.
        const auto* own = panels::own_creature(*game);
        torch = own != nullptr && own->light.level != 0;
    }
    state.item = panels::slot_reference(entry->item->id, entry->item->count, torch);
    return state;
}

}  // namespace

// Gives the panel's frame only while the player is in the world and the dock shows the panel. The
// hit test builds on this, so a hidden panel takes no presses or drops.
std::optional<kemu::graphics::Rect> PanelsFeature::shown_panel_frame(std::uint64_t panel) const {
    const auto kind = dock_model::DockKind::panel(panel);
    if (!core.in_world || !core.feature<dock::DockFeature>().dock_kind_visible(kind)) return std::nullopt;
    const auto frame = core.feature<dock::DockFeature>().dock_item_frame(kind);
    if (!frame) return std::nullopt;
    return frame->frame;
}

// The hit test shared by drops, drag starts and right clicks. It looks at geometry alone, so an
// empty slot gives its number too; the callers look up the item themselves.
std::optional<std::uint8_t> PanelsFeature::equipment_slot_at(float x, float y) const {
    const auto frame = shown_panel_frame(dock_model::equipment_panel);
    if (!frame) return std::nullopt;
    return panels::slot_at(*frame, x, y);
}

std::uint16_t PanelsFeature::condition_bits() const {
    return core.game ? app::panels::condition_bits(*core.game) : 0;
}

// The key's frame width and content are read once, while building. Slots, stats and combat modes
// are bound and read from Core later, so a change in them needs no new body. The grid starts at x
// 6, y 0 here while slot_at tests from x 8, y 22 of the frame: the two agree as long as the body
// sits 2 px right of and 22 px below the frame's corner.
ku::tree::Element PanelsFeature::equipment_body(const chrome::dock_panel::PanelKey& key) const {
    const float w = key.frame.w;
    ku::tree::Element body = ku::tree::Element::make(chrome::dock_panel::PanelBox{});
    body.common.layout.width = Size::fill();
    body.common.layout.height = Size::fill();

    // The ten slots.
    ku::tree::Element slots = box("slots");
    for (const panels::SlotCell& cell : panels::slot_grid) {
        // The pointer routing looks at, uses and drags the items: the slot shows them and lets presses through.
        auto slot = kw::slot::Slot::of({}).named(cell.name).hit(ku::input::PassThrough);
        // The lambda runs after this loop has ended, so it takes the slot number by value.
        slot.widget.state = ku::bind::Prop<kw::slot::SlotState>::from(
            [number = cell.slot](ku::AppRef app) { return slot_state(core_of(app), number); });
        // The feet slot, column 1 and row 3, lands at x 6 + 36 = 42, y 108. That leaves the places
        // left and right of it free for soul and capacity.
        slots.common.children.push_back(kw::placed(std::move(slot), panels::slot_left + panels::slot_pitch * cell.column,
                                           panels::slot_pitch * cell.row, panels::slot_side, panels::slot_side));
    }
    // Soul and capacity beside the feet slot.
    for (const auto& [name, label, soul] : {std::tuple{"soul", 503, true}, std::tuple{"cap", 504, false}}) {
        panels::StatCell cell;
        cell.label = ku::strings::Text(static_cast<ku::strings::Str>(label));
        // The text stays empty until both the game and its stats exist, so a missing value is not
        // shown as 0.
        cell.value = ku::bind::Prop<std::string>::from([soul](ku::AppRef app) {
            const auto* game = core_of(app).game.get();
            if (!game || !game->stats) return std::string{};
            return ku::format::amount(soul ? game->stats->soul : game->stats->capacity);
        });
        // 34 x 24 at least, and as large as its texts at a larger text size, about the same middle.
        auto stat = kw::placed(ku::tree::Element::make(std::move(cell)).named(name), soul ? 6 : 78, 112, 34, 24);
        // The left edge from placed has to go before the middle can hold the cell. The middles are
        // 6 + 17 = 23 and 78 + 17 = 95, those of the outer slot columns; a soul cell grown to 44
        // px then runs from x 1 to 45 rather than spreading to the right alone.
        stat.common.layout.left.reset();
        stat.common.layout.center_x = kw::to_parent(Edge::Left, (soul ? 6 : 78) + 17.0f);
        stat.common.layout.width = Size::automatic();
        stat.common.layout.min_w = 34;
        stat.common.layout.height = Size::automatic();
        stat.common.layout.min_h = 24;
        slots.common.children.push_back(std::move(stat));
    }
    body.common.children.push_back(std::move(slots));

    // The five combat buttons.
    ku::tree::Element combat = box("combat");
    // One index ties a button together: its name, its art, the mode that lights it and the number
    // its press sends. The arrays in equipment_panel must keep the same order.
    for (std::size_t i = 0; i < panels::combat_names.size(); ++i) {
        panels::CombatButton button;
        button.index = i;
        button.art = panels::combat_art()[i];
        button.active = ku::bind::Prop<std::uint8_t>::from([i](ku::AppRef app) {
            const auto& modes = core_of(app).combat_modes;
            return static_cast<std::uint8_t>(panels::combat_active(i, modes.fight, modes.chase, modes.secure));
        });
        // Buttons of 20 px at a pitch of 22 leave 2 px between them. The fifth ends at 88 + 20 =
        // 108, just above Stop at y 112.
        combat.common.children.push_back(
            kw::placed(ku::tree::Element::make(std::move(button)).named(panels::combat_names[i]), 137, 22.0f * i, 20, 20));
    }
    body.common.children.push_back(std::move(combat));

    // Stop and Outfit.
    using Kind = chrome::dock_panel::PanelMsg::Kind;
    // Stop covers y 112 to 128 and Outfit 130 to 146, which keeps both clear of the condition
    // strip at 150. Moving one of these rows means checking the next.
    body.common.children.push_back(kw::placed(kw::button::Button::label(ku::strings::Text(ku::strings::str::stop), panel_msg(Kind::StopActions))
                                          .named("stop"), 123, 112, 48, 16));
    body.common.children.push_back(kw::placed(kw::button::Button::label(ku::strings::Text(ku::strings::str::outfit), panel_msg(Kind::RequestOutfit))
                                          .named("outfit"), 123, 130, 48, 16));

    // The condition strip: one cell per condition that fits, keyed by its row.
    ku::tree::Element strip = kw::placed(ku::tree::Element::make(chrome::dock_panel::PanelBox{}).named("conditions"), 6, 150,
                                 std::max(0.0f, w - 16), 22);
    const auto& art = panels::condition_art();
    // The rectangles are asked for in the strip's own coordinates and with the strip's own size,
    // so the two expressions must stay equal. The max keeps a frame narrower than 16 px from
    // giving a negative width. The low 16 bits of the content key are the conditions to show.
    for (const auto& [row, cell] : panels::condition_cell_rects({0, 0, std::max(0.0f, w - 16), 22}, key.content & 0xFFFF)) {
        panels::CondCell widget;
        widget.art = art[row];
        ku::tree::Element e = kw::placed(ku::tree::Element::make(std::move(widget)), cell.x, cell.y, cell.w, cell.h);
        // The key follows the condition and not its place, so a cell keeps its key when another
        // one before it goes away.
        e.common.key = ku::id::Segment::key(std::to_string(row));
        strip.common.children.push_back(std::move(e));
    }
    body.common.children.push_back(std::move(strip));

    // Store and Store Inbox, sharing the width with a 4 px gap; the inbox marks new items.
    const float half = panels::store_button_width(w);
    body.common.children.push_back(kw::placed(kw::button::Button::label(ku::strings::Text(ku::strings::str::store), panel_msg(Kind::ToggleStore))
                                          .style(kw::button::ButtonStyle::Primary)
                                          .named("store"),
                                      6, 178, half, 16));
    // x is the Store button's left edge 6, its width and the 4 px gap: 10 + half.
    ku::tree::Element inbox = kw::placed(kw::button::Button::label(ku::strings::Text(ku::strings::str::store_inbox), panel_msg(Kind::OpenStoreInbox))
                                     .named("store_inbox"),
                                 10 + half, 178, half, 16);
    auto marker = kw::new_marker::NewMarker::dot([](const store::StoreFeature& store) { return store.window.inbox_hint; })
                      .named("new")
                      .tooltip_key(ku::strings::Text(ku::strings::str::store_inbox_new_items));
    // The dot hangs on the inbox button's top right corner, so it follows the button when the
    // panel's width changes.
    ku::tree::Element mark = std::move(marker);
    mark.common.layout.right = kw::to_parent(Edge::Right, 2);
    mark.common.layout.top = kw::to_parent(Edge::Top, 2);
    mark.common.layout.width = Size::fixed(6);
    mark.common.layout.height = Size::fixed(6);
    // The mark goes in before the inbox is moved into the body; after that move the local inbox
    // must not be used.
    inbox.common.children.push_back(std::move(mark));
    body.common.children.push_back(std::move(inbox));
    return body;
}

// Before the UI tree exists there are no text metrics and null is passed on. The bars are laid out
// in the frame's height less 24 px.
panels::VitalsBars PanelsFeature::vitals_bars(float frame_height) const {
    return panels::vitals_bars(core.ui.tree ? &core.ui.tree->metrics : nullptr, frame_height - 24);
}

std::uint64_t PanelsFeature::vitals_content_key() const {
    // The bars' height at the text size in use is part of the body (the frame, the rest of what places them,
    // is in the key already): a new text size builds it again.
    return static_cast<std::uint64_t>(vitals_bars(0).height);
}

// Places health at the top and mana at bars.mana_y. Position and size are fixed at build time,
// while fill and text are bound, so new values need no new body.
ku::tree::Element PanelsFeature::vitals_body(const chrome::dock_panel::PanelKey& key) const {
    const auto bars = vitals_bars(key.frame.h);
    ku::tree::Element body = ku::tree::Element::make(chrome::dock_panel::PanelBox{});
    body.common.layout.width = Size::fill();
    body.common.layout.height = Size::fill();
    for (const bool mana : {false, true}) {
        // Fill and label both go through this reader and so use the same source. It captures mana
        // by value, since it outlives the loop, and hands vital_pair a null pointer while there
        // are no stats.
        const auto pair = [mana](ku::AppRef app) {
            const auto* game = core_of(app).game.get();
            return panels::vital_pair(game && game->stats ? &*game->stats : nullptr, mana);
        };
        auto bar = kw::bar::Bar::fixed(0, mana ? kw::bar::BarColour::Blue : kw::bar::BarColour::Red)
                       .styled()
                       .named(mana ? "mana" : "health");
        // Bar::fixed creates the bar with a set value of 0. Clearing it leaves the bound read
        // below to supply the fill.
        bar.widget.fixed.reset();
        bar.widget.read = [pair](ku::AppRef app) { return panels::vital_fraction(pair(app)); };
        bar.widget.label = ku::bind::Prop<std::string>::from([pair](ku::AppRef app) {
            const auto [current, maximum] = pair(app);
            return panels::vitals_text(current, maximum);
        });
        body.common.children.push_back(
            kw::placed(std::move(bar), 6, mana ? bars.mana_y : 0, std::max(0.0f, key.frame.w - 16), bars.height));
    }
    return body;
}

// The result says whether the point lay on a slot, not whether an item was moved. An inventory
// slot is written as a position with x 65535, the slot number in y and z 0: the armor slot is
// {65535, 4, 0}.
bool PanelsFeature::drop_on_equipment(LeftRelease& release) {
    const auto slot = equipment_slot_at(release.x, release.y);
    if (!slot) return false;
    core.feature<dialogs::move_dialog::MoveDialogFeature>().drop_carried(release, kemu::game::world::Position{65535, *slot, 0});
    return true;
}

// True means the press was on a slot. The origin is set only when that slot holds an item and is
// left as it was otherwise, so the caller has to check it as well.
bool PanelsFeature::drag_origin_in_slot(bool ctrl, float x, float y, std::optional<drag::ItemDragOrigin>& origin) const {
    const auto slot = equipment_slot_at(x, y);
    if (!slot) return false;
    const auto* state = core.game.get();
    if (state == nullptr) return true;
    // Takes the first entry of this number, as slot_state does, so the drag lifts the item that is
    // shown.
    const auto held = std::ranges::find_if(state->belongings->inventory, [&](const auto& s) { return s.slot == *slot; });
    if (held == state->belongings->inventory.end() || !held->item) return true;
    origin = drag::ItemDragOrigin{.kind = drag::OriginKind::EquipmentSlot, .item_id = held->item->id,
                                  .count = drag::carried_count(core.things.get(), held->item->id, held->item->count),
                                  .slot = *slot, .ctrl = ctrl};
    return true;
}

// Any right click on a slot ends here, even on an empty slot or when the command cannot be sent.
// The modifiers play no part.
bool PanelsFeature::right_click_uses_equipment(kemu::platform::Modifiers, float x, float y) {
    const auto slot = equipment_slot_at(x, y);
    if (!slot) return false;
    const auto* game = core.in_world ? core.game.get() : nullptr;
    if (game == nullptr) return true;
    // Unlike the lookup for a drag, this one passes over entries without an item.
    const auto held = std::ranges::find_if(game->belongings->inventory, [&](const auto& s) { return s.slot == *slot && s.item; });
    if (held == game->belongings->inventory.end()) return true;
    const kemu::game::world::Position at{65535, *slot, 0};
    // A multi-use item needs a target first, so the crosshair starts and no command is sent from
    // here. Without the type table the flag cannot be read and the item is used directly.
    if (core.things && kemu::game::item_has_flag(*core.things, held->item->id, kemu::dat::flag::multi_use)) {
        core.feature<map_pick::MapPickFeature>().start_crosshair(at, 0, held->item->id, map_pick::CrosshairKind::UseWith);
        return true;
    }
    // Each use carries the next container id, whether or not the item turns out to be a container.
    if (!core.send_game_command(net::cmd::UseItem{at, held->item->id, 0, core.feature<containers::ContainersFeature>().next_container_id()})) {
        core.show_walk_failure(app::not_sent_text);
    }
    return true;
}

}  // namespace vandel::app::panels
