#pragma once
// A select (drop-down): the current choice of a fixed list in a field box with a down arrow. A click opens a
// popup menu of the choices right under it; picking one sends the message the application builds for that
// choice. The select shows a new choice only once the application's state has changed.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::select {

using strings::Text;
using tree::Element;

// `name` followed by "_menu", as a text that lives until the program ends: a popup root's name must outlive
// every tree. The first call for a name allocates it once (in a table shared by all threads, behind a lock);
// later calls return the same text.
std::string_view leak_menu_name(std::string_view name);

// The look of an editable field: fill token 79 and a 1 px ring just outside in `ring_token`.
void paint_field_box(paint::PaintCx& cx, const graphics::Rect& r, std::size_t ring_token);

// Kind "select".
struct SelectWidget final : tree::Widget {
    bind::Prop<std::optional<std::size_t>> selected{std::nullopt};  // a choice outside the list counts as none
    std::vector<Text> choices;
    std::optional<Text> placeholder;
    bind::Prop<bool> disabled{false};  // not read yet: enabled
    std::string_view name;         // static; the menu is named after it
    std::shared_ptr<const std::function<Msg(std::size_t)>> on_pick;
    bool invalid = false;    // the error ring
    bool menu_open = false;  // while its menu is open

    std::string_view kind() const override { return "select"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    bool focusable() const override { return true; }
    std::optional<tree::RootSpec> popup(AppRef app, const graphics::Rect& r) override;
    void popup_closed() override { menu_open = false; }
    tree::WidgetState state() const override;

    std::optional<std::size_t> current() const;
    bool is_disabled() const { return disabled.value_or(false); }
};

struct Select : Builder<Select> {
    SelectWidget widget;

    // A select measures nothing of its own: the caller gives it its size. No choice until `selected` binds one.
    static Select make(std::string_view static_name, std::vector<Text> choices, std::optional<Text> placeholder,
                       bool invalid, const layout::Layout& size);
    template <class A, class F>
    Select selected(F f) && {
        widget.selected = bind::Prop<std::optional<std::size_t>>::bound<A>(std::move(f));
        return std::move(*this);
    }
    template <class F>
    Select on_pick(F f) && {
        widget.on_pick = std::make_shared<const std::function<Msg(std::size_t)>>(std::move(f));
        return std::move(*this);
    }
    template <class A, class F>
    Select disabled(F f) && {
        widget.disabled = bind::Prop<bool>::bound<A>(std::move(f));
        return std::move(*this);
    }
    Element build() && { return Element::make(std::move(widget), std::move(common)); }
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

}  // namespace kemu::ui::widgets::select
