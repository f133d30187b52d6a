// The client as the live store test starts it: the shipped client in every respect but how it reaches the
// web site, which trusts the test's own certificate authority and finds the test's host on this machine.
// Only this test program reads those two settings from its environment.

#include <cstdlib>

#include "client/app/run_client.hpp"

int main() {
    vandel::app::store::SiteAccess site;
    if (const char* ca = std::getenv("VANDEL_TEST_SITE_CA")) site.ca_file = ca;
    if (const char* resolve = std::getenv("VANDEL_TEST_SITE_RESOLVE")) site.resolve.emplace_back(resolve);
    return vandel::app::run_client(vandel::app::default_services(site));
}
