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
#include "ui/text.hpp"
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

// One label of the question or the note, and the key it has when the page or a test looks it up.
struct Part {
    Part(Text text, Tone tone = Tone::Normal, std::string_view name = {}) : text(std::move(text)), tone(tone), name(name) {}
    Text text;
    Tone tone;
    std::string_view name;
};

ku::tree::Element part_label(Part part) {
    auto label = Label::of(std::move(part.text)).text_size(10).tone(part.tone);
    if (!part.name.empty()) return std::move(label).named(part.name);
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

// The sentence, its names and price set apart by their tones.
std::vector<Part> question(const CharmConfirmKey& key) {
    const auto& action = key.quote.action;
    const Part charm{Text::literal(key.charm_name), Tone::White, "charm"};
    std::vector<Part> parts;
    if (const auto* p = std::get_if<kc::CharmAction::Purchase>(&action.value)) {
        parts = {Part{Text::fmt(str::unlock_grade_of, {{"grade", std::to_string(p->next_grade)}})}, charm,
                 Part{Text(str::charm_confirm_for)}};
    } else if (std::holds_alternative<kc::CharmAction::Assign>(action.value)) {
        parts = {Part{Text(str::assign)}, charm, Part{Text(str::to)},
                 Part{Text::literal(key.creature_name), Tone::White, "creature"}, Part{Text(str::charm_confirm_for)}};
    } else if (std::holds_alternative<kc::CharmAction::Clear>(action.value)) {
        parts = {Part{Text(str::charm_confirm_clear)}, charm, Part{Text(str::assignment_for)}};
    } else {
        parts = {Part{Text(str::reset_every_purchased_grade)}};
    }
    parts.emplace_back(cost_text(key.quote.cost), Tone::Gold, "cost");
    parts.emplace_back(Text(str::charm_confirm_question_mark));
    return parts;
}

// The note: the echoes a purchase yields, and that nothing is spent before the button is pressed.
std::vector<Part> note(const CharmConfirmKey& key) {
    std::vector<Part> parts;
    if (std::holds_alternative<kc::CharmAction::Purchase>(key.quote.action.value) && key.echo_reward != 0) {
        parts.emplace_back(Text::fmt(str::you_also_gain_amount, {{"amount", ku::format::amount(key.echo_reward)}}), Tone::Muted);
    }
    const std::string button_text(ku::strings::en(wording(key.quote.action).button));
    parts.emplace_back(Text::fmt(str::nothing_is_spent_until, {{"button", button_text}}), Tone::Muted);
    return parts;
}

kw::flex::Row row(std::string_view name, std::vector<Part> parts) {
    auto out = kw::flex::Row{}.named(name);
    for (Part& part : parts) out = std::move(out).child(part_label(std::move(part)));
    return out;
}

// The width of a row of labels side by side, as the labels measure them.
float row_width(const std::vector<Part>& parts, const ku::text::TextMetrics& metrics) {
    float width = 0;
    for (const Part& part : parts) width += metrics.measure(part.text.resolve().view(), ku::scale::TextSize{10}.px());
    return width;
}

}  // namespace

float charm_confirm_width(const CharmConfirmKey& key, const ku::text::TextMetrics& metrics) {
    const float widest = std::max(row_width(question(key), metrics), row_width(note(key), metrics));
    return std::max(dialog_width, std::ceil(widest) + 2 * kw::window::INSET);
}

ku::tree::RootSpec charm_confirm_root(const CharmConfirmKey& key) {
    const Wording words = wording(key.quote.action);
    // 1-2. The question and the note, one row each.
    auto body = kw::flex::Column{}
                    .named("body")
                    .child(row("question", question(key)))
                    .child(row("note", note(key)).height(Size::fixed(18)));
    // 3. The controller's status, when there is one, as wide as the rows.
    if (key.status) {
        body = std::move(body).child(Label::of(Text::literal(*key.status))
                                         .text_size(10)
                                         .tone(Tone::Red)
                                         .named("notice")
                                         .size(Size::fixed(key.width - 2 * kw::window::INSET), Size::fixed(36)));
    }
    const float height = key.status ? dialog_height_with_status : dialog_height;
    const auto cancel = app::cyclopedia::cyc_msg(Tag::DropCharmQuote);
    const auto blocked = [](const app::Core& core) {
        const auto& c = core.feature<CyclopediaFeature>();
        return !charm_controls(c.ui.charms, c.cache, ready(c.ui.charms, c.cache)).confirm;
    };
    // 4. At least 340 px wide, and as wide as its rows at the text size (`width`), centred over the cyclopedia
    //    window when its rectangle is known.
    auto window = confirm_window(dialog_name, Text(words.title), key.width, height, std::move(body), cancel, Text(words.button),
                                 app::cyclopedia::cyc_msg(Tag::ConfirmCharmAction), words.danger, blocked);
    return app::cyclopedia::confirm_root(std::move(window), cancel, key.rect, key.width, height);
}

void sync_charm_confirm(Core& app, ku::tree::Ui& tree, bool window_open) {
    auto& ui = app.feature<CyclopediaFeature>().ui.charms;
    std::optional<CharmConfirmKey> key;
    if (window_open) key = confirm_key(ui, app.feature<CyclopediaFeature>().cache, tree.logical_rect("cyclopedia"));
    if (key) key->width = charm_confirm_width(*key, tree.metrics);
    const auto build = [](Core&, const CharmConfirmKey& k) { return charm_confirm_root(k); };
    if (app::sync_keyed_root(app, tree, dialog_name, key, ui.confirm_shown, build)) {
        spdlog::info("charms: confirm shown confirm={}", app::part_rect_text(tree, dialog_name, "confirm"));
    }
}

}  // namespace vandel::app::cyclopedia::charms
