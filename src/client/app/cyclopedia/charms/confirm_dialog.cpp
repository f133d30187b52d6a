// The charm confirm dialog "cyc_charm_confirm": what the held quote will do and cost, Cancel and the button that
// commits it, the controller's status under them; centred over the cyclopedia window and rebuilt only when its
// key changes. UI thread.


#include <cmath>

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/charms/page.hpp"
#include "client/app/cyclopedia/confirm_window.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/app/keyed_root.hpp"
#include "ui/format.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::cyclopedia::charms {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using kw::label::Label;
using kw::label::Tone;
using Tag = cyclopedia::CyclopediaMsg::Tag;

constexpr std::string_view dialog_name = "cyc_charm_confirm";
constexpr float dialog_width = 340, dialog_height = 90, dialog_height_with_status = 108;

Text cost_text(const kc::CharmCost& cost) {
    const std::string amount = ku::format::amount(cost.amount);
    switch (cost.currency) {
        case kc::CharmCurrency::Points: return Text::fmt(str::amount_charm_points, {{"amount", amount}});
        case kc::CharmCurrency::Echoes: return Text::fmt(str::amount_echoes, {{"amount", amount}});
        case kc::CharmCurrency::Gold: break;
    }
    return Text::literal(ku::format::gold(cost.amount));
}

ku::tree::Element text(Text t, Tone tone, std::string_view name = {}) {
    auto label = Label::of(std::move(t)).text_size(10).tone(tone);
    if (!name.empty()) return std::move(label).named(name);
    return label;
}

struct Wording {
    Str title = 0;
    Str button = 0;
    bool danger = false;
};

Wording wording(const kc::CharmAction& action) {
    struct Visit {
        Wording operator()(const kc::CharmAction::Purchase& p) const { return {p.next_grade <= 1 ? str::charm_unlock : str::charm_upgrade, p.next_grade <= 1 ? str::unlock : str::upgrade, false}; }
        Wording operator()(const kc::CharmAction::Assign&) const { return {779, 786, false}; }
        Wording operator()(const kc::CharmAction::Clear&) const { return {780, 787, true}; }
        Wording operator()(const kc::CharmAction::Reset&) const { return {781, 789, true}; }
    };
    return std::visit(Visit{}, action.value);
}

}  // namespace

ku::tree::RootSpec charm_confirm_root(const CharmConfirmKey& key) {
    const auto& action = key.quote.action;
    const Wording words = wording(action);
    // 1. The sentence, its names and price set apart by their tones.
    auto question = kw::flex::Row{}.named("question");
    const auto add = [&](ku::tree::Element e) { question = std::move(question).child(std::move(e)); };
    const auto charm = [&] { return text(Text::literal(key.charm_name), Tone::White, "charm"); };
    const auto cost = [&] { return text(cost_text(key.quote.cost), Tone::Gold, "cost"); };
    if (const auto* p = std::get_if<kc::CharmAction::Purchase>(&action.value)) {
        add(text(Text::fmt(str::unlock_grade_of, {{"grade", std::to_string(p->next_grade)}}), Tone::Normal));
        add(charm());
        add(text(Text(str::charm_confirm_for), Tone::Normal));
    } else if (std::holds_alternative<kc::CharmAction::Assign>(action.value)) {
        add(text(Text(str::assign), Tone::Normal));
        add(charm());
        add(text(Text(str::to), Tone::Normal));
        add(text(Text::literal(key.creature_name), Tone::White, "creature"));
        add(text(Text(str::charm_confirm_for), Tone::Normal));
    } else if (std::holds_alternative<kc::CharmAction::Clear>(action.value)) {
        add(text(Text(str::charm_confirm_clear), Tone::Normal));
        add(charm());
        add(text(Text(str::assignment_for), Tone::Normal));
    } else {
        add(text(Text(str::reset_every_purchased_grade), Tone::Normal));
    }
    add(cost());
    add(text(Text(str::charm_confirm_question_mark), Tone::Normal));
    // 2. The note: the echoes a purchase yields, and that nothing is spent before the button is pressed.
    auto note = kw::flex::Row{}.named("note").height(Size::fixed(18));
    if (std::holds_alternative<kc::CharmAction::Purchase>(action.value) && key.echo_reward != 0) {
        note = std::move(note).child(text(Text::fmt(str::you_also_gain_amount, {{"amount", ku::format::amount(key.echo_reward)}}), Tone::Muted));
    }
    const std::string button_text(ku::strings::en(words.button));
    note = std::move(note).child(text(Text::fmt(str::nothing_is_spent_until, {{"button", button_text}}), Tone::Muted));
    auto body = kw::flex::Column{}.named("body").child(std::move(question)).child(std::move(note));
    // 3. The controller's status, when there is one.
    if (key.status) {
        body = std::move(body).child(
            Label::of(Text::literal(*key.status)).text_size(10).tone(Tone::Red).named("notice").size(Size::fixed(328), Size::fixed(36)));
    }
    const float height = key.status ? dialog_height_with_status : dialog_height;
    const auto cancel = app::cyclopedia::cyc_msg(Tag::DropCharmQuote);
    const auto blocked = [](const app::Core& core) {
        const auto& c = core.feature<CyclopediaFeature>();
        return !charm_controls(c.ui.charms, c.cache, ready(c.ui.charms, c.cache)).confirm;
    };
    auto window = confirm_window(dialog_name, Text(words.title), dialog_width, height, std::move(body), cancel, Text(words.button),
                                 app::cyclopedia::cyc_msg(Tag::ConfirmCharmAction), words.danger, blocked);
    // 4. Centred over the cyclopedia window when its rectangle is known.
    return app::cyclopedia::confirm_root(std::move(window), cancel, key.rect, dialog_width, height);
}

void sync_charm_confirm(Core& app, ku::tree::Ui& tree, bool window_open) {
    auto& ui = app.feature<CyclopediaFeature>().ui.charms;
    std::optional<CharmConfirmKey> key;
    if (window_open) key = confirm_key(ui, app.feature<CyclopediaFeature>().cache, tree.logical_rect("cyclopedia"));
    const auto build = [](Core&, const CharmConfirmKey& k) { return charm_confirm_root(k); };
    if (app::sync_keyed_root(app, tree, dialog_name, key, ui.confirm_shown, build)) {
        spdlog::info("charms: confirm shown confirm={}", app::part_rect_text(tree, dialog_name, "confirm"));
    }
}

}  // namespace vandel::app::cyclopedia::charms
