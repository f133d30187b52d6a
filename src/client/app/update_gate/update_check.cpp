// The update check: every five minutes on the login screen the game's web site is asked which version it
// publishes, on a short-lived worker thread that hands back one answer. The redraw only looks at the answer,
// never waits for it; a version other than this build's raises the update gate.

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/app/core.hpp"
#include "client/app/curl/curl_global.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/update_gate/update_gate.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"

namespace vandel::app::update_gate {

namespace {

constexpr std::chrono::seconds check_interval{300};

bool version_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '/' || c == '_';
}

// The line between quotes with quotes, backslashes and control characters escaped: what the error carries
// and the log shows can never break a line or hide in a terminal.
std::string quoted(std::string_view line) { return '"' + kemu::base::escape_control(line, '"') + '"'; }

// A check is due when none was ever started or the last one started at least five minutes ago.
bool check_due(const std::optional<kemu::base::SteadyTime>& last, kemu::base::SteadyTime now) {
    return !last || now - *last >= check_interval;
}

}  // namespace

std::string latest_url(std::string_view site) {
    while (site.ends_with('/')) site.remove_suffix(1);
    return std::string(site) + "/downloads/latest.txt";
}

UpdateAnswer version_from_body(std::string_view body) {
    // 1. The first line, without the carriage return of a CRLF ending, trimmed.
    std::string_view line = body.substr(0, body.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = kemu::base::trim(line);
    // 2. A version names a release and may become part of a path: a short, plain, relative text.
    const bool valid = !line.empty() && line.size() <= max_version_bytes && std::ranges::all_of(line, version_char) &&
                       line.find("..") == std::string_view::npos && line.find("//") == std::string_view::npos &&
                       !line.starts_with('/') && !line.ends_with('/');
    if (valid) return std::string(line);
    return std::unexpected("the site published an invalid version (" + quoted(line) + ")");
}

UpdateAnswer fetch_latest(const std::string& site, std::chrono::milliseconds timeout) {
    if (!curl::curl_ready()) return std::unexpected(std::string("request failed: the HTTP client could not start"));
    CURL* curl = curl::new_curl_handle();
    if (!curl) return std::unexpected(std::string("request failed: the HTTP client could not start"));

    const std::string url = latest_url(site);
    curl::BodyBuffer body{{}, max_answer_bytes};
    char error_text[CURL_ERROR_SIZE] = {};
    curl::setopt(curl, CURLOPT_URL, url.c_str());
    curl::setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl::setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl::setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl::setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl::setopt(curl, CURLOPT_USERAGENT, "vandel-client");
    curl::setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The whole exchange, a slow trickle of bytes included, ends by the limit.
    curl::setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl::setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_answer_bytes));
    curl::setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl::setopt(curl, CURLOPT_WRITEFUNCTION, curl::append_body);
    curl::setopt(curl, CURLOPT_WRITEDATA, &body);
    curl::setopt(curl, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode result = curl::perform(curl);
    curl::cleanup(curl);
    const std::string why = error_text[0] != '\0' ? error_text : curl::strerror(result);
    if (result == CURLE_WRITE_ERROR || result == CURLE_FILESIZE_EXCEEDED) {
        return std::unexpected(fmt::format("read failed: the answer is larger than {} bytes", max_answer_bytes));
    }
    if (result != CURLE_OK) return std::unexpected("request failed: " + why);
    return version_from_body(kemu::base::decode_utf8_lossy(body.text));
}

}  // namespace vandel::app::update_gate

namespace vandel::app::update_gate {

void UpdateGateFeature::start_update_check_with(UpdateFetch fetch) {
    const auto now = core.clock.now();
    const auto& site = core.feature<login::LoginFeature>().form.site;
    if (!site || check || !check_due(last_check, now)) return;
    last_check = now;
    auto [answer_tx, answer_rx] = net::make_channel<UpdateAnswer>();
    check = std::move(answer_rx);
    // The worker owns its copy of the address and the sending end; an answer to a receiver dropped meanwhile
    // is lost quietly.
    auto work = [fetch = std::move(fetch), site = *site, answer_tx = std::move(answer_tx)] {
        answer_tx.send(fetch(site));
    };
    const auto started = core.services.start_thread
                             ? core.services.start_thread(std::move(work))
                             : std::expected<void, std::string>(std::unexpect, "no threads");
    if (!started) {
        // Without a thread there is no check this time; the next one is due after the usual interval.
        spdlog::warn("update check: the worker thread did not start e={}", started.error());
        check.reset();
    }
}

void UpdateGateFeature::poll_update_check() {
    if (!check) return;
    if (auto answer = check->try_recv()) {
        if (*answer) {
            latest_version = std::move(**answer);
        } else {
            spdlog::warn("update check failed error={}", answer->error());
        }
        check.reset();
        return;
    }
    // The worker ended without an answer.
    if (check->closed()) check.reset();
}

}  // namespace vandel::app::update_gate
