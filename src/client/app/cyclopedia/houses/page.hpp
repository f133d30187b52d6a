#pragma once
// The houses page of the cyclopedia window: its memo key from the application state (header, filters, bank,
// action panel, form flags, the wrapped notice and the list height it leaves), the page and footer built from
// that key, the form's typing rules, the preview's view messages, "Show on Map", and the confirm dialog over the
// window. What changes every frame without changing the key (selection looks, enabled buttons, form texts, the
// list rows in view) is bound to the application. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/cyclopedia/houses/houses.hpp"
#include "client/app/cyclopedia/houses/list.hpp"
#include "client/app/cyclopedia/page_keys.hpp"
#include "graphics/color.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app {
class Core;
}

namespace vandel::app::cyclopedia::houses {

using cyclopedia::HousesKey;

// The page's sizes: the list's rows, the panel's and the list's width.
inline constexpr float house_row_height = 34, house_row_width = 417, house_list_width = 426;

// Where the list rows' texts stand at the current text size: at their own places (the name at (6, 4) in 180 px,
// the status right-aligned up to 6 px from the row's end in 221 px, the info at (6, 19); 34 px a row) while the
// texts fit them; a wider text widens its place, and a status that does not fit beside the name goes under it.
// Every row takes the height the tallest needs, so that the list scrolls by one row height.
struct HouseRowLayout {
    float height = house_row_height;
    float line = 15;  // from one line's top to the next
    float text_h = 14;
    float name_w = 180, status_w = 221;
    bool status_below = false;
    bool operator==(const HouseRowLayout&) const = default;
};
HouseRowLayout house_row_layout(const std::vector<HouseRowTexts>& rows, const kemu::ui::text::TextMetrics* metrics);

// ---- The key (`HousesKey::new` and `HousesKey::wrap`).

HousesKey houses_key(const app::Core& core);
// Wraps the panel notice into 414-px rows and sets the panel's and the list's heights.
void wrap(HousesKey& key, const kemu::ui::text::TextMetrics& metrics);

// House changes may start: the journal is this character's, the selected house's state is current and held,
// nothing is pending, blocked or asked.
bool house_enabled(const app::Core& core);
// And the action's permission is enabled and the form makes a valid action of it.
bool house_action_available(const app::Core& core, std::uint8_t index);

// ---- The page.

// The tab's page, a 688 x 434 column named after the tab.
kemu::ui::tree::Element houses_page(const HousesKey& key);
// The footer's house items: the notice, 480 px wide, at its start; "Retry Same" while an operation is pending,
// and "Refresh", at its end.
kemu::ui::tree::Element house_notice_label();
std::vector<kemu::ui::tree::Element> footer_buttons(const HousesKey& key);
// The shown text of a form field: digits of the maximum and price fields grouped by thousands.
std::string field_display(HouseFormField field, const std::string& text);
// A typed character (or Backspace, with none) for the field being edited; false when no field is.
bool type_house_field(HousesUi& ui, std::optional<char32_t> typed);
// The form's fields the page shows for `key`, in the form's order: the maximum, the recipient and the price, the
// date.
std::vector<HouseFormField> shown_house_fields(const HousesKey& key);
// Tab (Shift+Tab with `back`): the next shown field of the form takes the keyboard, while the house can be acted
// on, as a click on it would.
void tab_house_field(app::Core& core, bool back);
// The page's own messages: focus, show on map, list wheel, floor, preview controls and wheel.
void focus_house_field(app::Core& core, std::uint8_t field);
void show_house_on_map(app::Core& core);
void scroll_house_list(app::Core& core, float delta);
// A scroll bar's offset for the list, kept in 0 to the list's end; one that is not a finite number is refused.
void scroll_house_list_to(app::Core& core, float offset);
// After a row is selected, or the panel under the list grows or shrinks with what it shows of the selected
// house (the window's page rebuilt with another list height), the list scrolls as little as it takes to show the
// selected row whole. The wheel and the scroll bar may still move it out of view.
void keep_selected_house_in_view(app::Core& core);
void pick_house_floor(HousesUi& ui, std::uint8_t z);
void house_preview_control(HousesUi& ui, std::uint8_t control);
void house_preview_wheel(HousesUi& ui, float delta);

// ---- The preview well.

// Keeps the preview scene of the selected house (built from the cache's finished preview, replaced when it
// changes house or version, dropped without one) and picks the default floor when none of the scene's is chosen.
void keep_house_preview(app::Core& core);
// z 7, else the only floor, else the floor with the most tiles (lowest z among equals); none without floors.
std::optional<std::uint8_t> default_house_floor(const std::vector<wire::HouseFloor>& floors);

// Where a floor is drawn in the well: the pan as used, the window position of the floor's origin and the scale.
struct PreviewFit {
    float pan_x = 0, pan_y = 0;
    float origin_x = 0, origin_y = 0;
    float scale = 1;
    bool operator==(const PreviewFit&) const = default;
};
PreviewFit preview_fit(const wire::HousePreviewScene& scene, const kemu::dat::Things& things, const wire::HouseFloor& floor,
                       const kemu::graphics::Rect& rect, float zoom, float pan_x, float pan_y);

// The well's host picture: tag letter W, index 0.
inline constexpr std::uint32_t preview_picture = 0x57000000;

// ---- The confirm dialog "cyc_house_confirm".

// None while no quote is held.
std::optional<HouseConfirmKey> house_confirm_key(const app::Core& core, std::optional<kemu::graphics::Rect> anchor);
// Its places at the text size: the heading's height, each line's pitch and the expiry's height (16, 16 and 14 px at
// 100 %, as tall as their texts need beyond), and the window's height from them: 16 x lines + 92 px at 100 %.
struct HouseConfirmPlaces {
    float heading = 16, pitch = 16, expiry = 14;
};
HouseConfirmPlaces house_confirm_places();
float house_confirm_height(std::size_t lines);
kemu::ui::tree::RootSpec house_confirm_root(const HouseConfirmKey& key);
// Opens, rebuilds or closes the dialog by its key (none while the window is closed), by the memo rule of
// app/keyed_root.hpp, which takes the whole application.
void sync_house_confirm(Core& app, kemu::ui::tree::Ui& tree, bool window_open);

// Logs the footer notice when it changed since it was last logged.
void log_house_notice(app::Core& core);
// Logs where the houses page's parts stand, for whoever drives the window from outside.
void log_house_parts(const kemu::ui::tree::Ui& tree);

}  // namespace vandel::app::cyclopedia::houses
