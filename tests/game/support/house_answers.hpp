#pragma once
// Well-formed house answers as generic JSON values, for tests to change one member of and send through the
// parser or the cache: a catalogue row, a listing row, a state, a quote, a preview chunk.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::houses::test {

inline json::Value parsed(std::string_view text) { return json::keep_last(json::parse(text).value()); }

// The member `name` of an object value, created when missing.
inline json::Value& at(json::Value& v, const std::string& name) {
    auto& o = std::get<json::Object>(v.data);
    for (auto& m : o.members) {
        if (m.name == name) return m.value;
    }
    o.members.push_back({name, json::Value::null()});
    return o.members.back().value;
}
inline void erase(json::Value& v, std::string_view name) {
    std::erase_if(std::get<json::Object>(v.data).members, [&](const json::Member& m) { return m.name == name; });
}

inline json::Value catalog_row(std::uint32_t id) {
    auto v = parsed(R"({"id":0,"name":"Beach Cottage","town_id":1,"town":"Velmora","rent":"1200","size":40,
        "guildhall":false,"beds":2,"bed_reason":null,"preview_version":"p1","preview_available":true,
        "preview_reason":null,"entry":{"x":100,"y":200,"z":7}})");
    at(v, "id") = json::Value::integer(id);
    return v;
}

// A chunk of the catalogue or the listing: its tag, its version member, and the part, parts, total and rows.
inline json::Value chunk(std::string tag, std::string version_name, std::string version, std::uint32_t part,
                         std::uint32_t parts, std::uint32_t total, json::Array rows) {
    auto v = parsed("{}");
    at(v, "t") = json::Value::text(std::move(tag));
    at(v, version_name) = json::Value::text(std::move(version));
    at(v, "part") = json::Value::integer(part);
    at(v, "parts") = json::Value::integer(parts);
    at(v, "total") = json::Value::integer(total);
    at(v, "rows") = json::Value::array(std::move(rows));
    return v;
}

inline json::Value catalog_chunk(std::string_view version, std::uint32_t part, std::uint32_t parts,
                                 std::uint32_t total, json::Array rows) {
    return chunk("house_catalog", "v", std::string(version), part, parts, total, std::move(rows));
}

inline json::Value auction() {
    return parsed(R"({"leader":{"id":9,"name":"Ann"},"standing_price":"500","duration_hours":24,
        "started_at":"1000","deadline":"1001"})");
}

inline json::Value list_row(std::uint32_t id) {
    auto v = parsed(R"({"id":0,"generation":"1","revision":"2","owner":null,"auction":null,"operation_status":null})");
    at(v, "id") = json::Value::integer(id);
    return v;
}

inline json::Value listing_chunk(std::uint64_t snapshot, std::uint32_t part, std::uint32_t parts,
                                 std::uint32_t total, json::Array rows) {
    return chunk("house_list_state", "snapshot", std::to_string(snapshot), part, parts, total, std::move(rows));
}

// A consistent state of house `id`: one escrow of 100 reserved, 50 spendable, every action enabled.
inline json::Value state(std::uint32_t id, std::uint64_t generation = 1, std::uint64_t revision = 1) {
    auto v = parsed(R"({"t":"house_state","house_id":0,"generation":"1","revision":"1","owner":null,"auction":null,
        "own":{"spendable_gold":"50","reserved_gold":"100","total_gold":"150","leading_maximum":null,
               "escrows":[{"id":"1","house_id":3,"amount":"100","status":"reserved","reason":"bid"}],
               "operations":[],
               "capacity":[1,0,0,0,1,1]},
        "actions":{"bid":{"enabled":true,"reason":null},"propose_transfer":{"enabled":true,"reason":null},
                   "accept_transfer":{"enabled":true,"reason":null},"reject_transfer":{"enabled":true,"reason":null},
                   "cancel_transfer":{"enabled":true,"reason":null},"leave":{"enabled":true,"reason":null},
                   "keep":{"enabled":true,"reason":null}},
        "notice":null})");
    at(v, "house_id") = json::Value::integer(id);
    at(v, "generation") = json::Value::text(std::to_string(generation));
    at(v, "revision") = json::Value::text(std::to_string(revision));
    return v;
}

// An eligible bid quote for house `id` made against (generation, revision).
inline json::Value quote(std::uint32_t id, std::uint64_t generation = 1, std::uint64_t revision = 1) {
    auto v = parsed(R"({"t":"house_quote","house_id":0,"generation":"1","revision":"1",
        "action":{"op":"bid","maximum":"5000"},"quote_id":"q-1","eligible":true,"reason":null,
        "cost":{"maximum":"5000","reserved_delta":"5000","first_rent":"1200","spendable_gold":"9000",
                "transfer_amount":null},
        "server_now":"1000","quote_expires_at":"1060","duration_hours":null,"estimated_deadline":null,
        "deadline":"2000","recipient":null})");
    at(v, "house_id") = json::Value::integer(id);
    at(v, "generation") = json::Value::text(std::to_string(generation));
    at(v, "revision") = json::Value::text(std::to_string(revision));
    return v;
}

// One floor (z 7, 4 x 3 tiles from (100, 200)) holding `tiles` tiles, of which this chunk carries `tiles`.
inline json::Value preview_chunk(std::uint32_t house, std::string_view version, std::uint32_t part,
                                 std::uint32_t parts, std::uint32_t total, json::Array tiles,
                                 std::uint32_t tile_count) {
    auto v = parsed(R"({"t":"house_preview","floors":[{"z":7,"min_x":100,"min_y":200,"width":4,"height":3,
        "tile_count":0}]})");
    at(v, "house_id") = json::Value::integer(house);
    at(v, "v") = json::Value::text(std::string(version));
    at(v, "part") = json::Value::integer(part);
    at(v, "parts") = json::Value::integer(parts);
    at(v, "total_tiles") = json::Value::integer(total);
    at(v, "tiles") = json::Value::array(std::move(tiles));
    at(std::get<json::Array>(at(v, "floors").data)[0], "tile_count") = json::Value::integer(tile_count);
    return v;
}

// A tile of the floor above at cell (dx, dy) with a ground and `items` further top items.
inline json::Value tile(std::uint16_t dx, std::uint16_t dy, std::size_t items = 0) {
    json::Array top;
    for (std::size_t i = 0; i < items; ++i) top.push_back(parsed("[1500,1]"));
    auto v = parsed(R"({"z":7,"ground":[102,0],"down":[]})");
    at(v, "x") = json::Value::integer(100 + dx);
    at(v, "y") = json::Value::integer(200 + dy);
    at(v, "top") = json::Value::array(std::move(top));
    return v;
}

}  // namespace kemu::game::cyclopedia::houses::test
