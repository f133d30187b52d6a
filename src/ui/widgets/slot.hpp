#pragma once
// The 34 x 34 item slot of containers, trade, loot and item lists: a well with a 32-pixel sprite, its count,
// a cooldown overlay, selection, hover and target rings, marks, and an optional message on a left click.

#include "ui/widgets/builder.hpp"
#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::slot {

struct Cooldown {
    float fraction = 0;        // 0..1 of the sprite darkened from the top
    std::uint32_t seconds = 0;  // printed, 0 included
    bool operator==(const Cooldown&) const = default;
};

// What a slot shows.
struct SlotState {
    std::optional<Cooldown> cooldown;
    std::optional<std::uint64_t> item;  // packed as SpritePainter::item takes it; the count in bits 16-31
    bool selected = false;
    bool marked = false;                 // blue frame inside the well
    std::optional<tokens::Srgb8> bar;    // a 2-pixel bar along the bottom
    bool accent = false;                 // gold frame over everything
    bool hide_count = false;
    std::optional<picture::Target> target;
    bool operator==(const SlotState&) const = default;
};

inline constexpr float SLOT_SIDE = 34;
inline constexpr std::uint64_t ITEM_FADED_BIT = std::uint64_t{1} << 40;

// round(clamp(f, 0, 1) x 32): the rows of the sprite the cooldown darkens (not-a-number darkens none).
float cooldown_height(float fraction);

struct SlotWidget final : tree::Widget {
    std::optional<Msg> msg;
    bind::Prop<SlotState> state{SlotState{}};
    bool disabled = false;  // no hover, no message, item drawn faded

    std::string_view kind() const override { return "slot"; }
    std::uint8_t bind(AppRef app) override { return state.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::vector<tree::ShownPicture> pictures() const override;
};

struct Slot : Builder<Slot> {
    SlotWidget widget;

    // A 34 x 34 slot showing the state.
    static Slot of(SlotState s) {
        Slot slot = sized();
        slot.widget.state = std::move(s);
        return slot;
    }
    template <class F>
    static Slot bound(F f) {
        Slot slot = sized();
        slot.widget.state = widgets::bound<SlotState>(std::move(f));
        return slot;
    }
    Slot on_click(Msg m) && {
        widget.msg = std::move(m);
        return self();
    }
    Slot disabled(bool on = true) && {
        widget.disabled = on;
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }

private:
    static Slot sized() {
        Slot s;
        s.common.layout.width = Size::fixed(SLOT_SIDE);
        s.common.layout.height = Size::fixed(SLOT_SIDE);
        return s;
    }
};

}  // namespace kemu::ui::widgets::slot
