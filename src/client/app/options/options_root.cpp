// The Options window's element tree: six tabs, the setting pages placed row by row, the hotkeys page with its
// two lists, and the Others page. Everything that changes without a rebuild is a bound property.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/options/options.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/app/options/setting_rows.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/slider.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/text_area.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::options {

namespace {

namespace w = kemu::ui::widgets;
using kemu::ui::layout::Size;
using kemu::ui::strings::Text;
using kemu::ui::tree::Element;
using Kind = OptionsMsg::Kind;

// The width is a minimum: options_root widens the window when the measured tab strip needs more.
// The height is fixed, so the rows of a tab have to fit in it as placed.
constexpr float window_w = 420, window_h = 480;
// The toolkit's gap between two tabs of a strip.
constexpr float strip_gap = 2;
constexpr std::int8_t text_size = 10;

// Fills only the kind and one small argument; number, index and cell keep their defaults. Kinds
// that carry one of those, such as DragSlider or ClickKeyLine, build their OptionsMsg by hand
// instead.
kemu::ui::Msg msg(Kind kind, std::uint8_t arg = 0) {
    OptionsMsg m;
    m.kind = kind;
    m.arg = arg;
    return kemu::ui::Msg(ui_bridge::UiMsg{m});
}

// Places an element at (x, y) of its parent.
template <class B>
B at(B builder, float x, float y) {
    // The builder's setters consume it and hand it on, so it comes in by value and is moved
    // through both calls. Only left and top are set; a width or height given earlier stays.
    return std::move(builder).left(w::to_parent(w::Edge::Left, x)).top(w::to_parent(w::Edge::Top, y));
}

// Three check rows show something that is not in the settings: whether the chat panel is there and
// how many columns each side of the dock has. setting_checked takes them from this snapshot, made
// anew at each evaluation of a check.
options::LiveChecks live_checks(const app::Core& core) {
    const auto& dock = core.feature<dock::DockFeature>().dock;
    return {core.live_panels.chat, dock.left, dock.right};
}

// The id must be one setting_row knows, as its result is used without a null test; the ids come
// from the tab tables through place_rows. A click only sends ToggleSetting; the box then follows
// the setting through the bound function.
void add_check_row(w::flex::Column& page, std::uint8_t id, float y) {
    const auto* row_def = options::setting_row(id);
    auto box = w::check::Check::make<app::Core>(row_def->key, row_def->label, [id](const app::Core& core) {
                   return options::setting_checked(id, core.settings, live_checks(core));
               }).on_click(msg(Kind::ToggleSetting, id));
    // child() consumes the column, so the result has to be assigned back to page. Dropping the
    // assignment would leave the caller with a moved-from column.
    page = std::move(page).child(at(std::move(box), 0, y));
}

// Where a page's sliders start: 120 px in, or after the widest slider label of the page (with its indent) as
// it reads at the largest interface zoom, so that no label runs under a slider at any zoom. Their values keep
// their column at 336 px.
constexpr float slider_left = 120, value_left = 336, label_gap = 8, largest_zoom = 1.5f;

// The same column for the option boxes of the page's choice rows, after the widest choice label.
float control_column(std::uint8_t tab, bool circles, options::RowKind kind, const kemu::ui::text::TextMetrics& metrics) {
    // The minimum holds for a page without rows of the asked kind too. With the circles off their
    // sliders are not among the placed rows, so their labels do not push the column to the right.
    float left = slider_left;
    for (const auto& placed : options::place_rows(tab, circles)) {
        if (placed.row.kind != kind) continue;
        const auto label = kind == options::RowKind::Slider ? Text(options::slider_row(placed.row.id)->label)
                                                       : Text(options::choice_row(placed.row.id)->label);
        // Measured at 10 × 1.5 = 15, the text size at the largest zoom. A label 130 px wide there
        // with an indent of 18 gives 18 + 130 + 8 = 156, which moves the column from 120 to 156.
        left = std::max(left, placed.indent + metrics.measure(label.resolve().view(), text_size * largest_zoom) + label_gap);
    }
    // The cap is 336 − 8 − 60 = 268. A slider ends 8 px before the value column, so however long a
    // label is, at least 60 px of track are left.
    return std::min(left, value_left - label_gap - 60);
}

// Adds three separate children: the label at its indent, the slider at the page's common left edge
// and the value at its fixed column. Only the label is indented, so the tracks of circle sliders
// line up with the others.
void add_slider_row(w::flex::Column& page, std::uint8_t kind_id, float y, float indent, float left) {
    const auto* row_def = options::slider_row(kind_id);
    const auto kind = row_def->kind;
    const std::string prefix(row_def->prefix);
    page = std::move(page).child(
        at(w::label::Label::of(row_def->label).text_size(text_size).keyed(prefix + "_label"), indent, y + 1));
    // The thumb is read from the settings through slider_position and not kept here. A drag sends
    // a position within low..high, and the thumb stays at the new place only once the setting has
    // changed.
    auto slider = w::slider::Slider::make<app::Core>(row_def->prefix, row_def->low, row_def->high, [kind](const app::Core& core) {
                      return options::slider_position(kind, core.settings);
                  }).on_change([kind_id](std::int32_t position) {
                        OptionsMsg m;
                        m.kind = Kind::DragSlider;
                        // The message carries the row's id and its position as a whole number in
                        // the row's own range, for example 5 to 50 for the hotkey delay, not a
                        // fraction of the track.
                        m.arg = kind_id;
                        m.number = position;
                        return kemu::ui::Msg(ui_bridge::UiMsg{m});
                    });
    // The width is what remains up to 8 px before the value: 336 − 8 − 120 = 208 px at the usual
    // left edge, 60 px at the capped one.
    page = std::move(page).child(
        at(std::move(slider).keyed(prefix + "_slider").width(Size::fixed(value_left - label_gap - left)), left, y + 2));
    // The text comes from the stored setting and not from the thumb's position. The two scales can
    // differ: the Fps slider runs from 0 to 1000 while its text shows the limit itself.
    auto value = w::label::Label::bound([kind](const app::Core& core) {
                     return Text::literal(options::value_text(kind, core.settings));
                 })
                     .text_size(text_size)
                     .keyed(prefix + "_value")
                     .width(Size::fixed(72));
    page = std::move(page).child(at(std::move(value), value_left, y + 1));
}

// GCC 12 at -O3 reports the label texts of the check builders as maybe used uninitialised once the click
// message's carrier is inlined beside them; every text is constructed before it is read. Clang has no such warning.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Builds one box for each option that shown_options returns, in a row that starts at the page's
// common left edge for choices. The id must be one choice_row knows, since its result is used
// without a null test.
void add_choice_row(w::flex::Column& page, std::uint8_t id, float y, float left) {
    const auto* row_def = options::choice_row(id);
    const std::string key(row_def->key);
    page = std::move(page).child(at(w::label::Label::of(row_def->label).text_size(text_size).keyed(key + "_label"), 0, y + 1));
    auto boxes = w::flex::Row{}.gap(12).keyed(key);
    // The option is an index into the full option list, not the place among the shown boxes. If
    // option 2 is left out, the boxes are box0, box1 and box3, and the last still sends index 3,
    // as choose_option expects.
    for (const std::size_t option : options::shown_options(id)) {
        OptionsMsg m;
        m.kind = Kind::ChooseOption;
        m.arg = id;
        m.index = option;
        auto box = w::check::Check{w::check::CheckWidget(row_def->options[option])}
                       .keyed(fmt::format("box{}", option))
                       .on_click(kemu::ui::Msg(ui_bridge::UiMsg{m}))
                       .as_radio(row_def->radio);
        // Each box asks on its own whether it is checked, so several can be on at once: with two
        // action bars shown, the first two boxes of that row are checked. Nothing here switches
        // the other boxes off.
        box.widget.checked = w::bound<bool>([id, option](const app::Core& core) {
            return options::choice_checked(id, option, core.settings);
        });
        boxes = std::move(boxes).child(std::move(box));
    }
    page = std::move(page).child(at(std::move(boxes), left, y));
    // The note sits 17 px below the top of the Engine boxes, in the extra line that place_rows
    // keeps free after this row. Without that extra step it would run into the next row.
    if (id == options::kChoiceEngine) {
        page = std::move(page).child(at(w::label::Label::of(586).text_size(text_size).tone(w::label::Tone::Muted).named(
                                            "engine_note"),
                                        left, y + 17));
    }
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// All four edges are tied to the parent, so each page fills the body and the coordinates given to
// at() count from the same corner on each tab.
w::flex::Column page_of(std::string_view name) {
    return w::flex::Column{}
        .named(name)
        .left(w::to_parent(w::Edge::Left))
        .top(w::to_parent(w::Edge::Top))
        .right(w::to_parent(w::Edge::Right))
        .bottom(w::to_parent(w::Edge::Bottom));
}

// Both columns are worked out before any row is added, because each depends on the widest label of
// the whole page. Rows are then added in the order and at the heights place_rows gives, the same
// call control_column measures from.
Element settings_page(std::uint8_t tab, bool circles, std::string_view name, const kemu::ui::text::TextMetrics& metrics) {
    auto page = page_of(name);
    const float sliders_left = control_column(tab, circles, options::RowKind::Slider, metrics);
    const float boxes_left = control_column(tab, circles, options::RowKind::Choice, metrics);
    for (const auto& placed : options::place_rows(tab, circles)) {
        switch (placed.row.kind) {
            case options::RowKind::Check: add_check_row(page, placed.row.id, placed.y); break;
            case options::RowKind::Slider: add_slider_row(page, placed.row.id, placed.y, placed.indent, sliders_left); break;
            case options::RowKind::Choice: add_choice_row(page, placed.row.id, placed.y, boxes_left); break;
        }
    }
    return page;
}

// The button's top is at 28 and the hint's at 28 + 16 + 4 = 48. This page has no bound properties,
// so nothing on it changes while it is open.
Element others_page() {
    auto page = page_of("others");
    page = std::move(page).child(at(w::button::Button::label(42, msg(Kind::OpenWebsite)).named("visit_website"), 0, 28));
    page = std::move(page).child(
        at(w::label::Label::of(588).text_size(text_size).tone(w::label::Tone::Muted).named("visit_website_hint"), 0,
           28 + 16 + 4));
    return page;
}

// ---- The hotkeys page

constexpr float column_gap = 6;
const kemu::ui::tokens::Srgb8 action_grey{188, 184, 172, 255}, empty_grey{130, 126, 118, 255};

// Searches the rows in order and returns the first match, or null when the line is gone. The
// pointer leads into the page's own list, so it must be used at once and not kept across a rebuild
// of the lines.
const options::HotkeyLine* line_by_id(const OptionsFeature& options, const std::string& id) {
    for (const auto& line : options.hotkey_page.lines) {
        if (line.id == id) return &line;
    }
    return nullptr;
}

// One row of the list; its texts are looked up by id every frame, so a rebound key shows without a rebuild.
Element hotkey_line_el(options::HotkeyLine line, float key_column) {
    // A heading is a plain group element without a click message. Its height of 16 px matches the
    // row height the list is given in hotkeys_page.
    if (line.header) {
        w::list::GroupWidget heading;
        heading.title = Text::literal(*line.header);
        kemu::ui::tree::Common common;
        common.layout.height = Size::fixed(16);
        common.layout.width = Size::fill();
        return Element::make(std::move(heading), std::move(common));
    }
    // The bound functions run long after this call and the line passed in is gone by then, so each
    // keeps its own copy of the id. If the id is no longer found, the texts are empty until the
    // list drops the row.
    const std::string id = line.id;
    auto key = w::label::Label::bound([id](const OptionsFeature& options) {
                   const auto* shown = line_by_id(options, id);
                   return Text::literal(shown ? shown->key_label : std::string());
               })
                   .text_size(text_size)
                   .named("key")
                   .width(Size::fixed(key_column));
    auto action = w::label::Label::bound([id](const OptionsFeature& options) {
                      const auto* shown = line_by_id(options, id);
                      return Text::literal(shown ? shown->action_label : std::string());
                  })
                      .colour_bound([id](const OptionsFeature& options) {
                          const auto* shown = line_by_id(options, id);
                          return shown && shown->empty ? empty_grey : action_grey;
                      })
                      .text_size(text_size)
                      .named("action")
                      .width(Size::fill());
    auto row = w::list::ListRow::make();
    // A row that stands for a hotkey or a cell sends ClickKeyLine, one that stands for a shortcut
    // sends SelectShortcut, and a row with neither cannot be clicked. If both were set, the hotkey
    // or cell would win.
    if (line.line) {
        OptionsMsg m;
        m.kind = Kind::ClickKeyLine;
        // Exactly one way of naming the line is filled in: the cell pair for an action-bar cell,
        // otherwise the hotkey's index. The receiver tells them apart by whether cell is set, so
        // an index of 0 is a real hotkey.
        if (const auto* cell = std::get_if<options::CellRow>(&*line.line)) {
            m.cell = std::pair<std::uint64_t, std::uint64_t>{cell->bar, cell->cell};
        } else {
            m.index = std::get<options::HotkeyRow>(*line.line).line;
        }
        // The reference is copied and compared by value with the page's selection. With nothing
        // selected the optional is empty and equals no reference, so no row is marked.
        const options::LineRef ref = *line.line;
        row = std::move(row).on_click(kemu::ui::Msg(ui_bridge::UiMsg{m})).selected(
            [ref](const OptionsFeature& options) { return options.hotkey_page.selection == ref; });
    } else if (line.shortcut != 255) {
        // Shortcuts have their own selection, selected_usage, with 255 for none, apart from the
        // selection used for hotkeys and cells.
        const std::uint8_t shortcut = line.shortcut;
        row = std::move(row).on_click(msg(Kind::SelectShortcut, shortcut)).selected([shortcut](const OptionsFeature& options) {
            return options.hotkey_page.selected_usage == shortcut;
        });
    }
    // The key label has a fixed width and the action fills the rest. The gap must stay the one the
    // list header uses, or the header texts no longer stand over their columns.
    auto columns = w::flex::Row{}.gap(column_gap).width(Size::fill()).child(std::move(key)).child(std::move(action));
    return std::move(row).width(Size::fill()).child(std::move(columns));
}

// The key settles what needs a rebuild: which list's buttons are shown, whether there is an error
// line, and the key column's width. Selections, texts and the error's wording are bound and change
// in the open page.
Element hotkeys_page(const OptionsKey& key) {
    auto page = page_of("hotkeys");
    const bool usage = key.keys_in_use.value_or(false);
    const bool error_line = key.error_line.value_or(false);

    // 1. The sub-page strip.
    std::vector<w::tabs::Page> pages = {w::tabs::Page::of(301), w::tabs::Page::of(302)};
    // The highlighted tab is bound to sub_page, while the buttons below are chosen from the key.
    // Both have to come from the same state, or the strip would show one list and the buttons act
    // for the other.
    auto strip = w::tabs::Tabs::make(
        "view", std::move(pages), [](const OptionsFeature& options) { return options.hotkey_page.sub_page; },
        [](std::size_t index) { return msg(Kind::SelectHotkeysTab, static_cast<std::uint8_t>(index)); });
    strip.common.layout.left = w::to_parent(w::Edge::Left, 0);
    strip.common.layout.top = w::to_parent(w::Edge::Top, 26);
    page = std::move(page).child(std::move(strip));

    // 2. The buttons, right-aligned, placed right to left 4 px apart.
    auto buttons = w::flex::Row{}.gap(4).named("buttons").right(w::to_parent(w::Edge::Right)).top(
        w::to_parent(w::Edge::Top, 27));
    // Edit and remove need a selected line. The test is bound, so the buttons come alive as soon
    // as a row is clicked, without a rebuild.
    const auto no_line = [](const OptionsFeature& options) { return !options.hotkey_page.selection.has_value(); };
    if (usage) {
        // On the shortcuts' list, edit depends on selected_usage and not on the line selection.
        // The default button needs no selection, as its message names no shortcut.
        buttons = std::move(buttons)
                      .child(w::button::Button::label(6, msg(Kind::RebindShortcut)).named("edit").disabled(
                          [](const OptionsFeature& options) { return options.hotkey_page.selected_usage == 255; }))
                      .child(w::button::Button::label(581, msg(Kind::AskDefaultKeys)).named("default"));
    } else {
        buttons = std::move(buttons)
                      .child(w::button::Button::label(5, msg(Kind::AddHotkey)).named("add"))
                      .child(w::button::Button::label(6, msg(Kind::EditKeyLine)).named("edit").disabled(no_line))
                      .child(w::button::Button::label(7, msg(Kind::ClearKeyLine)).named("remove").disabled(no_line));
    }
    page = std::move(page).child(std::move(buttons));

    // 3. The column header, 4. the list and 5. the error line.
    constexpr float header_y = 48, list_y = header_y + 16;
    // The action heading starts at key_column + 6, which is where a row's action label starts
    // after its fixed key label and the gap.
    auto header = w::list::ListHeader::make()
                      .named("header")
                      .height(Size::fixed(16))
                      .left(w::to_parent(w::Edge::Left))
                      .right(w::to_parent(w::Edge::Right))
                      .top(w::to_parent(w::Edge::Top, header_y))
                      .child(at(w::label::Label::of(303).text_size(text_size).named("key").width(Size::fixed(key.key_column)), 0, 0))
                      .child(at(w::label::Label::of(304).text_size(text_size).named("action"), key.key_column + column_gap, 0));
    page = std::move(page).child(std::move(header));
    // The list starts at y 64. Without an error it ends at 64 + 360 = 424; with one it ends at 408
    // and the message stands at 410, in the 16 px the list gave up.
    const float list_h = error_line ? 344 : 360;
    // Rows are told apart by line.id, so ids must be unique within the list; line_by_id would
    // otherwise show the first line's texts in both rows.
    auto list = w::list::List::keyed([](const OptionsFeature& options) { return options.hotkey_page.lines; },
                                     [](const options::HotkeyLine& line) { return line.id; },
                                     [key_column = key.key_column](options::HotkeyLine line) {
                                         return hotkey_line_el(std::move(line), key_column);
                                     })
                    .row_height(16)
                    .named("list")
                    .height(Size::fixed(list_h))
                    .left(w::to_parent(w::Edge::Left))
                    .right(w::to_parent(w::Edge::Right))
                    .top(w::to_parent(w::Edge::Top, list_y));
    page = std::move(page).child(std::move(list));
    if (error_line) {
        // The wording is bound, so one refusal can replace another without a rebuild. If the error
        // is cleared before the root is rebuilt, the label is simply empty.
        auto error = w::label::Label::bound([](const OptionsFeature& options) {
                         return Text::literal(options.hotkey_page.rebind_error.value_or(std::string()));
                     })
                         .text_size(text_size)
                         .tone(w::label::Tone::Red)
                         .named("rebind_error");
        page = std::move(page).child(at(std::move(error), 0, list_y + list_h + 2));
    }
    return page;
}

}  // namespace

// Measures the tab strip first, because the window's width depends on it, then builds the strip,
// the one selected page and the frame around them. Only that page exists in the tree, so changing
// the tab needs a new root with another key.
kemu::ui::tree::RootSpec options_root(const OptionsKey& key, const kemu::ui::text::TextMetrics& metrics) {
    // The tab strip (18 px) and the selected page; page elements sit at absolute places in the body.
    std::vector<w::tabs::Page> pages;
    // The tab labels are consecutive strings from 512 on, one per tab in tab order. With six tabs
    // they end at 517, just before the labels of the check rows.
    for (kemu::ui::strings::Str label = 512; label < 512 + options::kTabs; ++label) pages.push_back(w::tabs::Page::of(label));
    // Wide enough for the whole strip: larger text makes the tabs wider than the window at its usual width.
    float strip_w = strip_gap * static_cast<float>(pages.size() - 1);
    // The widths must be added up before pages is moved into the strip below.
    for (const auto& page : pages) strip_w += w::tabs::tab_width(metrics, page, false);
    // Six tabs have five gaps, 10 px. If the tabs measure 430.4 px together, the strip needs
    // 440.4, rounded up to 441, plus the inset on both sides; a result below 420 leaves the usual
    // width.
    const float width = std::max(window_w, std::ceil(strip_w) + 2 * w::window::INSET);
    auto strip = w::tabs::Tabs::make(
        "strip", std::move(pages), [](const OptionsFeature& options) { return options.window.tab; },
        [](std::size_t index) { return msg(Kind::SelectOptionsTab, static_cast<std::uint8_t>(index)); });
    strip.common.layout.left = w::to_parent(w::Edge::Left, 0);
    strip.common.layout.top = w::to_parent(w::Edge::Top, 0);

    // The order must match the tab numbers tab_rows uses: 0 general, 1 graphics, 2 console, 3
    // interface. The last two pages name themselves and do not read this table.
    static constexpr std::array<std::string_view, options::kTabs> page_names = {"general", "graphics", "console",
                                                                           "interface", "hotkeys", "others"};
    // An unknown tab falls back to the first page, which also keeps the index into page_names
    // within bounds.
    const std::uint8_t tab = key.tab < options::kTabs ? key.tab : 0;
    Element page = tab == options::kTabHotkeys  ? hotkeys_page(key)
                   : tab == options::kTabOthers ? others_page()
                                           : settings_page(tab, key.circles != 0, page_names[tab], metrics);
    auto tabs = w::flex::Column{}
                    .named("tabs")
                    .left(w::to_parent(w::Edge::Left))
                    .top(w::to_parent(w::Edge::Top))
                    .right(w::to_parent(w::Edge::Right))
                    .bottom(w::to_parent(w::Edge::Bottom))
                    .child(std::move(page));
    auto body = w::flex::Column{}.width(Size::fill()).height(Size::fill()).child(std::move(strip)).child(std::move(tabs));

    // The close button and the ok button send the same CloseOptions, as settings take effect when
    // changed and there is nothing to confirm. The empty row between the two bottom buttons fills
    // the free width and so pushes them to opposite ends.
    auto window = w::window::Window::make(kRootName)
                      .titled(112)
                      .with_close()
                      .on_close(msg(Kind::CloseOptions))
                      .width(Size::fixed(width))
                      .height(Size::fixed(window_h))
                      .with_body(std::move(body))
                      .button(w::button::Button::label(20, msg(Kind::AskLogout)).named("log_out"))
                      .button(w::flex::Row{}.width(Size::fill()))
                      .button(w::button::Button::label(15, msg(Kind::CloseOptions)).named("ok"));
    return w::window::Window::root(std::move(window));
}

// The question's text is wrapped and measured before the window is made, because the window's
// height follows from the number of rows. Three rows of 12 px give a message of 36 px and a window
// of 36 + 56 = 92 px.
kemu::ui::tree::RootSpec hotkey_defaults_root(const kemu::ui::text::TextMetrics& metrics) {
    constexpr float width = 260, wrap = 248;
    const std::string_view text = kemu::ui::strings::en(322);
    const float px = kemu::ui::scale::TextSize{text_size}.px();
    // Each row is a start and an end offset into text, the end not included. The wrapping measures
    // at the pixel size of the labels below, so that each row fits the 248 px of the message.
    const auto rows = w::text_area::wrap_rows(text, [&](std::string_view s) { return metrics.measure(s, px); }, wrap);
    const float text_h = static_cast<float>(rows.size()) * metrics.line_height(px);

    auto message = w::flex::Column{}.named("message").width(Size::fixed(wrap)).height(Size::fixed(text_h));
    // Each wrapped row becomes a label of its own, so the lines break where they were measured.
    // The row number serves as key, since two rows could hold the same words.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto [start, end] = rows[i];
        message = std::move(message).child(
            w::label::Label::of(Text::literal(std::string(text.substr(start, end - start)))).text_size(text_size).keyed(
                std::uint64_t{i}));
    }
    // The close button and cancel both answer 0; only the confirm button answers 1.
    auto window = w::window::Window::make(kDefaultsRootName)
                      .titled(82)
                      .with_close()
                      .on_close(msg(Kind::AnswerDefaultKeys, 0))
                      .width(Size::fixed(width))
                      .height(Size::fixed(text_h + 56))
                      .with_body(std::move(message))
                      .button(w::button::Button::label(16, msg(Kind::AnswerDefaultKeys, 0)).named("cancel"))
                      .button(w::button::Button::label(10, msg(Kind::AnswerDefaultKeys, 1))
                                  .named("confirm")
                                  .style(w::button::ButtonStyle::Primary));
    w::modal::Modal modal;
    modal.window = std::move(window);
    // The modal's own message is the refusal as well, so no way out of the question but the
    // confirm button can reset the keys.
    modal.message = msg(Kind::AnswerDefaultKeys, 0);
    return w::modal::Modal::root(std::move(modal));
}

}  // namespace vandel::app::options
