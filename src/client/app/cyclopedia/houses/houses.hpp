#pragma once
// The house controller's state: which house is selected, the journal it has loaded for the character in play,
// the operation it holds, and whether the selected house's state is current. It lives in the cyclopedia's UI
// state (`CyclopediaUi::houses`); the house cache it reads is `CyclopediaCache::houses`. Its ClientApp entries
// (the journal check, the listing and house requests, the world-merge reactions and the per-frame upkeep) live
// beside this file. UI thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "base/clock.hpp"
#include "client/persist/records.hpp"
#include "game/cyclopedia/houses/records.hpp"

namespace vandel::app::cyclopedia::houses {

namespace wire = kemu::game::cyclopedia::houses;

inline constexpr const char* unresolved_notice = "Unresolved operation. Refresh before retrying the same request.";
inline constexpr const char* blocked_notice =
    "Recovery file is unreadable. House changes are blocked to protect pending funds.";

// The form field being edited: 0 bid maximum, 1 recipient, 2 price, 3 date.
enum class HouseFormField : std::uint8_t { Maximum = 0, Recipient = 1, Price = 2, Date = 3 };

// A terms request in flight: what was asked, against which state of which house, and when.
struct HouseTermsRequest {
    wire::HouseAction action;
    wire::HouseNumber generation = 0;
    wire::HouseNumber revision = 0;
    std::uint32_t house_id = 0;
    kemu::base::SteadyTime sent_at{};
};

// The gold a refused bid needs: unknown when it cannot be told.
struct HouseShortfall {
    std::optional<std::uint64_t> gold;
    bool operator==(const HouseShortfall&) const = default;
};

struct HousesUi {
    // Selection, filters and view.
    std::optional<std::uint32_t> selected;
    std::optional<std::uint32_t> town_filter;
    std::uint8_t state_filter = 0;  // 0 all, 1 auctioned, 2 rented, 3 own houses
    std::uint8_t kind_filter = 0;   // 0 all, 1 houses and flats, 2 guildhalls
    std::uint8_t sort = 0;          // 0 name, 1 rent, 2 size, 3 standing
    float list_scroll = 0;
    std::optional<std::uint8_t> preview_floor;
    float preview_pan_x = 0, preview_pan_y = 0;
    float preview_zoom = 1.0f;

    // The form.
    std::string maximum_text;
    std::string recipient_text;
    std::string price_text = "0";
    std::string date_text;
    std::optional<HouseFormField> editing_field;

    // The operation: terms asked, terms held (with their local deadline), the gold a refused bid needs, and
    // the operation sent and not yet resolved with the terms it confirms (restored from the journal), awaited
    // since `mutation_sent_at`.
    std::optional<HouseTermsRequest> terms_request;
    std::optional<wire::HouseQuote> quote;
    std::optional<kemu::base::SteadyTime> quote_deadline;
    std::optional<HouseShortfall> shortfall;
    std::optional<wire::HouseMutation> pending;
    std::optional<wire::HouseQuote> pending_quote;
    std::optional<kemu::base::SteadyTime> mutation_sent_at;
    std::optional<std::string> notice;

    // The character whose journal was loaded last; house changes are blocked while that journal could not
    // be read.
    std::optional<persist::CharacterKey> journal_identity;
    bool blocked = false;
    // A state of the selected house arrived after it was selected and is the one the cache holds.
    bool state_fresh = false;
    // When the selected house's state was asked for; present while the answer is awaited.
    std::optional<kemu::base::SteadyTime> state_requested_at;
    // A listing request waits until no catalogue or listing assembly is open.
    bool listing_deferred = false;
    // A mouse button other than the left one is held: confirming is ignored meanwhile.
    bool secondary_button_held = false;
};

}  // namespace vandel::app::cyclopedia::houses
