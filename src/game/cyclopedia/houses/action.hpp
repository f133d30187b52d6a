#pragma once
// One change the player asks the server to make to a house, as the quote request, the mutation and the journal
// carry it: a JSON object tagged by "op" (or an array whose first element is the "op"), whose other members are
// the variant's own and nothing else. Pure values; any thread.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "game/cyclopedia/houses/numbers.hpp"
#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::houses {

// The kinds' members (HouseAction::Bid and so on).
namespace house_action {
struct Bid {
    HouseNumber maximum = 0;
    // 1 to 24 when present; the client's own bids leave it out.
    std::optional<std::uint8_t> duration_hours;
    bool operator==(const Bid&) const = default;
};
struct ProposeTransfer {
    std::string recipient;
    HouseNumber price = 0;
    HouseNumber execute_after = 0;
    bool operator==(const ProposeTransfer&) const = default;
};
struct AcceptTransfer {
    HouseNumber operation_id = 0;
    bool operator==(const AcceptTransfer&) const = default;
};
struct RejectTransfer {
    HouseNumber operation_id = 0;
    bool operator==(const RejectTransfer&) const = default;
};
struct CancelTransfer {
    HouseNumber operation_id = 0;
    bool operator==(const CancelTransfer&) const = default;
};
struct Leave {
    HouseNumber execute_after = 0;
    bool operator==(const Leave&) const = default;
};
struct Keep {
    HouseNumber operation_id = 0;
    bool operator==(const Keep&) const = default;
};
}  // namespace house_action

struct HouseAction {
    using Bid = house_action::Bid;
    using ProposeTransfer = house_action::ProposeTransfer;
    using AcceptTransfer = house_action::AcceptTransfer;
    using RejectTransfer = house_action::RejectTransfer;
    using CancelTransfer = house_action::CancelTransfer;
    using Leave = house_action::Leave;
    using Keep = house_action::Keep;

    // The seven kinds in their fixed order, 0 to 6 (the controller's action kinds number them the same way).
    std::variant<Bid, ProposeTransfer, AcceptTransfer, RejectTransfer, CancelTransfer, Leave, Keep> value;

    bool operator==(const HouseAction&) const = default;

    // The "op" of the kind: "bid", "propose_transfer", ..., "keep".
    std::string_view op() const;
    // Whether the action may be used and written: a bid of at least 1 with a duration absent or 1 to 24; a
    // transfer to a recipient of 2 to 29 ASCII letters and single inner spaces, with price and time not
    // negative; every other kind with its number not negative. No upper bound, no clock.
    bool valid() const;
    // The object tagged by "op"; fails only on a negative number ("persisted integer overflow").
    std::expected<json::Value, json::Error> serialize() const;
    // An object or an array in the form above; unknown members, an unknown "op", a wrong length refuse it.
    // `valid` is not applied.
    static std::expected<HouseAction, json::Error> deserialize(const json::Value& v);
};

// A transfer recipient's name as `valid` wants it.
bool valid_recipient(std::string_view name);

}  // namespace kemu::game::cyclopedia::houses
