#pragma once
// The house cache: everything the server has told the client about houses, and the assemblies that join the
// answers that come in chunks. It holds the whole catalogue and listing, up to 8 finished previews (least
// recently used first), and for the one selected house its state, quote and last result, with the last server
// error. Each assembly has a 5 s deadline; a failed or expired one records why, for the houses page to say.
// The list cache hands it every house message in arrival order. UI thread only.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "game/cyclopedia/houses/message.hpp"

namespace kemu::game::cyclopedia::houses {

enum class HouseCacheError : std::uint8_t {
    Invalid = 0,   // nothing waits for the answer, or it disagrees with the assembly, or the joined list is wrong
    TimedOut = 1,  // the deadline passed first
    Unmatched = 2, // an unchanged preview answer for a preview that is not held in that version
    Busy = 3,      // `expect_preview` refused: two other previews are under way (returned, never stored)
};

inline constexpr std::chrono::seconds house_assembly_deadline{5};
inline constexpr std::uint64_t max_list_assembly_bytes = 2097152;
inline constexpr std::uint64_t max_preview_assembly_bytes = 524288;
inline constexpr std::size_t max_open_previews = 2;
inline constexpr std::size_t max_finished_previews = 8;
inline constexpr std::size_t max_preview_errors = 8;
inline constexpr std::size_t max_preview_items = 8192;

// A catalogue or listing under way. `version`: the catalogue's "v", or the listing's snapshot in decimal.
template <class Row>
struct HouseAssembly {
    std::optional<std::string> version;
    base::SteadyTime deadline{};
    std::map<std::uint32_t, std::vector<Row>> received;
    std::uint64_t bytes = 0;
    std::uint32_t parts = 0;
    std::uint32_t total = 0;
};

struct PreviewAssembly {
    std::optional<std::string> version;
    base::SteadyTime deadline{};
    std::map<std::uint32_t, std::vector<HouseTile>> received;
    std::uint64_t bytes = 0;
    std::uint32_t parts = 0;
    std::uint32_t total_tiles = 0;
    std::optional<std::vector<HouseFloor>> floors;
};

// A finished preview: the tiles in part order.
struct HousePreview {
    std::string version;
    std::vector<HouseFloor> floors;
    std::vector<HouseTile> tiles;
    std::uint32_t house_id = 0;
    bool operator==(const HousePreview&) const = default;
};

struct HouseCatalog {
    std::string version;
    std::vector<HouseCatalogRow> rows;
};
struct HouseListing {
    HouseNumber snapshot = 0;
    std::vector<HouseListRow> rows;
};

struct HousesCache {
    std::optional<HouseState> state;
    std::optional<HouseQuote> quote;
    std::optional<HouseResult> result;
    std::vector<HousePreview> previews;
    std::optional<HouseCatalog> catalog;
    std::optional<HouseServerError> server_error;
    std::optional<HouseListing> listing;
    std::optional<HouseAssembly<HouseCatalogRow>> catalog_assembly;
    std::optional<HouseAssembly<HouseListRow>> listing_assembly;
    std::optional<std::uint32_t> selected;
    std::map<std::uint32_t, HouseCacheError> preview_errors;
    std::map<std::uint32_t, PreviewAssembly> preview_assemblies;
    std::set<std::uint32_t> stale_previews;
    std::optional<HouseCacheError> catalog_error;
    std::optional<HouseCacheError> listing_error;

    // One house message, the chunk's answer length (0 for the kinds without one) and the instant it is applied.
    void apply(const HouseMsg& message, std::uint64_t bytes, base::SteadyTime now);
    // Keeps a state of the selected house unless it is older than the held one.
    void apply_state(const HouseState& state);
    // Opens a fresh catalogue or listing assembly (dropping one under way) and clears its error.
    void expect_catalog(base::SteadyTime now);
    void expect_listing(base::SteadyTime now);
    // Opens a fresh preview assembly for the house; `Busy` and no change when two other houses are under way.
    std::optional<HouseCacheError> expect_preview(std::uint32_t house_id, base::SteadyTime now);
    // Expires the overdue assemblies.
    void poll(base::SteadyTime now);
    // Makes the house the selected one; another house drops the state, quote and result held.
    void select(std::uint32_t house_id);
    // The house's finished preview, which becomes the most recently used; none when not held.
    const HousePreview* preview(std::uint32_t house_id);
    // Leaving the game world, or another character's journal: everything goes.
    void clear_session();

private:
    void record_preview_failure(std::uint32_t house_id, HouseCacheError error);
};

}  // namespace kemu::game::cyclopedia::houses
