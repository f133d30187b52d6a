#pragma once
// The roots the program opens, read from the widget tree's line "kemu-ui: root opened root=...", against the
// roots the features declare (Feature::window_roots): a root that no feature declares escapes the window check,
// so a test in which the program opens one fails by the root's name. The app fixture looks when each test ends;
// a live test looks at its client's log.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vandel {
class ClientApp;
}

namespace vandel::testing {

// Starts recording the roots opened in this process (the first call installs the recorder on the default
// logger and among the sinks every log capture keeps) and forgets those recorded before.
void record_opened_roots();
// The roots opened since then, in order, each once.
std::vector<std::string> opened_roots();
// The roots a log's text says were opened, in order, each once.
std::vector<std::string> opened_roots_in(std::string_view log);

// A root's family: its name with the numbers that tell its instances apart taken out ("text_window/3" and
// "text_window/0" are both "text_window/#").
std::string root_family(std::string_view key);
// The families of the roots the features of `app` declare.
std::set<std::string> declared_root_families(ClientApp& app);
// The same for a client as it starts (a live test's client runs in another process).
const std::set<std::string>& declared_root_families();

// The roots of `opened` whose family is neither in `declared` nor in `own` (roots a test opens itself), each with
// the line a failure says.
std::vector<std::string> undeclared_roots(const std::vector<std::string>& opened, const std::set<std::string>& declared,
                                          const std::set<std::string>& own = {});

}  // namespace vandel::testing
