#pragma once
// The program's one logging set-up. Lines go to standard output as "area: text key=value ...";
// the level comes from SPDLOG_LEVEL (default info). Call once, first thing in main.

namespace kemu::base {

void init_logging();

}  // namespace kemu::base
