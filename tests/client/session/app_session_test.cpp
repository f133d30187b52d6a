// Screens and the per-character records, through a ClientApp without window or network thread.

#include <gtest/gtest.h>

#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;

class AppSession : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
    }
};

TEST_F(AppSession, AScreenChangeLogsOnceWithItsCallerAndForgetsHeldKeys) {
    app->held_keys = {Key::Up, Key::W};
    {
        LogCapture log;
        app->set_screen(Screen::Login);  // already shown: nothing logged, keys stay held
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(app->held_keys.size(), 2u);
    }
    LogCapture log;
    const int line = __LINE__ + 1;
    app->set_screen(Screen::CharSelect);
    EXPECT_EQ(app->screen, Screen::CharSelect);
    EXPECT_TRUE(app->held_keys.empty());
    const std::string text = log.text();
    EXPECT_NE(text.find("info screen from=Login to=CharSelect at="), std::string::npos) << text;
    EXPECT_NE(text.find(fmt::format("app_session_test.cpp:{}:", line)), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(AppSession, RecordsBelongToTheCharacterInPlayAndAnUnreadableOneIsNeverSavedOver) {
    // Without a character nothing is read and a save succeeds without writing.
    EXPECT_EQ(app->char_blob_load("ignore"), std::nullopt);
    EXPECT_TRUE(app->char_blob_save("ignore", "x"));
    EXPECT_FALSE(std::filesystem::exists(config / "blobs"));

    app->character = persist::CharacterKey{"Aurel", "Ann Marie"};
    const auto dir = config / "blobs" / "char" / "Aurel" / "Ann Marie";
    EXPECT_EQ(app->char_blob_load("ignore"), std::nullopt);  // missing: not marked unreadable
    EXPECT_TRUE(app->char_blob_save("ignore", "Bob\n"));
    EXPECT_EQ(app->char_blob_load("ignore"), "Bob\n");

    // A record that exists but cannot be read (a directory stands in its place, which even root cannot read).
    write_file(dir / "battle.txt" / "keep", "sort=1\n");
    {
        LogCapture log;
        EXPECT_EQ(app->char_blob_load("battle"), std::nullopt);
        EXPECT_TRUE(log.contains("blob: unreadable, left untouched for this session"));
    }
    const auto refused = app->char_blob_save("battle", "sort=2\n");
    ASSERT_FALSE(refused);
    EXPECT_EQ(read_file(dir / "battle.txt" / "keep"), "sort=1\n");
    // Still refused after the character leaves and comes back in the same run; another character is free.
    app->character.reset();
    app->character = persist::CharacterKey{"Aurel", "Ann Marie"};
    EXPECT_FALSE(app->char_blob_save("battle", "sort=3\n"));
    app->character = persist::CharacterKey{"Brisk", "Ann Marie"};
    EXPECT_TRUE(app->char_blob_save("battle", "sort=3\n"));
}

}  // namespace
}  // namespace vandel
