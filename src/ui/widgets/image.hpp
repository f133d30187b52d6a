#pragma once
// A piece of pixel art drawn at its own size, centred in its rectangle, or a fallback text when there is none
// (its file was missing).

#include <memory>

#include "ui/art.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::image {

struct ImageWidget final : tree::Widget {
    std::shared_ptr<const art::PixelArt> art;
    std::optional<float> size;  // a square to measure with; also picks the fallback's text size
    std::string_view fallback;  // static text

    std::string_view kind() const override { return "image"; }
    std::pair<float, float> measure(const layout::MeasureCx& mcx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::vector<tree::ShownPicture> pictures() const override;
};

// The logical text size of the fallback in a box of side b.
std::int8_t fallback_size(float b);

struct Image : Builder<Image> {
    ImageWidget widget;

    static Image of(std::shared_ptr<const art::PixelArt> art, std::string_view static_fallback) {
        Image i;
        i.widget.art = std::move(art);
        i.widget.fallback = static_fallback;
        return i;
    }
    Image square(float side) && {
        widget.size = side;
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }
};

}  // namespace kemu::ui::widgets::image
