/*
 * Collects the names of window roots from log lines that report an opening, and checks them
 * against the roots the features declare. The names come either from a sink on this process's
 * default logger or from the text of another client's log, and both ways share one line parser.
 * Names are then reduced to families, so that numbered instances compare equal to one declaration.
 */
#include "client/support/opened_roots.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "base/clock.hpp"
#include "client/app/client_app.hpp"
#include "support/kept_log_sinks.hpp"

namespace vandel::testing {

namespace {

constexpr std::string_view opened_line = "kemu-ui: root opened root=";

// The root a log line names as opened, if it is such a line.
std::optional<std::string> opened_in_line(std::string_view line) {
    const auto at = line.find(opened_line);
    if (at == std::string_view::npos) return std::nullopt;
    // The name ends at the first space or line break; with neither, find_first_of gives npos and
    // the rest of the line is taken.
    std::string_view rest = line.substr(at + opened_line.size());
    rest = rest.substr(0, rest.find_first_of(" \r\n"));
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
}

void add_once(std::vector<std::string>& roots, std::string key) {
    // A linear search instead of a set keeps the order of first opening.
    if (std::ranges::find(roots, key) == roots.end()) roots.push_back(std::move(key));
}

class OpenedRootsSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> take_copy() {
        // base_sink holds this same mutex while it calls sink_it_, so a copy never meets a
        // half-made insertion.
        std::lock_guard lock(mutex_);
        return m_roots;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        m_roots.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (auto key = opened_in_line(std::string_view(msg.payload.data(), msg.payload.size()))) add_once(m_roots, std::move(*key));
    }
    void flush_() override {}

private:
    std::vector<std::string> m_roots;
};

// Null until record_opened_roots fills it through the returned reference; opened_roots then
// answers with an empty list.
std::shared_ptr<OpenedRootsSink>& recorder() {
    static std::shared_ptr<OpenedRootsSink> sink;
    return sink;
}

}  // namespace

void record_opened_roots() {
    auto& sink = recorder();
    if (!sink) {
        sink = std::make_shared<OpenedRootsSink>();
        spdlog::default_logger()->sinks().push_back(sink);
        kept_log_sinks().push_back(sink);
    }
    sink->clear();
}

std::vector<std::string> opened_roots() { return recorder() ? recorder()->take_copy() : std::vector<std::string>{}; }

std::vector<std::string> opened_roots_in(std::string_view log) {
    std::vector<std::string> roots;
    while (!log.empty()) {
        const auto end = log.find('\n');
        if (auto key = opened_in_line(log.substr(0, end))) add_once(roots, std::move(*key));
        // Must come before remove_prefix: npos + 1 wraps to 0, so an unfinished last line would be
        // read forever.
        if (end == std::string_view::npos) break;
        log.remove_prefix(end + 1);
    }
    return roots;
}

std::string root_family(std::string_view key) {
    std::string family;
    while (true) {
        const auto slash = key.find('/');
        const std::string_view part = key.substr(0, slash);
        // all_of holds for an empty part, hence the separate test. Only parts made wholly of
        // digits count: "a/12/b3" becomes "a/#/b3".
        const bool number = !part.empty() && std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
        family += number ? std::string_view("#") : part;
        if (slash == std::string_view::npos) return family;
        family += '/';
        key.remove_prefix(slash + 1);
    }
}

std::set<std::string> declared_root_families(ClientApp& app) {
    std::set<std::string> families;
    for (const auto& opening : app.features.window_roots()) families.insert(root_family(opening.root));
    return families;
}

const std::set<std::string>& declared_root_families() {
    static const std::set<std::string> families = [] {
        // Declared before the app, so it outlives it; the families are plain strings and stay
        // valid after both are gone.
        kemu::base::ManualClock clock;
        ClientApp app(settings::Settings{}, clock, app::Services{});
        return declared_root_families(app);
    }();
    return families;
}

std::vector<std::string> undeclared_roots(const std::vector<std::string>& opened, const std::set<std::string>& declared,
                                          const std::set<std::string>& own) {
    std::vector<std::string> faults;
    for (const auto& key : opened) {
        const std::string family = root_family(key);
        // Declared roots match by family but own ones by exact key: "text_window/3" in `own` does
        // not excuse "text_window/4".
        if (declared.contains(family) || own.contains(key)) continue;
        faults.push_back("the program opened the root " + key + ", which no feature declares (Feature::window_roots)");
    }
    return faults;
}

}  // namespace vandel::testing
