/*
 * Writes and reads one character's pending house change as a small JSON object. Writing serializes
 * the mutation and its quote and stops at the first one that refuses. Reading goes from cheap to
 * specific checks: size, JSON, identity, the two inner records, and last whether mutation and
 * quote agree. A failed step returns its text at once, so a caller gets either a consistent pair,
 * nothing pending, or a reason.
 */
#include "client/settings/house_journal.hpp"

#include "game/cyclopedia/json.hpp"

namespace vandel::settings {

namespace {

namespace json = kemu::game::cyclopedia::json;
namespace houses = kemu::game::cyclopedia::houses;

// The terms test: a valid mutation that repeats an eligible quote's id, house, version pair and action.
bool terms_agree(const houses::HouseMutation& m, const houses::HouseQuote& q) {
    // The quote's id is optional, so its presence is tested before it is dereferenced. One
    // differing term is enough to refuse: a quote at revision 7 does not agree with a mutation
    // expecting revision 6.
    return m.valid() && q.eligible && q.quote_id && *q.quote_id == m.quote_id && m.house_id == q.house_id &&
           m.expected_generation == q.generation && m.expected_revision == q.revision && m.action == q.action;
}

}  // namespace

std::expected<std::string, std::string> encode_house_pending(std::string_view world, std::string_view character,
                                                             const std::optional<HousePending>& pending) {
    // Stays null when nothing is pending, so the record still names its world and character. The
    // terms are not compared here; only the reader does that.
    json::Value entry = json::Value::null();
    if (pending) {
        auto mutation = pending->first.serialize();
        if (!mutation) return std::unexpected(mutation.error());
        auto quote = pending->second.serialize();
        if (!quote) return std::unexpected(quote.error());
        entry = json::Value::object(json::Object{}.set("mutation", std::move(*mutation)).set("quote", std::move(*quote)));
    }
    return json::write(json::Value::object(json::Object{}
                                               .set("character", json::Value::text(std::string(character)))
                                               .set("pending", std::move(entry))
                                               .set("version", json::Value::integer(1))
                                               .set("world", json::Value::text(std::string(world)))));
}

std::expected<std::optional<HousePending>, std::string> decode_house_pending(std::string_view text, std::string_view world,
                                                                             std::string_view character) {
    // 1. Size, then JSON (a name written twice keeps its last value).
    if (text.size() > max_house_journal_bytes) return std::unexpected("Oversized house journal");
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(parsed.error());
    const json::Value record = json::keep_last(std::move(*parsed));

    // 2. Exactly the four members, version the integer 1, and this session's world and character.
    const auto* object = record.as_object();
    // A missing member and one that is not text both fail here, without a dereference of a null
    // pointer.
    const auto is_text = [](const json::Value* v, std::string_view want) {
        return v && v->as_text() && *v->as_text() == want;
    };
    // Four distinct members with each of the four names present leaves no room for an unknown one.
    // The null test on the object must stay first, since the other tests go through it.
    if (!object || object->members.size() != 4 || !object->last("pending") ||
        !(object->last("version") && *object->last("version") == json::Value::integer(1)) ||
        !is_text(object->last("world"), world) || !is_text(object->last("character"), character)) {
        return std::unexpected("House journal identity mismatch");
    }

    // 3. Nothing pending, or exactly a mutation and its quote.
    const json::Value& pending = *object->last("pending");
    // Reached only after the identity check, so an empty journal of another character is refused
    // rather than read as nothing pending.
    if (pending.is_null()) return std::optional<HousePending>();
    const auto* entry = pending.as_object();
    if (!entry || entry->members.size() != 2) return std::unexpected("Invalid house journal");
    // Stands in for an absent member, so that the record's own reader judges it and words the
    // refusal.
    const json::Value none = json::Value::null();
    const json::Value* m = entry->last("mutation");
    const json::Value* q = entry->last("quote");
    auto mutation = houses::HouseMutation::deserialize(m ? *m : none);
    if (!mutation) return std::unexpected(mutation.error());
    auto quote = houses::HouseQuote::deserialize(q ? *q : none);
    if (!quote) return std::unexpected(quote.error());

    // 4. The mutation must confirm exactly these terms.
    if (!terms_agree(*mutation, *quote)) return std::unexpected("House journal terms mismatch");
    return std::optional(HousePending{std::move(*mutation), std::move(*quote)});
}

}  // namespace vandel::settings
