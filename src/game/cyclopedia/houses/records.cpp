/*
 * Reads the house records from JSON into structs, writes identities, costs, quotes and mutations
 * back, and holds the rules that span several fields. Each reader is a table of field name, struct
 * member and value reader, handed to `readers::record`; nested records go through `record_of` or a
 * local `read_` function, and the first refusal travels up as the error. Reading settles only the
 * form of each single value. Whether the values agree with each other is the work of
 * `valid_state`, `valid_floors`, `valid_tile` and the `valid` members, which no reader here calls,
 * so a caller has to run them on the finished record.
 */
#include "game/cyclopedia/houses/records.hpp"

#include <array>
#include <set>
#include <span>
#include <string>
#include <tuple>

#include "base/try.hpp"
#include "game/cyclopedia/readers.hpp"

namespace kemu::game::cyclopedia::houses {

namespace {

using json::Value;
using readers::enumeration;
using readers::nullable;
using readers::optional;
using readers::required;
using readers::u16;
using readers::u32;
using readers::u8;

// Refuses negative and too large numbers at the door, which is why `valid_state` can cast amounts
// to unsigned without changing them.
const auto number = [](const Value& v) { return read_house_number(v); };
// For names and messages that get shown: the length and control character rules of `houses::text`
// apply, unlike with `any_text`.
const auto display = [](const Value& v) { return houses::text(v); };
const auto reason_code = [](const Value& v) { return houses::code(v); };
const auto request_token = [](const Value& v) { return houses::token(v); };
const auto flag = [](const Value& v) { return json::boolean(v); };
// Takes text without the house rules. Reasons read this way get their code rule later, from
// `valid_state` or `HouseCatalogRow::valid`, so a malformed reason fails that check and not the
// parsing.
const auto any_text = [](const Value& v) { return json::text(v); };

// The name lists are all that `enumeration` is given, so the place of a name is what ties it to
// its enumerator: keep each list in the order of its enum and add new names to both.
constexpr std::array<std::string_view, 4> operation_status_names{"proposed_transfer", "accepted_transfer",
                                                                 "scheduled_leave", "retry_pending"};
constexpr std::array<std::string_view, 2> escrow_status_names{"reserved", "refund_pending"};
constexpr std::array<std::string_view, 2> operation_kind_names{"transfer", "leave"};
// The statuses of an operation in the player's own list, finished ones included. A listing row
// uses the shorter `operation_status_names`, so "completed" reads in a `HouseOperation` and is
// refused in a `HouseListRow`.
constexpr std::array<std::string_view, 8> own_status_names{"proposed",  "accepted",  "scheduled", "retry_pending",
                                                           "completed", "cancelled", "rejected",  "invalidated"};
constexpr std::array<std::string_view, 3> role_names{"seller", "recipient", "owner"};
constexpr std::array<std::string_view, 4> result_status_names{"committed", "rejected", "stale", "replayed"};

// Makes a type's static `deserialize` a value that the field tables and `readers::list_of` can
// take as a reader.
template <class T>
const auto record_of = [](const Value& v) { return T::deserialize(v); };

// A house record: an object by name (other members skipped, a name given twice keeping its later value) or an
// array of exactly the field count, or of `shortest` elements or more. `what` names the record in refusals.
constexpr readers::Shape house_shape(std::string_view what, std::optional<std::size_t> shortest = std::nullopt) {
    // Skipping unknown members lets a record gain fields by name without breaking this reader. The
    // array form has no such slack: one element too many changes the length and is refused.
    return {.name = what, .wording = readers::Wording::Named, .duplicates = json::Duplicates::KeepLast,
            .unknown = readers::Unknown::Skip, .array_form = true, .shortest = shortest};
}

// For records that grew at the end: an array may stop after `shortest` elements, and the fields it
// leaves out must then be `optional` ones.
template <class T, class... Members>
std::expected<T, Error> house_record_shortened(const Value& v, std::string_view what, std::size_t shortest,
                                               const Members&... members) {
    return readers::record<T>(v, house_shape(what, shortest), members...);
}
// The order of `members` is the order of the elements in the array form, so moving a line in one
// of the tables below changes what an array means, while the object form stays the same.
template <class T, class... Members>
std::expected<T, Error> house_record(const Value& v, std::string_view what, const Members&... members) {
    return readers::record<T>(v, house_shape(what), members...);
}

// The amount cannot be negative after this, but the id may still repeat one from another escrow;
// `valid_state` looks for that across the list.
std::expected<HouseEscrow, Error> read_escrow(const Value& v) {
    return house_record<HouseEscrow>(v, "struct HouseEscrow",
        required("id", &HouseEscrow::id, number),
        required("house_id", &HouseEscrow::house_id, u32),
        required("amount", &HouseEscrow::amount, number),
        required("status", &HouseEscrow::status, enumeration<HouseEscrowStatus>(escrow_status_names)),
        required("reason", &HouseEscrow::reason, reason_code));
}

// The four nullable fields must be present even when they hold nothing: null reads as absent, a
// left out member is refused. None of them is tied to `kind` or `status` here.
std::expected<HouseOperation, Error> read_operation(const Value& v) {
    return house_record<HouseOperation>(v, "struct HouseOperation",
        required("id", &HouseOperation::id, number),
        required("house_id", &HouseOperation::house_id, u32),
        required("kind", &HouseOperation::kind, enumeration<HouseOperationKind>(operation_kind_names)),
        required("status", &HouseOperation::status, enumeration<HouseOwnOperationStatus>(own_status_names)),
        required("role", &HouseOperation::role, enumeration<HouseOperationRole>(role_names)),
        nullable("recipient", &HouseOperation::recipient, record_of<HouseIdentity>),
        nullable("price", &HouseOperation::price, number),
        nullable("execute_after", &HouseOperation::execute_after, number),
        nullable("effective_at", &HouseOperation::effective_at, number));
}

// All six fields have the same type, so two swapped lines would still compile and quietly cross
// the values of an array; keep the order when editing.
std::expected<HouseCapacity, Error> read_capacity(const Value& v) {
    return house_record<HouseCapacity>(v, "struct HouseCapacity",
        required("normal_owned", &HouseCapacity::normal_owned, u32),
        required("guildhall_owned", &HouseCapacity::guildhall_owned, u32),
        required("normal_pending", &HouseCapacity::normal_pending, u32),
        required("guildhall_pending", &HouseCapacity::guildhall_pending, u32),
        required("normal_limit", &HouseCapacity::normal_limit, u32),
        required("guildhall_limit", &HouseCapacity::guildhall_limit, u32));
}

// `total_gold` alone uses the full unsigned range, because it is a sum of two house numbers:
// spendable and reserved may each reach 2^63 - 1, and together 2^64 - 2, which a signed 64-bit
// number cannot hold.
std::expected<HouseOwn, Error> read_own(const Value& v) {
    return house_record<HouseOwn>(v, "struct HouseOwn",
        required("spendable_gold", &HouseOwn::spendable_gold, number),
        required("reserved_gold", &HouseOwn::reserved_gold, number),
        required("total_gold", &HouseOwn::total_gold, decimal_u64),
        nullable("leading_maximum", &HouseOwn::leading_maximum, number),
        required("escrows", &HouseOwn::escrows, readers::list_of(read_escrow)),
        required("operations", &HouseOwn::operations, readers::list_of(read_operation)),
        required("capacity", &HouseOwn::capacity, read_capacity));
}

// Reads the flag and the reason independently; that exactly one of the two speaks is checked in
// `valid_state`.
std::expected<HousePermission, Error> read_permission(const Value& v) {
    return house_record<HousePermission>(v, "struct HousePermission",
        required("enabled", &HousePermission::enabled, flag),
        nullable("reason", &HousePermission::reason, any_text));
}

// `valid_state` names the same permissions one by one, so an action added here needs a place in
// its loop too, or its reason goes unchecked.
std::expected<HouseActions, Error> read_actions(const Value& v) {
    return house_record<HouseActions>(v, "struct HouseActions",
        required("bid", &HouseActions::bid, read_permission),
        required("propose_transfer", &HouseActions::propose_transfer, read_permission),
        required("accept_transfer", &HouseActions::accept_transfer, read_permission),
        required("reject_transfer", &HouseActions::reject_transfer, read_permission),
        required("cancel_transfer", &HouseActions::cancel_transfer, read_permission),
        required("leave", &HouseActions::leave, read_permission),
        required("keep", &HouseActions::keep, read_permission));
}

std::expected<HouseNotice, Error> read_notice(const Value& v) {
    return house_record<HouseNotice>(v, "struct HouseNotice",
        required("code", &HouseNotice::code, reason_code),
        required("message", &HouseNotice::message, display));
}

// A preview item: exactly [id, count].
std::expected<HouseItem, Error> read_item(const Value& v) {
    // The size is tested before the elements are touched, so [2148, 1] reads and [2148] is refused
    // without indexing past the end. An id below 100 still passes here; `valid_tile` and
    // `HousePreviewScene::make` turn it away.
    const auto* a = v.as_array();
    if (!a) return std::unexpected(Error("invalid type, expected a tuple of size 2"));
    if (a->size() != 2) return std::unexpected(Error("invalid length, expected a tuple of size 2"));
    return HouseItem{KEMU_TRY(u16((*a)[0])), KEMU_TRY(u8((*a)[1]))};
}

// A catalogue or listing chunk: its version or snapshot (`first`, named `first_name`), its place among the parts
// and its rows.
template <class Chunk, class First, class ReadFirst, class ReadRow>
std::expected<Chunk, Error> read_chunk(const Value& v, std::string_view what, std::string_view first_name,
                                       First Chunk::*first, ReadFirst read_first, ReadRow read_row) {
    // `first` is a pointer to member, which lets one table serve two chunk types whose leading
    // field differs in both name and type. Any chunk type used here needs members called part,
    // parts, total and rows.
    return house_record<Chunk>(v, what,
        required(first_name, first, read_first),
        required("part", &Chunk::part, u32),
        required("parts", &Chunk::parts, u32),
        required("total", &Chunk::total, u32),
        required("rows", &Chunk::rows, readers::list_of(read_row)));
}

// Writes an optional record as null or its object.
template <class T>
std::expected<Value, Error> optional_record(const std::optional<T>& r) {
    // Absence is written as an explicit null and not by dropping the member, because the reader of
    // the same field is `nullable` and insists on finding it.
    if (!r) return Value::null();
    return r->serialize();
}

}  // namespace

// ---- Characters and quotes

std::expected<HouseIdentity, Error> HouseIdentity::deserialize(const Value& v) {
    return house_record<HouseIdentity>(v, "struct HouseIdentity",
        required("id", &HouseIdentity::id, u32),
        required("name", &HouseIdentity::name, display));
}

// A 32-bit id goes out as a JSON integer, while house numbers go out as decimal strings; the
// readers of each kind expect just that form. The name is written as it stands, without the
// display text rules.
std::expected<Value, Error> HouseIdentity::serialize() const {
    return Value::object(json::Object{}.set("id", Value::integer(id)).set("name", Value::text(name)));
}

// Any of the amounts may be null on its own, yet an empty object is refused, since each member has
// to be there. Null and "0" stay different: one means no amount, the other an amount of zero.
std::expected<HouseCost, Error> HouseCost::deserialize(const Value& v) {
    return house_record<HouseCost>(v, "struct HouseCost",
        nullable("maximum", &HouseCost::maximum, number),
        nullable("reserved_delta", &HouseCost::reserved_delta, number),
        nullable("first_rent", &HouseCost::first_rent, number),
        nullable("spendable_gold", &HouseCost::spendable_gold, number),
        nullable("transfer_amount", &HouseCost::transfer_amount, number));
}

// An absent amount becomes null and a negative one fails the whole record, so no partly written
// cost comes out.
std::expected<Value, Error> HouseCost::serialize() const {
    return Value::object(json::Object{}
                             .set("maximum", KEMU_TRY(write_house_number(maximum)))
                             .set("reserved_delta", KEMU_TRY(write_house_number(reserved_delta)))
                             .set("first_rent", KEMU_TRY(write_house_number(first_rent)))
                             .set("spendable_gold", KEMU_TRY(write_house_number(spendable_gold)))
                             .set("transfer_amount", KEMU_TRY(write_house_number(transfer_amount))));
}

// `quote_id` is read as plain text here. The token rule meets it only when the id moves into a
// `HouseMutation`, whose `valid` and `deserialize` both apply it, so a quote can parse and still
// not be usable for a request.
std::expected<HouseQuote, Error> HouseQuote::deserialize(const Value& v) {
    return house_record<HouseQuote>(v, "struct HouseQuote",
        required("house_id", &HouseQuote::house_id, u32),
        required("generation", &HouseQuote::generation, number),
        required("revision", &HouseQuote::revision, number),
        required("action", &HouseQuote::action, record_of<HouseAction>),
        nullable("quote_id", &HouseQuote::quote_id, any_text),
        required("eligible", &HouseQuote::eligible, flag),
        nullable("reason", &HouseQuote::reason, any_text),
        required("cost", &HouseQuote::cost, record_of<HouseCost>),
        required("server_now", &HouseQuote::server_now, number),
        required("quote_expires_at", &HouseQuote::quote_expires_at, number),
        nullable("duration_hours", &HouseQuote::duration_hours, u8),
        nullable("estimated_deadline", &HouseQuote::estimated_deadline, number),
        nullable("deadline", &HouseQuote::deadline, number),
        nullable("recipient", &HouseQuote::recipient, record_of<HouseIdentity>));
}

// Writes every member that `deserialize` asks for, absent ones as null, so that what is written
// can be read again. Fails as a whole when a number is negative or when the action or the cost
// cannot be written.
std::expected<Value, Error> HouseQuote::serialize() const {
    const auto optional_text = [](const std::optional<std::string>& s) { return s ? Value::text(*s) : Value::null(); };
    return Value::object(json::Object{}
                             .set("house_id", Value::integer(house_id))
                             .set("generation", KEMU_TRY(write_house_number(generation)))
                             .set("revision", KEMU_TRY(write_house_number(revision)))
                             .set("action", KEMU_TRY(action.serialize()))
                             .set("quote_id", optional_text(quote_id))
                             .set("eligible", Value::boolean(eligible))
                             .set("reason", optional_text(reason))
                             .set("cost", KEMU_TRY(cost.serialize()))
                             .set("server_now", KEMU_TRY(write_house_number(server_now)))
                             .set("quote_expires_at", KEMU_TRY(write_house_number(quote_expires_at)))
                             .set("duration_hours", duration_hours ? Value::integer(*duration_hours) : Value::null())
                             .set("estimated_deadline", KEMU_TRY(write_house_number(estimated_deadline)))
                             .set("deadline", KEMU_TRY(write_house_number(deadline)))
                             .set("recipient", KEMU_TRY(optional_record(recipient))));
}

// ---- Catalogue and listing

std::expected<HouseEntry, Error> HouseEntry::deserialize(const Value& v) {
    // Any 8-bit z reads here; the limit of 15 is kept by `HouseCatalogRow::valid`, which owns the
    // entrance.
    return house_record<HouseEntry>(v, "struct HouseEntry",
        required("x", &HouseEntry::x, u16),
        required("y", &HouseEntry::y, u16),
        required("z", &HouseEntry::z, u8));
}

// `entry` has to stay last: a short array loses elements from its end, so with 12 elements it is
// the entrance that is absent, while 11 would cut into a nullable field and are refused. Both
// reasons are read as plain text and judged in `valid`.
std::expected<HouseCatalogRow, Error> HouseCatalogRow::deserialize(const Value& v) {
    // The entrance came later: an array of 12 elements still reads.
    return house_record_shortened<HouseCatalogRow>(v, "struct HouseCatalogRow", 12,
        required("id", &HouseCatalogRow::id, u32),
        required("name", &HouseCatalogRow::name, display),
        required("town_id", &HouseCatalogRow::town_id, u32),
        required("town", &HouseCatalogRow::town, display),
        required("rent", &HouseCatalogRow::rent, number),
        required("size", &HouseCatalogRow::size, u32),
        required("guildhall", &HouseCatalogRow::guildhall, flag),
        nullable("beds", &HouseCatalogRow::beds, u32),
        nullable("bed_reason", &HouseCatalogRow::bed_reason, any_text),
        required("preview_version", &HouseCatalogRow::preview_version, any_text),
        required("preview_available", &HouseCatalogRow::preview_available, flag),
        nullable("preview_reason", &HouseCatalogRow::preview_reason, any_text),
        optional("entry", &HouseCatalogRow::entry, record_of<HouseEntry>));
}

// Absent reasons and an absent entrance pass. An entrance on z 15 is accepted and one on z 16 is
// not, the same range `valid_floors` allows for floors.
bool HouseCatalogRow::valid() const {
    return valid_reason(bed_reason) && valid_reason(preview_reason) && (!entry || entry->z <= 15);
}

// Reads the fields alone; a duration of 0 hours or a deadline before the start gets through and is
// left to `valid`.
std::expected<HouseAuction, Error> HouseAuction::deserialize(const Value& v) {
    return house_record<HouseAuction>(v, "struct HouseAuction",
        required("leader", &HouseAuction::leader, record_of<HouseIdentity>),
        required("standing_price", &HouseAuction::standing_price, number),
        required("duration_hours", &HouseAuction::duration_hours, u8),
        required("started_at", &HouseAuction::started_at, number),
        required("deadline", &HouseAuction::deadline, number));
}

// The comparison is strict, so an auction that starts and ends at the same time fails. The
// duration is checked for its range only and is not compared with the span between the two times.
bool HouseAuction::valid() const { return duration_hours >= 1 && duration_hours <= 24 && started_at < deadline; }

// Owner, auction and operation status are independent of each other: each may be null, and no
// combination is refused at this point.
std::expected<HouseListRow, Error> HouseListRow::deserialize(const Value& v) {
    return house_record<HouseListRow>(v, "struct HouseListRow",
        required("id", &HouseListRow::id, u32),
        required("generation", &HouseListRow::generation, number),
        required("revision", &HouseListRow::revision, number),
        nullable("owner", &HouseListRow::owner, record_of<HouseIdentity>),
        nullable("auction", &HouseListRow::auction, record_of<HouseAuction>),
        nullable("operation_status", &HouseListRow::operation_status,
                 enumeration<HouseOperationStatus>(operation_status_names)));
}

// Both chunk readers share `read_chunk` and differ in the leading field: any text under "v" here,
// a house number under "snapshot" in the listing.
std::expected<HouseChunk, Error> HouseChunk::deserialize(const Value& v) {
    return read_chunk<HouseChunk>(v, "struct HouseChunk", "v", &HouseChunk::v, any_text, record_of<HouseCatalogRow>);
}

std::expected<HouseListingChunk, Error> HouseListingChunk::deserialize(const Value& v) {
    return read_chunk<HouseListingChunk>(v, "struct HouseListingChunk", "snapshot", &HouseListingChunk::snapshot, number,
                                         record_of<HouseListRow>);
}

// ---- The state of one house

std::expected<HouseState, Error> HouseState::deserialize(const Value& v) {
    // `own` and `actions` are required even for a house with neither owner nor auction, so an
    // empty list of escrows must be sent as a list and not as null. A state that parses may still
    // contradict itself; run `valid_state` before relying on its sums or permissions.
    return house_record<HouseState>(v, "struct HouseState",
        required("house_id", &HouseState::house_id, u32),
        required("generation", &HouseState::generation, number),
        required("revision", &HouseState::revision, number),
        nullable("owner", &HouseState::owner, record_of<HouseIdentity>),
        nullable("auction", &HouseState::auction, record_of<HouseAuction>),
        required("own", &HouseState::own, read_own),
        required("actions", &HouseState::actions, read_actions),
        nullable("notice", &HouseState::notice, read_notice));
}

// Tests run from cheap to costly and stop at the first failure; the state is not changed. It
// relies on numbers that came through `read_house_number`: a negative amount would turn into a
// huge unsigned one in the casts below.
bool valid_state(const HouseState& state) {
    const HouseOwn& own = state.own;
    // 1. List sizes first: the sums below then stay small.
    if (own.escrows.size() > 4096 || own.operations.size() > 4224) return false;
    // 2. Unique escrow ids whose amounts add up, without wrapping, to the reserved gold.
    std::set<HouseNumber> ids;
    // Unsigned, because the sum of a few large amounts can pass 2^63 - 1 before the comparison
    // with the reserved gold.
    std::uint64_t sum = 0;
    for (const HouseEscrow& e : own.escrows) {
        if (!ids.insert(e.id).second) return false;
        const auto amount = static_cast<std::uint64_t>(e.amount);
        // Compares with the room left instead of adding first, since an unsigned sum would wrap
        // unnoticed. After two amounts of 2^63 - 1 the sum is 2^64 - 2 and the room is 1, so a
        // third amount of 2 is refused here.
        if (amount > UINT64_MAX - sum) return false;
        sum += amount;
    }
    // Without escrows the reserved gold must be 0. Escrows of 300 and 200 need a reserved gold of
    // 500, and with 1000 spendable the total below must be 1500.
    if (sum != static_cast<std::uint64_t>(own.reserved_gold)) return false;
    // 3. Spendable plus reserved is the total (both below 2^63, so the sum cannot wrap).
    if (static_cast<std::uint64_t>(own.spendable_gold) + static_cast<std::uint64_t>(own.reserved_gold) != own.total_gold) {
        return false;
    }
    // 4. The auction, and every permission enabled exactly when it gives no reason.
    if (state.auction && !state.auction->valid()) return false;
    const auto& a = state.actions;
    for (const HousePermission* p : {&a.bid, &a.propose_transfer, &a.accept_transfer, &a.reject_transfer,
                                     &a.cancel_transfer, &a.leave, &a.keep}) {
        // An empty reason counts as present and fails here, as a reason code has at least one
        // byte.
        if (p->reason && !valid_code(*p->reason)) return false;
        // Both sides are flags, so equal means contradiction: enabled with a reason (true, true)
        // or disabled without one (false, false).
        if (p->enabled == p->reason.has_value()) return false;
    }
    return true;
}

// `house_id` is null when the error belongs to no particular house; the member itself still has to
// be present.
std::expected<HouseServerError, Error> HouseServerError::deserialize(const Value& v) {
    return house_record<HouseServerError>(v, "struct HouseServerError",
        nullable("house_id", &HouseServerError::house_id, u32),
        required("code", &HouseServerError::code, reason_code),
        required("message", &HouseServerError::message, display));
}

// ---- Previews

std::expected<HouseFloor, Error> HouseFloor::deserialize(const Value& v) {
    // Takes any 16-bit corner and size, even a width of 0; `valid_floors` narrows them, as it
    // needs the neighbouring floors for the order anyway.
    return house_record<HouseFloor>(v, "struct HouseFloor",
        required("z", &HouseFloor::z, u8),
        required("min_x", &HouseFloor::min_x, u16),
        required("min_y", &HouseFloor::min_y, u16),
        required("width", &HouseFloor::width, u16),
        required("height", &HouseFloor::height, u16),
        required("tile_count", &HouseFloor::tile_count, u32));
}

// Only the ground may be null. A tile with nothing on top or below must carry empty lists, since
// null is refused for a required field.
std::expected<HouseTile, Error> HouseTile::deserialize(const Value& v) {
    return house_record<HouseTile>(v, "struct HouseTile",
        required("x", &HouseTile::x, u16),
        required("y", &HouseTile::y, u16),
        required("z", &HouseTile::z, u8),
        nullable("ground", &HouseTile::ground, read_item),
        required("top", &HouseTile::top, readers::list_of(read_item)),
        required("down", &HouseTile::down, readers::list_of(read_item)));
}

// Reads one part alone. Its tiles are not matched with its floors here; that is the work of
// `valid_tile`, given the list of floors.
std::expected<HousePreviewChunk, Error> HousePreviewChunk::deserialize(const Value& v) {
    return house_record<HousePreviewChunk>(v, "struct HousePreviewChunk",
        required("house_id", &HousePreviewChunk::house_id, u32),
        required("v", &HousePreviewChunk::v, any_text),
        required("part", &HousePreviewChunk::part, u32),
        required("parts", &HousePreviewChunk::parts, u32),
        required("total_tiles", &HousePreviewChunk::total_tiles, u32),
        required("floors", &HousePreviewChunk::floors, readers::list_of(record_of<HouseFloor>)),
        required("tiles", &HousePreviewChunk::tiles, readers::list_of(record_of<HouseTile>)));
}

// Later code builds on these bounds: `HousePreviewScene::make` calls this before it places a tile,
// and its `floor` lookup can stop at the first match because no z occurs twice.
bool valid_floors(const std::vector<HouseFloor>& floors) {
    if (floors.empty() || floors.size() > 16) return false;
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const HouseFloor& f = floors[i];
        if (f.z > 15 || f.width < 1 || f.width > 128 || f.height < 1 || f.height > 128) return false;
        // The floor must end inside the 16-bit map. With min_x 65500 a width of 36 reaches x 65535
        // and passes, 37 does not. The room left is at least 1, as min_x is at most 65535, so the
        // subtraction cannot wrap.
        if (f.width > 65536u - f.min_x || f.height > 65536u - f.min_y) return false;
        // A position holds one tile, so a floor of 10 by 8 can announce 80 tiles at most. Fewer
        // are fine, as a floor may have gaps.
        if (f.tile_count > std::uint32_t{f.width} * f.height) return false;
        // Strictly rising z gives both the order and the uniqueness in one comparison with the
        // floor before; the first floor has none to compare with.
        if (i > 0 && f.z <= floors[i - 1].z) return false;
    }
    return true;
}

// Judges one tile by itself: two tiles at the same position both pass here, and
// `HousePreviewScene::make` refuses the second. The floors are taken as given, so they should have
// passed `valid_floors` first.
bool valid_tile(const HouseTile& tile, const std::vector<HouseFloor>& floors) {
    const auto real_item = [](const HouseItem& item) { return item.id >= 100; };
    if (tile.ground && !real_item(*tile.ground)) return false;
    if (!std::ranges::all_of(tile.top, real_item) || !std::ranges::all_of(tile.down, real_item)) return false;
    if (tile.item_count() > 8) return false;
    // The z must match as well as the rectangle, so a tile is not accepted for lying under another
    // floor's area. Each lower bound comes before its subtraction, and with no floors the answer
    // is false.
    return std::ranges::any_of(floors, [&](const HouseFloor& f) {
        return f.z == tile.z && tile.x >= f.min_x && tile.x - f.min_x < f.width && tile.y >= f.min_y &&
               tile.y - f.min_y < f.height;
    });
}

// ---- Mutations and results

bool HouseMutation::valid() const {
    // Zero is a valid generation and revision. Once this holds, the two `write_house_number` calls
    // in `serialize` cannot fail, as a negative number is their only refusal.
    return valid_token(request_id) && valid_token(quote_id) && expected_generation >= 0 && expected_revision >= 0 &&
           action.valid();
}

// The member names must stay the same as in `deserialize`, which refuses a name it does not know:
// a field added only here would make every newly written record unreadable.
std::expected<Value, Error> HouseMutation::serialize() const {
    return Value::object(json::Object{}
                             .set("request_id", Value::text(request_id))
                             .set("house_id", Value::integer(house_id))
                             .set("expected_generation", KEMU_TRY(write_house_number(expected_generation)))
                             .set("expected_revision", KEMU_TRY(write_house_number(expected_revision)))
                             .set("quote_id", Value::text(quote_id))
                             .set("action", KEMU_TRY(action.serialize())));
}

std::expected<HouseMutation, Error> HouseMutation::deserialize(const Value& v) {
    // The journal's own record: a member it does not know means another writer, and is refused.
    auto shape = house_shape("struct HouseMutation");
    // Only this setting departs from the other house records; a name given twice still keeps its
    // later value, and the array form is still taken. Tokens and number ranges are enforced while
    // reading, without a call to `valid`.
    shape.unknown = readers::Unknown::Refuse;
    return readers::record<HouseMutation>(v, shape,
        required("request_id", &HouseMutation::request_id, request_token),
        required("house_id", &HouseMutation::house_id, u32),
        required("expected_generation", &HouseMutation::expected_generation, number),
        required("expected_revision", &HouseMutation::expected_revision, number),
        required("quote_id", &HouseMutation::quote_id, request_token),
        required("action", &HouseMutation::action, record_of<HouseAction>));
}

// A full state is required with every status, "rejected" and "stale" included. The result's own
// generation and revision are not compared with those inside the state, and `valid_state` has to
// be run on that state separately.
std::expected<HouseResult, Error> HouseResult::deserialize(const Value& v) {
    return house_record<HouseResult>(v, "struct HouseResult",
        required("request_id", &HouseResult::request_id, request_token),
        required("status", &HouseResult::status, enumeration<HouseResultStatus>(result_status_names)),
        required("code", &HouseResult::code, reason_code),
        required("message", &HouseResult::message, display),
        required("generation", &HouseResult::generation, number),
        required("revision", &HouseResult::revision, number),
        required("state", &HouseResult::state, record_of<HouseState>));
}

}  // namespace kemu::game::cyclopedia::houses
