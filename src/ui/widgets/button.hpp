#pragma once
// Buttons: the clickable leaves that show a label, a picture, a tinted glyph or a set of state images on a face
// that follows the theme. A button sends its stored message on a left click, can stand for an on/off state of
// the application (a toggle), can be disabled by a function of the application state, and can open a popup.

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ui/art.hpp"
#include "ui/bind.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::button {

enum class ButtonStyle : std::uint8_t { Plain = 0, Primary = 1, Danger = 2 };

// What a button shows.
struct Face {
    struct Label {
        strings::Text text = strings::Text::literal({});
    };
    // Drawn as is, at its natural size.
    struct Art {
        art::PixelArt art;
    };
    // A glyph: its opaque pixels in the button's content colour.
    struct Mask {
        art::PixelArt art;
    };
    // State images; a button with images has no face of its own.
    struct Images {
        art::PixelArt normal;
        std::optional<art::PixelArt> disabled;
        std::optional<art::PixelArt> pressed;
    };
    std::variant<Label, Art, Mask, Images> value;

    Face() : value(Label{}) {}
    template <class V>
        requires(!std::same_as<std::remove_cvref_t<V>, Face>)
    Face(V v) : value(std::move(v)) {}  // NOLINT: any one of the faces
};

// (application, the button's rectangle) -> the popup to open, if any.
using PopupBuilder = std::function<std::optional<tree::RootSpec>(AppRef, const graphics::Rect&)>;

// The height of the large login-screen button: its label is upper-cased, larger, and the button wider.
inline constexpr std::uint8_t LARGE_HEIGHT = 30;

struct ButtonWidget final : tree::Widget {
    Face face;
    std::optional<Msg> msg;
    // Sent by a left click while the button is known to be disabled, so that the application can say why it
    // cannot act.
    std::optional<Msg> refused;
    bind::Prop<bool> on{false};
    // A bound value not evaluated yet counts as disabled: nothing is sent before the state is known.
    bind::Prop<bool> disabled{false};
    // Waiting for the answer to what its click asked: disabled, and its label says so.
    bind::Prop<bool> busy{false};
    // A tooltip read from the application, for one that changes while the button stays (none: no tooltip).
    // Binding it, rather than building the button again with a static one, keeps the button the node the
    // pointer pressed.
    bind::Prop<std::optional<std::string>> hint{std::nullopt};
    PopupBuilder opens;
    std::uint8_t icon = 0;        // a square 16 x 16 button; a label is drawn at text size 9
    std::uint8_t popup_open = 0;  // while a popup this button opened is open
    ButtonStyle style = ButtonStyle::Plain;
    std::uint8_t height = 16;

    // The label as shown: the resolved text, upper-cased on a large button, followed by an ellipsis while busy;
    // none for other faces.
    std::optional<std::string> label() const;
    bool is_disabled() const;
    bool is_busy() const;
    // Toggled on, or holding its popup open.
    bool is_on() const;

    std::string_view kind() const override { return "button"; }
    std::uint8_t bind(AppRef app) override;
    std::pair<float, float> measure(const layout::MeasureCx& mx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::optional<tree::RootSpec> popup(AppRef app, const graphics::Rect& r) override;
    void popup_closed() override { popup_open = 0; }
    std::optional<std::string> tooltip(const graphics::Rect&, const layout::MeasureCx&) const override {
        const auto* h = hint.last();
        return h ? *h : std::nullopt;
    }
    tree::WidgetState state() const override;
    // The art of an art, glyph or image face; a label is a text.
    std::vector<tree::ShownPicture> pictures() const override;
};

struct Button : Builder<Button> {
    ButtonWidget widget;

    // A plain label button, 16 px high.
    static Button label(strings::Text text, std::optional<Msg> msg = std::nullopt);
    static Button art(art::PixelArt picture, std::optional<Msg> msg = std::nullopt);
    static Button images(Face::Images images, std::optional<Msg> msg = std::nullopt);
    // A label button named `name` whose on state follows on(app); the caller sets its message.
    template <class F>
    static Button toggle(std::string_view name, strings::Text text, F on) {
        Button b = label(std::move(text)).named(name);
        b.widget.on = widgets::bound<bool>(std::move(on));
        return b;
    }
    // A 16 x 16 glyph button named `name`.
    static Button mask(std::string_view name, art::PixelArt glyph);
    template <class F>
    static Button mask(std::string_view name, art::PixelArt glyph, F on) {
        Button b = mask(name, std::move(glyph));
        b.widget.on = widgets::bound<bool>(std::move(on));
        return b;
    }

    Button on_click(Msg m) && {
        widget.msg = std::move(m);
        return std::move(*this);
    }
    // A click while disabled sends `m` (the application's refusal in words); the button still looks disabled.
    Button on_refused_click(Msg m) && {
        widget.refused = std::move(m);
        return std::move(*this);
    }
    // f(app, rect) -> optional root description; replaces an earlier popup builder.
    template <class F>
    Button opens(F f) && {
        using A = app_arg_t<F>;
        widget.opens = [f = std::move(f)](AppRef app, const graphics::Rect& r) -> std::optional<tree::RootSpec> {
            return f(app.get<A>(), r);
        };
        return std::move(*this);
    }
    // Disabled while f(app) is true; replaces an earlier binding.
    template <class F>
    Button disabled(F f) && {
        widget.disabled = widgets::bound<bool>(std::move(f));
        return std::move(*this);
    }
    // Busy while f(app) is true: shown disabled, with an ellipsis after its label.
    template <class F>
    Button busy(F f) && {
        widget.busy = widgets::bound<bool>(std::move(f));
        return std::move(*this);
    }
    // The tooltip f(app) gives, asked every frame; replaces an earlier binding.
    template <class F>
    Button hint(F f) && {
        widget.hint = widgets::bound<std::optional<std::string>>(std::move(f));
        return std::move(*this);
    }
    Button style(ButtonStyle s) && {
        widget.style = s;
        return std::move(*this);
    }
    Button button_height(std::uint8_t h) && {
        widget.height = h;
        return std::move(*this);
    }
    Button icon() && {
        widget.icon = 1;
        return std::move(*this);
    }

    operator tree::Element() && {  // NOLINT: builders convert implicitly, as children
        return tree::Element(std::move(common), std::make_unique<ButtonWidget>(std::move(widget)));
    }
};

}  // namespace kemu::ui::widgets::button
