#pragma once
// The report composers as a feature of the application: their state (`ReportComposers`), their windows
// "bug_report" and "rvr_report" kept in step, their messages and keys, and the reports sent. The core reaches
// it through the feature host; ClientApp's report entries forward here; other features use this interface.
// UI thread only.

#include "client/app/feature.hpp"
#include "client/app/reports/report_msg.hpp"
#include "client/app/reports/reports.hpp"

namespace vandel::app::reports {

class ReportsFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The composers's messages (report_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // An open composer is modal.
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // Both composers close and their texts go: what was typed was for the session that ended.
    void leave_game() override;
    // The bug and rule-violation composers (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // A composer is open.
    bool composing() const { return state.bug.open || state.rule_violation.open; }
    // Ctrl+Z: the bug composer opens empty unless it is open.
    void open_bug();
    // The context action: the composer opens empty, or the player is told the own report is still open.
    void open_rule_violation();
    void send_bug();
    void send_rule_violation();
    void refuse_second_rule_violation();
    void apply(const ReportMsg& msg);
    // Each window grows from 3 to 10 text rows with its text and then scrolls. `inert`: the event (a key, typed
    // text or a wheel turn) goes past the windows to the composers' own keys.
    void sync_report_roots(bool inert = false);
    // The open composer's keys: the rule-violation report's while it is open, else the bug report's.
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);
    // The same while the rule-violation report is open; nothing otherwise.
    input_model::TakerResult rule_violation_keys(const kemu::platform::InputEvent& event);

    ReportComposers state;
};

}  // namespace vandel::app::reports
