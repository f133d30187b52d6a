#pragma once
// Lists: the virtualised keyed list (it asks the application for its items on every bind pass, mounts only the
// rows that fit its height, keeps mounted rows by key, re-diffs its children only when the visible keys change,
// scrolls by whole rows with the wheel and paints a scrollbar), the clickable list row, the column header and
// the group heading.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/bind.hpp"
#include "ui/dnd.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::list {

// Builds one row when it becomes visible; a builder that is not needed is dropped without running.
using DeferredRow = std::move_only_function<tree::Element()>;
// One item as the list sees it: its key text and its deferred row.
struct ListItem {
    std::string key;
    DeferredRow row;
};

// Width of the lane kept at the right for the scrollbar, and of the scrollbar in it.
inline constexpr float SCROLLBAR_RESERVE = 9;
inline constexpr float SCROLLBAR_WIDTH = 6;

struct ListWidget final : tree::Widget {
    std::optional<std::vector<std::string>> last_keys;  // the keys mounted by the last re-diff
    std::optional<float> row_height;                    // present: virtualised, scrollable, with a scrollbar
    std::function<std::vector<ListItem>(AppRef)> items;
    std::size_t first = 0;  // the first mounted row
    std::size_t count = 0;  // items seen by the last structure pass
    std::function<std::size_t(AppRef)> scroll_to;  // present: decides the first row, and the wheel does nothing
    float view_height = 0;                         // the height at the last paint
    // A virtualised list whose height is automatic is as high as min(items, cap_rows) rows; the cap comes from
    // the list's maximum height.
    bool auto_height = false;
    std::size_t cap_rows = SIZE_MAX;

    std::string_view kind() const override { return "list"; }
    bool structural() const override { return true; }
    std::optional<std::vector<tree::Child>> structure(AppRef app, const std::vector<id::Segment>& current) override;
    std::pair<float, float> measure(const layout::MeasureCx& mx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    void paint_over(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::array<float, 4> extra_pad() const override;
    std::uint8_t hit() const override { return row_height ? input::Solid : input::Transparent; }
    bool scrollable() const override { return row_height.has_value(); }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
};

namespace detail {
template <class K>
std::string key_text(const K& k) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>) return std::string(std::string_view(k));
    else {
        static_assert(std::unsigned_integral<K>, "a list key is a text or an unsigned integer");
        return std::to_string(k);
    }
}
}  // namespace detail

struct List : Builder<List> {
    ListWidget widget;

    using Builder<List>::keyed;
    // items(app) gives the items (a copy), key(item) a text or an unsigned integer, row(item) a builder or an
    // element. Rows are built only when they come into view; all of them share the one row function.
    template <class FItems, class FKey, class FRow>
    static List keyed(FItems items, FKey key, FRow row) {
        using A = app_arg_t<FItems>;
        auto shared_row = std::make_shared<FRow>(std::move(row));
        List l;
        l.common.layout.direction = layout::Direction::Column;
        l.widget.items = [items = std::move(items), key = std::move(key), shared_row](AppRef app) {
            auto values = items(app.get<A>());
            std::vector<ListItem> out;
            out.reserve(values.size());
            for (auto& v : values) {
                std::string k = detail::key_text(key(std::as_const(v)));
                out.push_back({std::move(k), [item = std::move(v), shared_row]() mutable {
                                   return tree::Element((*shared_row)(std::move(item)));
                               }});
            }
            return out;
        };
        return l;
    }
    // Rows of h px: the list becomes virtualised and clips its rows.
    List row_height(float h) && {
        widget.row_height = h;
        common.clip = true;
        return std::move(*this);
    }
    // The first row follows f(app).
    template <class F>
    List scroll_to(F f) && {
        using A = app_arg_t<F>;
        widget.scroll_to = [f = std::move(f)](AppRef app) -> std::size_t { return f(app.get<A>()); };
        return std::move(*this);
    }

    operator tree::Element() &&;  // NOLINT: builders convert implicitly, as children
};

struct RowWidget final : tree::Widget {
    std::optional<Msg> msg;
    bind::Prop<bool> selected{false};  // a bound value not evaluated yet counts as not selected

    bool is_selected() const;
    std::string_view kind() const override { return "row"; }
    std::uint8_t bind(AppRef app) override { return selected.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    // Labels in a selected row are drawn black.
    std::optional<tokens::Srgb8> ink(const tokens::Theme& theme) const override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
};

struct ListRow : Builder<ListRow> {
    RowWidget widget;

    // The 16 px text row.
    static ListRow make();
    // The 34 px row of rows that show a picture.
    static ListRow tall();

    ListRow on_click(Msg m) && {
        widget.msg = std::move(m);
        return std::move(*this);
    }
    template <class F>
    ListRow selected(F f) && {
        widget.selected = widgets::bound<bool>(std::move(f));
        return std::move(*this);
    }
    // Makes the row a drag source; f gives the payload, from the application or from nothing.
    template <class F>
    ListRow drag(F f) && {
        if constexpr (std::is_invocable_v<F&>) {
            common.dnd.source = [f = std::move(f)](AppRef) -> std::optional<dnd::Payload> { return f(); };
        } else {
            using A = app_arg_t<F>;
            common.dnd.source = [f = std::move(f)](AppRef app) -> std::optional<dnd::Payload> {
                return f(app.get<A>());
            };
        }
        return std::move(*this);
    }

    operator tree::Element() && {  // NOLINT: builders convert implicitly, as children
        return tree::Element(std::move(common), std::make_unique<RowWidget>(std::move(widget)));
    }
};

// A column-heading strip: a 1 px rule along its bottom edge, its labels drawn gold.
struct HeaderWidget final : tree::Widget {
    std::string_view kind() const override { return "list_header"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::optional<tokens::Srgb8> ink(const tokens::Theme& theme) const override;
};

struct ListHeader : Builder<ListHeader> {

    static ListHeader make() { return {}; }
    operator tree::Element() && {  // NOLINT: builders convert implicitly, as children
        return tree::Element(std::move(common), std::make_unique<HeaderWidget>());
    }
};

// A group heading: a filled bar with a bold title and an optional detail text at the right, on one baseline.
// Made directly with `tree::Element::make`.
struct GroupWidget final : tree::Widget {
    strings::Text title = strings::Text::literal({});
    std::optional<bind::Prop<strings::Text>> detail;

    std::string_view kind() const override { return "list_group"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

}  // namespace kemu::ui::widgets::list
