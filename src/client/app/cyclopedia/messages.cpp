// The cyclopedia window's messages: their gate, the window's own (close, select a tab, back, retry), and the
// routing's left-press rule (the search fields give up the keyboard, the pop-up menus are noted, a spell row arms
// the spell drag). The pages' own messages go to their controllers; those that reach beyond the window are carried
// out here; and the tracker panel's steps in the mouse routes. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include <spdlog/spdlog.h>

#include <variant>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/bestiary/controller.hpp"
#include "client/app/cyclopedia/houses/messages.hpp"
#include "client/app/cyclopedia/items/items.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::cyclopedia {

namespace {

constexpr std::string_view filter_menu = "cyc_filter_menu", vocation_menu = "cyc_vocation_menu";

}  // namespace

bool cyclopedia_passes(const CyclopediaMsg& msg, bool window_open, bool menu_open_at_event) {
    using Tag = CyclopediaMsg::Tag;
    if (!window_open) return false;
    return !menu_open_at_event || msg.tag == Tag::ClearItemFilters || msg.tag == Tag::SpellsVocation;
}

void CyclopediaFeature::routes(MessageRoutes& routes) {
    routes.add(*this, &CyclopediaFeature::apply_cyclopedia_msg);
}

void CyclopediaFeature::apply_cyclopedia_msg(const CyclopediaMsg& msg) {
    using Tag = CyclopediaMsg::Tag;
    if (!cyclopedia_passes(msg, ui.open, ui.menu_open)) {
        spdlog::debug("ui: cyclopedia message dropped tag={}", static_cast<int>(msg.tag));
        return;
    }
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    if (msg.tag >= Tag::OpenClass && msg.tag <= Tag::BestiaryLocationsScrollTo) {
        // The bestiary's messages that reach beyond its tab: the creature page's request, the charm press and
        // the tracker panel; the others are the tab's own.
        switch (msg.tag) {
            case Tag::OpenCreature:
                if (number && *number <= 0xFFFF) open_bestiary_creature(static_cast<std::uint16_t>(*number));
                return;
            case Tag::ToggleBestiaryTracker: return toggle_bestiary_tracker();
            case Tag::BestiaryCharm:
                if (number && *number <= 1) bestiary_charm(static_cast<std::uint8_t>(*number));
                return;
            default: bestiary::apply_bestiary_msg(ui.bestiary, page_env(core.clock.now()), msg); return;
        }
    }
    if (houses::apply_house_message(core, msg)) return;
    switch (msg.tag) {
        case Tag::CloseWindow: ui.open = false; return;
        case Tag::SelectTab: {
            const auto* index = std::get_if<std::uint64_t>(&msg.payload);
            if (index && *index < tab_count) {
                select_cyclopedia_tab(static_cast<CyclopediaTab>(*index));
            }
            return;
        }
        case Tag::Back: ui.back(); return;
        case Tag::Retry: retry_cyclopedia(); return;
        // The pages' messages that reach beyond the window: a setting, the loot panel and the action bars.
        case Tag::SetLootSourceMarket: {
            const auto* market = std::get_if<bool>(&msg.payload);
            if (market && *market != core.settings.cyclopedia_loot_source_market) {
                core.settings.cyclopedia_loot_source_market = *market;
                core.save_settings();
            }
            return;
        }
        case Tag::ManageContainers: cyclopedia_manage_containers(); return;
        case Tag::AssignSpell: assign_cyclopedia_spell(); return;
        // A disabled button clicked: its page says why it cannot act.
        case Tag::Refused:
            if (number && *number == static_cast<std::uint64_t>(Tag::AssignSpell)) {
                refuse_cyclopedia_spell_assign();
            } else if (number && *number == static_cast<std::uint64_t>(Tag::PurchaseCharm)) {
                auto env = charm_env(core.clock.now());
                charms::refuse_charm_purchase(ui.charms, env);
            }
            return;
        default:
            if (const auto env = page_env(core.input_time());
                items::apply_items_msg(ui, env, msg) || spells::apply_archive_msg(ui, env, msg)) {
                return;
            }
            if (charms::is_charm_msg(msg)) {
                auto env = charm_env(core.clock.now());
                return charms::apply_charm_msg(ui.charms, env, msg);
            }
            spdlog::debug("ui: cyclopedia message not handled tag={}", static_cast<int>(msg.tag));
            return;
    }
}

namespace {

namespace in = kemu::platform::input;

const in::MouseButton* cyclopedia_left_button(const kemu::platform::InputEvent& event, bool pressed) {
    const auto* button = std::get_if<in::MouseButton>(&event);
    return button && button->button.kind == kemu::platform::MouseButton::Kind::Left && button->pressed == pressed
               ? button
               : nullptr;
}

}  // namespace

input_model::TakerResult CyclopediaFeature::left_press_fields(input_model::GameEvent& game) {
    if (!cyclopedia_left_button(game.event, true) || !ui.open) return input_model::TakerResult::NotTaken;
    ui.drop_search_focus();
    bool filter = false, vocation = false;
    if (core.ui.state == ui_bridge::UiSlot::State::Ready) {
        filter = core.ui.tree->is_open(filter_menu);
        vocation = core.ui.tree->is_open(vocation_menu);
    }
    ui.archive.filter_menu_open = filter;
    ui.menu_open = filter || vocation;
    return input_model::TakerResult::NotTaken;
}

input_model::TakerResult CyclopediaFeature::start_spell_drag(input_model::GameEvent& game) {
    // A press on a listed spell row carries its spell towards the action bars.
    if (cyclopedia_left_button(game.event, true)) {
        spells::arm_spell_drag(core, core.routing.pointer_pos.x, core.routing.pointer_pos.y);
    }
    return input_model::TakerResult::NotTaken;
}

input_model::TakerResult CyclopediaFeature::drop_spell(input_model::GameEvent& game) {
    if (cyclopedia_left_button(game.event, false)) {
        spells::drop_spell_drag(core, core.routing.pointer_pos.x, core.routing.pointer_pos.y);
    }
    return input_model::TakerResult::NotTaken;
}

input_model::TakerResult CyclopediaFeature::menus_after_windows(input_model::GameEvent& game) {
    if (game.windows != input_model::TakerResult::NotTaken && ui.open) refresh_cyclopedia_menus();
    return input_model::TakerResult::NotTaken;
}

void CyclopediaFeature::refresh_cyclopedia_menus() {
    ui.archive.filter_menu_open =
        core.ui.state == ui_bridge::UiSlot::State::Ready && core.ui.tree->is_open(filter_menu);
}

bool CyclopediaFeature::click_on_tracker(kemu::platform::Modifiers, float x, float y) {
    return bestiary_tracker_click(x, y);
}

bool CyclopediaFeature::right_click_behind(kemu::platform::Modifiers, float, float) { return ui.open; }

bool CyclopediaFeature::right_click_on_tracker(kemu::platform::Modifiers, float x, float y) {
    return right_click_bestiary_tracker(x, y);
}

bool CyclopediaFeature::press_clears_tracker(kemu::platform::Modifiers, float, float) {
    ui.bestiary.tracker_pressed = false;
    return false;
}

bool CyclopediaFeature::release_clears_tracker(LeftRelease&) {
    ui.bestiary.tracker_pressed = false;
    return false;
}

bool CyclopediaFeature::press_on_tracker(kemu::platform::Modifiers, float x, float y) {
    return bestiary_tracker_press(x, y);
}

}  // namespace vandel::app::cyclopedia
