// The cyclopedia's keys as the keys of open windows serve them (ClientApp::modal_keys), while it is open. UI
// thread only.

#include <variant>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/input_model/tab_focus.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::cyclopedia {

namespace {

namespace in = kemu::platform::input;
namespace cursor = kemu::ui::widgets::field::cursor;
using kemu::platform::Key;
using View = bestiary::BestiaryView;

constexpr std::size_t search_limit = 30;

bool printable(char32_t c) { return c >= 32 && !(c >= 127 && c <= 159); }

// A search field, as the field `which` of `caret`: the text Tab selected is what a typed character or
// Backspace replaces.
struct Search {
    std::string& text;
    input_model::FieldCaret& caret;
    int which;
};

// Appends a printable character (in place of the selected text) while the text holds fewer than 30
// characters; true when the text changed.
bool type_into(const Search& field, char32_t c) {
    if (!printable(c)) return false;
    const bool replaced = field.caret.take_selection(field.text, field.which);
    cursor::TextField edit;
    edit.max_chars = search_limit;
    return edit.type_char(field.text, c) || replaced;
}

// Removes the selected text, else the last character; true when there was one.
bool remove_last(const Search& field) {
    if (field.caret.take_selection(field.text, field.which)) return true;
    if (field.text.empty()) return false;
    field.text.erase(cursor::prev_boundary(field.text, field.text.size()));
    return true;
}

// A search field over a list, when it holds the keyboard: a typed character is appended (a refused one is
// swallowed), Backspace removes the last, and either brings the list back to its top. Other events (the wheel
// among them) are left to the common rule, which swallows them too.
std::optional<input_model::TakerResult> plain_search(bool focused, const Search& field, float& scroll,
                                                       const in::Text* typed, bool backspace) {
    if (!focused || !(typed || backspace)) return std::nullopt;
    if (typed ? type_into(field, typed->c) : (remove_last(field), true)) scroll = 0;
    return input_model::TakerResult::Taken;
}

int caret_of(CyclopediaTab tab) { return static_cast<int>(tab); }
int caret_of(ItemTextFocus focus) { return static_cast<int>(focus); }

// What the search field holding the keyboard did with the event, when one holds it; none leaves the event to
// the common rule.
std::optional<input_model::TakerResult> search_keys(CyclopediaFeature& cyclopedia, const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    auto& ui = cyclopedia.ui;
    const auto* typed = std::get_if<in::Text>(&event);
    const auto* key = std::get_if<in::Key>(&event);
    const bool backspace = key && key->pressed && key->code == Key::Backspace;
    // The items and archive fields take Backspace only without modifiers; held with one, it goes on.
    const bool plain_backspace = backspace && key->modifiers == kemu::platform::Modifiers{};
    const bool wheel = std::holds_alternative<in::MouseWheel>(event);
    switch (ui.tab) {
        case CyclopediaTab::Items:
            if (ui.items.text_focus == ItemTextFocus::OwnValue) {
                if (!cyclopedia.set_cyclopedia_own_value(typed ? std::optional<char32_t>(typed->c) : std::nullopt, plain_backspace)) {
                    return std::nullopt;
                }
                return TakerResult::Taken;
            }
            return plain_search(ui.items.text_focus == ItemTextFocus::Search,
                                {ui.items.search, ui.items.text_caret, caret_of(ItemTextFocus::Search)},
                                ui.items.list_scroll, typed, plain_backspace);
        case CyclopediaTab::Bestiary: {
            auto& bestiary = ui.bestiary;
            if (!bestiary.search_focus) return std::nullopt;
            if (wheel) return TakerResult::Taken;
            if (!(typed || backspace)) return std::nullopt;
            const Search field{bestiary.search, ui.search_caret, caret_of(CyclopediaTab::Bestiary)};
            if (typed && !type_into(field, typed->c)) return TakerResult::Taken;
            if (backspace) remove_last(field);
            if (bestiary.search.empty()) {
                bestiary.show(View{View::Classes{}});
            } else {
                bestiary.push(View{View::Search{}});
                bestiary.page = 0;
                bestiary.loot_scroll = bestiary.locations_scroll = 0;
            }
            return TakerResult::Taken;
        }
        case CyclopediaTab::Archive:
            return plain_search(ui.archive.search_focus,
                                {ui.archive.search, ui.search_caret, caret_of(CyclopediaTab::Archive)},
                                ui.archive.list_scroll, typed, plain_backspace);
        case CyclopediaTab::Charms:
            // The creature search; while a price waits for confirmation the dialog has the keys.
            if (ui.charms.quote) return std::nullopt;
            return plain_search(ui.charms.search_focus,
                                {ui.charms.search, ui.search_caret, caret_of(CyclopediaTab::Charms)},
                                ui.charms.creatures_offset, typed, backspace);
        case CyclopediaTab::Houses:
            // The form field being edited; while terms wait for confirmation the dialog has the keys.
            if (ui.houses.quote || !ui.houses.editing_field || !(typed || backspace)) return std::nullopt;
            houses::type_house_field(ui.houses, typed ? std::optional<char32_t>(typed->c) : std::nullopt);
            return TakerResult::Taken;
    }
    return std::nullopt;
}

// A page's one search field takes the keyboard by Tab: from elsewhere its text is selected; when it has the
// keyboard already, nothing changes.
void give_search(bool& focus, const std::string& text, CyclopediaUi& ui, CyclopediaTab tab) {
    if (focus) return;
    focus = true;
    ui.search_caret.enter(text, caret_of(tab));
}

// Tab: the keyboard goes to the next text field of the page shown (Shift+Tab: the one before). A page not shown
// yet (its list still on its way) has none; the items page its search and, with an item selected, the item's own
// value; the bestiary, the spells archive and, with a charm selected, the charms page their search alone (Tab
// gives it the keyboard); the houses page the fields its form shows, while the house can be acted on. While a
// confirmation is up, its dialog has the keys.
void tab_page_fields(CyclopediaFeature& cyclopedia, app::Core& core, bool back) {
    auto& ui = cyclopedia.ui;
    const auto& key = ui.window_key;
    if (!key || key->tab != ui.tab || key->state != PageState::Ready) return;
    switch (ui.tab) {
        case CyclopediaTab::Items: {
            std::vector<ItemTextFocus> fields{ItemTextFocus::Search};
            if (ui.items.selected) fields.push_back(ItemTextFocus::OwnValue);
            auto& focus = ui.items.text_focus;
            const auto from = focus == ItemTextFocus::None ? std::nullopt : std::optional(focus);
            focus = input_model::tab_enter(fields, from, back, [&](ItemTextFocus field) {
                        ui.items.text_caret.enter(
                            field == ItemTextFocus::Search ? ui.items.search : ui.items.own_value_text(),
                            caret_of(field));
                    }).value_or(ItemTextFocus::None);
            return;
        }
        case CyclopediaTab::Bestiary: give_search(ui.bestiary.search_focus, ui.bestiary.search, ui, ui.tab); return;
        case CyclopediaTab::Archive: give_search(ui.archive.search_focus, ui.archive.search, ui, ui.tab); return;
        case CyclopediaTab::Charms:
            if (!ui.charms.quote && key->charms && key->charms->selected) {
                give_search(ui.charms.search_focus, ui.charms.search, ui, ui.tab);
            }
            return;
        case CyclopediaTab::Houses:
            if (!ui.houses.quote) houses::tab_house_field(core, back);
            return;
    }
}

}  // namespace

input_model::TakerResult CyclopediaFeature::keys(const kemu::platform::InputEvent& event) {
    const bool wheel = std::holds_alternative<in::MouseWheel>(event);
    if (ui.open && (input_model::is_key_or_text(event) || wheel)) return cyclopedia_keys(event);
    return input_model::TakerResult::NotTaken;
}

input_model::TakerResult CyclopediaFeature::cyclopedia_keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    if (const auto taken = search_keys(*this, event)) return *taken;
    if (const auto back = input_model::tab_press(event)) {
        tab_page_fields(*this, core, *back);
        return TakerResult::Taken;
    }
    // The common rule: everything is taken; Escape steps back out of the window.
    const auto* key = std::get_if<in::Key>(&event);
    if (!key || !key->pressed || key->code != Key::Escape) return TakerResult::Taken;
    // 1. The bestiary's search gives up the keyboard.
    if (ui.tab == CyclopediaTab::Bestiary && ui.bestiary.search_focus) {
        ui.bestiary.search_focus = false;
        return TakerResult::Taken;
    }
    // 2. An open pop-up menu of the window closes; the window stays.
    bool menu_closed = false;
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        ui.archive.filter_menu_open = tree.is_open("cyc_filter_menu");
        if (!ui.archive.filter_menu_open && !tree.is_open("cyc_vocation_menu")) return;
        tree.close_popups();
        menu_closed = true;
    });
    if (menu_closed) {
        refresh_cyclopedia_menus();
        return TakerResult::Taken;
    }
    // 3. Otherwise the window closes.
    ui.archive.filter_menu_open = false;
    ui.open = false;
    return TakerResult::Taken;
}

}  // namespace vandel::app::cyclopedia
