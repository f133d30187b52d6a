#pragma once
// The whole run of the client: logging, the configuration directory made owner-only, the settings, the
// application with its services, and the platform layer's event loop until the window closes.

#include "client/app/services.hpp"

namespace vandel::app {

// The process's exit status.
int run_client(Services services);

}  // namespace vandel::app
