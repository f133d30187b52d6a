#pragma once
// What the update check's worker hands back, and the fetch it runs; the update gate keeps the check in flight.

#include <expected>
#include <functional>
#include <string>

namespace vandel::app::update_gate {

// What an update check's worker sends back, once: the version the site publishes, or why there is none.
using UpdateAnswer = std::expected<std::string, std::string>;
// Asks a site for the version it publishes; runs on the update check's worker thread.
using UpdateFetch = std::function<UpdateAnswer(const std::string& site)>;

}  // namespace vandel::app::update_gate
