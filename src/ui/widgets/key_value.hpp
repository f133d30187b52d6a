#pragma once
// A key at the left and a value at the right of one 16-pixel line, as in statistics and detail panels. The
// value is never cut; the key gives way.

#include "graphics/font.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/label.hpp"

namespace kemu::ui::widgets::key_value {

struct KvWidget final : tree::Widget {
    // A bound value not yet evaluated is drawn as nothing and measures 0.
    bind::Prop<std::string> value{std::string()};
    strings::Text key = strings::Text::literal("");
    graphics::FontStyle style = graphics::FontStyle::Regular;
    label::Tone tone = label::Tone::Normal;

    std::string_view kind() const override { return "key_value"; }
    std::uint8_t bind(AppRef app) override { return value.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    std::pair<float, float> measure(const layout::MeasureCx& mcx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    tree::WidgetState state() const override;
};

struct KeyValue : Builder<KeyValue> {
    KvWidget widget;

    static KeyValue of(strings::Text key, std::string value);
    template <class F>
    static KeyValue bound(strings::Text key, F f) {
        KeyValue kv;
        kv.widget.key = std::move(key);
        kv.widget.value = widgets::bound<std::string>(std::move(f));
        return kv;
    }
    KeyValue style(graphics::FontStyle s) && {
        widget.style = s;
        return self();
    }
    KeyValue tone(label::Tone t) && {
        widget.tone = t;
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }
};

}  // namespace kemu::ui::widgets::key_value
