#include <spdlog/spdlog.h>

#include "base/logging.hpp"
#include "client/version.hpp"

int main() {
    kemu::base::init_logging();
    spdlog::info("Tessaly client v{}", vandel::kClientVersion);
    return 0;
}
