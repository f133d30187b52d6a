#pragma once
// The "NPC Trade" window: a Buy and a Sell tab, the player's capacity and money, a search field, the list of
// the merchant's items in a scrolling well, the amount controls, the total, the sell-all or backpack controls
// of the mode and the Look and Buy/Sell buttons. The window is built from its memo key; everything else it
// shows is read every frame from the shop's face, which the application refreshes at each synchronisation.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/shop/shop_rules.hpp"
#include "client/chrome/list_well.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"

namespace vandel::app::shop {

// The window's root.
inline constexpr std::string_view root_name = "shop";

// The list: rows of 34 px in a view of 272 px, 368 px wide; a wheel notch moves 48 px.
inline constexpr float row_height = 34, viewport_height = 272, list_width = 368, wheel_step = 48;

// One listed item as the window shows it.
struct ShopRow {
    std::string name;
    kemu::ui::strings::Text detail = kemu::ui::strings::Text::literal("");  // weight, and what is owned
    std::uint32_t price = 0;  // the mode's price of one piece
    std::uint16_t id = 0;
    std::uint8_t sub_type = 0;
    std::uint8_t count = 1;  // drawn with the picture: the sub-type of a fluid, else 1
    bool operator==(const ShopRow&) const = default;
};

// The row of `item` in `mode`: in Sell mode with an owned count the detail says what the player has.
ShopRow shop_row(const kemu::game::ShopItem& item, ShopMode mode, OwnedCount owned, bool fluid);

// The greatest scroll offset of n rows.
float shop_max_scroll(std::size_t rows);
// The scroll offset after `notches` of the wheel (positive: towards the top), from the offset held; notches
// that are no number scroll nothing.
float shop_wheel_scroll(float scroll, float notches, std::size_t rows);
// The offset a scroll bar asks for, held within the list; none when it is no number.
std::optional<float> shop_scroll_to(float offset, std::size_t rows);

// The visible slice of the list: copies of the rows in view, the first one's index, how far it is scrolled
// out at the top, whether the rows are taller than the view, and 2 when there are rows, else the mode (which
// picks the empty list's text).
struct ShopView {
    std::vector<ShopRow> rows;
    std::size_t first = 0;
    float offset = 0;
    bool taller = false;
    std::uint8_t kind = 0;
    bool operator==(const ShopView&) const = default;
};
ShopView shop_view(const std::vector<ShopRow>& rows, float scroll, ShopMode mode);

// What the window is built from: the mode, and whether the selected listed row can be traded now (the action is
// a button then, else the explaining catcher). Tooltips are read every frame and never build it again.
struct ShopKey {
    bool sell = false;
    bool actionable = false;
    bool operator==(const ShopKey&) const = default;
};

// What the window reads every frame.
struct ShopFace {
    ShopMode mode = ShopMode::Buy;
    std::vector<ShopRow> rows;  // the listed rows of this frame
    float scroll = 0;           // as held; the view clamps it
    std::optional<std::pair<std::uint16_t, std::uint8_t>> selected;
    std::string search;
    std::optional<kemu::ui::widgets::field::Selection> search_caret;  // while the search has the keyboard
    bool show_all = false;
    bool with_backpack = false;
    std::optional<std::uint16_t> capacity;  // free capacity, whole ounces
    std::optional<std::uint64_t> money;
    std::uint8_t amount = 1;  // by the amount rule
    std::optional<kemu::ui::widgets::field::Selection> amount_selection;  // what of the amount is selected
    bool max_offerable = false;
    bool listed = false;  // the selected row is listed
    std::optional<ShopTotal> total;
    std::optional<kemu::ui::strings::Text> backpack_line;
    // Sell mode: what Sell All would sell, its buttons' tooltip; none while nothing can be sold.
    std::optional<std::string> sell_all_tooltip;
};
using FaceFn = std::function<const ShopFace&(kemu::ui::AppRef)>;

// The list's well: the item selector's well, whose bar also follows the pointer while the button is held.
struct ShopWell final : chrome::ListWell {
    std::optional<kemu::ui::Msg> press(const kemu::graphics::Rect&, const kemu::ui::layout::MeasureCx&,
                                       std::pair<float, float>) override {
        return std::nullopt;
    }
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

// The area of a disabled Buy or Sell button: a left click asks why nothing can be traded.
struct ExplainCatcher final : kemu::ui::tree::Widget {
    std::string_view kind() const override { return "button"; }
    std::uint8_t hit() const override { return kemu::ui::input::Solid; }
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

// The list's content for a view.
kemu::ui::tree::Element shop_rows_el(const ShopView& view, const FaceFn& face);

}  // namespace vandel::app::shop
