#pragma once
// The update gate as a feature of the application: what raises the gate in front of the login form (the
// server's refusal of this client as too old, or a version the site publishes other than this build's), the
// check of that version in flight on its worker thread, whether the launcher was found when the player asked
// for it, and what the gate's window sends. ClientApp's update-gate entries forward here
// (update_gate_entries.hpp). UI thread only.

#include <optional>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/update_gate/update_answer.hpp"
#include "client/app/update_gate/update_gate_msg.hpp"
#include "client/net/channel.hpp"

namespace vandel::app::update_gate {

class UpdateGateFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The gate's window's messages (update_gate_msg.hpp) come here: the update button starts the
    // installation's launcher and ends the run, or else offers the site's download page and opens it.
    void routes(MessageRoutes& routes) override;
    // The gate for a newer version (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    void apply(const UpdateGateMsg& msg);

    // The gate stands in front of the form (login screen only): the server refused this client as too old, or
    // the site publishes a version other than this build's.
    bool update_box_up() const;
    // The gate's entry dialog while it is up, on any screen, keyed by the latest version and the download
    // address the gate offers (login_side.cpp).
    void update_gate_dialog(std::vector<EntryDialog>& wanted) const;
    // Starts a check with `fetch` on a worker thread when the site is known, none is in flight and none
    // started in the last five minutes. A thread that cannot start is a warning; the next check is due
    // five minutes later. The redraw calls it with fetch_latest on the login screen.
    void start_update_check_with(UpdateFetch fetch);
    // Takes a finished check's answer without waiting: a version becomes `latest_version`, an error is
    // logged and the version known stays.
    void poll_update_check();

    // A login failure said the client is too old.
    bool refused_too_old = false;
    // The update check in flight, the version the site last published (kept until a newer answer), and
    // when the last check started.
    std::optional<net::Receiver<UpdateAnswer>> check;
    std::optional<std::string> latest_version;
    std::optional<kemu::base::SteadyTime> last_check;
    // The player asked for the launcher and none could be started: the gate offers the download page.
    bool launcher_missing = false;
};

}  // namespace vandel::app::update_gate
