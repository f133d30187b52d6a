// The stand-ins of the cyclopedia's pages until each page's own work arrives: a Ready tab shows its caption and
// how many rows its list holds; none adds a footer item. Each page replaces its stand-in here with its own file. They take no keys and send nothing.
// The footer: the items page's and the archive's own buttons.

#include "client/app/client_app.hpp"

#include "client/app/cyclopedia/items/page.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/spells/page.hpp"
#include "client/windows/cyclopedia/cyclopedia.hpp"
#include "ui/format.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/placed.hpp"

namespace vandel::app::cyclopedia {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace wc = windows::cyclopedia;
using ku::strings::Str;
using ku::strings::Text;

// The caption at the top left and, when `count` is given, the number of rows beside it.
template <class Count>
ku::tree::Element stand_in(wc::CyclopediaTab tab, Str caption, Count count) {
    auto column = kw::flex::Column{}
                      .named(wc::page_name(tab))
                      .size(ku::layout::Size::fixed(wc::page_width), ku::layout::Size::fixed(wc::page_height))
                      .child(kw::placed(kw::label::Label::of(Text(caption)).text_size(12).tone(kw::label::Tone::Bright).named("caption"),
                                        0, 0, 200, 16));
    if constexpr (!std::is_same_v<Count, std::nullptr_t>) {
        auto shown = kw::label::Label::bound([count](const ClientApp& app) { return Text::literal(ku::format::amount(count(app))); })
                         .text_size(12)
                         .named("count");
        column = std::move(column).child(kw::placed(std::move(shown), 0, 20, 200, 16));
    }
    return column;
}

template <class List>
std::uint64_t rows_of(const List& list) {
    return list ? list->rows.size() : 0;
}

}  // namespace

std::vector<ku::tree::Element> footer_start(const wc::CycKey& key) {
    if (key.tab == wc::CyclopediaTab::Items) return items_footer();
    if (key.tab == wc::CyclopediaTab::Archive) return archive_footer();
    return {};
}
std::vector<ku::tree::Element> footer_end(const wc::CycKey&) { return {}; }

}  // namespace vandel::app::cyclopedia
