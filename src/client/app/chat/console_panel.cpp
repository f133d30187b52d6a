// The console panel's rows laid out for the frame, and its memo key from the chat panel, the input line's mode
// and the HUD's console rectangle.

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/chat_model/console/console_key.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/widgets/tabs.hpp"

namespace vandel::app::chat {

namespace cc = chat_model::console;
using chat_model::tabs::ChatTab;

namespace {

// Tabs of this kind have no console rows: lay_out leaves the lines empty for them and chat_key
// fills the report pane instead.
constexpr std::uint16_t kRuleViolationsKind = 4;

// Kinds 0 to 4 have one flag each, while kinds 5 to 7 are looked up by the tab's id. A tab that is
// not shown or no longer exists counts as read.
bool tab_unread(const chat_model::tabs::ChatPanel& p, ChatTab tab) {
    switch (tab.kind) {
        case 0: return p.local_unread;
        case 1: return p.server_log_unread;
        case 2: return p.loot_shown && p.loot_unread;
        case 3: return p.rvr_report && p.rvr_report->unread;
        case 4: return p.rule_violations_unread;
        case 5: {
            const auto* t = p.rvr_chat_tab(tab.id);
            return t && t->unread;
        }
        case 6: {
            for (const auto& c : p.channel_tabs) {
                if (c.id == tab.id) return c.unread;
            }
            return false;
        }
        case 7: {
            const auto* t = p.private_tab(tab.id);
            return t && t->unread;
        }
        default: return false;
    }
}

// The line about reports that were pending but did not come with the list; none when all came.
std::optional<std::string> rvr_showing_label(std::uint64_t shown, std::uint32_t undelivered) {
    namespace ks = kemu::ui::strings;
    // The single case has its own string, so the count of undelivered reports is passed only for
    // two or more.
    if (undelivered == 0) return std::nullopt;
    if (undelivered == 1) return ks::Text::fmt(ks::str::showing_shown_report_s, {{"shown", std::to_string(shown)}}).resolve().str();
    return ks::Text::fmt(ks::str::showing_shown_reports_undelivered, {{"shown", std::to_string(shown)}, {"undelivered", std::to_string(undelivered)}})
        .resolve()
        .str();
}

// Fits the reports into a console of w by h. With w = 412 and h = 240, width is 400, name_col
// 215.6 and detail_w 176.4. The area is 180 without the note, room for 11 rows of 16; the note
// takes 12 more, leaving 168 and 10 rows.
cc::RvrView rvr_view(const std::vector<kemu::game::RuleViolationReport>& reports, std::uint32_t undelivered,
                     const std::optional<std::string>& selected, float w, float h,
                     const kemu::ui::text::TextMetrics& metrics) {
    cc::RvrView view;
    view.note = rvr_showing_label(reports.size(), undelivered);
    const float area = h - 60.0f - (view.note ? 12.0f : 0.0f);
    const float width = std::max(0.0f, w - 12.0f);
    const float name_col = std::max(0.0f, (width - 8.0f) * 0.55f);
    const float detail_w = std::max(0.0f, width - name_col - 8.0f);
    // Clamped at zero before the cast, because converting a negative float to an unsigned type is
    // undefined.
    const auto visible = static_cast<std::size_t>(std::max(0.0f, area) / 16.0f);
    for (std::size_t i = 0; i < reports.size() && i < visible; ++i) {
        view.rows.emplace_back(reports[i].name, reports[i].message);
    }
    view.empty = reports.empty();
    // The buttons need room for at least one row: h of 76 is enough without the note, 88 with it.
    view.buttons = area >= 16.0f;
    if (selected) {
        // Searches all reports, not just the rows that fit, so a chosen report below the cut still
        // shows its text. If the name is no longer in the list, nothing is shown as selected.
        for (const auto& r : reports) {
            if (r.name != *selected) continue;
            view.selected.emplace(r.name, metrics.wrap(r.message, kemu::ui::scale::TextSize{10}.px(), detail_w));
            break;
        }
    }
    return view;
}

}  // namespace

void ChatFeature::lay_out(const FrameLayout& frame) {
    // Emptied first, so that no rows of an earlier frame stay selectable when the console is
    // hidden or shows the report pane.
    lines = {};
    const ChatTab tab = panel.active;
    if (frame.in_game && core.live_panels.chat && tab.kind != kRuleViolationsKind) {
        const kemu::graphics::Rect r = core.feature<hud_frame::HudFrameFeature>().hud(frame.width, frame.height).console;
        // The rows start under the tabs, and under the owner strip where the own channel's tab shows it.
        constexpr float reserved = 38.0f, with_member_strip = 74.0f;
        // The id is compared only when an own channel exists; otherwise any channel tab could
        // match a leftover id.
        const bool own_tab = tab.kind == 6 && panel.own_channel_name && panel.own_channel_id == tab.id;
        // A tab whose history is gone shows Local Chat.
        const auto* history = panel.history_of(tab);
        const auto& shown = history ? *history : panel.local;
        // The top offset of 38 or 74 must agree with chat_key, which places the history at 38 plus
        // the strip's height. If they drift apart, the rows and the console root no longer line
        // up.
        lines = cc::layout_lines(shown, {shown.scroll, shown.scroll_mark}, tab, r,
                                 own_tab && cc::owner_strip_fits(r.h) ? with_member_strip : reserved,
                                 core.settings.show_timestamps, frame.metrics);
    }
    // The mouse selections stay on their texts while the rows move under them.
    follow_chat_selection();
}

// Collects what the console root is built from. sync_chat_root rebuilds only when this key
// differs, so whatever the root shows must either be part of the key or be read through its
// bindings. No key means no console, and the root is closed.
std::optional<cc::ChatKey> ChatFeature::chat_key(const kemu::ui::text::TextMetrics& metrics, float vw,
                                                 float vh) const {
    if (core.screen != Screen::InGame || !core.live_panels.chat) return std::nullopt;
    namespace tabs_ui = kemu::ui::widgets::tabs;
    const kemu::graphics::Rect r = core.feature<hud_frame::HudFrameFeature>().hud(vw, vh).console;
    const ChatTab active = panel.active;
    const float px = kemu::ui::scale::TextSize{10}.px();

    cc::ChatKey key;
    key.rect = r;
    key.stay_on = console.chat_on;
    key.say_mode = state.say_mode;

    // 1. The owner strip: the own channel's tab is active and two rows remain under the strip.
    const bool own_tab = active.kind == 6 && panel.own_channel_name && active.id == panel.own_channel_id;
    // The same test as in lay_out, so the strip appears exactly when the rows make room for it.
    if (own_tab && cc::owner_strip_fits(r.h)) {
        std::vector<cc::StripMember> members;
        for (const auto& m : panel.members) members.push_back({m.name, m.confirmed});
        const float members_label =
            metrics.measure(kemu::ui::strings::Text(kemu::ui::strings::str::members).resolve().view(), px);
        key.strip = cc::owner_strip_view(
            members, r.w, [&](std::string_view t) { return metrics.measure(t, px); }, cc::member_text, members_label);
    }
    key.strip_shown = key.strip.has_value();
    const float s = key.strip_shown ? cc::kStripHeight : 0.0f;

    // 2. The tabs in strip order with their widths, and which of them the strip shows.
    std::vector<cc::TabView> views;
    std::vector<float> widths;
    std::optional<std::size_t> active_index;
    // A tab without a name is skipped, so active_index counts positions in views and not in
    // tab_order().
    for (const ChatTab tab : panel.tab_order()) {
        auto name = panel.tab_name(tab);
        if (!name) continue;
        const bool is_active = tab == active;
        // Tabs of kind 2 and up can be closed, but only the active one offers it. The active tab
        // is never marked unread.
        cc::TabView v{*name, tab, 0, 0, is_active && tab.kind >= 2, !is_active && tab_unread(panel, tab), false};
        if (!is_active && tab.kind == 7) {
            const auto* p = panel.private_tab(tab.id);
            v.attention = p && p->attention;
        }
        auto page = tabs_ui::Page::of(kemu::ui::strings::Text::literal(v.label));
        // Set before measuring, so that tab_width sees the marker.
        page.marker = v.unread;
        widths.push_back(tabs_ui::tab_width(metrics, page, v.closable));
        if (is_active) active_index = views.size();
        views.push_back(std::move(v));
    }
    // The plus tab's width is set aside before the others are laid out: a console 500 wide with a
    // plus tab of 20 leaves 430 for the strip.
    const float plus_w = tabs_ui::tab_width(metrics, tabs_ui::Page::of(kemu::ui::strings::Text::literal("+")), false);
    const float left = 24.0f;
    const auto shown = cc::chat_tab_strip(widths, active_index, left, r.w - 50.0f - plus_w, 2.0f);
    // Each shown tab points back into views by index; tabs that found no place are left out of the
    // key.
    for (const auto& t : shown) {
        auto v = views[t.index];
        v.x = t.x;
        v.width = t.width;
        key.tabs.push_back(std::move(v));
    }
    key.plus_x = cc::plus_tab_x(shown, left);

    // 3. The rule-violation pane replaces the rows on the Rule Violations tab.
    if (active.kind == kRuleViolationsKind) {
        // An empty list that outlives the call, so the choice below can bind a reference and copy
        // no reports.
        static const std::vector<kemu::game::RuleViolationReport> none;
        const auto* game = core.game.get();
        key.rvr = rvr_view(game ? game->reports->rule_violation_reports : none, game ? game->pending_reports : 0,
                           panel.selected_report, r.w, r.h, metrics);
    }

    // 4. Geometry of the history and the input row.
    key.line_y = r.h - 26.0f;
    // With a height of 200 and no strip the history is 132 high, from 38 to 170, and the input
    // line starts at 174. The strip's height moves the top down and shortens the history by the
    // same amount, so its bottom stays put.
    key.history_origin = {r.x + 6.0f, r.y + 38.0f + s};
    key.history_size = {std::max(0.0f, r.w - 12.0f), std::max(0.0f, r.h - 68.0f - s)};
    key.row_height = cc::row_height();
    // Only whole rows count; the cast drops the fraction.
    key.line_count = key.rvr ? 0 : static_cast<std::size_t>(key.history_size.second / key.row_height);
    return key;
}

// Both are judged against the same moment, passed in by the caller.
void ChatFeature::sweep_expired(kemu::base::SteadyTime now) {
    panel.sweep_pending_members(now);
    state.emerging.expire(now);
}

}  // namespace vandel::app::chat
