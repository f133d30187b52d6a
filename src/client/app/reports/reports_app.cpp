// The report composers in the application: Ctrl+Z opens the bug report, the context action the
// rule-violation report; each window "bug_report" / "rvr_report" grows from 3 to 10 text rows with its text
// and then scrolls. A report goes out only when the server can take it: offline, or over the length the
// command can carry, the composer and its text stay and the player is told it was not sent. UI thread only.

#include "client/app/chat/chat_feature.hpp"
// The window roots' keyed-root rule is a template over the core.
#include "client/app/core.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/reports/reports_entries.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/ui_bridge/roots.hpp"

#include "base/text.hpp"
#include "client/app/keyed_root.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/text_area.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::reports {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace in = kemu::platform::input;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using kemu::platform::Key;

// These names tie the steps together: report_root opens a window under its name, and
// sync_report_roots closes, frames and looks it up by the same one.
constexpr std::string_view bug_root_name = ui_bridge::roots::bug_report;
constexpr std::string_view rule_violation_root_name = ui_bridge::roots::rule_violation;

std::string_view root_name(ReportKind kind) { return kind == ReportKind::Bug ? bug_root_name : rule_violation_root_name; }
ReportMsg::Target target_of(ReportKind kind) {
    return kind == ReportKind::Bug ? ReportMsg::Target::Bug : ReportMsg::Target::RuleViolation;
}
ReportKind kind_of(ReportMsg::Target target) {
    return target == ReportMsg::Target::Bug ? ReportKind::Bug : ReportKind::RuleViolation;
}
ku::Msg report_msg(ReportMsg::Verb verb, ReportKind kind) {
    return ku::Msg(ui_bridge::UiMsg{ReportMsg{verb, target_of(kind)}});
}

// Builds a composer's window for a fixed number of text rows. The text and the scroll position are
// bound to the feature's state, so typing and scrolling need no new window; a changed row count
// does, because the heights are computed here.
ku::tree::RootSpec report_root(std::uint64_t rows, ReportKind kind) {
    const bool bug = kind == ReportKind::Bug;
    auto prompt = kw::label::Label::of(Text(Str{static_cast<Str>(bug ? 640 : 641)})).text_size(10).keyed("prompt");
    auto area = kw::text_area::TextArea{}
                    .text(kw::bound<std::string>([kind](const ReportsFeature& reports) { return reports.state.of(kind).text; }))
                    .wrapped_by_app(kw::bound<kw::text_area::AppEdit::Caret>([kind](const ReportsFeature& reports) {
                                        // Both ends of the caret sit at the end of the text, which
                                        // matches the editing: keys appends and removes at the end
                                        // and has no caret movement.
                                        const auto& c = reports.state.of(kind);
                                        kw::text_area::AppEdit::Caret caret;
                                        caret.ends = std::pair{c.text.size(), c.text.size()};
                                        caret.first_row = static_cast<std::size_t>(c.first_row);
                                        return caret;
                                    }),
                                    report_msg(ReportMsg::Verb::Noop, kind))
                    .named("text");
    area.common.layout.width = Size::fixed(288);
    // 16 units a row: 3 rows make the area 54 high and the window 126, 10 rows make them 166 and
    // 238. Both formulas must change together, or the window no longer fits its area.
    area.common.layout.height = Size::fixed(16.0f * static_cast<float>(rows) + 6.0f);
    auto body = kw::flex::Column{}.gap(4);
    body = std::move(body).child(std::move(prompt)).child(std::move(area));
    auto send = kw::button::Button::label(Text(str::send), report_msg(ReportMsg::Verb::Send, kind))
                    .keyed("send")
                    .style(kw::button::ButtonStyle::Primary);
    // The rule-violation button is disabled while the trimmed text is empty. The bug report's
    // button stays enabled, since send_bug takes an empty text as a plain close.
    if (!bug) {
        send = std::move(send).disabled([](const ReportsFeature& reports) {
            return kemu::base::trim(reports.state.rule_violation.text).empty();
        });
    }
    auto window = kw::window::Window::make(root_name(kind))
                      .titled(Text(Str{static_cast<Str>(bug ? 632 : 633)}))
                      .with_close()
                      .on_close(report_msg(ReportMsg::Verb::Close, kind))
                      .width(Size::fixed(300))
                      .height(Size::fixed(16.0f * static_cast<float>(rows) + 78.0f))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(str::cancel), report_msg(ReportMsg::Verb::Close, kind)).keyed("cancel"))
                      .button(std::move(send));
    return kw::window::Window::root(std::move(window));
}

// A refusal in the status line: red, for the status line's time.
void show_refusal(app::Core& core, std::string_view text) {
    // The time shown depends on the length in characters, not bytes, and the message owns a copy
    // of the text, so the caller's view need not outlive the call.
    core.screen_messages.show(chat_model::ScreenZone::StatusLine,
                             {std::string(text), kemu::graphics::Color::from_srgb8(245, 94, 94, 1.0f), core.clock.now(),
                              chat_model::status_line_duration_ms(kw::field::cursor::char_count(text))});
}

// Whether a report's text can go out now; says why not in the status line. The composer stays as it is.
bool report_can_go(app::Core& core, std::string_view text) {
    if (!core.net) return show_refusal(core, not_connected_text), false;
    // The limit is in bytes, as the command's length prefix counts them, while the typing limits
    // count characters.
    if (text.size() > max_report_bytes) return show_refusal(core, too_long_text), false;
    return true;
}

}  // namespace

void ReportsEntries::sync_report_roots() { entries_core().feature<ReportsFeature>().sync_report_roots(); }


// The reports' entries and their part in the core's loops: their composers are modal.

void ReportsFeature::sync_roots(const SyncPass& pass) { sync_report_roots(pass.keyboard || pass.wheel); }

bool ReportsFeature::modal_open(std::optional<ToggleId>) const { return composing(); }

// Drops both drafts but leaves built_rows set, which is how the next sync_report_roots knows there
// is still a window to take down.
void ReportsFeature::leave_game() {
    close(state.bug);
    close(state.rule_violation);
}

void ReportsFeature::open_bug() {
    // open replaces the whole composer, so without this test a second request would wipe a draft
    // in progress.
    if (!state.bug.open) open(state.bug);
}

void ReportsFeature::open_rule_violation() {
    if (core.feature<app::chat::ChatFeature>().panel.rvr_report) return refuse_second_rule_violation();
    open(state.rule_violation);
}

// Sends the trimmed text and closes the composer. Each refusal returns before the close, so the
// draft survives for another try; a text of nothing but whitespace closes the composer with
// nothing sent.
void ReportsFeature::send_bug() {
    if (!state.bug.open) return;
    const std::string text(kemu::base::trim(state.bug.text));
    if (!text.empty()) {
        if (!report_can_go(core, text)) return;
        // The connection was tested in report_can_go, but the send can still fail, and that is
        // reported in the same words.
        if (!core.send_game_command(net::cmd::ReportBug{text})) return show_refusal(core, not_connected_text);
    }
    close(state.bug);
}

// Sends the trimmed text, then opens its chat tab. It doesn't test whether the composer is open:
// apply and keys, which call it, do so first.
void ReportsFeature::send_rule_violation() {
    auto& composer = state.rule_violation;
    const std::string text(kemu::base::trim(composer.text));
    if (text.empty()) return close(composer);
    auto& panel = core.feature<app::chat::ChatFeature>().panel;
    // The test made on opening is repeated here, because a report tab may have appeared while the
    // text was being written.
    if (panel.rvr_report) return refuse_second_rule_violation();
    if (!report_can_go(core, text)) return;
    if (!core.send_game_command(net::cmd::ReportRuleViolation{text})) {
        return show_refusal(core, not_connected_text);
    }
    // Reached after a successful send, so a refused report leaves no tab behind. The name falls
    // back to "You" when the character's name is empty.
    panel.open_rvr_report_tab(core.character_name.empty() ? std::string("You") : core.character_name, text);
    close(composer);
    core.status_message(rule_violation_sent_text);
}

void ReportsFeature::refuse_second_rule_violation() {
    auto& panel = core.feature<app::chat::ChatFeature>().panel;
    panel.set_active(chat_model::tabs::ChatTab{3, 0});
    // The wording follows the existing tab: a closed report still occupies it and must be
    // dismissed first, an open one counts as pending.
    const bool finished = panel.rvr_report && panel.rvr_report->closed;
    const std::string_view text = finished ? finished_report_text : pending_report_text;
    show_refusal(core, text);
}

void ReportsFeature::routes(MessageRoutes& routes) { routes.add(*this, &ReportsFeature::apply); }

void ReportsFeature::apply(const ReportMsg& msg) {
    const auto kind = kind_of(msg.target);
    switch (msg.verb) {
        case ReportMsg::Verb::Close: close(state.of(kind)); return;
        case ReportMsg::Verb::Send:
            // A Send for a composer that has closed in the meantime is dropped.
            if (!state.of(kind).open) return;
            if (kind == ReportKind::Bug) return send_bug();
            return send_rule_violation();
        case ReportMsg::Verb::Noop: return;
    }
}

// Brings the windows in line with the state: it resets the scrolling of closed composers, removes
// their windows, and wraps, scrolls and, where needed, rebuilds the open ones. Opening and closing
// elsewhere change the state alone and rely on this pass to show it.
void ReportsFeature::sync_report_roots(bool inert) {
    for (auto* c : {&state.bug, &state.rule_violation}) {
        if (!c->open) c->first_row = c->last_first_row = c->char_count = 0, c->pinned = false;
    }
    // With no composer open and no window left from before, there is nothing to do, and the tree
    // isn't touched.
    if (!composing() && !state.bug.built_rows && !state.rule_violation.built_rows) return;
    core.with_ui([&](ku::tree::Ui& tree) {
        const float px = ku::scale::TextSize{10}.px();
        const auto measure = [&](std::string_view s) { return tree.metrics.measure(s, px); };
        for (const auto kind : {ReportKind::Bug, ReportKind::RuleViolation}) {
            auto& c = state.of(kind);
            const auto name = root_name(kind);
            if (!c.open) {
                c.built_rows.reset();
                tree.close(name);
                continue;
            }
            const auto rows = kw::text_area::wrap_rows(c.text, measure, wrap_width).size();
            // Runs on each pass, even when the window is kept, because the bound caret reads the
            // first row set here.
            follow_text(c, rows, kw::field::cursor::char_count(c.text));
            const auto visible = visible_rows(rows);
            // Growing from 5 to 6 rows rebuilds the window; 12 to 13 doesn't, since both show 10
            // and just the scrolling changes.
            if (c.built_rows != visible || !tree.is_open(name)) {
                c.built_rows = visible;
                tree.open(report_root(visible, kind));
                tree.frame_root(name, ku::AppRef(std::as_const(core)), core.clock.now());
                app::log_window_shown(tree, name);
            }
            // The dialogs that stand above every window leave the composer visible but out of reach.
            tree.set_inert(name, inert || core.dead || core.feature<dialogs::modal_dialog::ModalDialogFeature>().dialog.has_value() ||
                                     core.quit_dialog.mode.has_value());
        }
    });
}

// Feeds input to one composer, the rule violation first if both are open. Text and key events are
// taken even when they change nothing, so an open composer keeps them to itself; the wheel is
// taken just over the bug report's window.
input_model::TakerResult ReportsFeature::keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    const auto kind = state.rule_violation.open ? ReportKind::RuleViolation
                      : state.bug.open          ? ReportKind::Bug
                                                : std::optional<ReportKind>();
    if (!kind) return TakerResult::NotTaken;
    auto& c = state.of(*kind);
    const bool bug = *kind == ReportKind::Bug;
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event)) {
        if (!bug) return TakerResult::NotTaken;
        bool over = false;
        core.with_ui([&](ku::tree::Ui& tree) {
            const auto r = tree.logical_rect(bug_root_name);
            // The window's rectangle is logical, so it is scaled to physical units before the
            // pointer is tested against it. With no rectangle the pointer counts as outside.
            const auto [x, y] = core.routing.pointer_pos;
            over = r && ku::layout::physical(*r, tree.scale).contains(x, y);
        });
        if (!over) return TakerResult::NotTaken;
        reports::wheel(c, wheel->dy);
        return TakerResult::Taken;
    }
    if (const auto* text = std::get_if<in::Text>(&event)) {
        (void)type_char(c, text->c, bug ? bug_text_limit : rule_violation_text_limit);
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (key == nullptr) return TakerResult::NotTaken;
    // Releases are taken without acting, so one key stroke doesn't close, delete or send twice.
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Escape: close(c); break;
        case Key::Backspace: backspace(c); break;
        case Key::Enter:
            // Enter sends a rule violation but breaks the line in a bug report. The line feed is
            // added directly, since type_char is not its way in, and so needs its own limit test:
            // at 499 characters it fits, at 500 it is ignored.
            if (!bug) {
                send_rule_violation();
            } else if (kw::field::cursor::char_count(c.text) < bug_text_limit) {
                c.text += '\n';
            }
            break;
        default: break;
    }
    return TakerResult::Taken;
}

input_model::TakerResult ReportsFeature::rule_violation_keys(const kemu::platform::InputEvent& event) {
    // Without this test keys would fall back to an open bug report and take input meant for the
    // rule violation alone.
    if (state.rule_violation.open) {
        if (const auto r = keys(event); r != input_model::TakerResult::NotTaken) return r;
    }
    return input_model::TakerResult::NotTaken;
}

}  // namespace vandel::app::reports
