// The reports' part in the core's loops: their composers are modal.

#include "client/app/reports/reports_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class ReportsFeature final : public Feature {
public:
    explicit ReportsFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass&) override { client.sync_report_roots(); }
    bool modal_open(std::uint8_t) const override {
        return client.reports.bug.open || client.reports.rule_violation.open;
    }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_reports_feature(ClientApp& app) { return std::make_unique<ReportsFeature>(app); }

}  // namespace vandel::app
