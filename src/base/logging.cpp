/*
 * Builds the standard output logger, makes it spdlog's default and sets the level.
 */
#include "base/logging.hpp"

#include <cstdlib>

#include <spdlog/cfg/env.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace kemu::base {

void init_logging() {
    auto logger = spdlog::stdout_logger_mt("vandel");
    logger->set_pattern("%Y-%m-%dT%H:%M:%S.%e %l %v");
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
    spdlog::set_level(spdlog::level::info);
    // Must follow set_level, which would otherwise overwrite the level taken from the environment.
    spdlog::cfg::load_env_levels();
}

}  // namespace kemu::base
