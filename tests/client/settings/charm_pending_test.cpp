// The charm journal's record: what it writes byte for byte, every refusal of its reader with its text, its
// 4096-byte limit, and the lock that keeps two clients of one configuration directory from both holding it.

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "client/settings/charm_pending.hpp"
#include "client/settings/journal_lock.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::settings {
namespace {

using namespace kemu::game::cyclopedia::charms;

const CharmMutation purchase{"0123456789abcdef0123456789abcdef0123456789abcdef", 41, "q-7",
                             CharmAction{CharmAction::Purchase{CharmKey::StormCall, 2}}};

TEST(CharmPending, WritesCanonicalTextThatReadsBack) {
    const std::string text = encode_charm_pending("Velka", "Ann", purchase);
    EXPECT_EQ(text,
              R"({"character":"Ann","mutation":{"action":{"key":"storm_call","next_grade":2,"op":"purchase"},)"
              R"("expected_revision":"41","quote_id":"q-7","request_id":"0123456789abcdef0123456789abcdef0123456789abcdef"},)"
              R"("version":1,"world":"Velka"})");
    const auto back = decode_charm_pending(text, "Velka", "Ann");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, purchase);
    EXPECT_EQ(encode_charm_pending("Velka", "Ann", **back), text);
    EXPECT_EQ(encode_charm_pending("A", "B", std::nullopt), R"({"character":"B","mutation":null,"version":1,"world":"A"})");
}

TEST(CharmPending, RefusesWithItsTexts) {
    struct Case {
        std::string text;
        std::string character;
        std::optional<std::string> refused;  // none: no mutation
    };
    const std::string mismatch = "Pending operation identity mismatch";
    const Case cases[] = {
        {R"({"character":"B","mutation":null,"version":1,"world":"A"})", "B", {}},
        {R"({"world":"A","version":1,"mutation":null,"character":"B"})", "B", {}},
        {R"({"character":"B","mutation":null,"version":1,"world":"A"})", "C", mismatch},
        {R"({"character":"B","mutation":null,"version":2,"world":"A"})", "B", mismatch},
        {R"({"character":"B","mutation":null,"version":1.0,"world":"A"})", "B", mismatch},
        {R"({"character":"B","mutation":null,"version":1e0,"world":"A"})", "B", mismatch},
        {R"({"character":"B","mutation":null,"version":"1","world":"A"})", "B", mismatch},
        {R"({"character":"B","mutation":null,"version":1,"world":"A","x":0})", "B", mismatch},
        {R"({"character":"B","version":1,"world":"A"})", "B", mismatch},
        {R"({"character":"B","mutation":null,"mutation":null,"world":"A"})", "B", mismatch},
        {R"({"character":"B","mutation":{},"version":1,"world":"A"})", "B", "missing field `request_id`"},
        {R"([])", "B", "Invalid pending operation"},
    };
    for (const auto& c : cases) {
        const auto r = decode_charm_pending(c.text, "A", c.character);
        if (c.refused) {
            ASSERT_FALSE(r) << c.text;
            EXPECT_EQ(r.error(), *c.refused) << c.text;
        } else {
            ASSERT_TRUE(r) << c.text << ": " << r.error();
            EXPECT_EQ(*r, std::nullopt);
        }
    }
    // Not JSON, or a journal with something behind a NUL byte: the reader's own error, whatever its words.
    const std::string journal = R"({"character":"B","mutation":null,"version":1,"world":"A"})";
    for (const std::string& text : {std::string(R"({"version":)"), journal + std::string(1, '\0') + "x"}) {
        const auto broken = decode_charm_pending(text, "A", "B");
        ASSERT_FALSE(broken) << text;
        EXPECT_NE(broken.error(), mismatch);
        EXPECT_FALSE(broken.error().empty());
    }
}

TEST(CharmPending, ReadsUpTo4096Bytes) {
    // Blanks after the object pad the record to the size wanted.
    const std::string record = R"({"character":"B","mutation":null,"version":1,"world":"A"})";
    const std::string at_limit = record + std::string(max_charm_pending_bytes - record.size(), ' ');
    ASSERT_EQ(at_limit.size(), 4096u);
    EXPECT_TRUE(decode_charm_pending(at_limit, "A", "B"));
    const auto over = decode_charm_pending(at_limit + " ", "A", "B");
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "Oversized pending operation");
}

class JournalLocks : public testing::TempConfigHome {};

TEST_F(JournalLocks, OneHolderAtATimeAndReleasedWhenDropped) {
    const auto path = journal_lock_path(config / "blobs" / "char" / "A" / "B" / "cyclopedia_charms_pending");
    EXPECT_EQ(path.filename(), "cyclopedia_charms_pending.lock");
    auto first = JournalLock::take(path);
    ASSERT_TRUE(first) << first.error().message();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A second holder (as another client would be: its own open file) is refused without waiting.
    const auto second = JournalLock::take(path);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), std::make_error_code(std::errc::resource_unavailable_try_again));
    // Moved, it is still held; dropped, it can be taken again.
    auto moved = std::move(*first);
    EXPECT_FALSE(JournalLock::take(path));
    { [[maybe_unused]] auto gone = std::move(moved); }
    EXPECT_TRUE(JournalLock::take(path));
}

}  // namespace
}  // namespace vandel::settings
