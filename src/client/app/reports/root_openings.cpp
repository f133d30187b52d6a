// How the report composers open: Ctrl+Z's bug report and the context menu's rule-violation report. UI thread
// only.

#include "client/app/reports/reports_feature.hpp"
#include "client/ui_bridge/roots.hpp"

namespace vandel::app::reports {

void ReportsFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({std::string(ui_bridge::roots::bug_report), "", false, [this] { open_bug(); }});
    roots.push_back({std::string(ui_bridge::roots::rule_violation), "", false, [this] { open_rule_violation(); }});
}

}  // namespace vandel::app::reports
