/*
 * Refuses to read charm records: the four deserializers ignore their argument and return one
 * shared error, so callers get a refusal and never a partly filled record.
 */
#include "game/cyclopedia/charms/charms.hpp"

namespace kemu::game::cyclopedia::charms {

namespace {
// Builds a fresh error per call, keeping the wording identical for all four.
json::Error not_read() { return json::Error("charm records are not read by this client"); }
}  // namespace

std::expected<CharmRow, json::Error> CharmRow::deserialize(const json::Value&) { return std::unexpected(not_read()); }
std::expected<CharmState, json::Error> CharmState::deserialize(const json::Value&) { return std::unexpected(not_read()); }
std::expected<CharmQuote, json::Error> CharmQuote::deserialize(const json::Value&) { return std::unexpected(not_read()); }
std::expected<CharmResult, json::Error> CharmResult::deserialize(const json::Value&) { return std::unexpected(not_read()); }

std::optional<json::Value> CharmAction::to_json() const { return std::nullopt; }

}  // namespace kemu::game::cyclopedia::charms
