/*
 * Locks a character's journal and logs why one is blocked: the lock could not be taken, or the
 * record's reader refused it.
 */
#include "client/app/cyclopedia/journal.hpp"

#include <spdlog/spdlog.h>

#include "client/persist/paths.hpp"

namespace vandel::app::cyclopedia {

std::expected<settings::JournalLock, std::error_code> take_journal_lock(const persist::CharacterKey& who, std::string_view record) {
    auto lock = settings::JournalLock::take(settings::journal_lock_path(persist::char_blob_path(who.world, who.character, record)));
    if (!lock) spdlog::warn("journal: {} held by another client e={}", record, lock.error().message());
    // The error goes back to the caller as well: Journal::open answers it with InUse and reads
    // nothing.
    return lock;
}

void log_refused_journal(std::string_view record, std::string_view why) {
    spdlog::warn("journal: {} could not be read, changes are blocked e={}", record, why);
}

}  // namespace vandel::app::cyclopedia
