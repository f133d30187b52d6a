#pragma once
// The house controller's state: which house is selected, the journal it has loaded for the character in play,
// the operation it holds, and whether the selected house's state is current. It lives in the cyclopedia's UI
// state (`CyclopediaUi::houses`); the house cache it reads is `CyclopediaCache::houses`. UI thread only.
//
// The cyclopedia feature's steps of it (ClientApp's names forward to them), defined beside this file:
// - `ensure_house_journal`: the journal check, which ties the controller to the character in play, taking the
//   journal's lock and loading the journal once; `save_house_pending` writes it (the pending operation, or none).
// - `request_house_listing`: asks for the catalogue and the listing (deferred while either is still arriving;
//   nothing offline); `select_house`: selects a house and asks for its state and preview; `enter_houses`: opening
//   the Houses tab (the journal check, the listing, then the pending operation's or the selected house).
// - `absorb_house_message`: the reaction to one house answer after the cache applied it; `house_upkeep`: every
//   frame, the journal check, the cache's deadlines, the deferred listing, the time-outs and the terms' expiry.
// - `house_action`: the action the form describes for an action kind (0 bid ... 6 keep), when it is valid.
// - The operation flow (flow.cpp): `request_house_terms` asks for an action's terms; `confirm_house_action` confirms
//   the held terms, journaled before they are sent; `retry_house_operation` sends the pending operation again
//   unchanged, and `house_retry_enabled` tells whether it would now; `absorb_house_flow` and `house_flow_upkeep`
//   are the flow's reactions to quotes, results and errors, and its time-outs.
// - `house_notice`: the page's notice line: the controller's notice, else the house's own notice or refund.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/persist/records.hpp"
#include "client/app/cyclopedia/journal.hpp"
#include "client/input_model/focused_field.hpp"
#include "client/settings/house_journal.hpp"
#include "game/cyclopedia/houses/preview_scene.hpp"
#include "game/cyclopedia/houses/records.hpp"
#include "graphics/color.hpp"
#include "ui/strings.hpp"

namespace vandel::app::cyclopedia::houses {

namespace wire = kemu::game::cyclopedia::houses;

inline constexpr const char* unresolved_notice = "Unresolved operation. Refresh before retrying the same request.";
inline constexpr const char* blocked_notice =
    "Recovery file is unreadable. House changes are blocked to protect pending funds.";
inline constexpr const char* journal_in_use_notice =
    "Another client is using this character's houses. House changes are blocked to protect pending funds.";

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

// What the houses list last kept in view: its height and the house selected then.
struct HouseListView {
    float height = 0;
    std::optional<std::uint32_t> selected;
    bool operator==(const HouseListView&) const = default;
};

// The confirm dialog's memo key: its lines (label, value), heading, expiry, wording and the window it centres on.
struct HouseConfirmKey {
    std::vector<std::pair<std::uint16_t, std::string>> lines;
    kemu::ui::strings::Text house = kemu::ui::strings::Text::literal("");
    kemu::ui::strings::Text expires = kemu::ui::strings::Text::literal("");
    std::uint16_t title = 0;
    std::uint16_t button = 0;
    bool danger = false;
    std::optional<kemu::graphics::Rect> anchor;
    bool operator==(const HouseConfirmKey&) const = default;
};

struct HousesUi {
    // Selection, filters and view.
    std::optional<std::uint32_t> selected;
    std::optional<std::uint32_t> town_filter;
    std::uint8_t state_filter = 0;  // 0 all, 1 auctioned, 2 rented, 3 own houses
    std::uint8_t kind_filter = 0;   // 0 all, 1 houses and flats, 2 guildhalls
    std::uint8_t sort = 0;          // 0 name, 1 rent, 2 size, 3 standing
    float list_scroll = 0;
    // The list's height and selection the selected row was last kept whole in view for.
    std::optional<HouseListView> list_kept_for;
    std::optional<std::uint8_t> preview_floor;
    float preview_pan_x = 0, preview_pan_y = 0;
    float preview_zoom = 1.0f;
    // The preview scene of the selected house, kept by the frame while the Houses tab is shown.
    std::optional<wire::HousePreviewScene> preview_scene;

    // The form.
    std::string maximum_text;
    std::string recipient_text;
    std::string price_text = "0";
    std::string date_text;
    std::optional<HouseFormField> editing_field;
    // What of the field being edited is selected (by its HouseFormField): its whole text once Tab came to it.
    input_model::FieldCaret form_caret;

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

    // The journal of the character whose journal was opened last (its identity), and whether house changes are
    // blocked because that journal could not be read or held.
    Journal<settings::HousePending> journal{JournalCodec<settings::HousePending>{
        settings::house_journal_record, settings::encode_house_pending, settings::decode_house_pending,
        "Missing character identity"}};
    bool blocked = false;
    // A state of the selected house arrived after it was selected and is the one the cache holds.
    bool state_fresh = false;
    // When the selected house's state was asked for; present while the answer is awaited.
    std::optional<kemu::base::SteadyTime> state_requested_at;
    // A listing request waits until no catalogue or listing assembly is open.
    bool listing_deferred = false;
    // The footer notice last logged, so that each change is logged once.
    std::optional<std::string> notice_logged;
    // The key the open confirm dialog was built from; none while it is closed.
    std::optional<HouseConfirmKey> confirm_shown;
};

// The state's permission for an action kind (0 bid ... 6 keep; above 6 counts as keep).
inline const wire::HousePermission& house_permission(const wire::HouseState& state, std::size_t kind) {
    const auto& a = state.actions;
    const wire::HousePermission* all[] = {&a.bid,   &a.propose_transfer, &a.accept_transfer, &a.reject_transfer,
                                          &a.cancel_transfer, &a.leave, &a.keep};
    return *all[kind < 6 ? kind : 6];
}

}  // namespace vandel::app::cyclopedia::houses
