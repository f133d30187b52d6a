#include "game/cyclopedia/message.hpp"

#include <type_traits>

namespace kemu::game::cyclopedia {

namespace {

std::optional<std::uint8_t> vocation_of(std::uint8_t voc) {
    if (voc == 0) return std::nullopt;
    return voc;
}

// The message of one list answer: `Part` for a piece, `Same` for a confirmation; nothing when it is neither.
template <class Part, class Same, class Row, class Fill>
std::optional<CyclopediaMsg> list_message(ListWire<Row> wire, Fill fill) {
    const std::uint8_t voc = wire.voc;
    auto read = list(std::move(wire));
    if (!read) return std::nullopt;
    if (auto* piece = std::get_if<ListPiece<Row>>(&*read)) {
        Part part;
        static_cast<ListPiece<Row>&>(part) = std::move(*piece);
        fill(part, voc);
        return CyclopediaMsg{std::move(part)};
    }
    Same same;
    static_cast<ListSame&>(same) = std::get<ListSame>(std::move(*read));
    fill(same, voc);
    return CyclopediaMsg{std::move(same)};
}

const auto nothing_more = [](auto&, std::uint8_t) {};

// Each answer variant becomes its message kind.
struct ToMessage {
    std::optional<CyclopediaMsg> operator()(ListWire<charms::CharmRow>& w) const {
        return list_message<CharmsPart, CharmsSame>(std::move(w), nothing_more);
    }
    std::optional<CyclopediaMsg> operator()(ListWire<ItemRow>& w) const {
        return list_message<ItemsPart, ItemsSame>(std::move(w), [](auto& m, std::uint8_t voc) { m.vocation = vocation_of(voc); });
    }
    std::optional<CyclopediaMsg> operator()(ListWire<SpellRow>& w) const {
        return list_message<SpellsPart, SpellsSame>(std::move(w), nothing_more);
    }
    std::optional<CyclopediaMsg> operator()(BestiaryWire& w) const {
        Thresholds thresholds = std::move(w.thresholds);
        return list_message<BestiaryPart, BestiarySame>(std::move(w.list), [&](auto& m, std::uint8_t) {
            if constexpr (std::is_same_v<std::decay_t<decltype(m)>, BestiaryPart>) m.thresholds = std::move(thresholds);
        });
    }
    // Progress, kills, the charm records and the details become their kinds as they are.
    template <class Record>
    std::optional<CyclopediaMsg> operator()(Record& r) const {
        return CyclopediaMsg{std::move(r)};
    }
};

}  // namespace

std::optional<CyclopediaMsg> parse(std::string_view text) {
    // 1. The size, then one JSON value with nothing but blanks after it.
    if (text.size() > max_text_bytes) return std::nullopt;
    auto value = json::parse(text);
    if (!value) return std::nullopt;
    // 2. An object with a string "t" (the last one, as a reader keeping the last member sees it).
    const auto* object = value->as_object();
    const json::Value* t = object ? object->last("t") : nullptr;
    const std::string* tag = t ? t->as_text() : nullptr;
    if (!tag) return std::nullopt;
    // 3. House answers belong to the houses parser alone.
    if (tag->starts_with("house_")) {
        auto house = houses::parse_house(json::keep_last(std::move(*value)), text.size());
        if (!house) return std::nullopt;
        return CyclopediaMsg{HouseMessage{std::make_shared<const houses::HouseMsg>(std::move(*house))}};
    }
    // 4. Every other answer is read by its tag, and each variant becomes its kind.
    auto wire = read_wire(*value);
    if (!wire) return std::nullopt;
    return std::visit(ToMessage{}, *wire);
}

}  // namespace kemu::game::cyclopedia
