#pragma once
// The charm controller: every charm change (buy a grade, place a charm on a creature, clear it, reset all) goes
// price quote → the player's confirmation → a mutation journaled per character before it is sent → the server's
// result, which empties the journal. An unanswered or interrupted mutation is sent again byte for byte with the
// same request id, never as a second change. `CharmsUi` is the controller's state (the field `charms` of the
// cyclopedia's state); the functions below take what they need in a `CharmEnv`, so they run without an
// application. Also here: the button rules, the eligible creatures and the texts the page, the confirm dialog and
// the creature page share. UI thread only.

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/net/cyclopedia_request.hpp"
#include "client/persist/records.hpp"
#include "client/app/cyclopedia/journal.hpp"
#include "client/settings/charm_pending.hpp"
#include "game/cyclopedia/cache.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "graphics/color.hpp"

namespace vandel::app::cyclopedia {
struct CyclopediaMsg;
}

namespace vandel::app::cyclopedia::charms {

namespace kc = kemu::game::cyclopedia::charms;

// How long a price request or a sent mutation waits for its answer, in whole seconds, while the window is open.
inline constexpr std::chrono::seconds reply_timeout{5};
// The longest "charm_mutate" request text; a longer one is refused before anything is journaled or sent.
inline constexpr std::size_t max_mutate_bytes = 1024;
// The card grid, the description and the creature list: view heights and row pitches in pixels.
inline constexpr float cards_view = 178, card_pitch = 58, description_view = 50, line_pitch = 16;
inline constexpr float creatures_view = 104, creature_pitch = 34;

// The price request sent and not yet answered.
struct CharmQuoteRequest {
    kc::CharmAction action;
    std::uint64_t expected_revision = 0;
    kemu::base::SteadyTime requested_at{};
};

// The confirm dialog's memo key (made by `confirm_key`): the dialog is rebuilt when it changes.
struct CharmConfirmKey {
    kc::CharmQuote quote;
    std::string charm_name;     // empty for a reset
    std::string creature_name;  // an assignment's creature; empty otherwise
    std::optional<std::string> status;
    std::optional<kemu::graphics::Rect> rect;  // the cyclopedia window's rectangle
    std::uint32_t echo_reward = 0;             // a purchase's grade's echo reward
    // The dialog's width: 340 px, or as wide as its question or note needs at the text size.
    float width = 340;
    bool operator==(const CharmConfirmKey&) const = default;
};
// The charm journal's record: the mutation sent and not yet resolved.
inline constexpr JournalCodec<kc::CharmMutation> charm_journal_codec{
    settings::charm_pending_record,
    [](std::string_view world, std::string_view character, const std::optional<kc::CharmMutation>& mutation)
        -> std::expected<std::string, std::string> { return settings::encode_charm_pending(world, character, mutation); },
    settings::decode_charm_pending, "Character identity is unavailable"};

struct CharmsUi {
    std::string search;                         // the assign group's creature search
    std::optional<std::string> picked_creature; // monster key
    std::optional<kc::CharmQuote> quote;        // held for confirmation: the confirm dialog shows it
    std::optional<kc::CharmMutation> pending;   // journaled and sent, its result not applied
    std::optional<std::string> status;          // the footer notice and the dialog's notice
    std::optional<CharmQuoteRequest> quote_request;
    std::optional<kemu::base::SteadyTime> sent_at;  // none while no send awaits its reply
    float cards_offset = 0;
    float description_offset = 0;
    float creatures_offset = 0;
    std::uint8_t tab = 0;                       // 0 major, 1 minor
    bool search_focus = false;
    bool blocked = false;                       // the journal could not be read or held: no change is made
    bool state_fresh = false;                   // a state or result arrived since the journal was loaded
    std::optional<kc::CharmKey> selected;
    std::uint8_t grade = 0;
    // The journal of the character in play, opened (and locked) on the first charm step for that character.
    Journal<kc::CharmMutation> journal{charm_journal_codec};
    // The key the open confirm dialog was built from; none while it is closed.
    std::optional<CharmConfirmKey> confirm_shown;
};

// What the controller works with. `send` hands a request to the network thread: empty while offline, false when
// the network side is gone. `random` fills bytes from the operating system's secure source.
struct CharmEnv {
    kemu::base::SteadyTime now{};
    kemu::game::cyclopedia::CyclopediaCache& cache;
    const std::optional<persist::CharacterKey>& identity;
    persist::UnreadableRecords& records;
    std::function<bool(net::CyclopediaRequest)> send;
    std::function<bool(std::span<std::uint8_t>)> random;
    // The number of card rows and description lines of the charms page key the window was last built from.
    std::size_t built_rows = 0;
    std::size_t built_lines = 0;
};

// The operating system's secure random bytes; false when the source fails.
bool os_random(std::span<std::uint8_t> out);

// ---- The controller.

// A state and a list are held, the state arrived since the journal was loaded, and the state belongs to the list.
bool ready(const CharmsUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache);
void request_charms(CharmsUi& ui, CharmEnv& env);
void begin_charm_action(CharmsUi& ui, CharmEnv& env, kc::CharmAction action);
void confirm_charm_action(CharmsUi& ui, CharmEnv& env);
void retry_charm_action(CharmsUi& ui, CharmEnv& env);
// One parsed cyclopedia message, after the cache has applied it.
void absorb_charms(CharmsUi& ui, CharmEnv& env, const kemu::game::cyclopedia::CyclopediaMsg& message);
// The frame's reply time-outs while the window is open: the mutation's, then the price's.
void poll_charm_timeouts(CharmsUi& ui, CharmEnv& env);
// Loads (and locks) the journal when the identity in play differs from the one last loaded.
void ensure_charm_journal(CharmsUi& ui, CharmEnv& env);
// Writes the journal of the character in play: the mutation sent and not yet resolved, or none. Fails with
// "Character identity is unavailable" while no character is in play, or with the record store's error.
std::expected<void, std::string> save_charm_pending(CharmsUi& ui, CharmEnv& env, const std::optional<kc::CharmMutation>& mutation);
// The charm messages of the cyclopedia group (CharmCategory to CharmCreaturesScrollTo).
bool is_charm_msg(const cyclopedia::CyclopediaMsg& msg);
void apply_charm_msg(CharmsUi& ui, CharmEnv& env, const cyclopedia::CyclopediaMsg& msg);
// A click on the disabled purchase button: the status line says why.
void refuse_charm_purchase(CharmsUi& ui, CharmEnv& env);

// ---- Rules and texts the page, the dialog and the creature page share.

// The enable bits of the charm buttons.
struct CharmControls {
    bool purchase = false;
    bool assign = false;
    bool clear = false;
    bool reset = false;
    bool confirm = false;
    bool retry = false;
    bool operator==(const CharmControls&) const = default;
};
CharmControls charm_controls(const CharmsUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache, bool ready);
// Why the purchase button cannot act: the charms are not current, the grade chosen is not the next one, the
// charm has no grade left, or the price cannot be paid; none when it can act, or while a price is asked or a
// change is pending or blocked (the status line says so already).
std::optional<std::string> purchase_refusal(const CharmsUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache, bool ready);

// The user's text for a result or reason code; the server's message only for a code the client does not know.
std::string charm_message(std::string_view code, std::string_view message);

// A creature the selected charm can be placed on, filtered by the search text.
struct EligibleCreature {
    std::string monster;
    std::uint16_t id = 0;
    std::string name;
    bool operator==(const EligibleCreature&) const = default;
};
std::vector<EligibleCreature> charm_creatures(const CharmsUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache);

// Who holds a charm: the monster key, or "{monster} (suspended: {reason text})"; none when nobody does.
std::optional<std::string> assignment_name(const kc::CharmState* state, kc::CharmKey key);

// The cached catalogue row of a charm; null when none.
const kc::CharmRow* charm_row(const kemu::game::cyclopedia::CyclopediaCache& cache, kc::CharmKey key);

// ---- The creature page's charm buttons, one per category (0 major, 1 minor), for the creature of that name
// (its bestiary row's name, lower-cased) at its detail's stage (none before the detail arrived).

struct CreatureCharmButton {
    std::optional<kc::CharmKey> assigned;  // the charm of this category placed on the creature
    bool enabled = false;                  // stage reached (2 minor, 3 major) or a charm to clear
    std::string label;                     // "Clear Major", "Assign Major Charm", "Clear Minor", "Assign Minor Charm"
    bool operator==(const CreatureCharmButton&) const = default;
};
CreatureCharmButton creature_charm_button(const kemu::game::cyclopedia::CyclopediaCache& cache, std::string_view name,
                                          std::optional<std::uint8_t> stage, std::uint8_t category);
// A press: selects the category, the creature and its charm (or the category's first charm) on the charms page,
// and starts the clearing of the charm it holds, which asks the server for a price first. The caller shows the
// Charms tab (and asks for the charms when it was not shown).
void press_creature_charm(CharmsUi& ui, CharmEnv& env, std::optional<std::string> name, std::uint8_t category);

}  // namespace vandel::app::cyclopedia::charms
