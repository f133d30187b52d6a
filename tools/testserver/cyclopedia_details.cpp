/*
 * Looks up the details of a single item or spell from fixed cases and keeps the skip flag of
 * items. cyclopedia_detail filters the kind, reads the id through id_of, builds the answer and,
 * for "skip", changes the caller's set before the flag is written into that answer. Apart from
 * that set, which the caller owns, nothing is remembered between calls. rat_loot stands alone and
 * reads a binary attack message instead of JSON.
 */
#include "testserver/cyclopedia_details.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using nlohmann::json;

// Merchants of the small world: Marla in the house, Oswin by the stairs (who deals only after his quest).
json offer(std::string_view npc, std::string_view town, std::uint32_t price, bool quest) {
    return json::array({npc, town, price, quest});
}

// Both merchant lists start out empty, so they are present even when a case sets just one. Each
// case adds its own attrs and market, which a new case has to do as well.
std::optional<json> item_detail(std::uint16_t id) {
    json detail{{"t", "item"}, {"id", id}, {"sell_to", json::array()}, {"buy_from", json::array()}};
    switch (id) {
        case ids::short_sword:
            // Attributes are told apart by position, so null holds the place of one the item
            // lacks, and missing ones at the end are left off: the shield sends six entries and
            // the bread a single one.
            detail["attrs"] = json::array({3500, 0, nullptr, "hand", 11, 8, nullptr, nullptr, nullptr, 1});
            detail["sell_to"] = json::array({offer("Marla", "Velka", 25, false), offer("Oswin", "Deepmoor", 30, true)});
            detail["buy_from"] = json::array({offer("Marla", "Velka", 120, false)});
            detail["market"] = json::array({150, 95});
            return detail;
        case ids::wooden_shield:
            detail["attrs"] = json::array({4000, nullptr, nullptr, "hand", nullptr, 14});
            detail["sell_to"] = json::array({offer("Marla", "Velka", 15, false)});
            detail["market"] = json::array({nullptr, 40});
            return detail;
        case ids::bread:
            detail["attrs"] = json::array({50});
            detail["buy_from"] = json::array({offer("Marla", "Velka", 4, false)});
            detail["market"] = json::array({nullptr, nullptr});
            return detail;
        default: return std::nullopt;
    }
}

std::optional<json> spell_detail(std::uint16_t id) {
    json detail{{"t", "spell"}, {"id", id}, {"teachers", json::array()}};
    switch (id) {
        case 3:  // Ash Mend
            detail["cooldown_ms"] = 1500;
            detail["teachers"] = json::array({json::array({"Marla", "Velka", 300, json::array({"Druid", "Sorcerer"})})});
            return detail;
        case 8:  // Conjure Cinder Shard
            detail["cooldown_ms"] = 2000;
            detail["range"] = 4;
            detail["rune"] = json::array({ids::fire_rune, 5, 3});
            return detail;
        // These ids are spelled out instead of falling to the default, so that an unknown spell is
        // refused and does not get a plausible cooldown.
        case 1: case 2: case 4: case 5: case 6: case 7: case 9: case 10:
            detail["cooldown_ms"] = 2000;
            return detail;
        default: return std::nullopt;
    }
}

// Negative numbers, fractions and text are no unsigned numbers and give none. The id is read at 64
// bits and checked before it is narrowed; otherwise 65537 would wrap to 1 and find the wrong
// entry.
std::optional<std::uint16_t> id_of(const json& request) {
    if (!request.contains("id") || !request["id"].is_number_unsigned()) return std::nullopt;
    const auto id = request["id"].get<std::uint64_t>();
    if (id > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(id);
}

}  // namespace

std::optional<json> cyclopedia_detail(std::string_view kind, const json& request, std::set<std::uint16_t>& skipped) {
    if (kind != "item" && kind != "skip" && kind != "spell") return std::nullopt;
    const auto id = id_of(request);
    if (!id) return std::nullopt;
    if (kind == "spell") {
        return spell_detail(*id);
    }
    auto detail = item_detail(*id);
    // An unknown item leaves before the set is touched, so a "skip" request can add only items
    // that have details.
    if (!detail) return std::nullopt;
    if (kind == "skip") {
        // A missing or non-boolean "on" counts as off and clears the flag. Repeating a request
        // changes nothing, since the set holds an id once and erasing an absent one does nothing.
        const bool on = request.contains("on") && request["on"].is_boolean() && request["on"].get<bool>();
        if (on) {
            skipped.insert(*id);
        } else {
            skipped.erase(*id);
        }
    }
    (*detail)["skip"] = skipped.contains(*id);
    return detail;
}

std::optional<Bytes> rat_loot(const Bytes& message, std::uint32_t rat_id) {
    if (message.size() < 5 || message[0] != 0xA1) return std::nullopt;
    // Little-endian: 78 56 34 12 in hex reads as 0x12345678. The top byte is widened to unsigned
    // first, because as a plain int a value of 0x80 or more shifted by 24 would reach the sign
    // bit.
    const std::uint32_t target = message[1] | message[2] << 8 | message[3] << 16 | static_cast<std::uint32_t>(message[4]) << 24;
    if (target != rat_id) return std::nullopt;
    return text_message(0x16, "Loot of a rat: 3 gold coins, a short sword.");
}

}  // namespace kemu::testserver
