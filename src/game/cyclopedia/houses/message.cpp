/*
 * Turns the generic JSON value of one answer into a typed house message, or refuses it whole.
 * `parse_house` reads the tag, hands unchanged answers and quotes to their helpers, and lets the
 * record types read the rest. Ranges and cross-member rules are checked after that reading, before
 * the message is built. The text length is stored in the three chunk kinds only, where
 * `HouseMsg::bytes` finds it again for the cache's byte limits.
 */
#include "game/cyclopedia/houses/message.hpp"

#include <algorithm>
#include <string_view>

namespace kemu::game::cyclopedia::houses {

namespace {

using json::Value;

// The unchanged forms: exactly "t", "same" (true) and "v", plus "house_id" for a preview.
std::optional<HouseMsg> unchanged(const json::Object& answer, std::string_view tag) {
    // Only a true `same` will do: `parse_house` comes here whenever the member exists, so `false`
    // is refused too.
    const Value* same = answer.last("same");
    if (!same || *same != Value::boolean(true)) return std::nullopt;
    const std::string* v = answer.last("v") ? answer.last("v")->as_text() : nullptr;
    if (!v) return std::nullopt;
    if (tag == "house_catalog") {
        // `t`, `same` and `v` have each been found, so a count of three leaves room for nothing
        // else.
        if (answer.members.size() != 3) return std::nullopt;
        return HouseMsg{CatalogSame{*v}};
    }
    if (tag != "house_preview" || answer.members.size() != 4) return std::nullopt;
    const Value* id = answer.last("house_id");
    if (!id) return std::nullopt;
    const auto house_id = json::integer<std::uint32_t>(*id);
    if (!house_id) return std::nullopt;
    return HouseMsg{PreviewSame{*house_id, *v}};
}

// The limits every chunk kind shares: at most `limit` rows in all, 1 to 64 parts, this one among them, and no
// more rows here than in all.
bool chunk_fits(std::uint32_t part, std::uint32_t parts, std::uint32_t total, std::size_t rows, std::uint32_t limit) {
    // Parts count from 0, so of three parts the last is 2. An empty list still takes one part:
    // part 0 of 1 with total 0.
    return total <= limit && parts >= 1 && parts <= max_house_parts && part < parts && rows <= total;
}

std::optional<HouseMsg> quote(const Value& value) {
    auto q = HouseQuote::deserialize(value);
    // Reading an action does not apply `valid`, so a bid of 0, for example, is stopped here.
    if (!q || !q->action.valid() || !valid_reason(q->reason)) return std::nullopt;
    // Eligible goes with an id and no reason, not eligible with a reason and no id; every other
    // mix is refused.
    if (q->eligible == q->reason.has_value() || q->quote_id.has_value() != q->eligible) return std::nullopt;
    if (q->quote_id && !valid_token(*q->quote_id)) return std::nullopt;
    if (q->duration_hours && (*q->duration_hours < 1 || *q->duration_hours > 24)) return std::nullopt;
    return HouseMsg{std::move(*q)};
}

}  // namespace

std::uint64_t HouseMsg::bytes() const {
    if (const auto* c = std::get_if<HouseChunk>(&value)) return c->bytes;
    if (const auto* c = std::get_if<HouseListingChunk>(&value)) return c->bytes;
    if (const auto* c = std::get_if<HousePreviewChunk>(&value)) return c->bytes;
    return 0;
}

std::optional<HouseMsg> parse_house(const Value& value, std::size_t bytes) {
    // 1. The tag must be a string; an answer with "same" takes the unchanged path and no other.
    const auto* answer = value.as_object();
    const Value* t = answer ? answer->last("t") : nullptr;
    const std::string* tag = t ? t->as_text() : nullptr;
    if (!tag) return std::nullopt;
    if (answer->last("same")) return unchanged(*answer, *tag);

    // 2. The other kinds by tag.
    if (*tag == "house_error") {
        if (answer->members.size() != 4) return std::nullopt;
        auto e = HouseServerError::deserialize(value);
        // An empty optional does not equal 0, so an error naming no house gets past this test and
        // only a written 0 is refused.
        if (!e || e->house_id == 0u) return std::nullopt;
        return HouseMsg{std::move(*e)};
    }
    if (*tag == "house_state") {
        auto s = HouseState::deserialize(value);
        if (!s || !valid_state(*s)) return std::nullopt;
        return HouseMsg{std::move(*s)};
    }
    if (*tag == "house_quote") return quote(value);
    if (*tag == "house_result") {
        auto r = HouseResult::deserialize(value);
        if (!r || !valid_state(r->state)) return std::nullopt;
        return HouseMsg{std::move(*r)};
    }
    if (*tag == "house_catalog") {
        auto c = HouseChunk::deserialize(value);
        if (!c || !chunk_fits(c->part, c->parts, c->total, c->rows.size(), max_house_rows)) return std::nullopt;
        if (!std::ranges::all_of(c->rows, &HouseCatalogRow::valid)) return std::nullopt;
        c->bytes = bytes;
        return HouseMsg{std::move(*c)};
    }
    if (*tag == "house_list_state") {
        auto c = HouseListingChunk::deserialize(value);
        if (!c || !chunk_fits(c->part, c->parts, c->total, c->rows.size(), max_house_rows)) return std::nullopt;
        for (const auto& row : c->rows) {
            // A row without an auction passes as it is.
            if (row.auction && !row.auction->valid()) return std::nullopt;
        }
        c->bytes = bytes;
        return HouseMsg{std::move(*c)};
    }
    if (*tag == "house_preview") {
        auto c = HousePreviewChunk::deserialize(value);
        if (!c || !chunk_fits(c->part, c->parts, c->total_tiles, c->tiles.size(), max_preview_tiles)) return std::nullopt;
        // The floors come first because `valid_tile` judges each tile against them.
        if (!valid_floors(c->floors)) return std::nullopt;
        for (const auto& tile : c->tiles) {
            if (!valid_tile(tile, c->floors)) return std::nullopt;
        }
        c->bytes = bytes;
        return HouseMsg{std::move(*c)};
    }
    return std::nullopt;
}

}  // namespace kemu::game::cyclopedia::houses
