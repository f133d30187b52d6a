#pragma once
// Tabs switch between the pages of a window. `Tabs::make` builds a page switcher in one call: up to six pages
// become a strip of tabs, seven or more a side list of rows. `Tab` is one tab the application places itself
// (optionally closable); `CycTabs` is the strip of square icon tabs of which the selected one widens.
// All of them keep nothing between frames but the last selection read: a click only sends a message.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/art.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/flex.hpp"

namespace kemu::ui::widgets::tabs {

// One page of a tab strip and the content of a tab.
struct Page {
    strings::Text label = strings::Text::literal("");
    std::optional<strings::Text> badge;  // drawn after the label, smaller
    std::shared_ptr<const art::PixelArt> icon;
    bool marker = false;     // a "*" after the label and badge
    bool dot = false;        // a new-content dot at the end
    bool highlight = false;  // painted as hovered at all times

    static Page of(strings::Text label) {
        Page p;
        p.label = std::move(label);
        return p;
    }
    // Sets or clears (none) the icon.
    Page art(std::shared_ptr<const art::PixelArt> a) && {
        icon = std::move(a);
        return std::move(*this);
    }
};

// The width of one tab at the current text zoom, every text in the regular face.
float tab_width(const text::TextMetrics& metrics, const Page& page, bool closable);

// Which page the application shows, as a function of its state (any value out of range selects none).
using CurrentFn = std::shared_ptr<const std::function<std::int64_t(AppRef)>>;
using SelectFn = std::function<Msg(std::size_t)>;

template <class F>
CurrentFn current_fn(F f) {
    using A = app_arg_t<F>;
    return std::make_shared<const std::function<std::int64_t(AppRef)>>(
        [f = std::move(f)](AppRef app) -> std::int64_t { return static_cast<std::int64_t>(f(app.get<A>())); });
}

// A boolean read from the application: whether page `index` is the current one.
bind::Prop<bool> is_current(CurrentFn current, std::size_t index);

struct TabWidget final : tree::Widget {
    Page page;
    Msg select_message;
    std::optional<Msg> alt_message;  // sent by a right click
    bind::Prop<bool> selected{false};  // not selected until the first evaluation
    bool closable = false;           // reserves room for the close area

    std::string_view kind() const override { return "tab"; }
    std::uint8_t bind(AppRef app) override { return selected.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    std::pair<float, float> measure(const layout::MeasureCx& mcx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::optional<tokens::Srgb8> ink(const tokens::Theme& theme) const override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    tree::WidgetState state() const override;

    bool is_selected() const { return selected.value_or(false); }
};

// The close area at the right end of a closable tab.
struct TabClose final : tree::Widget {
    Msg msg;

    std::string_view kind() const override { return "button"; }
    std::pair<float, float> measure(const layout::MeasureCx& mcx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
};

struct Tab : Builder<Tab> {
    TabWidget widget;

    // Width automatic, 18 px high; `selected` maps the application state to whether this tab is current.
    template <class F>
    static Tab of(Page page, F selected, Msg select_message) {
        Tab t = base(std::move(page), std::move(select_message));
        t.widget.selected = widgets::bound<bool>(std::move(selected));
        return t;
    }
    // Adds the close area (the fixed name "close") with its tooltip.
    Tab close(Msg msg, strings::Str tooltip) &&;
    Tab alt(Msg msg) && {
        widget.alt_message = std::move(msg);
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }

    static Tab base(Page page, Msg select_message);
};

struct Tabs {
    // A strip of tabs for up to six pages, else a side list of rows with the labels only. `name` is the
    // element's fixed name (static text).
    template <class Current>
    static Element make(std::string_view name, std::vector<Page> pages, Current current, SelectFn select) {
        return build(name, std::move(pages), current_fn(std::move(current)), std::move(select));
    }
    static Element build(std::string_view name, std::vector<Page> pages, CurrentFn current, SelectFn select);
};

// One page of the square icon strip.
struct CycPage {
    strings::Text label = strings::Text::literal("");  // also the tooltip
    std::shared_ptr<const art::PixelArt> selected_art;
    std::shared_ptr<const art::PixelArt> art;  // two 34-pixel rows: normal, then hovered
    bool highlight = false;
};

struct CycTab final : tree::Widget {
    CycPage page;
    Msg select_message;
    bind::Prop<bool> selected{false};

    std::string_view kind() const override { return "tab"; }
    // The width follows the selection, so a change lays out again.
    std::uint8_t bind(AppRef app) override { return selected.eval(app) ? bind::RELAYOUT : bind::UNCHANGED; }
    std::pair<float, float> measure(const layout::MeasureCx& mcx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::optional<std::string> tooltip(const graphics::Rect& r, const layout::MeasureCx& mcx) const override;
};

struct CycTabs {
    // A row builder the caller adds as a child.
    template <class Current>
    static flex::Row make(std::string_view name, std::vector<CycPage> pages, Current current, SelectFn select) {
        return build(name, std::move(pages), current_fn(std::move(current)), std::move(select));
    }
    static flex::Row build(std::string_view name, std::vector<CycPage> pages, CurrentFn current, SelectFn select);
};

}  // namespace kemu::ui::widgets::tabs
