// The houses page's own messages and keys: the form field that takes the keyboard and what typing does to it,
// the list's wheel, and "Show on Map", which closes the window and opens the full map at the house's entrance
// with a labelled pin. UI thread.

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "base/numeric.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/houses/list.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/input_model/tab_focus.hpp"
#include "ui/format.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

// The maximum and price take ASCII digits, up to 19; the recipient and date any printable text, up to 64 bytes.
bool numeric(HouseFormField f) { return f == HouseFormField::Maximum || f == HouseFormField::Price; }

// Returns a reference into the UI state, so typing and Tab change the stored text itself. Date
// shares the return after the switch, which also gives every path a result.
std::string& field_text(HousesUi& ui, HouseFormField f) {
    switch (f) {
        case HouseFormField::Maximum: return ui.maximum_text;
        case HouseFormField::Recipient: return ui.recipient_text;
        case HouseFormField::Price: return ui.price_text;
        case HouseFormField::Date: break;
    }
    return ui.date_text;
}

}  // namespace

std::string field_display(HouseFormField field, const std::string& text) {
    // The largest 64-bit value has 20 digits, so a longer text cannot be grouped and is shown as
    // typed, like an empty one or one holding anything but digits.
    if (!numeric(field) || text.empty() || text.size() > 20 || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return text;
    }
    std::uint64_t n = 0;
    for (const char c : text) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Checked before the multiplication, which would wrap silently. With n at
        // 1844674407370955161 a final 5 still fits, as (UINT64_MAX - 5) / 10 is that same number;
        // a final 6 makes the quotient one smaller, and the text comes back ungrouped.
        if (n > (UINT64_MAX - digit) / 10) return text;
        n = n * 10 + digit;
    }
    return kemu::ui::format::amount(n);
}

// The result says whether the key was consumed, not whether the text changed: a refused character
// also returns true while a field is being edited.
bool type_house_field(HousesUi& ui, std::optional<char32_t> typed) {
    if (!ui.editing_field) return false;
    const HouseFormField f = *ui.editing_field;
    std::string& text = field_text(ui, f);
    // What Tab selected (the field's whole text) is what Backspace or an accepted character replaces.
    const int which = static_cast<int>(f);
    if (!typed) {
        // A selection that was taken is the whole deletion. Otherwise the text is cut at the
        // boundary before its end, so that a character of several bytes goes as one.
        if (!ui.form_caret.take_selection(text, which) && !text.empty()) {
            text.erase(kemu::ui::widgets::field::cursor::prev_boundary(text, text.size()));
        }
    } else {
        const char32_t c = *typed;
        // Control characters, 127 and 128 to 159 included, are swallowed here, before the
        // selection is taken, so that a refused key leaves the selected text standing.
        if (c < 32 || (c >= 127 && c <= 159)) return true;
        if (numeric(f) && (c < '0' || c > '9')) return true;
        // Comes before the length check: a price of 19 digits selected by Tab is emptied first and
        // so accepts the new digit, where the check alone would refuse it.
        ui.form_caret.take_selection(text, which);
        if (text.size() >= (numeric(f) ? 19u : 64u)) return true;
        kemu::ui::widgets::field::cursor::TextField field;
        field.max_chars = 64;
        field.type_char(text, c);
    }
    // The shortfall was reported for an earlier maximum, so an edit drops it, and with it the hint
    // and notice that fill_panel derives from it. Refused characters returned earlier and leave it
    // in place.
    if (f == HouseFormField::Maximum) ui.shortfall.reset();
    return true;
}

void focus_house_field(app::Core& core, std::uint8_t field) {
    // The message carries a plain number, so its range is checked before the cast to a field.
    if (field > 3 || !house_enabled(core)) return;
    core.feature<CyclopediaFeature>().ui.houses.editing_field = static_cast<HouseFormField>(field);
}

std::vector<HouseFormField> shown_house_fields(const HousesKey& key) {
    std::vector<HouseFormField> shown;
    if (key.show_maximum) shown.push_back(HouseFormField::Maximum);
    if (key.show_transfer) {
        shown.push_back(HouseFormField::Recipient);
        shown.push_back(HouseFormField::Price);
    }
    if (key.show_transfer || key.show_date) shown.push_back(HouseFormField::Date);
    return shown;
}

void tab_house_field(app::Core& core, bool back) {
    auto& cyclopedia = core.feature<CyclopediaFeature>();
    const auto& key = cyclopedia.ui.window_key;
    // Reads the key the window was last built from, so Tab walks the fields that are on the page
    // rather than those a newer state would show.
    if (!key || !key->houses || !house_enabled(core)) return;
    auto& houses = cyclopedia.ui.houses;
    houses.editing_field = input_model::tab_enter(shown_house_fields(*key->houses), houses.editing_field, back,
                                                  [&](HouseFormField field) {
                                                      // The field's number passed here is the one
                                                      // type_house_field hands to take_selection, which
                                                      // ties the selection to its field; the two must keep
                                                      // using the same cast.
                                                      houses.form_caret.enter(field_text(houses, field),
                                                                              static_cast<int>(field));
                                                  });
}

void show_house_on_map(app::Core& core) {
    auto& cyclopedia = core.feature<CyclopediaFeature>();
    const auto& ui = cyclopedia.ui.houses;
    const auto& catalog = cyclopedia.cache.houses.catalog;
    if (!ui.selected || !catalog) return;
    const auto row = std::ranges::find(catalog->rows, *ui.selected, &wire::HouseCatalogRow::id);
    // Every check stands before the first change, so a house without a known entrance leaves the
    // window open and the map as it was.
    if (row == catalog->rows.end() || !row->entry) return;
    const kemu::game::world::Position at{row->entry->x, row->entry->y, row->entry->z};
    cyclopedia.ui.open = false;
    auto& map = core.feature<minimap::MinimapFeature>().view;
    map.fullmap_open = true;
    map.fullmap_centre = at;
    map.pin = minimap::State::Pin{at, row->name + " (" + row->town + ")"};
    spdlog::info("houses: shown on map house={} at={},{},{}", row->id, at.x, at.y, at.z);
}

void log_house_notice(app::Core& core) {
    auto& cyclopedia = core.feature<CyclopediaFeature>();
    auto notice = cyclopedia.house_notice();
    auto& logged = cyclopedia.ui.houses.notice_logged;
    // Compares optionals, so a notice that goes away is logged once too, as "-". The move into the
    // logged value has to follow the log line, which still reads it.
    if (notice == logged) return;
    spdlog::info("houses: notice shown text={}", notice.value_or("-"));
    logged = std::move(notice);
}

namespace {

// How far the list scrolls: the shown rows past the list's height as last built, never below 0.
float house_list_max(const app::Core& core) {
    const auto& cyclopedia = core.feature<CyclopediaFeature>();
    const auto& ui = cyclopedia.ui.houses;
    const auto& key = cyclopedia.ui.window_key;
    // With no houses page built the view counts as 0, so the limit is then the full height of the
    // rows.
    const float view = key && key->houses ? key->houses->list_height : 0;
    const auto rows = house_rows(ui, cyclopedia.cache.houses,
                                 core.character ? std::optional<std::string_view>(core.character->character) : std::nullopt);
    const float row_height = house_row_layout(rows, core.ui.tree ? &core.ui.tree->metrics : nullptr).height;
    return std::max(0.0f, static_cast<float>(rows.size()) * row_height - view);
}

}  // namespace

void scroll_house_list(app::Core& core, float delta) {
    auto& ui = core.feature<CyclopediaFeature>().ui.houses;
    const float max = house_list_max(core);
    const float offset = std::isnan(ui.list_scroll) ? 0.0f : ui.list_scroll;
    // A positive delta moves towards the top, 48 px a step. The old offset is cut to the limit
    // first, since the list may have become shorter: with a limit of 380 and a stale offset of
    // 1000, one step up gives 332, while without the cut it would stay at 380.
    ui.list_scroll = std::max(0.0f, std::min(std::min(offset, max) - delta * 48, max));
}

void keep_selected_house_in_view(app::Core& core) {
    auto& cyclopedia = core.feature<CyclopediaFeature>();
    auto& ui = cyclopedia.ui.houses;
    const auto& key = cyclopedia.ui.window_key;
    if (!key || !key->houses) return;
    const float view = key->houses->list_height;
    const HouseListView seen{view, ui.selected};
    // Acts once for each change of view height or selection. With both unchanged it returns, which
    // leaves the wheel and the scroll bar free to move the row out of view.
    if (ui.list_kept_for == seen) return;
    // Noted before the returns below, so a selected house that the filters hide is not searched
    // for again until the height or the selection changes.
    ui.list_kept_for = seen;
    if (!ui.selected || !(view > 0)) return;
    const auto rows = house_rows(ui, cyclopedia.cache.houses,
                                 core.character ? std::optional<std::string_view>(core.character->character) : std::nullopt);
    const auto row = std::ranges::find(rows, *ui.selected, &HouseRowTexts::id);
    if (row == rows.end()) return;
    const float pitch = house_row_layout(rows, core.ui.tree ? &core.ui.tree->metrics : nullptr).height;
    const float top = static_cast<float>(row - rows.begin()) * pitch;
    const float most = std::max(0.0f, static_cast<float>(rows.size()) * pitch - view);
    const float offset = std::clamp(std::isnan(ui.list_scroll) ? 0.0f : ui.list_scroll, 0.0f, most);
    // Above the view, it comes down to its top; below it (or cut by its bottom edge), up to its bottom; a row
    // taller than the view shows its top.
    float wanted = offset;
    // At a 34 px pitch, row 10 has its top at 340; in a 300 px view at offset 0 its end, 374, lies
    // below, so the offset becomes 74. The test on the top comes second so that it wins for a row
    // taller than the view: a 20 px view would first give 354, then 340.
    if (top + pitch > offset + view) wanted = top + pitch - view;
    if (top < wanted) wanted = top;
    wanted = std::clamp(wanted, 0.0f, most);
    if (wanted == offset) return;
    ui.list_scroll = wanted;
    spdlog::info("houses: list scrolled to the selected house house={} offset={} view={}", *ui.selected, wanted, view);
}

void scroll_house_list_to(app::Core& core, float offset) {
    if (const auto to = kemu::base::finite_clamped(offset, 0, house_list_max(core))) core.feature<CyclopediaFeature>().ui.houses.list_scroll = *to;
}

}  // namespace vandel::app::cyclopedia::houses
