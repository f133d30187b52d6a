#include "game/cyclopedia/houses/records.hpp"

#include <array>
#include <set>

#include "base/try.hpp"
#include "game/cyclopedia/houses/record_fields.hpp"
#include "game/cyclopedia/readers.hpp"

namespace kemu::game::cyclopedia::houses {

namespace {

using detail::nullable;
using detail::record;
using detail::required;
using json::Value;
using readers::u16;
using readers::u32;
using readers::u8;

const auto number = [](const Value& v) { return read_house_number(v); };
const auto display = [](const Value& v) { return houses::text(v); };
const auto reason_code = [](const Value& v) { return houses::code(v); };
const auto request_token = [](const Value& v) { return houses::token(v); };
const auto flag = [](const Value& v) { return json::boolean(v); };
const auto any_text = [](const Value& v) { return json::text(v); };

// The reader of an enumeration from its wire name in `names`, or from an object whose only member is that name
// with a null value.
template <class E, std::size_t N>
auto enumeration(const std::array<std::string_view, N>& names) {
    return [&names](const Value& v) -> std::expected<E, Error> {
        const std::string* name = v.as_text();
        if (const auto* object = v.as_object(); object && object->members.size() == 1 && object->members[0].value.is_null()) {
            name = &object->members[0].name;
        }
        if (!name) return std::unexpected(Error("invalid type, expected an enumeration"));
        const auto it = std::ranges::find(names, *name);
        if (it == names.end()) return std::unexpected(Error("unknown variant `" + *name + "`"));
        return static_cast<E>(it - names.begin());
    };
}

constexpr std::array<std::string_view, 4> operation_status_names{"proposed_transfer", "accepted_transfer",
                                                                 "scheduled_leave", "retry_pending"};
constexpr std::array<std::string_view, 2> escrow_status_names{"reserved", "refund_pending"};
constexpr std::array<std::string_view, 2> operation_kind_names{"transfer", "leave"};
constexpr std::array<std::string_view, 8> own_status_names{"proposed",  "accepted",  "scheduled", "retry_pending",
                                                           "completed", "cancelled", "rejected",  "invalidated"};
constexpr std::array<std::string_view, 3> role_names{"seller", "recipient", "owner"};
constexpr std::array<std::string_view, 3> result_status_names{"committed", "rejected", "stale"};

template <class T>
const auto record_of = [](const Value& v) { return T::deserialize(v); };

std::expected<HouseEscrow, Error> read_escrow(const Value& v) {
    static constexpr std::array<std::string_view, 5> names{"id", "house_id", "amount", "status", "reason"};
    const auto f = KEMU_TRY(record(v, names, "HouseEscrow"));
    HouseEscrow e;
    e.id = KEMU_TRY(required(f, names, 0, number));
    e.house_id = KEMU_TRY(required(f, names, 1, u32));
    e.amount = KEMU_TRY(required(f, names, 2, number));
    e.status = KEMU_TRY(required(f, names, 3, enumeration<HouseEscrowStatus>(escrow_status_names)));
    e.reason = KEMU_TRY(required(f, names, 4, reason_code));
    return e;
}

std::expected<HouseOperation, Error> read_operation(const Value& v) {
    static constexpr std::array<std::string_view, 9> names{"id",        "house_id", "kind",          "status",
                                                           "role",      "recipient", "price",        "execute_after",
                                                           "effective_at"};
    const auto f = KEMU_TRY(record(v, names, "HouseOperation"));
    HouseOperation o;
    o.id = KEMU_TRY(required(f, names, 0, number));
    o.house_id = KEMU_TRY(required(f, names, 1, u32));
    o.kind = KEMU_TRY(required(f, names, 2, enumeration<HouseOperationKind>(operation_kind_names)));
    o.status = KEMU_TRY(required(f, names, 3, enumeration<HouseOwnOperationStatus>(own_status_names)));
    o.role = KEMU_TRY(required(f, names, 4, enumeration<HouseOperationRole>(role_names)));
    o.recipient = KEMU_TRY(nullable(f, names, 5, record_of<HouseIdentity>));
    o.price = KEMU_TRY(nullable(f, names, 6, number));
    o.execute_after = KEMU_TRY(nullable(f, names, 7, number));
    o.effective_at = KEMU_TRY(nullable(f, names, 8, number));
    return o;
}

std::expected<HouseCapacity, Error> read_capacity(const Value& v) {
    static constexpr std::array<std::string_view, 6> names{"normal_owned",     "guildhall_owned", "normal_pending",
                                                           "guildhall_pending", "normal_limit",    "guildhall_limit"};
    const auto f = KEMU_TRY(record(v, names, "HouseCapacity"));
    HouseCapacity c;
    std::uint32_t* slots[] = {&c.normal_owned,      &c.guildhall_owned, &c.normal_pending,
                              &c.guildhall_pending, &c.normal_limit,    &c.guildhall_limit};
    for (std::size_t i = 0; i < names.size(); ++i) *slots[i] = KEMU_TRY(required(f, names, i, u32));
    return c;
}

std::expected<HouseOwn, Error> read_own(const Value& v) {
    static constexpr std::array<std::string_view, 7> names{"spendable_gold", "reserved_gold", "total_gold",
                                                           "leading_maximum", "escrows",      "operations", "capacity"};
    const auto f = KEMU_TRY(record(v, names, "HouseOwn"));
    HouseOwn o;
    o.spendable_gold = KEMU_TRY(required(f, names, 0, number));
    o.reserved_gold = KEMU_TRY(required(f, names, 1, number));
    o.total_gold = KEMU_TRY(required(f, names, 2, decimal_u64));
    o.leading_maximum = KEMU_TRY(nullable(f, names, 3, number));
    o.escrows = KEMU_TRY(required(f, names, 4, readers::list_of(read_escrow)));
    o.operations = KEMU_TRY(required(f, names, 5, readers::list_of(read_operation)));
    o.capacity = KEMU_TRY(required(f, names, 6, read_capacity));
    return o;
}

std::expected<HousePermission, Error> read_permission(const Value& v) {
    static constexpr std::array<std::string_view, 2> names{"enabled", "reason"};
    const auto f = KEMU_TRY(record(v, names, "HousePermission"));
    HousePermission p;
    p.enabled = KEMU_TRY(required(f, names, 0, flag));
    p.reason = KEMU_TRY(nullable(f, names, 1, any_text));
    return p;
}

std::expected<HouseActions, Error> read_actions(const Value& v) {
    static constexpr std::array<std::string_view, 7> names{"bid",         "propose_transfer", "accept_transfer",
                                                           "reject_transfer", "cancel_transfer", "leave", "keep"};
    const auto f = KEMU_TRY(record(v, names, "HouseActions"));
    HouseActions a;
    HousePermission* slots[] = {&a.bid,           &a.propose_transfer, &a.accept_transfer, &a.reject_transfer,
                                &a.cancel_transfer, &a.leave,          &a.keep};
    for (std::size_t i = 0; i < names.size(); ++i) *slots[i] = KEMU_TRY(required(f, names, i, read_permission));
    return a;
}

std::expected<HouseNotice, Error> read_notice(const Value& v) {
    static constexpr std::array<std::string_view, 2> names{"code", "message"};
    const auto f = KEMU_TRY(record(v, names, "HouseNotice"));
    HouseNotice n;
    n.code = KEMU_TRY(required(f, names, 0, reason_code));
    n.message = KEMU_TRY(required(f, names, 1, display));
    return n;
}

// A preview item: exactly [id, count].
std::expected<HouseItem, Error> read_item(const Value& v) {
    const auto* a = v.as_array();
    if (!a) return std::unexpected(Error("invalid type, expected a tuple of size 2"));
    if (a->size() != 2) return std::unexpected(Error("invalid length, expected a tuple of size 2"));
    return HouseItem{KEMU_TRY(u16((*a)[0])), KEMU_TRY(u8((*a)[1]))};
}

// A catalogue or listing chunk: its version or snapshot (into `first`), its place among the parts and its rows.
template <class Chunk, class First, class ReadFirst, class ReadRow>
std::expected<Chunk, Error> read_chunk(const Value& v, const std::array<std::string_view, 5>& names, std::string_view type,
                                       First Chunk::*first, ReadFirst read_first, ReadRow read_row) {
    const auto f = KEMU_TRY(record(v, names, type));
    Chunk c;
    c.*first = KEMU_TRY(required(f, names, 0, read_first));
    c.part = KEMU_TRY(required(f, names, 1, u32));
    c.parts = KEMU_TRY(required(f, names, 2, u32));
    c.total = KEMU_TRY(required(f, names, 3, u32));
    c.rows = KEMU_TRY(required(f, names, 4, readers::list_of(read_row)));
    return c;
}

// Writes an optional record as null or its object.
template <class T>
std::expected<Value, Error> optional_record(const std::optional<T>& r) {
    if (!r) return Value::null();
    return r->serialize();
}

}  // namespace

// ---- Characters and quotes

std::expected<HouseIdentity, Error> HouseIdentity::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 2> names{"id", "name"};
    const auto f = KEMU_TRY(record(v, names, "HouseIdentity"));
    return HouseIdentity{KEMU_TRY(required(f, names, 0, u32)), KEMU_TRY(required(f, names, 1, display))};
}

std::expected<Value, Error> HouseIdentity::serialize() const {
    return Value::object(json::Object{}.set("id", Value::integer(id)).set("name", Value::text(name)));
}

std::expected<HouseCost, Error> HouseCost::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 5> names{"maximum", "reserved_delta", "first_rent", "spendable_gold",
                                                           "transfer_amount"};
    const auto f = KEMU_TRY(record(v, names, "HouseCost"));
    HouseCost c;
    c.maximum = KEMU_TRY(nullable(f, names, 0, number));
    c.reserved_delta = KEMU_TRY(nullable(f, names, 1, number));
    c.first_rent = KEMU_TRY(nullable(f, names, 2, number));
    c.spendable_gold = KEMU_TRY(nullable(f, names, 3, number));
    c.transfer_amount = KEMU_TRY(nullable(f, names, 4, number));
    return c;
}

std::expected<Value, Error> HouseCost::serialize() const {
    return Value::object(json::Object{}
                             .set("maximum", KEMU_TRY(write_house_number(maximum)))
                             .set("reserved_delta", KEMU_TRY(write_house_number(reserved_delta)))
                             .set("first_rent", KEMU_TRY(write_house_number(first_rent)))
                             .set("spendable_gold", KEMU_TRY(write_house_number(spendable_gold)))
                             .set("transfer_amount", KEMU_TRY(write_house_number(transfer_amount))));
}

std::expected<HouseQuote, Error> HouseQuote::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 14> names{
        "house_id", "generation",       "revision",       "action",   "quote_id", "eligible",         "reason",
        "cost",     "server_now",       "quote_expires_at", "duration_hours", "estimated_deadline", "deadline",
        "recipient"};
    const auto f = KEMU_TRY(record(v, names, "HouseQuote"));
    HouseQuote q;
    q.house_id = KEMU_TRY(required(f, names, 0, u32));
    q.generation = KEMU_TRY(required(f, names, 1, number));
    q.revision = KEMU_TRY(required(f, names, 2, number));
    q.action = KEMU_TRY(required(f, names, 3, record_of<HouseAction>));
    q.quote_id = KEMU_TRY(nullable(f, names, 4, any_text));
    q.eligible = KEMU_TRY(required(f, names, 5, flag));
    q.reason = KEMU_TRY(nullable(f, names, 6, any_text));
    q.cost = KEMU_TRY(required(f, names, 7, record_of<HouseCost>));
    q.server_now = KEMU_TRY(required(f, names, 8, number));
    q.quote_expires_at = KEMU_TRY(required(f, names, 9, number));
    q.duration_hours = KEMU_TRY(nullable(f, names, 10, u8));
    q.estimated_deadline = KEMU_TRY(nullable(f, names, 11, number));
    q.deadline = KEMU_TRY(nullable(f, names, 12, number));
    q.recipient = KEMU_TRY(nullable(f, names, 13, record_of<HouseIdentity>));
    return q;
}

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
    static constexpr std::array<std::string_view, 3> names{"x", "y", "z"};
    const auto f = KEMU_TRY(record(v, names, "HouseEntry"));
    return HouseEntry{KEMU_TRY(required(f, names, 0, u16)), KEMU_TRY(required(f, names, 1, u16)),
                      KEMU_TRY(required(f, names, 2, u8))};
}

std::expected<HouseCatalogRow, Error> HouseCatalogRow::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 13> names{
        "id",   "name",       "town_id",         "town",              "rent",           "size", "guildhall",
        "beds", "bed_reason", "preview_version", "preview_available", "preview_reason", "entry"};
    const auto f = KEMU_TRY(record(v, names, "HouseCatalogRow", 12));
    HouseCatalogRow r;
    r.id = KEMU_TRY(required(f, names, 0, u32));
    r.name = KEMU_TRY(required(f, names, 1, display));
    r.town_id = KEMU_TRY(required(f, names, 2, u32));
    r.town = KEMU_TRY(required(f, names, 3, display));
    r.rent = KEMU_TRY(required(f, names, 4, number));
    r.size = KEMU_TRY(required(f, names, 5, u32));
    r.guildhall = KEMU_TRY(required(f, names, 6, flag));
    r.beds = KEMU_TRY(nullable(f, names, 7, u32));
    r.bed_reason = KEMU_TRY(nullable(f, names, 8, any_text));
    r.preview_version = KEMU_TRY(required(f, names, 9, any_text));
    r.preview_available = KEMU_TRY(required(f, names, 10, flag));
    r.preview_reason = KEMU_TRY(nullable(f, names, 11, any_text));
    r.entry = KEMU_TRY(f.optional(12, record_of<HouseEntry>));
    return r;
}

bool HouseCatalogRow::valid() const {
    return valid_reason(bed_reason) && valid_reason(preview_reason) && (!entry || entry->z <= 15);
}

std::expected<HouseAuction, Error> HouseAuction::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 5> names{"leader", "standing_price", "duration_hours", "started_at",
                                                           "deadline"};
    const auto f = KEMU_TRY(record(v, names, "HouseAuction"));
    HouseAuction a;
    a.leader = KEMU_TRY(required(f, names, 0, record_of<HouseIdentity>));
    a.standing_price = KEMU_TRY(required(f, names, 1, number));
    a.duration_hours = KEMU_TRY(required(f, names, 2, u8));
    a.started_at = KEMU_TRY(required(f, names, 3, number));
    a.deadline = KEMU_TRY(required(f, names, 4, number));
    return a;
}

bool HouseAuction::valid() const { return duration_hours >= 1 && duration_hours <= 24 && started_at < deadline; }

std::expected<HouseListRow, Error> HouseListRow::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 6> names{"id", "generation", "revision", "owner", "auction",
                                                           "operation_status"};
    const auto f = KEMU_TRY(record(v, names, "HouseListRow"));
    HouseListRow r;
    r.id = KEMU_TRY(required(f, names, 0, u32));
    r.generation = KEMU_TRY(required(f, names, 1, number));
    r.revision = KEMU_TRY(required(f, names, 2, number));
    r.owner = KEMU_TRY(nullable(f, names, 3, record_of<HouseIdentity>));
    r.auction = KEMU_TRY(nullable(f, names, 4, record_of<HouseAuction>));
    r.operation_status = KEMU_TRY(nullable(f, names, 5, enumeration<HouseOperationStatus>(operation_status_names)));
    return r;
}

std::expected<HouseChunk, Error> HouseChunk::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 5> names{"v", "part", "parts", "total", "rows"};
    return read_chunk<HouseChunk>(v, names, "HouseChunk", &HouseChunk::v, any_text, record_of<HouseCatalogRow>);
}

std::expected<HouseListingChunk, Error> HouseListingChunk::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 5> names{"snapshot", "part", "parts", "total", "rows"};
    return read_chunk<HouseListingChunk>(v, names, "HouseListingChunk", &HouseListingChunk::snapshot, number,
                                         record_of<HouseListRow>);
}

// ---- The state of one house

std::expected<HouseState, Error> HouseState::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 8> names{"house_id", "generation", "revision", "owner",
                                                           "auction",  "own",        "actions",  "notice"};
    const auto f = KEMU_TRY(record(v, names, "HouseState"));
    HouseState s;
    s.house_id = KEMU_TRY(required(f, names, 0, u32));
    s.generation = KEMU_TRY(required(f, names, 1, number));
    s.revision = KEMU_TRY(required(f, names, 2, number));
    s.owner = KEMU_TRY(nullable(f, names, 3, record_of<HouseIdentity>));
    s.auction = KEMU_TRY(nullable(f, names, 4, record_of<HouseAuction>));
    s.own = KEMU_TRY(required(f, names, 5, read_own));
    s.actions = KEMU_TRY(required(f, names, 6, read_actions));
    s.notice = KEMU_TRY(nullable(f, names, 7, read_notice));
    return s;
}

bool valid_state(const HouseState& state) {
    const HouseOwn& own = state.own;
    // 1. List sizes first: the sums below then stay small.
    if (own.escrows.size() > 4096 || own.operations.size() > 4224) return false;
    // 2. Unique escrow ids whose amounts add up, without wrapping, to the reserved gold.
    std::set<HouseNumber> ids;
    std::uint64_t sum = 0;
    for (const HouseEscrow& e : own.escrows) {
        if (!ids.insert(e.id).second) return false;
        const auto amount = static_cast<std::uint64_t>(e.amount);
        if (amount > UINT64_MAX - sum) return false;
        sum += amount;
    }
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
        if (p->reason && !valid_code(*p->reason)) return false;
        if (p->enabled == p->reason.has_value()) return false;
    }
    return true;
}

std::expected<HouseServerError, Error> HouseServerError::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 3> names{"house_id", "code", "message"};
    const auto f = KEMU_TRY(record(v, names, "HouseServerError"));
    HouseServerError e;
    e.house_id = KEMU_TRY(nullable(f, names, 0, u32));
    e.code = KEMU_TRY(required(f, names, 1, reason_code));
    e.message = KEMU_TRY(required(f, names, 2, display));
    return e;
}

// ---- Previews

std::expected<HouseFloor, Error> HouseFloor::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 6> names{"z", "min_x", "min_y", "width", "height", "tile_count"};
    const auto f = KEMU_TRY(record(v, names, "HouseFloor"));
    HouseFloor fl;
    fl.z = KEMU_TRY(required(f, names, 0, u8));
    fl.min_x = KEMU_TRY(required(f, names, 1, u16));
    fl.min_y = KEMU_TRY(required(f, names, 2, u16));
    fl.width = KEMU_TRY(required(f, names, 3, u16));
    fl.height = KEMU_TRY(required(f, names, 4, u16));
    fl.tile_count = KEMU_TRY(required(f, names, 5, u32));
    return fl;
}

std::expected<HouseTile, Error> HouseTile::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 6> names{"x", "y", "z", "ground", "top", "down"};
    const auto f = KEMU_TRY(record(v, names, "HouseTile"));
    HouseTile t;
    t.x = KEMU_TRY(required(f, names, 0, u16));
    t.y = KEMU_TRY(required(f, names, 1, u16));
    t.z = KEMU_TRY(required(f, names, 2, u8));
    t.ground = KEMU_TRY(nullable(f, names, 3, read_item));
    t.top = KEMU_TRY(required(f, names, 4, readers::list_of(read_item)));
    t.down = KEMU_TRY(required(f, names, 5, readers::list_of(read_item)));
    return t;
}

std::expected<HousePreviewChunk, Error> HousePreviewChunk::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 7> names{"house_id", "v",      "part", "parts", "total_tiles",
                                                           "floors",   "tiles"};
    const auto f = KEMU_TRY(record(v, names, "HousePreviewChunk"));
    HousePreviewChunk c;
    c.house_id = KEMU_TRY(required(f, names, 0, u32));
    c.v = KEMU_TRY(required(f, names, 1, any_text));
    c.part = KEMU_TRY(required(f, names, 2, u32));
    c.parts = KEMU_TRY(required(f, names, 3, u32));
    c.total_tiles = KEMU_TRY(required(f, names, 4, u32));
    c.floors = KEMU_TRY(required(f, names, 5, readers::list_of(record_of<HouseFloor>)));
    c.tiles = KEMU_TRY(required(f, names, 6, readers::list_of(record_of<HouseTile>)));
    return c;
}

bool valid_floors(const std::vector<HouseFloor>& floors) {
    if (floors.empty() || floors.size() > 16) return false;
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const HouseFloor& f = floors[i];
        if (f.z > 15 || f.width < 1 || f.width > 128 || f.height < 1 || f.height > 128) return false;
        if (f.width > 65536u - f.min_x || f.height > 65536u - f.min_y) return false;
        if (f.tile_count > std::uint32_t{f.width} * f.height) return false;
        if (i > 0 && f.z <= floors[i - 1].z) return false;
    }
    return true;
}

bool valid_tile(const HouseTile& tile, const std::vector<HouseFloor>& floors) {
    const auto real_item = [](const HouseItem& item) { return item.id >= 100; };
    if (tile.ground && !real_item(*tile.ground)) return false;
    if (!std::ranges::all_of(tile.top, real_item) || !std::ranges::all_of(tile.down, real_item)) return false;
    if (tile.item_count() > 8) return false;
    return std::ranges::any_of(floors, [&](const HouseFloor& f) {
        return f.z == tile.z && tile.x >= f.min_x && tile.x - f.min_x < f.width && tile.y >= f.min_y &&
               tile.y - f.min_y < f.height;
    });
}

// ---- Mutations and results

bool HouseMutation::valid() const {
    return valid_token(request_id) && valid_token(quote_id) && expected_generation >= 0 && expected_revision >= 0 &&
           action.valid();
}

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
    static constexpr std::array<std::string_view, 6> names{"request_id",        "house_id", "expected_generation",
                                                           "expected_revision", "quote_id", "action"};
    if (const auto* object = v.as_object()) {
        for (const auto& m : object->members) {
            if (std::ranges::find(names, m.name) == names.end()) {
                return std::unexpected(Error("unknown field `" + m.name + "`"));
            }
        }
    }
    const auto f = KEMU_TRY(record(v, names, "HouseMutation"));
    HouseMutation m;
    m.request_id = KEMU_TRY(required(f, names, 0, request_token));
    m.house_id = KEMU_TRY(required(f, names, 1, u32));
    m.expected_generation = KEMU_TRY(required(f, names, 2, number));
    m.expected_revision = KEMU_TRY(required(f, names, 3, number));
    m.quote_id = KEMU_TRY(required(f, names, 4, request_token));
    m.action = KEMU_TRY(required(f, names, 5, record_of<HouseAction>));
    return m;
}

std::expected<HouseResult, Error> HouseResult::deserialize(const Value& v) {
    static constexpr std::array<std::string_view, 7> names{"request_id", "status",   "code", "message",
                                                           "generation", "revision", "state"};
    const auto f = KEMU_TRY(record(v, names, "HouseResult"));
    HouseResult r;
    r.request_id = KEMU_TRY(required(f, names, 0, request_token));
    r.status = KEMU_TRY(required(f, names, 1, enumeration<HouseResultStatus>(result_status_names)));
    r.code = KEMU_TRY(required(f, names, 2, reason_code));
    r.message = KEMU_TRY(required(f, names, 3, display));
    r.generation = KEMU_TRY(required(f, names, 4, number));
    r.revision = KEMU_TRY(required(f, names, 5, number));
    r.state = KEMU_TRY(required(f, names, 6, record_of<HouseState>));
    return r;
}

}  // namespace kemu::game::cyclopedia::houses
