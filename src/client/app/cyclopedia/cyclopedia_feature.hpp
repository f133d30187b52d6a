#pragma once
// The cyclopedia, its charms and houses included, as a feature of the application: the window's state (which tab,
// open or not, the pages' states, the Back history, the details received), the list cache that assembles the
// server's lists, the hit map of the spell rows and the window's pictures, with the steps that keep them: the tabs'
// requests, the world merge's results, the widgets' messages, the window's root and its part of the modal band, and
// the bestiary tracker panel's clicks. It reaches the application through the core, and the other features
// through their own types. ClientApp's cyclopedia entries forward here (cyclopedia_entries.hpp); the routing and
// the windows read this interface, and the host hands it the window's messages. UI thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "client/app/cyclopedia/cyclopedia.hpp"
#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/app/cyclopedia/hits.hpp"
#include "client/app/cyclopedia/key.hpp"
#include "client/app/cyclopedia/page_env.hpp"
#include "client/app/feature.hpp"
#include "client/settings/house_journal.hpp"
#include "client/ui_bridge/roots.hpp"
#include "game/cyclopedia/cache.hpp"

namespace vandel::app::cyclopedia {

// The window's root and the two confirm dialogs that stand over it, in painting order.
inline constexpr std::array<std::string_view, 3> cyclopedia_roots = {
    ui_bridge::roots::cyclopedia, ui_bridge::roots::cyc_charm_confirm, ui_bridge::roots::cyc_house_confirm};

class CyclopediaFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The window's messages (app/cyclopedia/cyclopedia_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // Its results are merged before the console reads the update: a loot line names the tracked drops of an
    // items list that came with it.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // The house controller's upkeep and the window's band step, whether or not the window is open.
    void band_step(kemu::base::SteadyTime now) override;
    void sync_roots(const SyncPass& pass) override;
    // The open window stands over the whole map.
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // Closed, on the Items tab, without the charm and house session; its lists, their assemblies and flags, and
    // the thresholds stay, so the next requests echo their versions.
    void leave_game() override;
    // The window on each tab, a creature page and the charms page (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // ---- Houses: the controller's state is `ui.houses`, the house cache `cache.houses`; the entries are
    //      described in houses/houses.hpp, the page's own steps live beside them.
    void ensure_house_journal();
    std::expected<void, std::string> save_house_pending(const std::optional<settings::HousePending>& pending);
    void request_house_listing();
    void select_house(std::uint32_t house_id);
    void enter_houses();
    void absorb_house_message(const kemu::game::cyclopedia::houses::HouseMsg& message, kemu::base::SteadyTime now);
    void house_upkeep(kemu::base::SteadyTime now);
    std::optional<kemu::game::cyclopedia::houses::HouseAction> house_action(std::uint8_t kind) const;
    void request_house_terms(std::uint8_t kind);
    void confirm_house_action();
    void retry_house_operation();
    bool house_retry_enabled() const;
    std::optional<std::string> house_notice() const;

    // ---- The window: its tabs' requests, the world merge's results, the messages of its widgets, its root and
    //      its part of the modal band.
    // Switches the tab and asks for its data; nothing when it is the tab shown (requests.cpp).
    void select_cyclopedia_tab(CyclopediaTab tab);
    // Asks again for the current tab's data (Retry).
    void retry_cyclopedia();
    // Asks for a list with the held version, its 5 s deadline armed first. Offline it cannot be asked: the
    // list is marked unavailable, so its tab offers Retry.
    void request_cyclopedia_list(kemu::game::cyclopedia::Catalog list);
    // The same for the charm list.
    void request_charms();
    // Shows a creature's page and asks for its detail once (again only after 5 s without an answer).
    void open_bestiary_creature(std::uint16_t id);
    // The top menu's "Cyclopedia" entry: the window opens on the tab it last showed, or closes.
    bool open() const { return ui.open; }
    void toggle_cyclopedia();
    // Its "Magic and Runes List" entry: the window on the spell archive; it closes only a window showing the
    // archive.
    bool magic_list_shown() const { return ui.open && ui.tab == CyclopediaTab::Archive; }
    void toggle_magic_list();
    // The bestiary tracker's "Open Bestiary": the window on the Bestiary tab.
    void open_cyclopedia_bestiary();
    // The cyclopedia's share of a snapshot: its messages, in order, to the cache and then to the window's
    // state (merge.cpp).
    void merge_cyclopedia_results(const kemu::game::GameState& snapshot);
    // One message of the window, when it passes the gate (cyclopedia_passes) of the window as it stands
    // (messages.cpp).
    void apply_cyclopedia_msg(const ::vandel::app::cyclopedia::CyclopediaMsg& msg);
    // ---- Its steps among the game world's takers (app/features.cpp; messages.cpp)
    // A left press while the window is open, before the UI sees it: the search fields give up the keyboard
    // and the pop-up menus open now decide which messages pass until the next press.
    input_model::TakerResult left_press_fields(input_model::GameEvent& game);
    // A left press on a listed row of the spells archive carries its spell (spells/spell_drag.cpp).
    input_model::TakerResult start_spell_drag(input_model::GameEvent& game);
    // The next left release, after the UI's windows had it, puts the carried spell on the action-bar cell
    // under the pointer, or ends it anywhere else.
    input_model::TakerResult drop_spell(input_model::GameEvent& game);
    // Once the UI's windows took the event: the filter menu's flag follows the open roots.
    input_model::TakerResult menus_after_windows(input_model::GameEvent& game);
    // The archive's filter-menu flag from the open roots.
    void refresh_cyclopedia_menus();
    // Among the keys of open windows: while the window is open, every key, typed character and wheel turn
    // goes to cyclopedia_keys (cyclopedia_keys.cpp).
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);
    // Takes every key, typed character and wheel turn, so nothing reaches the chat line, the hotkeys or the
    // walking keys. Types into the field of the page that holds the keyboard: the items', bestiary's, archive's
    // and charms' searches (at most 30 characters; Backspace removes the last), the items' own value and the
    // houses' form field; Tab and Shift+Tab move the keyboard among the page's fields. Escape drops the bestiary
    // search's focus, else closes the window's pop-up menus when one is open, else closes the window.
    input_model::TakerResult cyclopedia_keys(const kemu::platform::InputEvent& event);
    // The modal band's cyclopedia step: the lists' deadlines; while the window is open its retries, the window
    // kept in step, its roots bound, laid out and painted, the hit map refreshed (frame.cpp).
    void cyclopedia_band(kemu::base::SteadyTime now);
    void poll_cyclopedia(kemu::base::SteadyTime now);
    // Opens, rebuilds or closes the root "cyclopedia" by its key (window_root.cpp); `inert`: the
    // window lets this event pass (keys and typed text go to the cyclopedia's keys).
    void sync_cyclopedia_root(bool inert);
    std::optional<CycKey> cyclopedia_key() const;
    void refresh_cyclopedia_hits();
    // What the items, spells and bestiary pages' controllers work with at `now` (page_env.cpp).
    PageEnv page_env(kemu::base::SteadyTime now);
    // The items page (items/): its controller's entries (items_app.cpp). The own values are read
    // once; the tracked drops whenever the character changed.
    void ensure_cyclopedia_values();
    void ensure_cyclopedia_tracked();
    // The cached item list's names of the tracked items, in list order, for the console's loot lines.
    std::vector<std::string> cyclopedia_tracked_names() const;
    // A typed character or Backspace on the own value field; false when it changed nothing (the event goes on).
    bool set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace);
    void cyclopedia_manage_containers();
    std::optional<std::uint64_t> cyclopedia_resulting() const;
    // The spells archive (spells/): the footer's assign to Action Bar 1 (spells_app.cpp).
    void assign_cyclopedia_spell();
    // A click on the disabled assign: the status line says why it cannot act.
    void refuse_cyclopedia_spell_assign();

    // ---- Bestiary (bestiary/): its controller's entries, and the tracker panel's clicks and
    //      grips (bestiary_app.cpp).
    float bestiary_loot_content_h() const;
    float bestiary_locations_content_h() const;
    BestiaryKey bestiary_key() const;
    // The creature page's charm button (0 major, 1 minor) for the creature shown.
    void bestiary_charm(std::uint8_t category);
    void ensure_bestiary_tracked();
    void toggle_bestiary_tracker();
    // The tracker panel's share of the left press and of the click; true when the panel took it.
    bool bestiary_tracker_press(float x, float y);
    bool bestiary_tracker_click(float x, float y);
    bool right_click_bestiary_tracker(float x, float y);
    // ---- Its steps in the mouse routes (app/features.cpp; messages.cpp)
    // The bestiary tracker's clicks: a row opens its creature in the cyclopedia.
    bool click_on_tracker(kemu::platform::Modifiers modifiers, float x, float y);
    // Behind the open cyclopedia a right click does nothing.
    bool right_click_behind(kemu::platform::Modifiers modifiers, float x, float y);
    // The tracker takes its own right clicks, with no effect.
    bool right_click_on_tracker(kemu::platform::Modifiers modifiers, float x, float y);
    // Every left press and every release after a drag first forget the tracker's last press, which only the
    // tracker's own press sets again.
    bool press_clears_tracker(kemu::platform::Modifiers modifiers, float x, float y);
    bool release_clears_tracker(LeftRelease& release);
    // A left press on the tracker's panel is the tracker's.
    bool press_on_tracker(kemu::platform::Modifiers modifiers, float x, float y);
    // A point on a resize grip of the dock (the Big Slots' bottom bands, a shown and expanded item's bottom band),
    // which the tracker leaves to the dock's resizing.
    bool bestiary_tracker_resize_grip_at(float x, float y) const;
    // The charm controller's entries (charms/): what it works with this frame, and its steps.
    charms::CharmEnv charm_env(kemu::base::SteadyTime now);
    void absorb_charms(const kemu::game::cyclopedia::CyclopediaMsg& message);
    void ensure_charm_journal();
    std::expected<void, std::string> save_charm_pending(const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation);
    // The creature page's charm button of a category (0 major, 1 minor) for the creature of that lower-cased
    // name: the Charms tab shows that category with the creature picked (asking for the charms when it was not
    // shown), and the charm placed on it, if any, is priced for clearing.
    void press_creature_charm(std::optional<std::string> name, std::uint8_t category);

    CyclopediaUi ui;
    kemu::game::cyclopedia::CyclopediaCache cache;
    CyclopediaHits hits;
    // The window's pictures, loaded with the renderer on every resume.
    CyclopediaArt art;
};

// The gate of the window's messages: nothing while the window is closed; while one of its filter menus was open as
// the input event began, only that menu's picks (tags 11 and 22).
bool cyclopedia_passes(const ::vandel::app::cyclopedia::CyclopediaMsg& msg, bool window_open,
                       bool menu_open_at_event);


}  // namespace vandel::app::cyclopedia
