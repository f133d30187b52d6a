#pragma once
// ClientApp's names for the entries of the report composers. The record inherits them; each forwards to the feature
// (reports_feature.hpp), which the feature host owns. UI thread only.


namespace vandel::app::reports {

class ReportsFeature;

class ReportsEntries {
public:
    void open_bug_report();
    void open_rule_violation_report();
    void send_bug_report();
    void send_rule_violation();
    void refuse_second_rule_violation();
    void sync_report_roots();

    // Set once when the features are declared.
    ReportsFeature* reports = nullptr;
};

}  // namespace vandel::app::reports
