#pragma once
// A sunken well showing a game item or pixel art, with a selection or hover ring, a target ring, and an
// optional message sent on a left click. Item slots reuse its well, rings and target painting.

#include <memory>
#include <variant>

#include "ui/art.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::picture {

// What a picture shows.
struct Pic {
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    struct Item {
        std::uint64_t item_ref = 0;  // packed as SpritePainter::item takes it
        bool operator==(const Item&) const = default;
    };
    using Art = std::shared_ptr<const art::PixelArt>;  // equal when it is the same art
    std::variant<Empty, Item, Art> value;
    bool operator==(const Pic&) const = default;
};

// The target ring of pictures and item slots.
enum class Target : std::uint8_t { None = 0, Red = 1, Green = 2 };

// The well: token 4 (token 55 when hot) with a one-pixel sunken frame in tokens 5 and 6.
void paint_well(paint::PaintCx& cx, const graphics::Rect& r, bool hot);
// Gold ring just outside r when selected, else grey when hot, else nothing.
void paint_ring(paint::PaintCx& cx, const graphics::Rect& r, bool selected, bool hot);
// On the well's border line: red (token 62) for Red, green (token 60) for any other target but None.
void paint_target(paint::PaintCx& cx, const graphics::Rect& r, Target target);

struct PictureWidget final : tree::Widget {
    std::optional<Msg> msg;  // also makes the picture a pointer target
    bind::Prop<Pic> pic{Pic{}};
    bind::Prop<bool> selected{false};           // not yet evaluated: not selected
    bind::Prop<Target> target{Target::None};    // not yet evaluated: no ring
    float size = 32;                              // edge of the item's square

    std::string_view kind() const override { return "picture"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return msg ? input::Solid : input::Transparent; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    tree::WidgetState state() const override;
    std::vector<tree::ShownPicture> pictures() const override;
};

// True for a click with the left button.
bool is_left_click(const input::WidgetEvent& e);
// A copy of the message for a left click, else none.
std::optional<Msg> left_click(const std::optional<Msg>& msg, const input::WidgetEvent& e);

struct Picture : Builder<Picture> {
    PictureWidget widget;

    static Picture of(Pic pic) {
        Picture p;
        p.widget.pic = std::move(pic);
        return p;
    }
    static Picture item(std::uint64_t item_ref) { return of(Pic{Pic::Item{item_ref}}); }
    template <class F>
    static Picture bound(F f) {
        Picture p;
        p.widget.pic = widgets::bound<Pic>(std::move(f));
        return p;
    }
    Picture on_click(Msg m) && {
        widget.msg = std::move(m);
        return self();
    }
    Picture selected(bool on) && {
        widget.selected = on;
        return self();
    }
    template <class F>
    Picture selected_by(F f) && {
        widget.selected = widgets::bound<bool>(std::move(f));
        return self();
    }
    Picture target(Target t) && {
        widget.target = t;
        return self();
    }
    template <class F>
    Picture target_by(F f) && {
        widget.target = widgets::bound<Target>(std::move(f));
        return self();
    }
    Picture item_size(float s) && {
        widget.size = s;
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }
};

}  // namespace kemu::ui::widgets::picture
