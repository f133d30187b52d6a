/*
 * Decides from the cache whether a tab can show its page, and builds what surrounds or replaces
 * that page. The window root asks page_state first; unless the answer is Ready, notice_area takes
 * the page's place and wraps the text from state_page. Both the notice and the tab strip look up
 * their texts by the tab's number, so those tables have to follow the order of CyclopediaTab.
 * confirm_root is separate: it wraps a finished dialog window in a modal placed over the
 * cyclopedia.
 */
#include "client/app/cyclopedia/window_parts.hpp"

#include <array>
#include <cmath>
#include <memory>

#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/panel.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/state_view.hpp"

namespace vandel::app::cyclopedia {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using kemu::game::cyclopedia::Catalog;
using ku::layout::Size;
using ku::strings::Str;
using ku::strings::Text;
using Tone = kw::label::Tone;

constexpr Str loading_text = 323;   // "Loading…"
constexpr Str retry_text = 18;      // "Retry"
constexpr Str classes_text = 715;   // "Classes"
constexpr float heading_height = 22;

// "The item list could not be loaded." and the others, by tab.
constexpr std::array<Str, 4> unavailable_texts{716, 717, 718, 719};
constexpr std::array<Str, tab_count> tab_labels{643, 644, 645, 646, 647};

}  // namespace

// Charms and Houses give nullopt, which page_state takes as a sign to read the charms fields of
// the cache; it answers for Houses before asking.
std::optional<Catalog> tab_catalog(CyclopediaTab tab) {
    switch (tab) {
        case CyclopediaTab::Items: return Catalog::Items;
        case CyclopediaTab::Bestiary: return Catalog::Bestiary;
        case CyclopediaTab::Archive: return Catalog::Spells;
        case CyclopediaTab::Charms:
        case CyclopediaTab::Houses: break;
    }
    return std::nullopt;
}

// The unavailable flag is tested before the held list, so it wins when both are set. Houses is
// Ready whatever the cache holds, so its page has to cope with missing data itself.
PageState page_state(CyclopediaTab tab, const kemu::game::cyclopedia::CyclopediaCache& cache) {
    if (tab == CyclopediaTab::Houses) return PageState::Ready;
    const auto catalog = tab_catalog(tab);
    const bool unavailable = catalog ? cache.unavailable(*catalog) : cache.charms_unavailable;
    if (unavailable) return PageState::Unavailable;
    const bool held = catalog ? cache.version(*catalog).has_value() : cache.charms_list.has_value();
    return held ? PageState::Ready : PageState::Loading;
}

ku::Msg cyc_msg(CyclopediaMsg::Tag tag, CyclopediaMsg::Payload payload) {
    return ku::Msg(ui_bridge::UiMsg{CyclopediaMsg{tag, std::move(payload)}});
}

ku::tree::Element state_page(CyclopediaTab tab, PageState state) {
    using kw::state_view::StateView;
    if (state == PageState::Loading) return StateView::with(Text(loading_text), Tone::Muted, std::nullopt);
    const auto index = static_cast<std::size_t>(tab);
    // Guards the array access as well: Houses has number 4 and there are four texts, so it gets an
    // empty column, as does a Ready state.
    if (state != PageState::Unavailable || index >= unavailable_texts.size()) return kw::flex::Column{};
    ku::tree::Element retry = kw::button::Button::label(Text(retry_text), cyc_msg(CyclopediaMsg::Tag::Retry))
                                  .named("retry");
    return StateView::with(Text(unavailable_texts[index]), Tone::Red, std::move(retry));
}

// The element names matter beyond layout: sync_cyclopedia_root looks up "tabs/<page
// name>/state/retry" to log where the button stands, so the notice is named "state" on both paths.
// On the Bestiary tab the heading takes 22 of the 434 pixels and the notice the other 412.
ku::tree::Element notice_area(CyclopediaTab tab, PageState state) {
    const std::string_view name = page_name(tab);
    if (tab == CyclopediaTab::Bestiary) {
        auto heading = kw::label::Label::of(Text(classes_text)).text_size(16).tone(Tone::Bright).named("heading");
        auto notice = kw::flex::Column{}.named("state").fill_background().child(state_page(tab, state));
        return kw::flex::Column{}
            .named(name)
            .size(Size::fixed(page_width), Size::fixed(page_height))
            .child(kw::placed(std::move(heading), 0, 0, page_width, heading_height))
            .child(kw::placed(std::move(notice), 0, heading_height, page_width, page_height - heading_height));
    }
    auto notice = kw::flex::Column{}.named("state").child(state_page(tab, state));
    return kw::flex::Column{}
        .named(name)
        .size(Size::fixed(page_width), Size::fixed(page_height))
        .child(kw::placed(std::move(notice), 0, 0, page_width, page_height));
}

std::vector<kw::tabs::CycPage> tab_pages(const app::cyclopedia::CyclopediaArt& art) {
    // Copies the picture into shared ownership, so the pages do not depend on the art's lifetime;
    // a picture that is not loaded becomes a null pointer.
    const auto shared = [](const app::cyclopedia::Art& a) -> std::shared_ptr<const ku::art::PixelArt> {
        if (!a) return nullptr;
        return std::make_shared<const ku::art::PixelArt>(*a);
    };
    // Each pair is (off, on).
    const std::array<const std::array<app::cyclopedia::Art, 2>*, tab_count> faces{
        &art.items_tab, &art.bestiary.tab, &art.archive_tab, &art.charms.tab, &art.houses_tab};
    std::vector<kw::tabs::CycPage> pages;
    for (std::size_t i = 0; i < tab_count; ++i) {
        kw::tabs::CycPage page;
        page.label = Text(tab_labels[i]);
        page.art = shared((*faces[i])[0]);
        page.selected_art = shared((*faces[i])[1]);
        pages.push_back(std::move(page));
    }
    return pages;
}

// Adds the piece before testing for the end, so the last one, or a key without "_", is included.
// After a trailing "_" start equals the key's length, which substr accepts as an empty piece: "a_"
// gives "A " with the blank kept.
std::string class_label(std::string_view key) {
    std::string label;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = key.find('_', start);
        label += kw::panel::capitalize_first(key.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return label;
        label += ' ';
        start = cut + 1;
    }
}

kemu::ui::tree::RootSpec confirm_root(kemu::ui::widgets::window::Window window, kemu::ui::Msg cancel,
                                      std::optional<kemu::graphics::Rect> anchor, float width, float height) {
    kemu::ui::widgets::modal::Modal modal{std::move(window), std::string("cyclopedia"), std::move(cancel), std::nullopt, true};
    // Without an anchor the position stays unset. With one 530 high, a dialog of 510 including
    // title growth opens 20 below its top instead of 40; one of 560 would give -30 and is held at
    // 0, so it runs past the bottom edge rather than the top.
    if (anchor) {
        // Centred across the window, with its buttons over the top of the page, where the pages keep no button that
        // starts a change: a click meant for the dialog that lands on the page after it closed changes nothing. A
        // dialog too tall for that keeps inside the window.
        const float top = std::fmax(0.0f, std::fmin(confirm_top, anchor->h - (height + kemu::ui::widgets::window::title_growth())));
        modal.position = std::pair{std::round((anchor->w - width) / 2 + anchor->x), std::round(anchor->y + top)};
    }
    auto root = kemu::ui::widgets::modal::Modal::root(std::move(modal));
    root.spends = true;
    return root;
}

// A number outside the table falls back to "items". The page area carries this name and the
// window's log looks it up by the same one, so both have to come from here.
std::string_view page_name(CyclopediaTab tab) {
    static constexpr std::array<std::string_view, tab_count> names{"items", "bestiary", "archive", "charms", "houses"};
    const auto index = static_cast<std::size_t>(tab);
    return index < names.size() ? names[index] : names[0];
}

}  // namespace vandel::app::cyclopedia
