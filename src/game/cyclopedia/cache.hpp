#pragma once
// The cyclopedia's list cache. The server sends the item, spell, bestiary and charm lists in up to 64 pieces
// tagged with the list's version, and answers a request naming the current version with a short "same". For
// each list the cache keeps the last complete list with its version, assembles the pieces of the one arriving,
// and gives each assembly a 5 s deadline after which the list is marked unavailable. It also holds the bestiary
// thresholds, the charm state, quote and result, and the house cache it hands house messages to.
// UI thread only: messages reach it by value inside snapshots.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/houses/houses.hpp"
#include "game/cyclopedia/message.hpp"
#include "game/cyclopedia/wire.hpp"

namespace kemu::game::cyclopedia {

// How long a list may take from its request (or its first unasked piece) to its last piece.
inline constexpr std::chrono::seconds list_deadline{5};
// The most pieces a list may come in.
inline constexpr std::uint32_t max_pieces = 64;

// The three lists asked with a deadline, by the number their requests name them with.
enum class Catalog : std::uint8_t { Items = 0, Spells = 1, Bestiary = 2 };
// "Items", "Spells", "Bestiary": the name log lines give.
std::string_view catalog_name(Catalog catalog);

// A list whose assembly has just expired.
struct Unavailable {
    Catalog catalog = Catalog::Items;
    bool operator==(const Unavailable&) const = default;
};

// A complete list and its version, which always travel together.
template <class Row>
struct HeldList {
    std::string version;
    std::vector<Row> rows;
    bool operator==(const HeldList&) const = default;

    // The first row of that id; null when none has it.
    const Row* row(std::uint16_t id) const {
        for (const Row& r : rows) {
            if (r.id == id) return &r;
        }
        return nullptr;
    }
};

// One assembly. Armed by a request it has no version and no slots; its first piece fixes the version and the
// piece count (one slot per piece); a filled slot stays filled until the assembly ends.
template <class Row>
struct Pending {
    std::vector<std::optional<std::vector<Row>>> slots;
    std::optional<std::string> version;
    base::SteadyTime deadline{};
    bool operator==(const Pending&) const = default;
};

class CyclopediaCache {
public:
    houses::HousesCache houses;
    std::optional<HeldList<charms::CharmRow>> charms_list;
    std::optional<Pending<charms::CharmRow>> charms_pending;
    std::optional<charms::CharmState> charm_state;
    std::optional<charms::CharmQuote> charm_quote;
    std::optional<charms::CharmResult> charm_result;
    std::optional<HeldList<ItemRow>> items_list;
    std::optional<HeldList<SpellRow>> spells_list;
    std::optional<Pending<ItemRow>> items_pending;
    std::optional<Pending<SpellRow>> spells_pending;
    std::optional<HeldList<BestiaryRow>> bestiary_list;
    std::optional<Pending<BestiaryRow>> bestiary_pending;
    Thresholds thresholds;
    // The last assembly of that list missed its deadline. Set only by expiry; cleared by completion, by a
    // matching "same", and by the requesting code right before it asks again.
    bool charms_unavailable = false;
    bool items_unavailable = false;
    bool spells_unavailable = false;
    bool bestiary_unavailable = false;

    bool& unavailable(Catalog catalog);
    bool unavailable(Catalog catalog) const;
    // The held version of a list, for its request to echo; none while no complete list is held.
    std::optional<std::string> version(Catalog catalog) const;

    // Right before a list is asked for: any assembly in progress is dropped for an empty one due in 5 s.
    void expect(Catalog catalog, base::SteadyTime now);
    void expect_charms(base::SteadyTime now);
    // Applies one parsed message (its rows are copied; the message stays with the caller).
    void apply(const CyclopediaMsg& message, base::SteadyTime now);
    // Gives up every assembly of the items, spells and bestiary lists whose deadline has come (equality counts),
    // marks those lists unavailable and names them, in that order.
    std::vector<Unavailable> poll(base::SteadyTime now);
    // The same for the charm list; true when it gave one up.
    bool poll_charms(base::SteadyTime now);
    // Leaving the game world: the charm state, quote and result and the house session go. The lists, their
    // assemblies, the unavailable flags and the thresholds stay, so the next requests echo the held versions.
    void clear_session();
};

}  // namespace kemu::game::cyclopedia
