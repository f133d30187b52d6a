#pragma once
// The journal of a change that costs the player (a charm change, a house bid or transfer): one per-character
// record holding the change from before it is sent until its result is applied, so that an interrupted change
// is sent again unchanged and never a second time differently. The journal is held under a lock (flock) beside
// its record, so that two clients of one configuration directory never both hold one character's journal; an
// entry its own reader would refuse is refused before anything is written, so nothing is sent that could not be
// recovered. The record's text is the codec's (world, character, entry or none). UI thread.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "client/persist/records.hpp"
#include "client/settings/journal_lock.hpp"

namespace vandel::app::cyclopedia {

// What a change journaled but refused by the network side says: it was not sent, and Retry sends it unchanged.
inline constexpr std::string_view journaled_not_sent = "The request could not be sent. Retry the same operation.";

// How an entry of type Entry is written into its record and read back.
template <class Entry>
struct JournalCodec {
    std::string_view record;  // the per-character record's name
    std::expected<std::string, std::string> (*encode)(std::string_view world, std::string_view character,
                                                      const std::optional<Entry>& entry);
    std::expected<std::optional<Entry>, std::string> (*decode)(std::string_view text, std::string_view world,
                                                               std::string_view character);
    // Why nothing is written while no character is in play.
    std::string_view no_identity;
};

// The lock of `who`'s journal `record` (a refusal is logged), and the log line of a record its reader refused.
std::expected<settings::JournalLock, std::error_code> take_journal_lock(const persist::CharacterKey& who, std::string_view record);
void log_refused_journal(std::string_view record, std::string_view why);

template <class Entry>
class Journal {
public:
    // What opening a character's journal found: nothing pending, an entry pending, a record that cannot be read
    // (changes are blocked; an entry read before the record was found unreadable is still handed back), or the
    // journal held by another client (changes are blocked, nothing was read).
    enum class Found : std::uint8_t { Nothing, Pending, Unreadable, InUse };
    struct Opened {
        Found found = Found::Nothing;
        std::optional<Entry> entry;
        bool blocked() const { return found == Found::Unreadable || found == Found::InUse; }
    };

    explicit Journal(JournalCodec<Entry> codec) : m_codec(codec) {}

    // The character whose journal was opened last, whatever it found.
    const std::optional<persist::CharacterKey>& identity() const { return m_identity; }
    // Whether this client holds the lock of that journal.
    bool locked() const { return m_lock.has_value(); }

    // Opens `who`'s journal: drops the lock held for another character, takes this one's, then reads and decodes
    // the record (read only while the lock is held).
    Opened open(const persist::CharacterKey& who, persist::UnreadableRecords& records) {
        m_lock.reset();
        m_identity = who;
        auto lock = take_journal_lock(who, m_codec.record);
        if (!lock) return {Found::InUse, std::nullopt};
        m_lock = std::move(*lock);
        const std::optional<persist::CharacterKey> character = who;
        const auto text = records.load(character, m_codec.record);
        const bool unreadable = records.contains(who, m_codec.record);
        Opened opened{unreadable ? Found::Unreadable : Found::Nothing, std::nullopt};
        if (!text) return opened;
        auto decoded = m_codec.decode(*text, who.world, who.character);
        if (!decoded) {
            // Kept where it is, whatever it holds: what it guards stays blocked until it can be read.
            log_refused_journal(m_codec.record, decoded.error());
            records.keep_unreadable(who, m_codec.record, decoded.error());
            return {Found::Unreadable, std::nullopt};
        }
        opened.entry = std::move(*decoded);
        if (!unreadable && opened.entry) opened.found = Found::Pending;
        return opened;
    }

    // The record of `who` holding `entry`, or why it may not be written: no character, the codec's refusal, or a
    // text its own reader would refuse (past its size limit, say), which would block the character's changes at
    // the next start while the server may have taken the change.
    std::expected<std::string, std::string> text_for(const std::optional<persist::CharacterKey>& who,
                                                     const std::optional<Entry>& entry) const {
        if (!who) return std::unexpected(std::string(m_codec.no_identity));
        auto text = m_codec.encode(who->world, who->character, entry);
        if (!text) return text;
        if (auto back = m_codec.decode(*text, who->world, who->character); !back) return std::unexpected(back.error());
        return text;
    }

    // Writes `entry` (none: nothing pending) as `who`'s record; nothing is written when `text_for` refuses it.
    std::expected<void, std::string> write(const std::optional<persist::CharacterKey>& who,
                                           persist::UnreadableRecords& records, const std::optional<Entry>& entry) {
        const auto text = text_for(who, entry);
        if (!text) return std::unexpected(text.error());
        if (auto saved = records.save(who, m_codec.record, *text); !saved) return std::unexpected(saved.error().message());
        return {};
    }

private:
    JournalCodec<Entry> m_codec;
    std::optional<persist::CharacterKey> m_identity;
    std::optional<settings::JournalLock> m_lock;
};

}  // namespace vandel::app::cyclopedia
