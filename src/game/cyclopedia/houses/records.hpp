#pragma once
// The house records the server sends (catalogue and listing chunks, the state of one house, previews, quotes,
// results and errors) and the mutation the client sends and journals. Every record reads from a JSON object by
// field name (other members skipped) or from an array of its values in field order; a refusal anywhere fails
// the enclosing record. `deserialize` reads, `serialize` writes (only what the journal keeps is written), and
// the validity rules stand beside their records. Pure values; read on the network thread, used on the UI thread.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "game/cyclopedia/houses/action.hpp"
#include "game/cyclopedia/houses/numbers.hpp"
#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::houses {

using json::Error;

// ---- Characters and quotes

// A character by the server's number and its name.
struct HouseIdentity {
    std::uint32_t id = 0;
    std::string name;
    bool operator==(const HouseIdentity&) const = default;
    static std::expected<HouseIdentity, Error> deserialize(const json::Value& v);
    std::expected<json::Value, Error> serialize() const;
};

// The gold amounts of a quote; any of them may be absent.
struct HouseCost {
    std::optional<HouseNumber> maximum;
    std::optional<HouseNumber> reserved_delta;
    std::optional<HouseNumber> first_rent;
    std::optional<HouseNumber> spendable_gold;
    std::optional<HouseNumber> transfer_amount;
    bool operator==(const HouseCost&) const = default;
    static std::expected<HouseCost, Error> deserialize(const json::Value& v);
    std::expected<json::Value, Error> serialize() const;
};

// The server's terms for one action on one house. The readers take any quote; the message parser holds a
// quote from the server to its invariants (eligible exactly without a reason and with a quote id).
struct HouseQuote {
    std::uint32_t house_id = 0;
    HouseNumber generation = 0;
    HouseNumber revision = 0;
    HouseAction action;
    std::optional<std::string> quote_id;
    bool eligible = false;
    std::optional<std::string> reason;
    HouseCost cost;
    HouseNumber server_now = 0;
    HouseNumber quote_expires_at = 0;
    std::optional<std::uint8_t> duration_hours;
    std::optional<HouseNumber> estimated_deadline;
    std::optional<HouseNumber> deadline;
    std::optional<HouseIdentity> recipient;
    bool operator==(const HouseQuote&) const = default;
    static std::expected<HouseQuote, Error> deserialize(const json::Value& v);
    // Every member, absent ones as null.
    std::expected<json::Value, Error> serialize() const;
};

// ---- Catalogue and listing

struct HouseEntry {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t z = 0;
    bool operator==(const HouseEntry&) const = default;
    static std::expected<HouseEntry, Error> deserialize(const json::Value& v);
};

// One house of the catalogue: its static facts.
struct HouseCatalogRow {
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t town_id = 0;
    std::string town;
    HouseNumber rent = 0;
    std::uint32_t size = 0;
    bool guildhall = false;
    std::optional<std::uint32_t> beds;
    std::optional<std::string> bed_reason;
    std::string preview_version;
    bool preview_available = false;
    std::optional<std::string> preview_reason;
    std::optional<HouseEntry> entry;
    bool operator==(const HouseCatalogRow&) const = default;
    static std::expected<HouseCatalogRow, Error> deserialize(const json::Value& v);
    // The catalogue row rule: reasons, when present, are reason codes; an entrance lies on floor 0 to 15.
    bool valid() const;
};

// A running auction.
struct HouseAuction {
    HouseIdentity leader;
    HouseNumber standing_price = 0;
    std::uint8_t duration_hours = 0;
    HouseNumber started_at = 0;
    HouseNumber deadline = 0;
    bool operator==(const HouseAuction&) const = default;
    static std::expected<HouseAuction, Error> deserialize(const json::Value& v);
    // The auction rule: 1 to 24 hours, started before its deadline.
    bool valid() const;
};

enum class HouseOperationStatus : std::uint8_t { ProposedTransfer, AcceptedTransfer, ScheduledLeave, RetryPending };

// One house's live state in the listing.
struct HouseListRow {
    std::uint32_t id = 0;
    HouseNumber generation = 0;
    HouseNumber revision = 0;
    std::optional<HouseIdentity> owner;
    std::optional<HouseAuction> auction;
    std::optional<HouseOperationStatus> operation_status;
    bool operator==(const HouseListRow&) const = default;
    static std::expected<HouseListRow, Error> deserialize(const json::Value& v);
};

// One chunk of the catalogue. `bytes`: the length of the answer text that carried it (set by the parser).
struct HouseChunk {
    std::string v;
    std::uint32_t part = 0;
    std::uint32_t parts = 0;
    std::uint32_t total = 0;
    std::vector<HouseCatalogRow> rows;
    std::uint64_t bytes = 0;
    bool operator==(const HouseChunk&) const = default;
    static std::expected<HouseChunk, Error> deserialize(const json::Value& v);
};

// One chunk of the listing, of snapshot `snapshot`.
struct HouseListingChunk {
    HouseNumber snapshot = 0;
    std::uint32_t part = 0;
    std::uint32_t parts = 0;
    std::uint32_t total = 0;
    std::vector<HouseListRow> rows;
    std::uint64_t bytes = 0;
    bool operator==(const HouseListingChunk&) const = default;
    static std::expected<HouseListingChunk, Error> deserialize(const json::Value& v);
};

// ---- The state of one house

enum class HouseEscrowStatus : std::uint8_t { Reserved, RefundPending };
enum class HouseOperationKind : std::uint8_t { Transfer, Leave };
enum class HouseOwnOperationStatus : std::uint8_t {
    Proposed, Accepted, Scheduled, RetryPending, Completed, Cancelled, Rejected, Invalidated
};
enum class HouseOperationRole : std::uint8_t { Seller, Recipient, Owner };

struct HouseEscrow {
    HouseNumber id = 0;
    std::uint32_t house_id = 0;
    HouseNumber amount = 0;
    HouseEscrowStatus status = HouseEscrowStatus::Reserved;
    std::string reason;
    bool operator==(const HouseEscrow&) const = default;
};

struct HouseOperation {
    HouseNumber id = 0;
    std::uint32_t house_id = 0;
    HouseOperationKind kind = HouseOperationKind::Transfer;
    HouseOwnOperationStatus status = HouseOwnOperationStatus::Proposed;
    HouseOperationRole role = HouseOperationRole::Seller;
    std::optional<HouseIdentity> recipient;
    std::optional<HouseNumber> price;
    std::optional<HouseNumber> execute_after;
    std::optional<HouseNumber> effective_at;
    bool operator==(const HouseOperation&) const = default;
};

struct HouseCapacity {
    std::uint32_t normal_owned = 0;
    std::uint32_t guildhall_owned = 0;
    std::uint32_t normal_pending = 0;
    std::uint32_t guildhall_pending = 0;
    std::uint32_t normal_limit = 0;
    std::uint32_t guildhall_limit = 0;
    bool operator==(const HouseCapacity&) const = default;
};

// The character's own gold, escrows, operations and house counts.
struct HouseOwn {
    HouseNumber spendable_gold = 0;
    HouseNumber reserved_gold = 0;
    // May pass 2^63 - 1: the sum of the two above.
    std::uint64_t total_gold = 0;
    std::optional<HouseNumber> leading_maximum;
    std::vector<HouseEscrow> escrows;
    std::vector<HouseOperation> operations;
    HouseCapacity capacity;
    bool operator==(const HouseOwn&) const = default;
};

// Whether one action may start now; a disabled one carries its reason code.
struct HousePermission {
    bool enabled = false;
    std::optional<std::string> reason;
    bool operator==(const HousePermission&) const = default;
};

// The seven permissions, one per action kind, in the kinds' order.
struct HouseActions {
    HousePermission bid, propose_transfer, accept_transfer, reject_transfer, cancel_transfer, leave, keep;
    bool operator==(const HouseActions&) const = default;
};

struct HouseNotice {
    std::string code;
    std::string message;
    bool operator==(const HouseNotice&) const = default;
};

// The full state of one house as it concerns the character in play.
struct HouseState {
    std::uint32_t house_id = 0;
    HouseNumber generation = 0;
    HouseNumber revision = 0;
    std::optional<HouseIdentity> owner;
    std::optional<HouseAuction> auction;
    HouseOwn own;
    HouseActions actions;
    std::optional<HouseNotice> notice;
    bool operator==(const HouseState&) const = default;
    static std::expected<HouseState, Error> deserialize(const json::Value& v);
};

// Whether a read state is consistent: unique escrow ids whose amounts add up (without overflow) to the reserved
// gold, spendable plus reserved equal to the total, at most 4096 escrows and 4224 operations, a valid auction,
// and every permission enabled exactly when it has no reason, a present reason being a reason code.
bool valid_state(const HouseState& state);

// The "house_error" answer.
struct HouseServerError {
    std::optional<std::uint32_t> house_id;
    std::string code;
    std::string message;
    bool operator==(const HouseServerError&) const = default;
    static std::expected<HouseServerError, Error> deserialize(const json::Value& v);
};

// ---- Previews

struct HouseFloor {
    std::uint8_t z = 0;
    std::uint16_t min_x = 0;
    std::uint16_t min_y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t tile_count = 0;
    bool operator==(const HouseFloor&) const = default;
    static std::expected<HouseFloor, Error> deserialize(const json::Value& v);
};

// An item on a preview tile: its type id and its count or sub-type.
struct HouseItem {
    std::uint16_t id = 0;
    std::uint8_t count = 0;
    bool operator==(const HouseItem&) const = default;
};

struct HouseTile {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t z = 0;
    std::optional<HouseItem> ground;
    std::vector<HouseItem> top;
    std::vector<HouseItem> down;
    bool operator==(const HouseTile&) const = default;
    static std::expected<HouseTile, Error> deserialize(const json::Value& v);
    // Ground plus top and down items.
    std::size_t item_count() const { return (ground ? 1 : 0) + top.size() + down.size(); }
};

// One chunk of a house's tile preview; every chunk carries the whole floor list.
struct HousePreviewChunk {
    std::uint32_t house_id = 0;
    std::string v;
    std::uint32_t part = 0;
    std::uint32_t parts = 0;
    std::uint32_t total_tiles = 0;
    std::vector<HouseFloor> floors;
    std::vector<HouseTile> tiles;
    std::uint64_t bytes = 0;
    bool operator==(const HousePreviewChunk&) const = default;
    static std::expected<HousePreviewChunk, Error> deserialize(const json::Value& v);
};

// The floor list rule: 1 to 16 floors in strictly rising z, each on floor 0 to 15, 1 to 128 tiles a side,
// inside the map, with no more tiles than its rectangle holds.
bool valid_floors(const std::vector<HouseFloor>& floors);
// The preview tile rule: item ids of at least 100, at most 8 items, inside a floor of its z.
bool valid_tile(const HouseTile& tile, const std::vector<HouseFloor>& floors);

// ---- Mutations and results

// The client's request to carry out a quoted action.
struct HouseMutation {
    std::string request_id;
    std::uint32_t house_id = 0;
    HouseNumber expected_generation = 0;
    HouseNumber expected_revision = 0;
    std::string quote_id;
    HouseAction action;
    bool operator==(const HouseMutation&) const = default;
    // Tokens for both ids, numbers not negative, a valid action; the house id is not tested.
    bool valid() const;
    std::expected<json::Value, Error> serialize() const;
    // Unknown members refuse it; `valid` is not applied.
    static std::expected<HouseMutation, Error> deserialize(const json::Value& v);
};

// `Replayed`: the server had applied this very request (its request id) before; it confirms it, and applies nothing
// again.
enum class HouseResultStatus : std::uint8_t { Committed, Rejected, Stale, Replayed };

// The server's answer to a mutation, with the house's state after it.
struct HouseResult {
    std::string request_id;
    HouseResultStatus status = HouseResultStatus::Committed;
    std::string code;
    std::string message;
    HouseNumber generation = 0;
    HouseNumber revision = 0;
    HouseState state;
    bool operator==(const HouseResult&) const = default;
    static std::expected<HouseResult, Error> deserialize(const json::Value& v);
};

}  // namespace kemu::game::cyclopedia::houses
