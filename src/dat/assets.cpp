/*
 * Joins a path to the assets directory; an absolute path replaces it.
 */
#include "base/assets_dir.hpp"
#include "dat/things.hpp"

namespace kemu::dat {

std::filesystem::path resolve_asset(const std::filesystem::path& relative) { return base::assets_dir() / relative; }

}  // namespace kemu::dat
