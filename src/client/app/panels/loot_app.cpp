// The loot panel on the application side: its body with the bound pouches, its title count and help button,
// the pouch under a point and the clicks that open a pouch's container, and a dragged container released over a
// category. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/loot_help/loot_help_msg.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/input/item_drop.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/panels/loot_panel.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/state_view.hpp"

namespace vandel::app::panels {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Edge;
using ku::layout::Size;

// Null while there is no game state, so the callers check it.
const kemu::game::GameState* game_of(ku::AppRef app) { return app.get<Core>().game.get(); }

}  // namespace

// The key is 1 once the pouches are available and 0 before. loot_body reads that 0 as "show the
// loading text", so the two must agree on its meaning.
std::uint64_t PanelsFeature::loot_content_key() const { return core.game && available(*core.game) ? 1 : 0; }

kemu::ui::tree::Element PanelsFeature::loot_body(const chrome::dock_panel::PanelKey& key) const {
    if (key.content == 0) {
        auto loading = kw::state_view::StateView::with(ku::strings::Text(ku::strings::str::loading), kw::label::Tone::Muted, std::nullopt);
        loading.common.key = ku::id::Segment::key("loading");
        loading.common.layout.width = Size::fill();
        loading.common.layout.height = Size::fill();
        return ku::tree::Element(std::move(loading));
    }
    ku::tree::Element slots = ku::tree::Element::make(chrome::dock_panel::PanelBox{}).named("slots");
    slots.common.layout.width = Size::fill();
    slots.common.layout.height = Size::fill();
    for (std::uint8_t i = 0; i < panels::categories.size(); ++i) {
        // Clicks and drops on a pouch belong to the pointer routing, which tests the pouches itself.
        auto slot = kw::slot::Slot::of({}).hit(ku::input::PassThrough);
        // Evaluated after the body is built, hence the index by value. The selection comes from
        // the view that offer_loot_drop stores; with no category offered the comparison is false
        // for every pouch.
        slot.widget.state = ku::bind::Prop<kw::slot::SlotState>::from([i](ku::AppRef app) {
            kw::slot::SlotState state;
            state.item = panels::pouch_reference(game_of(app), i);
            state.selected = app::panels::loot_view().drop_category == i;
            const auto& [r, g, b] = panels::categories[i].colour;
            state.bar = ku::tokens::Srgb8{r, g, b, 255};
            state.hide_count = true;
            return state;
        });
        ku::tree::Element e = std::move(slot);
        e.common.key = ku::id::Segment::key(std::to_string(i));
        // Pouches sit 36 px apart from x 1, so category 3 starts at 109.
        e.common.layout.left = kw::to_parent(Edge::Left, 1 + 36.0f * i);
        e.common.layout.top = kw::to_parent(Edge::Top, 0);
        auto mark = kw::label::Label::of(ku::strings::Text::literal(""))
                        .text_size(9)
                        .right_aligned()
                        .outlined()
                        .tone(kw::label::Tone::Green)
                        .keyed("protection")
                        .right(kw::to_parent(Edge::Right, 2))
                        .top(kw::to_parent(Edge::Top, 1));
        // Replaces the empty literal the label was made with. The mark is blank without a game,
        // while the player id is still 0, or when pouch_mark has nothing to say.
        mark.widget.text = ku::bind::Prop<ku::strings::Text>::from([i](ku::AppRef app) {
            const auto* game = game_of(app);
            const auto text = game && game->player_id != 0 ? panels::pouch_mark(*game, i) : std::nullopt;
            return ku::strings::Text::literal(text.value_or(std::string{}));
        });
        e.common.children.push_back(std::move(mark));
        slots.common.children.push_back(std::move(e));
    }
    return slots;
}

void PanelsFeature::decorate_loot_frame(chrome::dock_panel::DockPanel& panel) const {
    // with_count consumes the panel and its result is assigned back, so the caller's reference
    // ends up with the finished panel. The title button is set after that, on the new value.
    panel = std::move(panel).with_count(
        [](ku::AppRef app) {
            const auto* game = game_of(app);
            return game ? panels::title_count(*game) : std::string{};
        },
        7);
    const ui_bridge::UiMsg help{dialogs::loot_help::LootHelpMsg{dialogs::loot_help::LootHelpMsg::Kind::Toggle}};
    // The mark is pinned to all four edges of the title button and so covers it whole.
    ku::tree::Element mark = ku::tree::Element::make(panels::HelpMark{});
    mark.common.layout.left = kw::to_parent(Edge::Left, 0);
    mark.common.layout.top = kw::to_parent(Edge::Top, 0);
    mark.common.layout.right = kw::to_parent(Edge::Right, 0);
    mark.common.layout.bottom = kw::to_parent(Edge::Bottom, 0);
    panel.title_button = kw::title_button::TitleButton::make("help", kw::title_button::TitleGlyph::Extra,
                                                             ku::strings::Text(ku::strings::str::how_loot_pouches_work))
                             .on_click(ku::Msg(help))
                             .child(std::move(mark));
}

// The hit test shared by clicks, the highlight during a drag and the drop, so the three agree on
// which pouch is meant. It tests only what covers the pouches and where they are, not whether a
// command can be sent.
std::optional<std::uint8_t> PanelsFeature::loot_drop_category(float x, float y) const {
    if (!core.live_panels.loot || !core.in_world) return std::nullopt;
    // A container window over the panel hides the pouches beneath it, and so does another floating panel.
    if (app::containers::point_in_any(core.feature<containers::ContainersFeature>().windows, x, y)) return std::nullopt;
    const auto& docked = core.feature<dock::DockFeature>();
    // The loot panel may itself be the floating one under the point, and then the test goes on.
    if (const auto floating = docked.floating_panel_at(x, y); floating && *floating != dock_model::loot_panel) return std::nullopt;
    const auto frame = docked.header_panel_rect(dock_model::loot_panel);
    if (!frame) return std::nullopt;
    const auto category = panels::pouch_at(*frame, x, y);
    // pouch_at reports a miss with a marker value; it becomes an empty result here so that no
    // caller can take it for a category.
    if (category == panels::no_category) return std::nullopt;
    return category;
}

// True means the point was on a pouch. A right click tries to open the container at once, a left
// click only when the left_click_use setting is on.
bool PanelsFeature::click_loot_pouch(bool right, float x, float y) {
    const auto category = loot_drop_category(x, y);
    if (!category) return false;
    // The click ends here, whether or not anything is sent.
    if (!right && !core.settings.left_click_use) return true;
    if (!core.game || !panels::available(*core.game)) return true;
    if (!core.send_game_command(net::cmd::OpenLootContainer{*category})) {
        core.show_walk_failure(app::not_sent_text);
    }
    return true;
}

// Builds the view from nothing on each call, so the highlight disappears by itself once the drag
// ends or leaves the pouches. The time argument is not used.
void PanelsFeature::offer_loot_drop(kemu::base::SteadyTime) {
    panels::LootView loot;
    const auto& game = core.game;
    loot.available = game && game->player_id != 0 && game->quick_loot.has_value();
    const auto& drag = core.item_drag;
    // An item dragged from a map square gets no highlight, matching drop_on_loot_category, which
    // sends nothing for one.
    if (loot.available && drag && core.pointer_dragging && drag->kind != drag::OriginKind::MapSquare) {
        const auto* type = core.things ? core.things->get(kemu::dat::ThingCategory::Item, drag->item_id) : nullptr;
        // The same container test as for the drop: with no type table any item passes, with one
        // the type must be known and carry the flag.
        if (!core.things || (type && type->has_flag(kemu::dat::flag::container))) {
            loot.drop_category = loot_drop_category(core.drag_pointer.first, core.drag_pointer.second);
        }
    }
    // Stored even when nothing is offered, since the slots' bound state reads this view and would
    // otherwise keep the last highlight.
    panels::set_loot_view(loot);
}

bool PanelsFeature::click_on_loot_pouch(kemu::platform::Modifiers, float x, float y) { return click_loot_pouch(false, x, y); }

bool PanelsFeature::right_click_on_loot_pouch(kemu::platform::Modifiers, float x, float y) { return click_loot_pouch(true, x, y); }

// release.carried must be set, as it is dereferenced once the point is on a pouch. The release
// then ends here even if the item is refused.
bool PanelsFeature::drop_on_loot_category(LeftRelease& release) {
    const auto category = loot_drop_category(release.x, release.y);
    if (!category) return false;
    const auto& origin = *release.carried;
    const auto* game = core.in_world ? core.game.get() : nullptr;
    const auto from = input::origin_location(origin);
    // Without the type table every item counts as a container; an id the table lacks is refused. A container
    // number the location cannot hold gives no location, so nothing is sent.
    const bool container = !core.things || (release.type != nullptr && release.type->has_flag(kemu::dat::flag::container));
    // The send comes last in the chain, so it is tried only when every condition holds. The
    // failure text therefore means that sending failed; an item that is no container is turned
    // down silently.
    if (game != nullptr && game->player_id != 0 && game->quick_loot && origin.kind != drag::OriginKind::MapSquare &&
        from && container && !core.send_game_command(net::cmd::SetLootContainer{*category, *from, origin.item_id, 0})) {
        core.show_walk_failure(app::not_sent_text);
    }
    return true;
}

}  // namespace vandel::app::panels
