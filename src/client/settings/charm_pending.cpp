/*
 * Turns one character's pending charm mutation into a small JSON object and back. The decoder
 * accepts just the shape the encoder writes, for the same world and character, so a change to the
 * members or the version must be made in both functions.
 */
#include "client/settings/charm_pending.hpp"

#include <algorithm>
#include <array>

#include "game/cyclopedia/json.hpp"

namespace vandel::settings {

namespace json = kemu::game::cyclopedia::json;
using kemu::game::cyclopedia::charms::CharmMutation;

std::string encode_charm_pending(std::string_view world, std::string_view character,
                                 const std::optional<CharmMutation>& mutation) {
    json::Object o;
    o.set("character", json::Value::text(std::string(character)))
        .set("mutation", mutation ? mutation->to_json() : json::Value::null())
        .set("version", json::Value::integer(1))
        .set("world", json::Value::text(std::string(world)));
    return json::write(json::Value::object(std::move(o)));
}

// Three outcomes: an error text, an empty optional for a record that holds no mutation, or the
// mutation itself.
std::expected<std::optional<CharmMutation>, std::string> decode_charm_pending(std::string_view text, std::string_view world,
                                                                              std::string_view character) {
    // 1. The size, before anything is parsed.
    if (text.size() > max_charm_pending_bytes) return std::unexpected(std::string("Oversized pending operation"));
    // 2.-3. One JSON object.
    auto value = json::parse(text);
    if (!value) return std::unexpected(std::move(value).error());
    const auto* object = value->as_object();
    if (!object) return std::unexpected(std::string("Invalid pending operation"));
    // 4. Exactly its four members, and the identity it was written for.
    const auto mismatch = [] { return std::unexpected(std::string("Pending operation identity mismatch")); };
    static constexpr std::array<std::string_view, 4> names{"character", "mutation", "version", "world"};
    // Size and counts work together: character, mutation, version, version has four members, but
    // version counts twice and is refused. The unchecked first() calls below rely on each name
    // being present.
    if (object->members.size() != names.size()) return mismatch();
    for (const auto name : names) {
        if (std::ranges::count(object->members, name, &json::Member::name) != 1) return mismatch();
    }
    const auto* version = std::get_if<json::Integer>(&object->first("version")->data);
    const auto* w = object->first("world")->as_text();
    const auto* c = object->first("character")->as_text();
    // Sign and magnitude are separate, so -1 has magnitude 1 and needs the negative test. Each
    // pointer is tested before it is read.
    if (!version || version->negative || version->magnitude != 1 || !w || *w != world || !c || *c != character) {
        return mismatch();
    }
    // 5. The mutation, strictly.
    const json::Value& mutation = *object->first("mutation");
    if (mutation.is_null()) return std::optional<CharmMutation>();
    auto read = CharmMutation::read(mutation);
    if (!read) return std::unexpected(std::move(read).error());
    return std::optional(std::move(*read));
}

}  // namespace vandel::settings
