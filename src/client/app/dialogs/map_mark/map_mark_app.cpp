// The map-mark dialog: a description and an icon for the mark that "Create mark" places on a square. The
// window "map_mark" is rebuilt only for another square; the text and the icon reach it bound. Its keys type
// the description (at most 100 characters), Enter saves, Escape cancels. UI thread only.

#include "client/app/core.hpp"
#include "client/ui_bridge/roots.hpp"

#include <fmt/format.h>

#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/minimap/minimap_feature.hpp"

#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/grid.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::dialogs::map_mark {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using MarkMsg = MapMarkMsg;
namespace in = kemu::platform::input;
using kemu::platform::Key;

constexpr std::string_view map_mark_root_name = ui_bridge::roots::map_mark;

// The icon matters to SetIcon only; the other kinds leave it at 0.
ku::Msg mark_msg(MarkMsg::Kind kind, std::uint8_t icon = 0) {
    return ku::Msg(ui_bridge::UiMsg{MarkMsg{kind, icon}});
}

ku::tree::RootSpec map_mark_root(const kemu::game::world::Position& at, const mapmarks::MarkIcons& icons,
                                 const ku::text::TextMetrics& metrics) {
    const auto label = [](std::string text, std::string_view key) {
        return kw::label::Label::of(Text::literal(std::move(text))).text_size(10).keyed(key);
    };
    const float line = metrics.line_height(ku::scale::TextSize{10}.px());
    // At least 16 px, and more when the text zoom makes a line taller: a line of 12 gives 16, a
    // line of 20 gives 20.
    const float position_row = std::max(16.0f, line);
    auto position = kw::flex::Row{}.gap(6).height(Size::fixed(position_row));
    position = std::move(position)
                   .child(label("Position", "position_label"))
                   .child(label(fmt::format("{}, {}, {}", at.x, at.y, at.z), "position"));
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>([](const MapMarkFeature& marks) {
                         const auto& dialog = marks.dialog;
                         // The dialog can be gone while its window still stands, until the next
                         // sync closes it, so each binding handles the empty case.
                         return dialog ? dialog->text : std::string();
                     }))
                     .max_chars(mapmarks::max_description)
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const MapMarkFeature& marks) {
                                        const auto& dialog = marks.dialog;
                                        if (!dialog) return std::optional<kw::field::Selection>();
                                        // An empty selection at the end of the text, such as {5,
                                        // 5} for five characters. It shows the caret where `keys`
                                        // types and deletes.
                                        const auto end = dialog->text.size();
                                        return std::optional<kw::field::Selection>(kw::field::Selection{end, end});
                                    }),
                                    mark_msg(MarkMsg::Kind::Noop))
                     .named("description");
    // As wide as the icon grid: ten cells of 20 px and nine gaps of 2 px make 218.
    field.common.layout.width = Size::fixed(218);
    std::vector<kw::grid::CellFace> faces;
    for (const auto& icon : icons.icons) {
        // A missing icon still gets an empty face. Skipping it would shift the later cells, and a
        // cell's index is the icon number that a click sends. The art is copied into shared
        // ownership, so the face does not depend on the life of `icons`.
        faces.push_back(icon ? kw::picture::Pic{std::make_shared<const ku::art::PixelArt>(*icon)} : kw::picture::Pic{});
    }
    auto grid = kw::grid::Grid::make<MapMarkFeature>(
        "icon", kw::grid::CellStyle::Raised, 10, std::move(faces), 20,
        [](const MapMarkFeature& marks) -> std::optional<std::size_t> {
            const auto& dialog = marks.dialog;
            if (!dialog) return std::nullopt;
            return dialog->icon;
        },
        [](std::size_t i) { return mark_msg(MarkMsg::Kind::SetIcon, static_cast<std::uint8_t>(i)); });
    auto body = kw::flex::Column{}.gap(4);
    body = std::move(body)
               .child(std::move(position))
               .child(label("Description", "description_label"))
               .child(std::move(field))
               .child(label("Icon", "icon_label"))
               .child(std::move(grid));
    // As tall as the body needs at the text zoom in use: the position row, two labels, the field and the two
    // rows of icons (20 px cells 2 px apart), 4 px apart; the buttons below them, never over the icons.
    const float content = position_row + 4 + line + 4 + 20 + 4 + line + 4 + (20 + 2 + 20);
    // With a text line of 12 px the content is 16 + 4 + 12 + 4 + 20 + 4 + 12 + 4 + 42 = 118 px,
    // and `height_for_body` turns that into the height of the window.
    auto window = kw::window::Window::make(map_mark_root_name)
                      .titled(Text::literal("Map Mark"))
                      .with_close()
                      .on_close(mark_msg(MarkMsg::Kind::Close))
                      .width(Size::fixed(230))
                      .height(Size::fixed(kw::window::height_for_body(content, true, true)))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::str::cancel), mark_msg(MarkMsg::Kind::Close)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(ku::strings::str::save_edited), mark_msg(MarkMsg::Kind::Commit))
                                  .keyed("save")
                                  .style(kw::button::ButtonStyle::Primary));
    return kw::window::Window::root(std::move(window));
}

}  // namespace

void MapMarkFeature::sync_map_mark_root() {
    std::optional<kemu::game::world::Position> key;
    // Without a dialog the key stays empty, which closes the root. Save, Cancel, Enter and Escape
    // therefore only have to clear `dialog`; the window follows at the next sync.
    if (dialog) key = dialog->position;
    app::sync_keyed_root(core, map_mark_root_name, key, root_key,
                                  [](app::Core& core, const auto& at) {
                                      return map_mark_root(at, core.feature<app::minimap::MinimapFeature>().mark_icons,
                                                           core.ui.tree->metrics);
                                  });
}

void MapMarkFeature::routes(MessageRoutes& routes) { routes.add(*this, &MapMarkFeature::apply); }

void MapMarkFeature::apply(const MarkMsg& msg) {
    switch (msg.kind) {
        case MarkMsg::Kind::SetIcon:
            // A click may arrive after the dialog has gone, hence the test. A number above
            // `max_icon` becomes `max_icon`.
            if (dialog) dialog->icon = std::min(msg.icon, mapmarks::max_icon);
            return;
        case MarkMsg::Kind::Commit: commit_mark_dialog(); return;
        case MarkMsg::Kind::Close: dialog.reset(); return;
        // The field has to be given a message for its edits, but the text is changed in `keys`, so
        // there is nothing to do here.
        case MarkMsg::Kind::Noop: return;
    }
}

// While the dialog is open, typed text and all key events are reported as taken, even those that
// do nothing here. Other events, such as the mouse's, are not taken.
input_model::TakerResult MapMarkFeature::keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    if (!dialog) return TakerResult::NotTaken;
    if (const auto* text = std::get_if<in::Text>(&event)) {
        // The field lives for one character only, so the limit and the caret must be set each
        // time. With the caret at the end, typing always appends.
        kemu::ui::widgets::field::cursor::TextField field;
        field.max_chars = mapmarks::max_description;
        field.caret = dialog->text.size();
        (void)field.type_char(dialog->text, text->c);
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (key == nullptr) return TakerResult::NotTaken;
    // A release is taken but has no effect, so a key acts once, when it is pressed.
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Enter: commit_mark_dialog(); break;
        case Key::Escape: dialog.reset(); break;
        case Key::Backspace: {
            kemu::ui::widgets::field::cursor::TextField field;
            // The caret goes to the end so that Backspace works on the end of the text. No limit
            // is set, as deleting cannot make the text longer.
            field.caret = dialog->text.size();
            (void)field.handle_key(dialog->text, key->code, key->modifiers);
            break;
        }
        default: break;
    }
    return TakerResult::Taken;
}

void MapMarkFeature::commit_mark_dialog() {
    // Takes the dialog out before storing anything. This also closes it, and a second commit, say
    // Enter and then the Save button before the next sync, finds nothing and adds no second mark.
    auto stored = std::exchange(dialog, std::nullopt);
    if (!stored) return;
    auto& minimap = core.feature<app::minimap::MinimapFeature>();
    // The mark must be added before the save, which takes no argument and writes what the minimap
    // holds.
    minimap.marks.add(stored->position, stored->icon, stored->text);
    minimap.save_map_marks();
}

// An unfinished mark is dropped without being stored. `root_key` is left alone, because the sync
// compares against it to see that the window has to close.
void MapMarkFeature::leave_game() { dialog.reset(); }

void MapMarkFeature::sync_roots(const SyncPass& pass) {
    // Runs first, so that the call below applies to the window as it stands after this pass's
    // opening or closing.
    sync_map_mark_root();
    set_root_inert(core, map_mark_root_name, pass.keyboard);
}

// The position is ignored: the whole map is covered while the dialog is open, also beside the
// window.
bool MapMarkFeature::covers_world(float, float) { return dialog.has_value(); }

// No toggle is exempt: the dialog is modal whatever the argument says.
bool MapMarkFeature::modal_open(std::optional<ToggleId>) const { return dialog.has_value(); }

}  // namespace vandel::app::dialogs::map_mark
