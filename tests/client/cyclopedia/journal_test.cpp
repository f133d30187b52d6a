// The journal both the charm and the house controllers keep a costly change in: what opening finds (nothing,
// an entry, a record that cannot be read, a journal another client holds), and a write that its own reader would
// refuse leaving the record as it was.

#include <gtest/gtest.h>

#include <string>

#include "client/app/cyclopedia/journal.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"
#include "client/support/persist_env.hpp"

namespace vandel {
namespace {

using app::cyclopedia::Journal;
using app::cyclopedia::JournalCodec;

// A record "world/character=entry", or "world/character=" with nothing pending; its reader refuses a record
// longer than 24 bytes and one of another character.
constexpr std::string_view record_name = "test_pending";
const JournalCodec<std::string> codec{
    record_name,
    [](std::string_view world, std::string_view character, const std::optional<std::string>& entry)
        -> std::expected<std::string, std::string> {
        return std::string(world) + "/" + std::string(character) + "=" + entry.value_or("");
    },
    [](std::string_view text, std::string_view world, std::string_view character)
        -> std::expected<std::optional<std::string>, std::string> {
        if (text.size() > 24) return std::unexpected(std::string("oversized"));
        const std::string head = std::string(world) + "/" + std::string(character) + "=";
        if (!text.starts_with(head)) return std::unexpected(std::string("another character's"));
        if (text.size() == head.size()) return std::nullopt;
        return std::string(text.substr(head.size()));
    },
    "No character"};

class JournalTest : public testing::TempConfigHome {
protected:
    const persist::CharacterKey bea{"Aurel", "Bea"};
    persist::UnreadableRecords records;
    std::filesystem::path path() const { return persist::char_blob_path("Aurel", "Bea", record_name); }
};

TEST_F(JournalTest, OpeningSaysWhatTheRecordHolds) {
    using Found = Journal<std::string>::Found;
    struct Case {
        const char* name;
        std::optional<std::string> record;  // none: no record
        bool held_elsewhere;
        Found found;
        std::optional<std::string> entry;
    };
    const Case cases[] = {
        {"no record", std::nullopt, false, Found::Nothing, std::nullopt},
        {"nothing pending", "Aurel/Bea=", false, Found::Nothing, std::nullopt},
        {"an entry", "Aurel/Bea=bid 5", false, Found::Pending, "bid 5"},
        {"another character's record", "Aurel/Cid=bid 5", false, Found::Unreadable, std::nullopt},
        {"a record past its reader's limit", "Aurel/Bea=" + std::string(20, 'x'), false, Found::Unreadable, std::nullopt},
        {"held by another client", "Aurel/Bea=bid 5", true, Found::InUse, std::nullopt},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path());
        if (c.record) {
            ASSERT_TRUE(persist::save_blob_to(path(), *c.record)) << c.name;
        }
        std::optional<settings::JournalLock> other;
        if (c.held_elsewhere) other.emplace(*settings::JournalLock::take(settings::journal_lock_path(path())));
        Journal<std::string> journal(codec);
        const auto opened = journal.open(bea, records);
        EXPECT_EQ(opened.found, c.found) << c.name;
        EXPECT_EQ(opened.entry, c.entry) << c.name;
        EXPECT_EQ(opened.blocked(), c.found == Found::Unreadable || c.found == Found::InUse) << c.name;
        EXPECT_EQ(journal.identity(), bea) << c.name;
        EXPECT_EQ(journal.locked(), !c.held_elsewhere) << c.name;
        // While this journal holds the lock, no other taker gets it.
        if (!c.held_elsewhere) {
            EXPECT_FALSE(settings::JournalLock::take(settings::journal_lock_path(path()))) << c.name;
        }
    }
}

TEST_F(JournalTest, AnEntryItsReaderWouldRefuseIsNeverWritten) {
    Journal<std::string> journal(codec);
    ASSERT_EQ(journal.open(bea, records).found, Journal<std::string>::Found::Nothing);
    ASSERT_TRUE(journal.write(bea, records, std::string("bid 5")));
    EXPECT_EQ(persist::load_blob_from(path()), "Aurel/Bea=bid 5");

    // Past the reader's limit: refused with the reader's text, the record kept as it was.
    const auto refused = journal.write(bea, records, std::string(20, 'x'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "oversized");
    EXPECT_FALSE(journal.text_for(bea, std::string(20, 'x')));
    EXPECT_EQ(persist::load_blob_from(path()), "Aurel/Bea=bid 5");

    // Without a character nothing is written.
    EXPECT_EQ(journal.write(std::nullopt, records, std::nullopt).error(), "No character");
    ASSERT_TRUE(journal.write(bea, records, std::nullopt));
    EXPECT_EQ(persist::load_blob_from(path()), "Aurel/Bea=");

    // Replaced by a fresh journal, as leaving the game does, the lock is free for another client.
    journal = Journal<std::string>(codec);
    EXPECT_FALSE(journal.identity());
    EXPECT_TRUE(settings::JournalLock::take(settings::journal_lock_path(path())));
}

}  // namespace
}  // namespace vandel
