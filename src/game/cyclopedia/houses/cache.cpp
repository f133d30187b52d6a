/*
 * Applies each house message to the cache and joins chunked answers into whole lists.
 * `expect_catalog`, `expect_listing` and `expect_preview` open the assembly that chunks need;
 * `apply` then picks the handler for the message's kind, which replaces the held catalogue,
 * listing or preview only once the last missing part has passed every check. A failure drops the
 * assembly and stores its error, but leaves finished data in place. `poll` does the same for an
 * assembly whose deadline passes with no further answer. State, quote and result are kept for the
 * selected house alone, so `select` has to come before them.
 */
#include "game/cyclopedia/houses/cache.hpp"

#include <algorithm>
#include <expected>
#include <tuple>

#include <fmt/format.h>

namespace kemu::game::cyclopedia::houses {

namespace {

using Outcome = std::expected<void, HouseCacheError>;
constexpr auto invalid = std::unexpected(HouseCacheError::Invalid);
constexpr auto timed_out = std::unexpected(HouseCacheError::TimedOut);

bool expired(base::SteadyTime deadline, base::SteadyTime now) { return now >= deadline; }

// Generation decides first and revision only breaks a tie. Against a held 3/5, 3/4 is older, while
// 3/5 and 4/0 are not, so an equal pair is not turned away.
bool older(HouseNumber generation, HouseNumber revision, const HouseState& held) {
    return std::tie(generation, revision) < std::tie(held.generation, held.revision);
}

// Steps shared by the catalogue and the listing once the chunk agrees with the assembly's version: a part not
// seen yet, the byte limit, the counts, and on the last part the joined rows (unique house ids).
// Gives the joined rows when the list is complete.
template <class Row>
std::expected<std::optional<std::vector<Row>>, HouseCacheError> take_rows(HouseAssembly<Row>& a, std::string version,
                                                                           std::uint32_t part, std::uint32_t parts,
                                                                           std::uint32_t total,
                                                                           const std::vector<Row>& rows,
                                                                           std::uint64_t bytes) {
    if (a.received.contains(part)) return invalid;
    // The room left is found by subtraction, so a huge `bytes` cannot wrap a sum. With 2000000
    // bytes held, a chunk of 97152 still fits and one of 97153 does not.
    if (bytes > max_list_assembly_bytes - std::min(a.bytes, max_list_assembly_bytes) || a.bytes > max_list_assembly_bytes) {
        return invalid;
    }
    a.bytes += bytes;
    a.version = std::move(version);
    a.parts = parts;
    a.total = total;
    a.received.emplace(part, rows);
    std::uint64_t count = 0;
    for (const auto& [_, r] : a.received) count += r.size();
    // Too many rows is already final, while too few may be made up by parts still to come; the
    // exact match waits for the last part.
    if (count > a.total) return invalid;
    // `chunk_fits` keeps part numbers below `parts` and repeats are refused above, so the size
    // alone proves that nothing is missing. The empty optional tells the caller to keep waiting.
    if (a.received.size() < a.parts) return std::optional<std::vector<Row>>();
    if (count != a.total) return invalid;
    std::vector<Row> joined;
    joined.reserve(count);
    std::set<std::uint32_t> ids;
    // The map runs in part order, so the rows come out in order however the chunks arrived. They
    // are moved out, which leaves the assembly unusable: the callers drop it on success and
    // failure alike.
    for (auto& [_, r] : a.received) {
        for (auto& row : r) {
            if (!ids.insert(row.id).second) return invalid;
            joined.push_back(std::move(row));
        }
    }
    return std::optional(std::move(joined));
}

}  // namespace

void HousesCache::expect_catalog(base::SteadyTime now) {
    catalog_assembly.emplace();
    catalog_assembly->deadline = now + house_assembly_deadline;
    catalog_error.reset();
}

void HousesCache::expect_listing(base::SteadyTime now) {
    listing_assembly.emplace();
    listing_assembly->deadline = now + house_assembly_deadline;
    listing_error.reset();
}

std::optional<HouseCacheError> HousesCache::expect_preview(std::uint32_t house_id, base::SteadyTime now) {
    // A house already under way does not count against the limit: with 7 and 9 open, 7 may start
    // again but 11 gets `Busy`.
    if (!preview_assemblies.contains(house_id) && preview_assemblies.size() >= max_open_previews) {
        return HouseCacheError::Busy;
    }
    auto& a = preview_assemblies[house_id];
    a = PreviewAssembly{};
    a.deadline = now + house_assembly_deadline;
    preview_errors.erase(house_id);
    // A new request makes an unchanged answer acceptable again after an earlier timeout.
    stale_previews.erase(house_id);
    return std::nullopt;
}

void HousesCache::poll(base::SteadyTime now) {
    if (catalog_assembly && expired(catalog_assembly->deadline, now)) {
        catalog_assembly.reset();
        catalog_error = HouseCacheError::TimedOut;
    }
    if (listing_assembly && expired(listing_assembly->deadline, now)) {
        listing_assembly.reset();
        listing_error = HouseCacheError::TimedOut;
    }
    // The ids are gathered first because `record_preview_failure` erases from the map being
    // walked.
    std::vector<std::uint32_t> overdue;
    for (const auto& [id, a] : preview_assemblies) {
        if (expired(a.deadline, now)) overdue.push_back(id);
    }
    for (const std::uint32_t id : overdue) record_preview_failure(id, HouseCacheError::TimedOut);
}

void HousesCache::select(std::uint32_t house_id) {
    if (selected == house_id) return;
    state.reset();
    quote.reset();
    result.reset();
    selected = house_id;
}

const HousePreview* HousesCache::preview(std::uint32_t house_id) {
    const auto it = std::ranges::find(previews, house_id, &HousePreview::house_id);
    if (it == previews.end()) return nullptr;
    // One step left moves the found preview to the back: A, B, C asked for A becomes B, C, A. The
    // pointer holds only until `previews` changes, and the next call here may already move another
    // preview into its place.
    std::rotate(it, it + 1, previews.end());
    return &previews.back();
}

void HousesCache::clear_session() { *this = HousesCache{}; }

void HousesCache::record_preview_failure(std::uint32_t house_id, HouseCacheError error) {
    preview_assemblies.erase(house_id);
    // Remembered apart from `preview_errors`, whose entry may be pushed out, so that
    // `preview_same` still knows the held preview's last request timed out.
    if (error == HouseCacheError::TimedOut && std::ranges::find(previews, house_id, &HousePreview::house_id) != previews.end()) {
        stale_previews.insert(house_id);
    }
    if (!preview_errors.contains(house_id) && preview_errors.size() >= max_preview_errors) {
        // Makes room by dropping the lowest house id, the map's first key, not the oldest error.
        preview_errors.erase(preview_errors.begin());
    }
    preview_errors[house_id] = error;
}

void HousesCache::apply_state(const HouseState& s) {
    if (selected != s.house_id) return;
    if (state && older(s.generation, s.revision, *state)) return;
    state = s;
    // An accepted state clears the last server error if that error names no house or this one; an
    // ignored state leaves it standing.
    if (server_error && (!server_error->house_id || *server_error->house_id == s.house_id)) server_error.reset();
}

void HousesCache::apply(const HouseMsg& message, std::uint64_t bytes, base::SteadyTime now) {
    if (bytes > 60000) return;

    struct Handler {
        HousesCache& cache;
        base::SteadyTime now;
        std::uint64_t bytes;

        void operator()(const HouseChunk& c) const {
            if (auto done = catalog_chunk(c); !done) fail_catalog(done.error());
        }
        void operator()(const CatalogSame& s) const {
            if (auto done = catalog_same(s); !done) fail_catalog(done.error());
        }
        void operator()(const HouseListingChunk& c) const {
            if (auto done = listing_chunk(c); !done) {
                cache.listing_assembly.reset();
                cache.listing_error = done.error();
            }
        }
        void operator()(const HousePreviewChunk& c) const {
            if (auto done = preview_chunk(c); !done) cache.record_preview_failure(c.house_id, done.error());
        }
        void operator()(const PreviewSame& s) const {
            if (auto done = preview_same(s); !done) cache.record_preview_failure(s.house_id, done.error());
        }
        void operator()(const HouseState& s) const { cache.apply_state(s); }
        void operator()(const HouseServerError& e) const {
            cache.server_error = e;
            // The quote goes when the error is general or about the selected house; an error about
            // another house is stored but leaves the quote.
            if (!e.house_id || cache.selected == e.house_id) cache.quote.reset();
        }
        void operator()(const HouseQuote& q) const {
            if (cache.selected != q.house_id) return;
            if (cache.state && older(q.generation, q.revision, *cache.state)) return;
            cache.quote = q;
        }
        void operator()(const HouseResult& r) const {
            if (cache.selected != r.state.house_id) return;
            // `apply_state` may turn down an older state, yet the result is kept either way, so
            // `result->state` can lag behind `state`.
            cache.apply_state(r.state);
            cache.result = r;
        }

        void fail_catalog(HouseCacheError e) const {
            cache.catalog_assembly.reset();
            cache.catalog_error = e;
        }

        Outcome catalog_chunk(const HouseChunk& c) const {
            auto& a = cache.catalog_assembly;
            if (!a) return invalid;
            if (expired(a->deadline, now)) return timed_out;
            // The first chunk fixes version, parts and total; each later one must repeat them.
            if (a->version && (c.v != *a->version || c.parts != a->parts || c.total != a->total)) return invalid;
            auto joined = take_rows(*a, c.v, c.part, c.parts, c.total, c.rows, bytes);
            if (!joined) return std::unexpected(joined.error());
            if (!*joined) return {};
            cache.catalog = HouseCatalog{*a->version, std::move(**joined)};
            a.reset();
            cache.catalog_error.reset();
            return {};
        }

        Outcome catalog_same(const CatalogSame& s) const {
            auto& a = cache.catalog_assembly;
            if (a && expired(a->deadline, now)) return timed_out;
            // `poll` may already have dropped the assembly; answering `TimedOut` again stops this
            // late message from replacing that error with `Invalid` or clearing it.
            if (!a && cache.catalog_error == HouseCacheError::TimedOut) return timed_out;
            if (!cache.catalog || cache.catalog->version != s.v) return invalid;
            a.reset();
            cache.catalog_error.reset();
            return {};
        }

        Outcome listing_chunk(const HouseListingChunk& c) const {
            // With snapshot 12 held, chunks of 12 or 11 are passed over without an error and
            // without touching an assembly under way; 13 goes on.
            if (cache.listing && c.snapshot <= cache.listing->snapshot) return {};
            auto& a = cache.listing_assembly;
            if (!a) return invalid;
            if (expired(a->deadline, now)) return timed_out;
            std::string version = fmt::format("{}", c.snapshot);
            if (a->version && (version != *a->version || c.parts != a->parts || c.total != a->total)) return invalid;
            auto joined = take_rows(*a, std::move(version), c.part, c.parts, c.total, c.rows, bytes);
            if (!joined) return std::unexpected(joined.error());
            if (!*joined) return {};
            cache.listing = HouseListing{c.snapshot, std::move(**joined)};
            a.reset();
            cache.listing_error.reset();
            return {};
        }

        Outcome preview_chunk(const HousePreviewChunk& c) const {
            const auto it = cache.preview_assemblies.find(c.house_id);
            if (it == cache.preview_assemblies.end()) return invalid;
            PreviewAssembly& a = it->second;
            // 1. Every chunk carries the same floors.
            if (a.floors && *a.floors != c.floors) return invalid;
            a.floors = c.floors;
            if (expired(a.deadline, now)) return timed_out;
            if (a.version && (c.v != *a.version || c.parts != a.parts || c.total_tiles != a.total_tiles)) return invalid;
            if (a.received.contains(c.part)) return invalid;
            if (a.bytes > max_preview_assembly_bytes || bytes > max_preview_assembly_bytes - a.bytes) return invalid;
            // 2. Taken: the counts so far.
            a.bytes += bytes;
            a.version = c.v;
            a.parts = c.parts;
            a.total_tiles = c.total_tiles;
            a.received.emplace(c.part, c.tiles);
            std::uint64_t count = 0;
            for (const auto& [_, tiles] : a.received) count += tiles.size();
            if (count > a.total_tiles) return invalid;
            if (a.received.size() < a.parts) return {};
            // 3. Complete: the tiles add up, their items are bounded, no position twice, each floor's count holds.
            if (count != a.total_tiles) return invalid;
            HousePreview done{*a.version, *a.floors, {}, c.house_id};
            std::size_t items = 0;
            std::set<std::tuple<std::uint16_t, std::uint16_t, std::uint8_t>> positions;
            for (auto& [_, tiles] : a.received) {
                for (auto& tile : tiles) {
                    items += tile.item_count();
                    // The floor is part of the key, so the same x and y may appear on two floors
                    // but not twice on one.
                    if (!positions.emplace(tile.x, tile.y, tile.z).second) return invalid;
                    done.tiles.push_back(std::move(tile));
                }
            }
            if (items > max_preview_items) return invalid;
            for (const HouseFloor& floor : done.floors) {
                const auto on_floor = std::ranges::count(done.tiles, floor.z, &HouseTile::z);
                if (static_cast<std::uint64_t>(on_floor) != floor.tile_count) return invalid;
            }
            // 4. The newest preview of the house, most recently used; the ninth pushes out the oldest.
            std::erase_if(cache.previews, [&](const HousePreview& p) { return p.house_id == c.house_id; });
            cache.previews.push_back(std::move(done));
            if (cache.previews.size() > max_finished_previews) {
                // The id is read before the front preview is erased, and its stale mark goes with
                // it, so `stale_previews` names only houses whose preview is held.
                cache.stale_previews.erase(cache.previews.front().house_id);
                cache.previews.erase(cache.previews.begin());
            }
            cache.preview_assemblies.erase(it);
            cache.preview_errors.erase(c.house_id);
            cache.stale_previews.erase(c.house_id);
            return {};
        }

        Outcome preview_same(const PreviewSame& s) const {
            const auto it = cache.preview_assemblies.find(s.house_id);
            if (it != cache.preview_assemblies.end() && expired(it->second.deadline, now)) return timed_out;
            if (it == cache.preview_assemblies.end()) {
                const auto error = cache.preview_errors.find(s.house_id);
                // No assembly is open here: a timeout recorded in either place marks the answer as
                // late, and it is refused even when the versions match.
                if ((error != cache.preview_errors.end() && error->second == HouseCacheError::TimedOut) ||
                    cache.stale_previews.contains(s.house_id)) {
                    return timed_out;
                }
            }
            const auto held = std::ranges::find(cache.previews, s.house_id, &HousePreview::house_id);
            if (held == cache.previews.end() || held->version != s.v) return std::unexpected(HouseCacheError::Unmatched);
            if (it != cache.preview_assemblies.end()) cache.preview_assemblies.erase(it);
            cache.preview_errors.erase(s.house_id);
            return {};
        }
    };
    std::visit(Handler{*this, now, bytes}, message.value);
}

}  // namespace kemu::game::cyclopedia::houses
