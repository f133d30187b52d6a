// The item selector in the application: opened on an action-bar cell, its window "item_select" (a list of
// the catalogue's allowed items and a preview of the choice) kept in step with the state, its messages and
// keys, and the confirmed choice put into the cell. UI thread only.

#include <spdlog/spdlog.h>

// The window roots' keyed-root rule is a template over the core.
#include "client/app/core.hpp"
#include "client/app/keyed_root.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/numeric.hpp"
#include "base/text.hpp"
#include "client/actionbar/action_bar.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_entries.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/chrome/list_well.hpp"
#include "client/item_selector_model/item_rules.hpp"
#include "client/ui_bridge/roots.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/select.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/switch.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::item_selector {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace is = item_selector_model;
using Msg = ItemSelectorMsg;
using Kind = Msg::Kind;
using ku::strings::Text;
using ku::layout::Size;
using Element = ku::tree::Element;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using input_model::TakerResult;

// The selector owns two tree roots under these names: the window itself and the category picker's
// drop-down menu. sync_item_select_root closes both together, so the menu doesn't outlive the
// window it belongs to.
constexpr std::string_view root_name = ui_bridge::roots::item_select, menu_name = "item_category_menu";
// The category picker's labels, in the order of the filter rows.
constexpr ku::strings::Str first_category_label = 194;
// Pixels scrolled for a wheel delta of 1; apply multiplies the raw delta by it.
constexpr float wheel_step = 48;

// Packs a message for the tree. The fields are shared between kinds, so the position of an
// argument matters: Select carries the sub in `count`, and Scroll and ScrollTo skip to `number` by
// passing zeros.
ku::Msg selector_msg(Kind kind, std::uint64_t index = 0, std::uint16_t item = 0, std::uint8_t count = 0, float number = 0) {
    return ku::Msg(ui_bridge::UiMsg{Msg{kind, index, item, count, number}});
}

// The pointer is valid only while the selector stays open and its state isn't replaced. Bindings
// call this afresh on each evaluation and handle null, so they don't hold on to a state that
// close() has reset.
const is::ItemSelectorState* state_of(const ItemSelectorFeature& selector) {
    return selector.state ? &*selector.state : nullptr;
}

// The largest useful offset for n rows; 0 when they all fit, so a short list can't be scrolled and
// the clamps below always get a valid range.
float max_scroll(std::size_t n) { return std::max(0.0f, static_cast<float>(n) * chrome::row_height - chrome::viewport_height); }

// What the list shows: the visible rows, the first row's index, the offset inside it, and the empty-state
// query when there are no entries.
struct ListView {
    std::vector<std::pair<std::uint16_t, std::uint8_t>> rows;
    std::size_t first = 0;
    float offset = 0;
    bool taller = false;
    // Set only for an open selector without entries. An empty string here means nothing was
    // searched for, which list_rows words differently from a search without matches.
    std::optional<std::string> empty_query;
    bool operator==(const ListView&) const = default;
};

// Reduces the state to what the visible part of the list depends on. It serves both as the value
// the list's switch watches and as the input of list_rows, so anything list_rows draws by position
// has to be in here.
ListView list_view(const ItemSelectorFeature& selector) {
    ListView v;
    const auto* s = state_of(selector);
    if (!s) return v;
    const std::size_t n = s->entries.size();
    if (n == 0) {
        v.empty_query = std::string(kemu::base::trim(s->search));
        return v;
    }
    // The stored scroll may be past the end after the entries shrank, so it is clamped here for
    // display without changing the state.
    const float scroll = std::clamp(s->scroll, 0.0f, max_scroll(n));
    // Rounding down for the first row and up for the last includes rows that are only partly
    // visible. At a scroll of 2.5 rows, `first` is 2 and `offset` is half a row, so row 2 is drawn
    // half above the top edge.
    v.first = static_cast<std::size_t>(std::floor(scroll / chrome::row_height));
    const auto last = std::min(n, static_cast<std::size_t>(std::ceil((chrome::viewport_height + scroll) / chrome::row_height)));
    for (std::size_t i = v.first; i < last; ++i) v.rows.emplace_back(s->entries[i].id, s->entries[i].sub);
    v.offset = scroll - static_cast<float>(v.first) * chrome::row_height;
    v.taller = static_cast<float>(n) * chrome::row_height > chrome::viewport_height;
    return v;
}

// Builds only the rows in view, not the whole catalogue, so its cost depends on the viewport and
// not on the number of entries.
Element list_rows(const ItemSelectorFeature& selector) {
    const ListView v = list_view(selector);
    if (v.empty_query) {
        const Text message = v.empty_query->empty() ? Text(ku::strings::str::no_items)
                                                    : Text::fmt(ku::strings::str::no_items_match_query, {{"query", *v.empty_query}});
        return kw::placed(Element(kw::state_view::StateView::empty(message)), 0, 0, 240, chrome::viewport_height);
    }
    const auto* s = state_of(selector);
    auto column = kw::flex::Column{};
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const auto [id, sub] = v.rows[i];
        const std::size_t index = v.first + i;
        const std::string label = s && index < s->entries.size() ? s->entries[index].label : is::label_for(id, sub);
        // Fluid containers can be listed several times under one id with different subs, so their
        // key needs both: id 500 with sub 3 becomes "500-3", while another item is just "500".
        // With the id alone, sibling rows would share a key.
        const std::string key = is::is_fluid_container(id) ? std::to_string(id) + "-" + std::to_string(sub) : std::to_string(id);
        // The row captures its id and sub by value rather than its index, so a click selects the
        // item drawn there even if the entries have changed since the row was built.
        auto row = kw::list::ListRow::tall()
                       .on_click(selector_msg(Kind::Select, 0, id, sub))
                       .selected([id, sub](const ItemSelectorFeature& a) {
                           const auto* st = state_of(a);
                           return st && st->is_choice(is::ItemSelectorEntry{id, sub, {}});
                       })
                       .child(kw::placed(kw::picture::Picture::item(std::uint64_t{id} | std::uint64_t{sub} << 16).named("picture"), 0, 0, 34, 34))
                       .child(kw::placed(kw::label::Label::of(Text::literal(label)).keyed("label"), 40, 10, 190, 14))
                       .keyed(key);
        // Relative to the top of the viewport, not of the whole list, and negative for a first row
        // that is partly scrolled out.
        const float y = static_cast<float>(i) * chrome::row_height - v.offset;
        column = std::move(column).child(kw::placed(Element(std::move(row)), 0, y, 231, chrome::row_height));
    }
    return kw::placed(Element(std::move(column)), 0, 0, 240, chrome::viewport_height);
}

enum class PreviewView : std::uint8_t { Item, IdEntry, Empty };

// A selected item wins over the focus, so the full preview stays while its id is being edited.
// IdEntry is needed when no item is selected yet: without it, there would be no id field on screen
// to type into.
PreviewView preview_view(const ItemSelectorFeature& selector) {
    const auto* s = state_of(selector);
    if (s && s->selected_id()) return PreviewView::Item;
    return s && s->id_focus ? PreviewView::IdEntry : PreviewView::Empty;
}

// Shared by the IdEntry and Item views with the same names and positions, so the id field doesn't
// move when a typed id turns one view into the other.
std::vector<Element> id_row() {
    std::vector<Element> out;
    out.push_back(kw::placed(kw::label::Label::of(Text(ku::strings::str::id)).keyed("id_label"), 0, 69, 80, 14));
    // The field doesn't edit its own text. It shows id_text, reports a selection only while
    // id_focus is set, and sends FocusId; the digits themselves arrive through keys().
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>([](const ItemSelectorFeature& selector) { return state_of(selector) ? state_of(selector)->id_text : std::string(); }))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const ItemSelectorFeature& selector) -> std::optional<kw::field::Selection> {
                                        const auto* s = state_of(selector);
                                        if (!s || !s->id_focus) return std::nullopt;
                                        return s->id_caret.shown(s->id_text, 0);
                                    }),
                                    selector_msg(Kind::FocusId))
                     .named("id");
    Element f = std::move(field);
    f.common.layout.left = kw::to_parent(kw::Edge::Left, 88);
    f.common.layout.top = kw::to_parent(kw::Edge::Top, 64);
    f.common.layout.width = Size::fixed(72);
    out.push_back(std::move(f));
    return out;
}

// Chosen by the kind of view alone. Going from one selected item to another leaves that value
// unchanged, so the picture, name and count are bound to the state instead of being captured here.
Element preview(const ItemSelectorFeature& selector) {
    auto column = kw::flex::Column{};
    switch (preview_view(selector)) {
        case PreviewView::Empty:
            return kw::placed(Element(kw::state_view::StateView::empty(Text(ku::strings::str::no_item_selected))), 0, 0, 160, 120);
        case PreviewView::IdEntry:
            for (auto& e : id_row()) column = std::move(column).child(std::move(e));
            return kw::placed(Element(std::move(column)), 0, 0, 160, 120);
        case PreviewView::Item: break;
    }
    auto slot = kw::slot::Slot::bound([](const ItemSelectorFeature& a) {
        kw::slot::SlotState state;
        // The slot takes id and count in one number, the count above the low 16 bits: id 100 with
        // count 3 gives 100 + 3 * 65536 = 196708. Both are widened first so that the shift happens
        // in 64 bits.
        if (const auto* s = state_of(a); s && s->selected_id()) state.item = std::uint64_t{*s->selected_id()} | std::uint64_t{s->count} << 16;
        return state;
    }).keyed("picture");
    column = std::move(column).child(kw::placed(Element(std::move(slot)), 63, 0, 34, 34));
    column = std::move(column).child(kw::placed(kw::label::Label::bound([](const ItemSelectorFeature& a) {
                                                    const auto* s = state_of(a);
                                                    const auto id = s ? s->selected_id() : std::nullopt;
                                                    return Text::literal(id ? is::label_for(*id, s->count) : std::string());
                                                }).keyed("name"),
                                                0, 40, 160, 14));
    for (auto& e : id_row()) column = std::move(column).child(std::move(e));
    column = std::move(column).child(kw::placed(kw::label::Label::of(Text(ku::strings::str::count)).keyed("count_label"), 0, 95, 80, 14));
    column = std::move(column).child(kw::placed(kw::button::Button::label(Text::literal("\u2212"), selector_msg(Kind::CountDown))
                                                    .keyed("minus").tooltip_key(Text(ku::strings::str::fewer)),
                                                88, 92, 16, 16));
    // The count is display only: it offers no selection and sends Noop, which apply ignores. It
    // changes through the minus and plus buttons on either side.
    auto count = kw::field::Field{}
                     .text(kw::bound<std::string>([](const ItemSelectorFeature& a) { return state_of(a) ? std::to_string(state_of(a)->count) : std::string(); }))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const ItemSelectorFeature&) { return std::optional<kw::field::Selection>(); }),
                                    selector_msg(Kind::Noop))
                     .named("count");
    Element c = std::move(count);
    c.common.layout.left = kw::to_parent(kw::Edge::Left, 108);
    c.common.layout.top = kw::to_parent(kw::Edge::Top, 90);
    c.common.layout.width = Size::fixed(32);
    column = std::move(column).child(std::move(c));
    column = std::move(column).child(kw::placed(kw::button::Button::label(Text::literal("+"), selector_msg(Kind::CountUp))
                                                    .keyed("plus").tooltip_key(Text(ku::strings::str::more)),
                                                144, 92, 16, 16));
    return kw::placed(Element(std::move(column)), 0, 0, 160, 120);
}

// Builds the window once; its contents then follow the state through bindings and two switches.
// Whether it stands over the options window is fixed at build time, which is why
// sync_item_select_root rebuilds it when that changes.
ku::tree::RootSpec item_select_root(bool over_options) {
    std::vector<Text> categories;
    // Relies on the label ids being consecutive and in category order: category 0 uses string 194,
    // category 1 uses 195, and so on. Inserting a category means keeping both sequences aligned.
    for (std::size_t i = 0; i < is::category_count; ++i) categories.emplace_back(static_cast<ku::strings::Str>(first_category_label + i));
    ku::layout::Layout picker_size;
    picker_size.width = Size::fixed(130);
    picker_size.height = Size::fixed(20);
    Element picker = kw::select::Select::make("item_category", std::move(categories), std::nullopt, false, picker_size)
                         .selected<ItemSelectorFeature>([](const ItemSelectorFeature& a) -> std::optional<std::size_t> {
                             return state_of(a) ? std::optional<std::size_t>(state_of(a)->category) : std::nullopt;
                         })
                         .on_pick([](std::size_t i) { return selector_msg(Kind::SetCategory, i); });
    picker.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
    picker.common.layout.top = kw::to_parent(kw::Edge::Top, 0);

    // Like the id field, this one is edited by the application. The two use opposite tests of
    // id_focus, so at most one of them reports a caret.
    auto search = kw::field::Field{}
                      .text(kw::bound<std::string>([](const ItemSelectorFeature& a) { return state_of(a) ? state_of(a)->search : std::string(); }))
                      .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const ItemSelectorFeature& a) -> std::optional<kw::field::Selection> {
                                         const auto* s = state_of(a);
                                         if (!s || s->id_focus) return std::nullopt;
                                         const std::size_t caret = s->search_field.cursor(s->search);
                                         const auto sel = s->search_field.selection(s->search);
                                         // Selection wants the fixed end first and the caret
                                         // second, while `sel` is an ordered pair. For a selection
                                         // from 2 to 5 with the caret at 5 this gives {2, 5}; with
                                         // the caret at 2 it gives {5, 2}. Without a selection
                                         // both ends are the caret.
                                         return kw::field::Selection{sel ? (sel->first == caret ? sel->second : sel->first) : caret, caret};
                                     }),
                                     selector_msg(Kind::FocusSearch))
                      .search(selector_msg(Kind::ClearSearch))
                      .named("search");
    Element s = std::move(search);
    s.common.layout.left = kw::to_parent(kw::Edge::Left, 136);
    s.common.layout.top = kw::to_parent(kw::Edge::Top, 0);
    s.common.layout.width = Size::fixed(272);

    chrome::ListWell well;
    // Offset, visible height and content height for the scroll bar. The offset is clamped just as
    // in list_view, so the bar and the rows agree even when the stored scroll is out of range.
    well.scroll = kw::bound<chrome::ScrollTriple>([](const ItemSelectorFeature& a) {
        const auto* st = state_of(a);
        if (!st) return chrome::ScrollTriple{0, chrome::viewport_height, 0};
        const std::size_t n = st->entries.size();
        return chrome::ScrollTriple{std::clamp(st->scroll, 0.0f, max_scroll(n)), chrome::viewport_height,
                                 static_cast<float>(n) * chrome::row_height};
    });
    // The wheel sends a relative delta that apply scales and subtracts, while scroll_to below
    // sends an absolute offset in pixels.
    well.wheel = [](float dy) { return selector_msg(Kind::Scroll, 0, 0, 0, dy); };
    well.scroll_to = [](float v) { return selector_msg(Kind::ScrollTo, 0, 0, 0, v); };
    Element list = Element::make(std::move(well));
    list.common.key = ku::id::Segment::name("list");
    // Needed because the first and last rows may reach beyond the viewport; unclipped, they would
    // be drawn over the picker and the buttons.
    list.common.clip = true;
    list.common.children.push_back(kw::switch_::Switch::bound<ItemSelectorFeature>([](const ItemSelectorFeature& a) { return list_view(a); }, list_rows));
    Element preview_switch = kw::switch_::Switch::bound<ItemSelectorFeature>(
        [](const ItemSelectorFeature& a) { return static_cast<std::uint8_t>(preview_view(a)); }, preview);

    // The window sizes itself from these: the list's 340 px under the 26 px of picker and search, and under the
    // body the row of buttons (a window without a height measures as none, so its buttons rose above its title
    // and the list ran out of the frame).
    constexpr float body_height = 26 + chrome::viewport_height;
    constexpr float button_row = 34;
    auto body = kw::flex::Column{}
                    .height(Size::fixed(body_height))
                    .child(std::move(picker))
                    .child(std::move(s))
                    .child(kw::placed(std::move(list), 0, 26, 240, chrome::viewport_height))
                    .child(kw::placed(std::move(preview_switch), 248, 26, 160, 120));
    auto window = kw::window::Window::make(root_name)
                      .titled(Text(ku::strings::str::select_item))
                      .with_close()
                      .on_close(selector_msg(Kind::Close))
                      .width(Size::fixed(420))
                      .height(Size::fixed(kw::window::TITLED_BODY_TOP + body_height + button_row))
                      .with_body(Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::str::clear), selector_msg(Kind::ClearItem)).keyed("clear"))
                      .button(kw::flex::Row{}.width(Size::fill(1)))
                      .button(kw::button::Button::label(Text(ku::strings::str::cancel), selector_msg(Kind::Close)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(ku::strings::str::ok), selector_msg(Kind::Confirm))
                                  .keyed("ok")
                                  .style(kw::button::ButtonStyle::Primary)
                                  .disabled([](const ItemSelectorFeature& a) { return !state_of(a) || !state_of(a)->selected_id(); }));
    auto root = kw::window::Window::root(std::move(window));
    // Makes the window a dialog of "options", so it belongs to that window while it is open.
    if (over_options) root.kind = ku::tree::RootKind::dialog("options");
    return root;
}

}  // namespace

void ItemSelectorEntries::open_item_selector_on(std::size_t bar, std::size_t cell) {
    entries_core().feature<ItemSelectorFeature>().open_item_selector_on(bar, cell);
}

// The item selector's part in the core's loops, and its entries.

void ItemSelectorFeature::sync_roots(const SyncPass& pass) { sync_item_select_root(pass.keyboard); }

bool ItemSelectorFeature::covers_world(float, float) { return open(); }

bool ItemSelectorFeature::modal_open(std::optional<ToggleId>) const { return open(); }

void ItemSelectorFeature::leave_game() { close(); }

// Collects a seed in two steps: first the item bound to the cell, then the text of the assign
// window if that is open on the same cell. The second overrides the first, because what was typed
// there is newer than what the cell holds.
void ItemSelectorFeature::open_item_selector_on(std::size_t bar, std::size_t cell) {
    if (bar >= hotkeys::kBars || cell >= actionbar::kCells) return;
    auto& hotkeys = core.feature<hotkeys::HotkeysFeature>();
    // Comes before the cell is read below, which needs the bars to be there.
    hotkeys.ensure_action_bars();
    std::optional<std::pair<std::uint16_t, std::uint8_t>> seed;
    if (const auto& binding = hotkeys.state.bar(bar).cells[cell]) {
        // An empty cell, or one bound to something other than an item, leaves the seed empty.
        if (const auto* item = std::get_if<actionbar::ItemSlot>(&binding->slot)) seed = std::pair{item->id, item->count};
    }
    // The assign window open on this cell seeds the picker with the id typed there (0: no preselection).
    const auto& w = hotkeys.windows;
    if (w.assign_open && w.assign_cell == std::pair{bar, cell}) {
        std::string_view typed = kemu::base::trim(w.assign_item_text);
        // std::from_chars doesn't accept a leading plus sign, so it is removed first.
        if (typed.starts_with('+')) typed.remove_prefix(1);
        std::uint16_t id = 0;
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), id);
        // The whole text must be a number that fits 16 bits. "+2160" seeds 2160; "12a" stops early
        // and "70000" overflows, so both keep the seed taken from the cell. "0" parses and clears
        // that seed.
        if (!typed.empty() && error == std::errc{} && end == typed.data() + typed.size()) {
            seed = id == 0 ? std::nullopt : std::optional(std::pair{id, w.assign_count});
        }
    }
    state = is::ItemSelectorState::open(cell, seed);
    // The parameter hides the member of the same name, hence `this->`. The state records only the
    // cell, so the bar must be kept here for confirm_item_selector.
    this->bar = bar;
}

void ItemSelectorFeature::confirm_item_selector() {
    // Moving the state out first closes the selector on every path below, including those that
    // change nothing. Everything after this must read `chosen`, not `state`.
    auto chosen = std::exchange(state, std::nullopt);
    if (!chosen) return;
    const auto id = chosen->selected_id();
    // An item a cell may not hold leaves the cell as it was.
    if (!id || !is::hotkey_item_allowed(*id)) return;
    // Clamped for the final id, since the count may have been set while another item was selected.
    const std::uint8_t count = is::clamp_count(*id, chosen->count);
    // The assign window open on the same cell takes the item; its OK decides about the cell.
    auto& hotkeys = core.feature<hotkeys::HotkeysFeature>();
    auto& w = hotkeys.windows;
    // This branch comes before the lock check because it only fills in the assign window and
    // doesn't touch the bar.
    if (w.assign_open && w.assign_cell == std::pair{bar, chosen->cell}) {
        w.assign_item_text = std::to_string(*id);
        w.assign_count = count;
        w.assign_focus = hotkeys::AssignFocus::Item;
        return;
    }
    if (hotkeys.bars_locked_notice()) return;
    hotkeys.ensure_action_bars();
    // Edits a separate configuration and hands it over whole through set_action_bar_cfg, so the
    // feature that owns the bars makes the change itself.
    auto cfg = hotkeys.state.bar(bar);
    actionbar::set_payload(cfg, chosen->cell, actionbar::ItemSlot{*id, count});
    hotkeys.set_action_bar_cfg(bar, std::move(cfg));
}

void ItemSelectorFeature::step_item_selection(int delta) {
    if (!state) return;
    auto& s = *state;
    // Brings the entries in line with the current search and category before they are indexed;
    // several keys can arrive between two frames.
    s.refresh();
    if (s.entries.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(s.entries.size());
    const auto it = std::ranges::find_if(s.entries, [&](const is::ItemSelectorEntry& e) { return s.is_choice(e); });
    // With no choice in the list, either direction starts at the first row. Otherwise the step
    // stops at the ends: in a list of 5, moving down from index 4 stays at 4. The signed type
    // keeps index 0 minus 1 from wrapping.
    const std::ptrdiff_t index = it == s.entries.end() ? 0 : std::clamp<std::ptrdiff_t>((it - s.entries.begin()) + delta, 0, n - 1);
    const auto entry = s.entries[static_cast<std::size_t>(index)];
    s.select(entry.id, entry.sub);
    const float top = static_cast<float>(index) * chrome::row_height;
    // Scrolls by the least amount that shows the whole row: a row above the view lands at its top
    // edge, one below at its bottom edge, and one already fully visible leaves the scroll alone.
    if (s.scroll > top) {
        s.scroll = top;
    } else if (top + chrome::row_height > s.scroll + chrome::viewport_height) {
        s.scroll = top + chrome::row_height - chrome::viewport_height;
    }
}

void ItemSelectorFeature::routes(MessageRoutes& routes) { routes.add(*this, &ItemSelectorFeature::apply); }

void ItemSelectorFeature::apply(const Msg& msg) {
    // Confirm and Close come before the reference to the state is taken, because both destroy it.
    // Both also do nothing when the selector is already closed.
    if (msg.kind == Kind::Confirm) return confirm_item_selector();
    if (msg.kind == Kind::Close) return close();
    // A message may still arrive after the selector has closed; it is dropped.
    if (!state) return;
    auto& s = *state;
    switch (msg.kind) {
        case Kind::SetCategory:
            s.category = static_cast<std::size_t>(msg.index);
            // The new category has other entries, so the old offset would point at unrelated rows.
            s.scroll = 0;
            break;
        case Kind::FocusSearch: s.id_focus = false; break;
        case Kind::ClearSearch:
            s.search.clear();
            // The caret and anchor index into the text just cleared, so they are reset with it.
            s.search_field.caret = 0;
            s.search_field.anchor.reset();
            s.scroll = 0;
            break;
        case Kind::FocusId: s.id_focus = true; break;
        case Kind::Select: s.select(msg.item, msg.count); break;
        case Kind::CountDown: s.step_count(-1); break;
        case Kind::CountUp: s.step_count(1); break;
        case Kind::Scroll:
            // The limit depends on the number of entries, which must be current before clamping.
            s.refresh();
            // std::clamp passes NaN through, and list_view would then convert it to a row index.
            if (!std::isfinite(msg.number)) break;
            // A positive delta moves towards the top: from 100, a delta of 1 gives 52, and another
            // two end at 0 instead of -44.
            s.scroll = std::clamp(s.scroll - wheel_step * msg.number, 0.0f, max_scroll(s.entries.size()));
            break;
        case Kind::ScrollTo:
            s.refresh();
            if (const auto to = kemu::base::finite_clamped(msg.number, 0, max_scroll(s.entries.size()))) s.scroll = *to;
            break;
        // Empties the choice but keeps the selector open; the cell isn't touched.
        case Kind::ClearItem:
            s.id_text.clear();
            s.count = 1;
            break;
        default: break;
    }
}

// While open, the selector takes wheel, text and key events, even those it has no use for, so they
// don't reach whatever lies behind it. Other events, such as mouse clicks, are left for the window
// itself.
TakerResult ItemSelectorFeature::keys(const kemu::platform::InputEvent& event) {
    if (!state) return TakerResult::NotTaken;
    auto& s = *state;
    if (std::holds_alternative<in::MouseWheel>(event)) return TakerResult::Taken;
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        if (s.id_focus) {
            if (typed->c >= U'0' && typed->c <= U'9') {
                // A selected text is replaced by the typed digit, so it has to go before the
                // length is checked.
                s.id_caret.take_selection(s.id_text, 0);
                // Up to five digits, as many as 65535, the largest 16-bit id, has.
                if (s.id_text.size() <= 4) s.id_text.push_back(static_cast<char>(typed->c));
                // A changed id may name an item with another range of counts.
                s.reclamp_count();
            }
        } else {
            const std::string before = s.search;
            s.search_field.type_char(s.search, typed->c);
            // Only a real change returns the list to the top; a character the field refuses leaves
            // the scroll where it was.
            if (s.search != before) s.scroll = 0;
        }
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    // Releases are taken without effect, so that each key acts once, on its press.
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Tab:
            // The other field has the keyboard, its text selected.
            s.id_focus = !s.id_focus;
            if (s.id_focus) {
                s.id_caret.enter(s.id_text, 0);
            } else {
                s.search_field.select_all(s.search);
            }
            break;
        case Key::Up: step_item_selection(-1); break;
        case Key::Down: step_item_selection(1); break;
        // This and Escape reset the state, which leaves `s` dangling; nothing after the switch may
        // use it.
        case Key::Enter: confirm_item_selector(); break;
        case Key::Escape: close(); break;
        case Key::Backspace:
            if (s.id_focus) {
                // Removes the selection if there is one, otherwise the last digit.
                if (!s.id_caret.take_selection(s.id_text, 0) && !s.id_text.empty()) s.id_text.pop_back();
                s.reclamp_count();
            } else {
                s.search_key(key->code, key->modifiers, std::nullopt);
            }
            break;
        default:
            // The id field has no further editing keys; they are swallowed here instead of
            // changing the search text, which isn't focused.
            if (s.id_focus) break;
            {
                std::optional<std::string> paste;
                // The clipboard is read only for a plain Ctrl+V, not on every key press.
                if (key->code == Key::V && key->modifiers.ctrl && !key->modifiers.alt && !key->modifiers.shift) paste = core.clipboard_text();
                const auto outcome = s.search_key(key->code, key->modifiers, paste);
                if (outcome.kind == kw::field::cursor::KeyOutcome::Copied) core.copy_to_clipboard(outcome.copied);
            }
            break;
    }
    return TakerResult::Taken;
}

// Runs on each sync pass and makes the tree match the state: closes, opens or rebuilds the window,
// then updates its inert flag. The refresh comes first because the bindings see the feature as
// const and read the entries as they are.
void ItemSelectorFeature::sync_item_select_root(bool inert) {
    if (state) state->refresh();
    if (!state) {
        // No stored value means no window was built, so the tree isn't touched while the selector
        // stays closed.
        if (!m_built_over_options) return;
        core.with_ui([&](ku::tree::Ui& tree) {
            tree.close(menu_name);
            tree.close(root_name);
            m_built_over_options.reset();
        });
        return;
    }
    core.with_ui([&](ku::tree::Ui& tree) {
        // The open check catches a window closed from elsewhere; the comparison catches the
        // options window opening or closing.
        const bool over_options = tree.is_open("options");
        if (!tree.is_open(root_name) || m_built_over_options != over_options) {
            tree.close(menu_name);
            tree.open(item_select_root(over_options));
            // Lays the new root out at once; the positions logged below are read from that layout.
            tree.frame_root(root_name, ku::AppRef(std::as_const(core)), core.clock.now());
            m_built_over_options = over_options;
            // Where its list and OK button landed, for whoever drives the window from outside.
            const auto at = [&](std::string_view part) { return app::part_rect_text(tree, root_name, part); };
            spdlog::info("item selector: shown list={} ok={}", at("list"), at("ok"));
        }
        // Set on every pass, not only after a build, because the flag can change while the window
        // stays the same.
        tree.set_inert(root_name, inert);
    });
}

}  // namespace vandel::app::item_selector
