#include "client/app/run_client.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <spdlog/spdlog.h>

#include "base/logging.hpp"
#include "client/app/client_app.hpp"
#include "client/persist/paths.hpp"
#include "client/settings/settings_file.hpp"
#include "client/version.hpp"
#include "platform/run.hpp"

namespace vandel::app {

int run_client(Services services) {
    kemu::base::init_logging();
    spdlog::info("Tessaly client v{}", kClientVersion);
    // Before anything is read or written there: settings may hold a password.
    if (const auto e = persist::secure_config_dir()) {
        spdlog::warn("config: could not make the directory owner-only e={}", e.message());
    }
    auto app = std::make_unique<ClientApp>(settings::load_settings(), kemu::base::SystemClock::instance(),
                                           std::move(services));
    // The platform layer owns the rest of the program's life and drops the application before returning.
    const auto result = kemu::platform::run(std::move(app));
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace vandel::app
