/*
 * Turns one cyclopedia question into the bytes the client sends. `to_json` visits the request's
 * variant with Members, which yields the kind's own JSON members or nothing for a refusal, then
 * adds the kind's name under "t" and writes the text; `packet` frames that text. The variant's
 * index links the parts: it picks the name and tells the house kinds, which have a size limit,
 * from the rest. So the order of the alternatives, the names and the house count must change
 * together.
 */
#include "client/net/cyclopedia_request.hpp"

#include <array>

#include <fmt/format.h>

#include "game/cyclopedia/json.hpp"
#include "protocol/live.hpp"

namespace vandel::net {

namespace {

namespace json = kemu::game::cyclopedia::json;
using Value = json::Value;

constexpr std::uint8_t cyclopedia_sub_opcode = 54;

// Revisions and generations travel as digits in a string: a JSON reader that keeps numbers as
// doubles would turn 9007199254740993 into 9007199254740992. An argument of another integer type
// is ambiguous between the two overloads.
Value decimal(std::uint64_t n) { return Value::text(fmt::format("{}", n)); }
Value decimal(std::int64_t n) { return Value::text(fmt::format("{}", n)); }
// An absent value is written as null, so the member is there either way.
Value optional_text(const std::optional<std::string>& v) { return v ? Value::text(*v) : Value::null(); }

// The members of each kind beside "t"; none when the request is refused before it is written.
struct Members {
    std::optional<json::Object> operator()(const CyclopediaRequest::Houses& r) const {
        return json::Object{}.set("v", optional_text(r.v));
    }
    std::optional<json::Object> operator()(const CyclopediaRequest::HousePreview& r) const {
        return json::Object{}.set("house_id", Value::integer(r.house_id)).set("v", optional_text(r.v));
    }
    std::optional<json::Object> operator()(const CyclopediaRequest::HouseState& r) const {
        return json::Object{}.set("house_id", Value::integer(r.house_id));
    }
    std::optional<json::Object> operator()(const CyclopediaRequest::HouseQuote& r) const {
        // Negative counters or invalid terms refuse the quote before anything is serialized, and a
        // failed serialization refuses it too.
        if (r.expected_generation < 0 || r.expected_revision < 0 || !r.action.valid()) return std::nullopt;
        auto action = r.action.serialize();
        if (!action) return std::nullopt;
        return json::Object{}
            .set("house_id", Value::integer(r.house_id))
            .set("expected_generation", decimal(r.expected_generation))
            .set("expected_revision", decimal(r.expected_revision))
            .set("action", std::move(*action));
    }
    std::optional<json::Object> operator()(const CyclopediaRequest::HouseMutate& r) const {
        const auto& m = r.mutation;
        if (!m.valid()) return std::nullopt;
        auto mutation = m.serialize();
        if (!mutation) return std::nullopt;
        // The serialized mutation already is the whole set of members; this relies on `serialize`
        // yielding a JSON object.
        return *mutation->as_object();
    }
    std::optional<json::Object> operator()(const CyclopediaRequest::Items& r) const { return version(r.v); }
    std::optional<json::Object> operator()(const CyclopediaRequest::Item& r) const { return id(r.id); }
    std::optional<json::Object> operator()(const CyclopediaRequest::Skip& r) const {
        return json::Object{}.set("id", Value::integer(r.id)).set("on", Value::boolean(r.on));
    }
    std::optional<json::Object> operator()(const CyclopediaRequest::Spells& r) const { return version(r.v); }
    std::optional<json::Object> operator()(const CyclopediaRequest::Spell& r) const { return id(r.id); }
    std::optional<json::Object> operator()(const CyclopediaRequest::Bestiary& r) const { return version(r.v); }
    std::optional<json::Object> operator()(const CyclopediaRequest::Creature& r) const { return id(r.id); }
    std::optional<json::Object> operator()(const CyclopediaRequest::Charms& r) const { return version(r.v); }
    std::optional<json::Object> operator()(const CyclopediaRequest::CharmQuote& r) const {
        return json::Object{}.set("action", r.action.to_json()).set("expected_revision", decimal(r.expected_revision));
    }
    std::optional<json::Object> operator()(const CyclopediaRequest::CharmMutate& r) const {
        return std::get<json::Object>(r.mutation.to_json().data);
    }

    static json::Object version(const std::string& v) { return json::Object{}.set("v", Value::text(v)); }
    static json::Object id(std::uint16_t n) { return json::Object{}.set("id", Value::integer(n)); }
};

// The house kinds come first.
constexpr std::size_t house_kinds = 5;

}  // namespace

std::string_view CyclopediaRequest::kind_text() const {
    // Indexed by the variant's position: Items is the sixth alternative, index 5, and gives
    // "items".
    static constexpr std::array<std::string_view, 15> texts{
        "houses", "house_preview", "house_state", "house_quote", "house_mutate", "items",       "item",        "skip",
        "spells", "spell",         "bestiary",    "creature",    "charms",       "charm_quote", "charm_mutate"};
    return texts[value.index()];
}

std::string CyclopediaRequest::to_json() const {
    auto members = std::visit(Members{}, value);
    if (!members) return {};
    members->set("t", Value::text(std::string(kind_text())));
    std::string text = json::write(Value::object(std::move(*members)));
    // The limit counts the whole text with "t": a house request of 1024 bytes passes, one of 1025
    // is refused, while an item request of that length is written.
    if (value.index() < house_kinds && text.size() > max_house_request_bytes) return {};
    return text;
}

kemu::protocol::Result<kemu::protocol::Bytes> CyclopediaRequest::packet() const {
    // A named local, because the view passed below points into it and must stay valid during the
    // call.
    const std::string text = to_json();
    return kemu::protocol::live::extended_opcode(
        cyclopedia_sub_opcode, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace vandel::net
