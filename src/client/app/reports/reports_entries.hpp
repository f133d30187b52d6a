#pragma once
// ClientApp's names for the entries of the report composers. The record inherits them; each forwards to the
// feature method of the same name (reports_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"

namespace vandel::app::reports {

class ReportsEntries : public EntriesBase {
public:
    void sync_report_roots();
};

}  // namespace vandel::app::reports
