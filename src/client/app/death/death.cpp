/*
 * Builds the death dialog in two steps. `death_paragraphs` picks the texts from the two death
 * values, and `death_root` wraps each one to the width of the prose and hands the rows to the
 * shared game modal. The buttons carry a `DeathMsg`, so nothing here changes any state.
 */
#include "client/app/death/death.hpp"

#include "client/app/death/death_msg.hpp"
#include "client/app/quit/quit_confirm_root.hpp"
#include "ui/strings.hpp"
#include "ui/widgets/flex.hpp"

namespace vandel::app::death {

namespace ku = kemu::ui;

namespace {

constexpr ku::strings::Str sacrifice = 446, resumed = 447, unfair_fight = 448, blessed_text = 449, click_ok = 450,
                           title = 97, log_out = 20, ok = 15;
constexpr float width = 320, wrap_width = 308, title_strip = 16;

}  // namespace

std::vector<std::string> death_paragraphs(bool blessed, std::uint8_t percent) {
    const auto en = [](ku::strings::Str key) { return std::string(ku::strings::en(key)); };
    if (blessed) return {en(resumed), en(blessed_text), en(click_ok)};
    std::vector<std::string> out{en(sacrifice)};
    // The text names the reduction, not the penalty: 10 gives "90". At 100 or more there is no
    // reduction to tell, and the test also keeps the number from going below 1.
    if (percent < 100) {
        out.push_back(ku::strings::Text::fmt(unfair_fight, {{"percent", std::to_string(100 - percent)}}).resolve().str());
    }
    out.push_back(en(click_ok));
    return out;
}

ku::tree::RootSpec death_root(bool blessed, std::uint8_t percent, const ku::text::TextMetrics& metrics) {
    std::vector<std::vector<std::string>> paragraphs;
    for (const auto& text : death_paragraphs(blessed, percent)) {
        paragraphs.push_back(app::quit::wrapped_lines(text, wrap_width, metrics));
    }
    const auto answer = [](DeathMsg::Kind kind) -> ku::Msg { return ui_bridge::UiMsg{DeathMsg{kind}}; };
    ku::tree::Element strip = ku::widgets::flex::Column{}.keyed("title").height(ku::layout::Size::fixed(title_strip));
    // Closing the modal sends the same message as its Log Out button, so dismissing the dialog
    // never resumes the game.
    return app::quit::game_modal("death", title, answer(DeathMsg::Kind::LogOut),
                                    app::quit::prose("message", paragraphs), width,
                                    {{"log_out", log_out, 0, answer(DeathMsg::Kind::LogOut)},
                                     {"ok", ok, 1, answer(DeathMsg::Kind::Ok)}},
                                    "ok", std::move(strip));
}

}  // namespace vandel::app::death
