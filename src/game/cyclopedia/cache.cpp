/*
 * Assembles the piecewise lists and files every other cyclopedia message where it belongs. A
 * request arms an assembly through expect or expect_charms, apply visits each message and hands
 * list pieces to the shared apply_piece, and a full assembly replaces the held list. Deadlines are
 * compared only in expire, so the owner has to keep calling poll and poll_charms; until then a
 * late piece still counts. The held list stays usable throughout, whether an assembly is running
 * or has been given up.
 */
#include "game/cyclopedia/cache.hpp"

#include <algorithm>

namespace kemu::game::cyclopedia {

namespace {

// One list's members of the cache, so that the four lists share one assembly.
template <class Row>
struct ListSlots {
    // These are references into the cache, so a ListSlots passed by value, or a const one, still
    // changes the cache's own members.
    std::optional<HeldList<Row>>& held;
    std::optional<Pending<Row>>& pending;
    bool& unavailable;
};

// Works in two stages: first it decides whether the piece opens, continues, restarts or misses the
// assembly, then it stores the rows and checks for completion. A refused piece leaves the list's
// state untouched.
template <class Row>
void apply_piece(ListSlots<Row> list, const ListPiece<Row>& piece, base::SteadyTime now) {
    // 1. Only a piece that fits its count.
    if (piece.of < 1 || piece.of > max_pieces || piece.part >= piece.of) return;
    auto& pending = list.pending;
    const auto start = [&](base::SteadyTime deadline) {
        pending = Pending<Row>{};
        pending->deadline = deadline;
    };
    // 2. Where the piece belongs: a new assembly, the armed one, the one under way, or a restart.
    if (!pending) {
        // Only piece 0 may open an unasked assembly, so stragglers of one that was given up cannot
        // start another that would never fill.
        if (piece.part != 0) return;
        // An unasked copy of the held version is skipped. After expect the same version is
        // assembled again, because pending then exists.
        if (list.held && list.held->version == piece.v) return;
        start(now + list_deadline);
    } else if (pending->version && !(*pending->version == piece.v && pending->slots.size() == piece.of)) {
        // A differing version or piece count, say 4 pieces instead of 3, restarts the assembly
        // only from piece 0; other strays are dropped and the current assembly goes on.
        if (piece.part != 0) return;
        start(now + list_deadline);
    }
    // An assembly armed by expect takes any piece first: part 2 of 3 creates three slots and fills
    // the last. The deadline set by the request stays.
    if (!pending->version) {
        pending->version = piece.v;
        pending->slots.assign(piece.of, std::nullopt);
    }
    // 3. Fill its slot, replacing what an earlier copy of the same piece left.
    pending->slots[piece.part] = piece.rows;
    // 4. Every slot filled: the pieces joined in order become the held list.
    if (!std::ranges::all_of(pending->slots, [](const auto& slot) { return slot.has_value(); })) return;
    // The old list is replaced only here, once every slot has a value; a piece without rows counts
    // as filled too.
    HeldList<Row> done{*pending->version, {}};
    // Joining follows slot order, not arrival: pieces received as 2, 0, 1 still give the rows of
    // 0, 1, 2.
    for (auto& slot : pending->slots) std::ranges::move(*slot, std::back_inserter(done.rows));
    list.held = std::move(done);
    pending.reset();
    list.unavailable = false;
}

// A "same" for a version that is not held changes nothing, so the armed assembly keeps waiting and
// can still expire.
template <class Row>
void apply_same(ListSlots<Row> list, const ListSame& same) {
    if (!list.held || list.held->version != same.v) return;
    list.pending.reset();
    list.unavailable = false;
}

// Armed at 10 s, an assembly is due at 15 s and goes at exactly 15 s. It is reported once, since
// pending is then empty, and the held list is kept.
template <class Row>
bool expire(ListSlots<Row> list, base::SteadyTime now) {
    if (!list.pending || now < list.pending->deadline) return false;
    list.pending.reset();
    list.unavailable = true;
    return true;
}

// The newer state wins; an equal revision replaces too.
void take_state(std::optional<charms::CharmState>& held, const charms::CharmState& state) {
    if (!held || state.revision >= held->revision) held = state;
}

}  // namespace

std::string_view catalog_name(Catalog catalog) {
    switch (catalog) {
        case Catalog::Items: return "Items";
        case Catalog::Spells: return "Spells";
        case Catalog::Bestiary: return "Bestiary";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

bool& CyclopediaCache::unavailable(Catalog catalog) {
    switch (catalog) {
        case Catalog::Spells: return spells_unavailable;
        case Catalog::Bestiary: return bestiary_unavailable;
        case Catalog::Items: break;
    }
    return items_unavailable;
}

// The cast selects the overload above, where a plain call would recurse; the flag is only read and
// returned as a copy.
bool CyclopediaCache::unavailable(Catalog catalog) const { return const_cast<CyclopediaCache&>(*this).unavailable(catalog); }

std::optional<std::string> CyclopediaCache::version(Catalog catalog) const {
    const auto of = [](const auto& list) -> std::optional<std::string> {
        if (!list) return std::nullopt;
        return list->version;
    };
    switch (catalog) {
        case Catalog::Spells: return of(spells_list);
        case Catalog::Bestiary: return of(bestiary_list);
        case Catalog::Items: break;
    }
    return of(items_list);
}

void CyclopediaCache::expect(Catalog catalog, base::SteadyTime now) {
    const auto arm = [&](auto& pending) {
        // Emplacing over a running assembly discards its version and slots. The unavailable flag
        // is left for the requesting code to clear.
        pending.emplace();
        pending->deadline = now + list_deadline;
    };
    switch (catalog) {
        case Catalog::Items: arm(items_pending); break;
        case Catalog::Spells: arm(spells_pending); break;
        case Catalog::Bestiary: arm(bestiary_pending); break;
    }
}

void CyclopediaCache::expect_charms(base::SteadyTime now) {
    charms_pending.emplace();
    charms_pending->deadline = now + list_deadline;
}

void CyclopediaCache::apply(const CyclopediaMsg& message, base::SteadyTime now) {
    const ListSlots<charms::CharmRow> charms{charms_list, charms_pending, charms_unavailable};
    const ListSlots<ItemRow> items{items_list, items_pending, items_unavailable};
    const ListSlots<SpellRow> spells{spells_list, spells_pending, spells_unavailable};
    const ListSlots<BestiaryRow> bestiary{bestiary_list, bestiary_pending, bestiary_unavailable};
    struct Apply {
        CyclopediaCache& cache;
        base::SteadyTime now;
        ListSlots<charms::CharmRow> charms;
        ListSlots<ItemRow> items;
        ListSlots<SpellRow> spells;
        ListSlots<BestiaryRow> bestiary;

        void operator()(const HouseMessage& m) const {
            if (m.message) cache.houses.apply(*m.message, m.message->bytes(), now);
        }
        void operator()(const CharmsPart& m) const { apply_piece(charms, m, now); }
        void operator()(const CharmsSame& m) const { apply_same(charms, m); }
        void operator()(const charms::CharmState& m) const { take_state(cache.charm_state, m); }
        void operator()(const charms::CharmQuote& m) const {
            // A quote priced for an older state is dropped: with revision 8 held, one expecting 7
            // is ignored, while 8 or 9 is kept.
            if (!cache.charm_state || m.expected_revision >= cache.charm_state->revision) cache.charm_quote = m;
        }
        void operator()(const charms::CharmResult& m) const {
            // The result is kept even when its state is older than the held one and take_state
            // ignores that state.
            take_state(cache.charm_state, m.state);
            cache.charm_result = m;
        }
        void operator()(const ItemsPart& m) const { apply_piece(items, m, now); }
        void operator()(const ItemsSame& m) const { apply_same(items, m); }
        void operator()(const SpellsPart& m) const { apply_piece(spells, m, now); }
        void operator()(const SpellsSame& m) const { apply_same(spells, m); }
        void operator()(const BestiaryPart& m) const {
            // The thresholds come with every bestiary piece that has some, even one that is then ignored.
            if (!m.thresholds.table.empty()) cache.thresholds = m.thresholds;
            apply_piece(bestiary, m, now);
        }
        void operator()(const BestiarySame& m) const { apply_same(bestiary, m); }
        // Details, progress and kills are the window's to keep.
        void operator()(const ItemDetail&) const {}
        // std::visit needs a callable overload for every alternative, so messages the cache
        // ignores have empty ones.
        void operator()(const SpellDetail&) const {}
        void operator()(const Progress&) const {}
        void operator()(const Kill&) const {}
        void operator()(const CreatureDetail&) const {}
    };
    std::visit(Apply{*this, now, charms, items, spells, bestiary}, message.value);
}

std::vector<Unavailable> CyclopediaCache::poll(base::SteadyTime now) {
    std::vector<Unavailable> out;
    if (expire(ListSlots<ItemRow>{items_list, items_pending, items_unavailable}, now)) out.push_back({Catalog::Items});
    if (expire(ListSlots<SpellRow>{spells_list, spells_pending, spells_unavailable}, now)) out.push_back({Catalog::Spells});
    if (expire(ListSlots<BestiaryRow>{bestiary_list, bestiary_pending, bestiary_unavailable}, now)) {
        out.push_back({Catalog::Bestiary});
    }
    return out;
}

bool CyclopediaCache::poll_charms(base::SteadyTime now) {
    return expire(ListSlots<charms::CharmRow>{charms_list, charms_pending, charms_unavailable}, now);
}

void CyclopediaCache::clear_session() {
    // With no state held, take_state accepts any revision, so the next session may begin with a
    // lower one.
    charm_state.reset();
    charm_quote.reset();
    charm_result.reset();
    houses.clear_session();
}

}  // namespace kemu::game::cyclopedia
