#pragma once
// The parts of the cyclopedia window that need nothing of the application: the notice that stands in a page's
// place while its list loads or could not be loaded, and the icon strip's pages. The window root itself is
// built where it binds to the application (app/cyclopedia/window_root.cpp); its key is key.hpp. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/app/cyclopedia/key.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::cyclopedia {

// The logical size of every page, and where the page area sits below the strip.
inline constexpr float page_width = 688, page_height = 434, page_top = 42;
inline constexpr float window_width = 700, window_height = 530;

// A message of the cyclopedia group.
kemu::ui::Msg cyc_msg(CyclopediaMsg::Tag tag, CyclopediaMsg::Payload payload = {});

// The notice of a tab that is not Ready: "Loading…", or its own "could not be loaded" text with the "retry"
// button. The Houses tab has none.
kemu::ui::tree::Element state_page(CyclopediaTab tab, PageState state);

// The page area of a tab that is not Ready: the notice filling a 688 x 434 column named after the tab; on the
// Bestiary tab under its "Classes" heading, in the scroll well's colour.
kemu::ui::tree::Element notice_area(CyclopediaTab tab, PageState state);

// The icon strip's five pages in tab order, from the art (a page without its pictures shows its label).
std::vector<kemu::ui::widgets::tabs::CycPage> tab_pages(const CyclopediaArt& art);

// How far below the cyclopedia window's top edge its confirm dialogs open.
inline constexpr float confirm_top = 40;
// A confirm dialog over the cyclopedia window: modal, dimming the window, Escape sending `cancel`, centred across
// `anchor` (the window's rectangle) and `confirm_top` below its top (less when it would pass the window's bottom)
// when it is known, each coordinate rounded to the nearest pixel. It commits a change that costs the player, so it takes no press before it has been on screen
// a while.
kemu::ui::tree::RootSpec confirm_root(kemu::ui::widgets::window::Window window, kemu::ui::Msg cancel,
                                      std::optional<kemu::graphics::Rect> anchor, float width, float height);

// The element name of a tab's page area: "items", "bestiary", "archive", "charms", "houses".
std::string_view page_name(CyclopediaTab tab);

// A bestiary class key as its label: split at every "_", each piece with its first character upper-cased (full
// Unicode rules, which may give several characters), joined by one blank ("extra_dimensional" gives "Extra
// Dimensional"; two "_" in a row give two blanks). The design keeps it with the cyclopedia's data; it lives here
// because the Unicode upper-casing belongs to the interface, which the game library does not reach.
std::string class_label(std::string_view key);

}  // namespace vandel::app::cyclopedia
