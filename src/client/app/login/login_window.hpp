#pragma once
// The login window: the full-screen backdrop with the product title, the centred login panel with the form,
// and the status bar along the bottom edge. Built once when the Login screen opens it; everything that changes
// (field texts, caret, error marks, boxes, buttons, the message line) is bound to the login feature (or to the
// core, where the clock or the renderer decides) and re-read every frame. Also the widgets the character list
// shares with it and `widget_key`. Runs on the UI thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"

namespace vandel::app::login {

// Any text as a widget key (the toolkit's rule, which the console's report rows share).
using kemu::ui::id::widget_key;

// The backdrop of the login screens: a veil over the background picture while the renderer holds one, else
// the plain window colour.
class LoginArt final : public kemu::ui::tree::Widget {
public:
    explicit LoginArt(kemu::ui::bind::Prop<bool> has_picture) : m_has_picture(std::move(has_picture)) {}
    std::string_view kind() const override { return "screen"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;

private:
    kemu::ui::bind::Prop<bool> m_has_picture;
    // 0 false, 1 true, 2 not evaluated yet.
    std::uint8_t m_last = 2;
};

// The veil's alpha: the token's alpha a shaped as round((1 - (1 - a/255)^2.2) x 255).
std::uint8_t veil_alpha(std::uint8_t a);

// The frame of the login and character-list panels (window frame, no title rule).
class LoginFrame final : public kemu::ui::tree::Widget {
public:
    std::string_view kind() const override { return "window"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// The strip along the bottom of the login screen.
class StatusBar final : public kemu::ui::tree::Widget {
public:
    std::string_view kind() const override { return "status_bar"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// The backdrop bound to "the renderer exists and holds the background picture".
kemu::ui::tree::Element login_art();

// One form field (0 account, 1 password, 2 two-factor code): its text, caret and error mark follow the form;
// a press focuses it. The keys themselves reach the form through the input routing.
kemu::ui::widgets::field::Field login_field_el(std::string_view key, std::uint8_t index);

// Which fields a login error marks: bit 0 account, bit 1 password, bit 2 two-factor code.
std::uint8_t error_marks(const std::optional<std::string>& error);

// A full-screen root of the plain kind 0 with no dismiss message, as the login screens open theirs.
kemu::ui::tree::RootSpec screen_root(kemu::ui::tree::Element element);

// The root "login".
kemu::ui::tree::RootSpec login_root();

}  // namespace vandel::app::login
