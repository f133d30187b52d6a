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
#include "graphics/backend.hpp"
#include "platform/run.hpp"

namespace vandel::app {

int run_client(Services services) {
    kemu::base::init_logging();
    spdlog::info("Tessaly client v{}", kClientVersion);
    // Before anything is read or written there: settings may hold a password.
    if (const auto e = persist::secure_config_dir()) {
        spdlog::warn("config: could not make the directory owner-only e={}", e.message());
    }
    auto settings = settings::load_settings();
    // The part of the GPU's opening that needs no window runs on a thread of its own from here on, while the
    // event loop starts and the window is made; the first resume takes it. The settings' choice says whether
    // Vulkan is tried first (the resume decides for good).
    auto device_preparation = kemu::graphics::DevicePreparation::start(
        kemu::graphics::api_from_setting(settings.graphics_api), kemu::platform::wayland_expected());
    auto app = std::make_unique<ClientApp>(std::move(settings), kemu::base::SystemClock::instance(),
                                           std::move(services));
    app->device_preparation = std::move(device_preparation);
    // The platform layer owns the rest of the program's life and drops the application before returning.
    const auto result = kemu::platform::run(std::move(app));
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace vandel::app
