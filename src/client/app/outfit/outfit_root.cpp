// The outfit window: its root "outfit" built from the structure key (page, rename field, the outfits or
// presets shown, the selection), kept in step with the dialog every frame, and painted by the modal band with
// the painter that draws the looks. Everything else follows the dialog through bindings. UI thread only.

#include "client/app/outfit/outfit_feature.hpp"
#include "client/ui_bridge/roots.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/keyed_root.hpp"
#include "client/app/outfit/outfit_msg.hpp"
#include "client/app/outfit/outfit_painter.hpp"
#include "client/app/outfit/outfit_widgets.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/grid.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::outfit {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using OutfitKind = OutfitMsg::Kind;
using Element = ku::tree::Element;
using app::Core;

constexpr std::string_view outfit_root_name = ui_bridge::roots::outfit;
// The 133 palette colours fill exactly 7 rows of 19.
constexpr std::size_t palette_columns = 19;

// Each kind reads either arg or index, as OutfitMsg lists them; the one it does not use stays 0.
ku::Msg outfit_msg(OutfitKind kind, std::uint8_t arg = 0, std::uint64_t index = 0) {
    return ku::Msg(ui_bridge::UiMsg{OutfitMsg{kind, arg, index}});
}

// Null while the dialog is closed. The bindings below go through this and handle null, because
// they read the feature afresh and hold no dialog of their own. The pointer leads into the
// feature's optional, so it must not be kept beyond the call.
const OutfitDialogState* dialog_of(const OutfitFeature& outfit) { return outfit.dialog ? &*outfit.dialog : nullptr; }

// An outfit picture: drawn by the painter from its code, ringed by `selected`, sending `message` on a click.
Element picture(std::string_view key, std::uint32_t code, std::optional<ku::Msg> message,
                ku::bind::Prop<bool> selected = ku::bind::Prop<bool>(false)) {
    OutfitPic pic;
    pic.picture = code;
    pic.message = std::move(message);
    pic.selected = std::move(selected);
    Element e = Element::make(std::move(pic));
    // The key becomes a part of the element's path in the tree, which is how sync_outfit_root
    // finds the outfit pictures.
    e.common.key = ku::id::Segment::name(key);
    return e;
}

// An element pinned at (x, y) with an optional fixed width, its height its own.
Element at(Element e, float x, float y, std::optional<float> w = std::nullopt) {
    e.common.layout.left = kw::to_parent(kw::Edge::Left, x);
    e.common.layout.top = kw::to_parent(kw::Edge::Top, y);
    // Without a width the element keeps the one it already has.
    if (w) e.common.layout.width = Size::fixed(*w);
    return e;
}

Element sized(Element e, float w, float h) {
    e.common.layout.width = Size::fixed(w);
    e.common.layout.height = Size::fixed(h);
    return e;
}

// The tick and the disabled state come from different places: the tick from the player's own addon
// bits, the other from what the selected outfit offers. With addons 3 and an outfit that offers
// only 1, the second box stays ticked but disabled, and the wish survives a change of outfit.
Element addon_check(std::string_view name, ku::strings::Str label, std::uint8_t bit, float x) {
    return at(kw::check::Check::make<OutfitFeature>(name, label,
                                                [bit](const OutfitFeature& outfit) {
                                                    const auto* d = dialog_of(outfit);
                                                    return d && (d->addons & bit) != 0;
                                                })
                  .disabled<OutfitFeature>([bit](const OutfitFeature& outfit) {
                      const auto* d = dialog_of(outfit);
                      // The range test must come before the lookup, since the selection may point
                      // past the list; both boxes are then disabled.
                      return !d || d->selected_outfit >= d->outfits.size() || (d->outfits[d->selected_outfit].addons & bit) == 0;
                  })
                  .on_click(outfit_msg(OutfitKind::ToggleAddon, bit)),
              x, 106);
}

Element left_column() {
    // The argument is a signed byte, so 255 on the right button is a step of -1 and the left
    // button's 1 is a step of +1.
    auto rotate = kw::flex::Row{}
                      .child(kw::button::Button::label(Text::literal("\u2039"), outfit_msg(OutfitKind::RotatePreview, 1))
                                 .keyed("left")
                                 .tooltip_key(Text(ku::strings::str::turn_left)))
                      .child(sized(picture("preview", preview_picture, std::nullopt), 66, 66))
                      .child(kw::button::Button::label(Text::literal("\u203A"), outfit_msg(OutfitKind::RotatePreview, 255))
                                 .keyed("right")
                                 .tooltip_key(Text(ku::strings::str::turn_right)))
                      .named("rotate");
    auto facing = kw::label::Label::bound([](const OutfitFeature& outfit) {
                      const auto* d = dialog_of(outfit);
                      // Falls back to 2, south, the same facing a new dialog state starts with.
                      return Text(facing_text(d ? d->facing : 2));
                  }).keyed("facing");
    auto floor = kw::check::Check::make<OutfitFeature>("show_floor", 287, [](const OutfitFeature& outfit) {
                     const auto* d = dialog_of(outfit);
                     return d && d->show_floor;
                 }).on_click(outfit_msg(OutfitKind::TogglePreviewFloor));
    auto animate = kw::check::Check::make<OutfitFeature>("animate", 288, [](const OutfitFeature& outfit) {
                       const auto* d = dialog_of(outfit);
                       return d && d->animate;
                   }).on_click(outfit_msg(OutfitKind::TogglePreviewAnimation));
    std::vector<kw::tabs::Page> regions;
    // The page's position is sent as the region number and also read back from it, so these labels
    // must stay in the order head, body, legs, feet.
    for (const ku::strings::Str s : {291, 292, 293, 294}) regions.push_back(kw::tabs::Page::of(Text(s)));
    auto region = kw::tabs::Tabs::make(
        "region", std::move(regions),
        [](const OutfitFeature& outfit) { return dialog_of(outfit) ? static_cast<std::int64_t>(dialog_of(outfit)->region) : 0; },
        [](std::size_t page) { return outfit_msg(OutfitKind::SelectColourRegion, static_cast<std::uint8_t>(page)); });
    std::vector<kw::grid::CellFace> faces;
    // One face for each palette index in order, so a cell's position is the colour index that
    // PickColour sends. All 133 fit the 8-bit argument.
    for (std::size_t i = 0; i < palette_size; ++i) {
        const auto [r, g, b] = kemu::dat::spr::outfit_color(static_cast<std::uint8_t>(i));
        faces.emplace_back(ku::tokens::Srgb8{r, g, b, 255});
    }
    auto palette = kw::grid::Grid::make<OutfitFeature>(
        "palette", kw::grid::CellStyle::Flat, palette_columns, std::move(faces), 13,
        [](const OutfitFeature& outfit) -> std::optional<std::size_t> {
            const auto* d = dialog_of(outfit);
            if (!d) return std::nullopt;
            // The marked cell is the colour of the region being edited, so switching from head to
            // legs moves the mark through the binding without rebuilding the window.
            return d->region_colour();
        },
        [](std::size_t i) { return outfit_msg(OutfitKind::PickColour, static_cast<std::uint8_t>(i)); });

    auto column = kw::flex::Column{}.named("left");
    column.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
    column.common.layout.top = kw::to_parent(kw::Edge::Top, 0);
    // The right column starts at x = 259, which leaves a gap of 12 beside this width.
    column.common.layout.width = Size::fixed(247);
    column.common.layout.height = Size::fixed(244);
    return std::move(column)
        .child(at(std::move(rotate), 68, 0))
        .child(at(std::move(facing), 0, 70, 247))
        .child(at(std::move(floor), 0, 88))
        .child(at(std::move(animate), 124, 88))
        .child(addon_check("addon1", 289, 1, 0))
        .child(addon_check("addon2", 290, 2, 124))
        .child(at(std::move(region), 0, 126))
        .child(at(std::move(palette), 0, 150));
}

// The app-edited text field at (x, 24): its text and caret (at the end) from the dialog.
Element app_field(std::string_view name, float x, float width, bool rename) {
    // One reader serves both the text and the caret below, so the two agree on which string is
    // shown. A rename that has already ended reads as empty text.
    const auto text = [rename](const OutfitFeature& outfit) -> std::string {
        const auto* d = dialog_of(outfit);
        if (!d) return {};
        return rename ? d->rename.value_or("") : d->search;
    };
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>(text))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([text](const OutfitFeature& outfit) {
                                        // Start and end are both the text's length, an empty
                                        // selection behind the last character; the player cannot
                                        // place the caret elsewhere.
                                        const auto end = text(outfit).size();
                                        return std::optional<kw::field::Selection>(kw::field::Selection{end, end});
                                    }),
                                    outfit_msg(OutfitKind::OutfitTextEdited))
                     .named(name);
    if (!rename) field = std::move(field).placeholder(Text(ku::strings::str::search));
    Element e = std::move(field);
    return at(std::move(e), x, 24, width);
}

// Rows are placed by k, their place in the shown part, while clicks, names and pictures use the
// preset's own position in the full list. If shown holds 3, 4 and 5, preset 4 stands at y = 34 and
// sends index 4.
Element presets_list(const OutfitKey& key) {
    auto column = kw::flex::Column{}.named("presets");
    for (std::size_t k = 0; k < key.shown.size(); ++k) {
        const std::size_t index = key.shown[k];
        auto name = kw::label::Label::bound([index](const OutfitFeature& outfit) {
                        const auto* d = dialog_of(outfit);
                        // The name is read through the binding, so a renamed preset shows at once.
                        // The range test covers a list that has become shorter than the one this
                        // row was built from.
                        return Text::literal(d && index < d->presets.size() ? d->presets[index].name : std::string());
                    })
                        .text_size(10)
                        .keyed("name");
        auto row = kw::list::ListRow::tall()
                       .on_click(outfit_msg(OutfitKind::WearPreset, 0, index))
                       .selected([index](const OutfitFeature& outfit) {
                           const auto* d = dialog_of(outfit);
                           // An empty selected_preset equals no index, so without a selection no
                           // row is marked.
                           return d && d->selected_preset == index;
                       })
                       .child(kw::placed(picture("picture", preset_picture | static_cast<std::uint32_t>(index), std::nullopt), 0, 0, 34, 34))
                       .child(at(std::move(name), 40, 10))
                       .keyed(index);
        Element e = std::move(row);
        column = std::move(column).child(kw::placed(std::move(e), 0, 34.0f * static_cast<float>(k), 240, 34));
    }
    return kw::placed(std::move(column), 0, 0, 243, 194);
}

// Lays the shown outfits out in two columns of 120 by 84 cells. As in the preset list, k is the
// place on the page and index the position in the dialog's outfits; after a search the two differ.
Element outfits_list(const OutfitKey& key) {
    auto column = kw::flex::Column{}.named("outfits");
    for (std::size_t k = 0; k < key.shown.size(); ++k) {
        const std::size_t index = key.shown[k];
        auto name = kw::label::Label::bound([index](const OutfitFeature& outfit) {
                        const auto* d = dialog_of(outfit);
                        return Text::literal(d && index < d->outfits.size() ? d->outfits[index].name : std::string());
                    }).text_size(10);
        // The gold tone is fixed when the row is built, unlike the picture's ring, which is bound.
        // That is why the selected outfit belongs to OutfitKey: without it the gold name would
        // stay on the old choice.
        if (index == key.selected_outfit) name = std::move(name).tone(kw::label::Tone::Gold);
        auto cell = kw::flex::Column{}
                        .child(kw::placed(picture("picture", outfit_picture | static_cast<std::uint32_t>(index),
                                                  outfit_msg(OutfitKind::SelectOutfit, 0, index),
                                                  kw::bound<bool>([index](const OutfitFeature& outfit) {
                                                      const auto* d = dialog_of(outfit);
                                                      return d && d->selected_outfit == index;
                                                  })),
                                          27, 4, 66, 66))
                        .child(at(kw::flex::Row{}.child(std::move(name)).width(Size::fixed(106)), 7, 74))
                        .keyed(index);
        // k % 2 picks the column and the integer k / 2 the row, so k = 3 stands at (120, 84).
        // Inside the cell, the 66 wide picture with 27 on each side fills the 120.
        column = std::move(column).child(kw::placed(std::move(cell), static_cast<float>(k % 2) * 120,
                                                    static_cast<float>(k / 2) * 84, 120, 84));
    }
    return kw::placed(std::move(column), 0, 0, 243, 194);
}

std::vector<Element> right_column(const OutfitKey& key) {
    // Page 0 is the outfits and page 1 the presets. The position is sent as the ShowPresets
    // argument, where 1 means show, so the order matters.
    std::vector<kw::tabs::Page> pages{kw::tabs::Page::of(Text(ku::strings::str::outfits)), kw::tabs::Page::of(Text(ku::strings::str::presets))};
    auto pane = kw::tabs::Tabs::make(
        "pane", std::move(pages), [](const OutfitFeature& outfit) { return dialog_of(outfit) && dialog_of(outfit)->presets_page ? 1 : 0; },
        [](std::size_t page) { return outfit_msg(OutfitKind::ShowPresets, static_cast<std::uint8_t>(page)); });
    std::vector<Element> children;
    children.push_back(at(std::move(pane), 259, 0));
    // The strip above the list has three forms: the search field on the outfits page, four buttons
    // on the preset page, and the rename field with its button while renaming. Both flags are part
    // of the key, so a change of either rebuilds the window.
    if (!key.presets_page) {
        children.push_back(app_field("search", 259, 249, false));
    } else if (!key.renaming) {
        constexpr std::pair<std::string_view, OutfitKind> buttons[] = {
            {"new", OutfitKind::NewPreset}, {"rename", OutfitKind::StartPresetRename}, {"save", OutfitKind::OverwritePreset}, {"delete", OutfitKind::DeletePreset}};
        for (std::size_t i = 0; i < 4; ++i) {
            // The labels are the string keys 1 to 4, taken by position, so the array above must
            // keep its order. The buttons stand at 259, 311, 363 and 415, each 48 wide with a gap
            // of 4.
            Element b = kw::button::Button::label(Text(static_cast<ku::strings::Str>(1 + i)), outfit_msg(buttons[i].second)).keyed(buttons[i].first);
            children.push_back(at(std::move(b), 259 + 52 * static_cast<float>(i), 25, 48));
        }
    } else {
        children.push_back(app_field("rename_field", 259, 205, true));
        Element ok = kw::button::Button::label(Text(ku::strings::str::ok), outfit_msg(OutfitKind::CommitPresetRename)).keyed("rename_ok");
        // The field ends at 259 + 205 = 464; after a gap of 4 this button runs to 508, the right
        // edge of the list below.
        children.push_back(at(std::move(ok), 468, 24, 40));
    }
    // The two messages differ only in the argument: 1 scrolls down, 0 up.
    OutfitWell well(outfit_msg(OutfitKind::ScrollOutfitList, 1), outfit_msg(OutfitKind::ScrollOutfitList, 0));
    if (key.presets_page) {
        // The count may be captured by value because it is part of the key: adding or deleting a
        // preset rebuilds the window and with it this binding.
        const std::size_t count = key.preset_count;
        well.scroll = kw::bound<ScrollTriple>([count](const OutfitFeature& outfit) {
            // The stored scroll may lie past the end after a deletion, so it is clamped on
            // reading: with 7 presets and a stored 4 the first row is 2. The count > 5 test keeps
            // the unsigned subtraction from wrapping on short lists.
            const std::size_t first = dialog_of(outfit) ? std::min(count > 5 ? count - 5 : 0, dialog_of(outfit)->preset_scroll) : 0;
            return ScrollTriple{first, 5, count};
        });
    } else {
        well.scroll = kw::bound<ScrollTriple>([](const OutfitFeature& outfit) {
            const auto* d = dialog_of(outfit);
            if (!d) return ScrollTriple{0, 2, 0};
            // n - n / 2 rounds up, since an odd last outfit still takes a row: 5 outfits make 3
            // rows, and with two rows in view the last first row is 1. The search is run again on
            // each read, so the scroll range follows the typed text.
            const std::size_t n = d->visible_outfits().size(), rows = n - n / 2;
            return ScrollTriple{std::min(rows > 2 ? rows - 2 : 0, d->outfit_scroll), 2, rows};
        });
    }
    Element list = Element::make(std::move(well));
    list.common.key = ku::id::Segment::name("list");
    // The list is 194 high, which is not a whole number of 34 or 84 high rows, so anything
    // reaching past the edge has to be cut off.
    list.common.clip = true;
    list.common.children.push_back(key.presets_page ? presets_list(key) : outfits_list(key));
    children.push_back(kw::placed(std::move(list), 259, 50, 249, 194));
    return children;
}

ku::tree::RootSpec outfit_root(const OutfitKey& key) {
    auto body = kw::flex::Column{}.height(Size::fixed(244)).child(left_column());
    // The right column has no container of its own: its elements become children of the body, and
    // their x positions from 259 on count from the body's left edge.
    for (auto& child : right_column(key)) body = std::move(body).child(std::move(child));
    auto window = kw::window::Window::make(outfit_root_name)
                      .titled(Text(ku::strings::str::customise_character))
                      .with_close()
                      .on_close(outfit_msg(OutfitKind::CloseOutfit))
                      .width(Size::fixed(520))
                      .height(Size::fixed(300))
                      .with_body(Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::str::cancel), outfit_msg(OutfitKind::CloseOutfit)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(ku::strings::str::accept), outfit_msg(OutfitKind::ApplyOutfit))
                                  .keyed("accept")
                                  .style(kw::button::ButtonStyle::Primary));
    auto root = kw::window::Window::root(std::move(window));
    // The root's own close request sends a different kind from the close and cancel buttons, so
    // the feature can tell the two apart.
    root.on_close = outfit_msg(OutfitKind::OutfitEscape);
    // The modal band paints it, with the painter that draws the looks.
    root.host_painted = true;
    return root;
}

// The first ground item on the player's own square, for the preview's floor.
std::optional<std::uint16_t> floor_under_player(const Core& core) {
    // Each of these can be absent, for instance without a game; the preview is then drawn without
    // a floor.
    if (!core.game || !core.game->world || !core.things) return std::nullopt;
    const auto* tile = core.game->world->tile(core.game->world->centre);
    if (!tile) return std::nullopt;
    for (const auto& thing : *tile) {
        const auto* item = std::get_if<kemu::game::world::Item>(&thing);
        if (!item) continue;
        const auto* type = core.things->get(kemu::dat::ThingCategory::Item, item->id);
        // Things that are not items, and items whose id has no type, are passed over. A square
        // without ground yields nothing, and the painter then skips its floor step.
        if (type && type->has_flag(kemu::dat::flag::ground)) return item->id;
    }
    return std::nullopt;
}

}  // namespace

void OutfitFeature::sync_outfit_root() {
    std::optional<app::outfit::OutfitKey> key;
    // The key stays empty when the dialog is closed or the screen is not the game, so no root is
    // asked for even if a dialog is still held.
    if (dialog && core.screen == Screen::InGame) key = app::outfit::outfit_key(*dialog);
    // This has to be worked out before the call below, which brings m_root_key up to the new key;
    // afterwards the two would compare equal and the positions would not be logged.
    const bool rebuilt = key && key != m_root_key;
    app::sync_keyed_root(core, outfit_root_name, key, m_root_key,
                             [](Core&, const app::outfit::OutfitKey& k) { return outfit_root(k); });
    // This runs every frame and before events, so without this return the log line would be
    // repeated all the time.
    if (!rebuilt) return;
    // Where the window's controls stand, for whoever drives the window from outside.
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        // Gives an element's centre, a point that can be clicked, or its top left corner on
        // request. An element that is not in the tree gives -1,-1 instead of failing.
        const auto at = [&](const std::string& path, bool corner = false) {
            const auto r = tree.rect(path);
            if (!r) return std::string("-1,-1");
            return corner ? fmt::format("{},{}", r->x, r->y) : fmt::format("{},{}", r->x + r->w / 2, r->y + r->h / 2);
        };
        std::string outfits;
        for (const std::size_t i : key->shown) {
            // The path repeats the names and keys set while building: the list, the outfits
            // column, the cell keyed by its index, then the picture. Renaming one of them there
            // breaks the lookup here.
            outfits += fmt::format(" outfit{}={}", i, at(fmt::format("outfit/list/outfits/{}/picture", i)));
        }
        // The palette is given by its corner because a colour's cell is counted from there, 19 to
        // a row. Each outfit entry brings its own leading space, so the last two placeholders
        // touch.
        spdlog::info("outfit: window shown accept={} addon1={} addon2={} palette={}{}", at("outfit/accept"),
                     at("outfit/left/addon1"), at("outfit/left/addon2"), at("outfit/left/palette", true), outfits);
    });
}

void OutfitFeature::paint_root(kemu::base::SteadyTime now) {
    const kemu::ui::AppRef app_ref(std::as_const(core));
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        // Both are tested because the root and the dialog can be out of step between two syncs,
        // and the painter below takes a reference to the dialog.
        if (!tree.is_open(outfit_root_name) || !dialog) return;
        // The root is brought up to date for this frame before it is painted. It also comes before
        // the return below, so the bindings keep following the dialog even when there is nothing
        // to draw with.
        tree.frame_root(outfit_root_name, app_ref, now);
        if (!core.things || !core.sprites || !core.renderer) return;
        // The painter only borrows the item sprites, the data and the dialog, so all of these are
        // built here for one paint and must outlive the paint_root call. The ground under the
        // player is looked up again each time, so the preview's floor follows a move.
        chrome::ClientSprites items(*core.things, *core.sprites, chrome::torch_none);
        app::outfit::OutfitPainter painter(items, *core.things, *core.sprites, *dialog, floor_under_player(core), now);
        kemu::ui::paint::RendererCanvas canvas(*core.renderer);
        tree.paint_root(outfit_root_name, canvas, painter);
    });
}

}  // namespace vandel::app::outfit
