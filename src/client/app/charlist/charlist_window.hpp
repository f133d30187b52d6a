#pragma once
// The character list window: the account's characters six rows at a time, grouped by world, the account's
// premium status, and the play, log-out and web-site buttons. Full-screen over the login backdrop, or a window
// over the game when the list was opened from the world. Runs on the UI thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/login.hpp"
#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/label.hpp"

namespace vandel::app::charlist {

// One prepared list row.
struct CharRowCells {
    std::string world_key;
    std::string name_key;
    std::string name;
    // The world name shortened to fit the world column.
    std::string world;
    // The entry's position in the character list.
    std::size_t index = 0;
    bool operator==(const CharRowCells&) const = default;
};

// The width of the world column, and how many rows show at once.
inline constexpr float world_column_width = 160;
inline constexpr std::size_t rows_visible = 6;

// One row per entry, in list order; `measure` gives a text's width at text size 10.
std::vector<CharRowCells> char_rows(const std::vector<kemu::protocol::login::Character>& characters,
                                    const std::function<float(std::string_view)>& measure);

// Keys made unique within one list: a key met again gets "-" and its running number ("A", "B", "A-2").
std::vector<std::string> running_keys(const std::vector<std::string>& keys);

// The keys of the world groups the shown rows fall into: consecutive rows of one world share a group, and a
// world key met again in the same call gets its running number ("A", "B", "A-2").
std::vector<std::string> world_group_keys(const std::vector<std::string>& world_keys);

// The account status: the text and its label tone for the premium days (none: nothing known).
struct PremiumStatus {
    std::string text;
    kemu::ui::widgets::label::Tone tone = kemu::ui::widgets::label::Tone::Bright;
    bool operator==(const PremiumStatus&) const = default;
};
PremiumStatus premium_status(std::optional<std::uint16_t> premium_days);

// The list area's widget: its background, the scrollbar over the rows and the wheel.
class CharWell final : public kemu::ui::tree::Widget {
public:
    using Pair = std::pair<std::size_t, std::size_t>;
    explicit CharWell(kemu::ui::bind::Prop<Pair> shown) : m_shown(std::move(shown)) {}
    std::string_view kind() const override { return "list"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    void paint_over(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    bool scrollable() const override { return true; }
    // The wheel up (a positive delta) scrolls one row up, anything else one row down.
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;

private:
    kemu::ui::bind::Prop<Pair> m_shown;
};

// The visible rows from `first` on, at most six, in their world groups; a line saying so for no rows.
kemu::ui::tree::Element char_rows_shown(const std::vector<CharRowCells>& rows, std::size_t first);

// The root "charlist": the window form when opened from the world, else the full-screen form.
kemu::ui::tree::RootSpec charlist_root(std::vector<CharRowCells> rows, std::optional<std::uint16_t> premium_days,
                                       bool in_world);

}  // namespace vandel::app::charlist
