// "Save messages": the file name made safe, what the first and a later save leave in the file, and the real
// save of a tab through the application into an owner-only file that is only ever appended to.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/app/chat/chat_feature.hpp"
#include "client/chat_model/console/save_file.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using chat_model::console::append_console_save;
using chat_model::console::console_save_file_name;

TEST(ConsoleSaveFileName, ForbiddenAndControlCharactersBecomeUnderscores) {
    struct Case {
        std::string world, character, label, name;
    };
    // The label in the second case has seven forbidden characters after the x and gets seven
    // underscores. In the last case the two bytes C2 85 are one control character, so they give a
    // single underscore, while the two-byte letters around the t pass through unchanged.
    const Case cases[] = {
        {"Velka", "Aldric", "Local Chat", "Velka - Aldric - Local Chat.txt"},
        {"a/b", "c:d", "x\"*<>?\\|", "a_b - c_d - x_______.txt"},
        {"tab\there", "new\nline", "del\x7F", "tab_here - new_line - del_.txt"},
        {"c1\xC2\x85", "\xC3\xA9t\xC3\xA9", "ok", "c1_ - \xC3\xA9t\xC3\xA9 - ok.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(console_save_file_name(c.world, c.character, c.label), c.name) << c.name;

    // A long name is cut on a character boundary and keeps its extension within 255 bytes.
    std::string long_label;
    // Each turn adds one two-byte character, so the label is 400 bytes. With the 17 bytes before
    // it and the 4 of the extension, the uncut name would be 421 bytes.
    for (int i = 0; i < 200; ++i) long_label += "\xC3\xA9";
    const auto name = console_save_file_name("Velka", "Aldric", long_label);
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.ends_with(".txt"));
    // The byte just before ".txt" is the last one kept from the label. C3 there would be a lead
    // byte whose second half was cut off.
    EXPECT_NE(static_cast<unsigned char>(name[name.size() - 5]), 0xC3u);
}

TEST(ConsoleSaveFile, AFirstSaveStartsWithAnEmptyLineAndALaterOneLeavesOneBetween) {
    struct Case {
        const char* name;
        std::optional<std::string> earlier;  // the file before the save; none: no file yet
        std::vector<std::string> lines;
        std::string contents;
    };
    // A save writes no line feed after its last line. Over non-empty contents the next save
    // therefore starts with two, one to end that line and one for the empty line. The rule ignores
    // how the file ends, so "x\n" is followed by two more. An empty file is treated like a missing
    // one.
    const Case cases[] = {
        {"first save", std::nullopt, {"a", "b"}, "\nChannel saved at T\na\nb"},
        {"no lines", std::nullopt, {}, "\nChannel saved at T"},
        {"an empty file", "", {"a"}, "\nChannel saved at T\na"},
        {"second save", "\nChannel saved at S\na", {"a", "b"}, "\nChannel saved at S\na\n\nChannel saved at T\na\nb"},
        {"earlier contents ending in a line feed", "x\n", {"a"}, "x\n\n\nChannel saved at T\na"},
    };
    const auto dir = std::filesystem::path(::testing::TempDir()) / "console_save_file";
    // A failed ASSERT below returns before the final cleanup, so leftovers of an earlier run are
    // removed first; a save would append to them.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        const auto file = dir / c.name;
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the save opens it. An empty string still creates a file, of zero bytes.
        if (c.earlier) std::ofstream(file, std::ios::binary) << *c.earlier;
        ASSERT_TRUE(append_console_save(file, "T", c.lines)) << c.name;
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), c.contents) << c.name;
    }
    std::filesystem::remove_all(dir);
}

class SaveMessages : public testing::AppFixture {
protected:
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        app->on_entered_world(1, false, false);
        app->character = persist::CharacterKey{"Velka", "Aldric"};
        // The directory is only named here, not created, so the tests can see whether a save makes
        // it and with which mode.
        chat().save_dir = root / "saves" / "chat";
        app->settings.show_timestamps = true;
        auto entry = chat_model::history::ChatEntry::plain("Aldric: hello", {1, 1, 1, 1});
        // A fixed time makes the saved line predictable: 9 and 5 are padded to "09:05".
        entry.hour = 9;
        entry.minute = 5;
        chat().panel.local.push(entry);
    }
    // Gives an empty string for a file that can't be opened, so a missing file fails the
    // comparisons instead of throwing.
    std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SaveMessages, SavingTwiceAppendsToAnOwnerOnlyFile) {
    app->save_chat_tab({0, 0});
    const auto file = *chat().save_dir / "Velka - Aldric - Local Chat.txt";
    const std::string first = read(file);
    // The time in the header is the moment of the save, so only the text around it is compared.
    EXPECT_TRUE(first.starts_with("\nChannel saved at "));
    EXPECT_TRUE(first.ends_with("\n09:05 Aldric: hello"));
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Channel appended to Velka - Aldric - Local Chat.txt");

    app->save_chat_tab({0, 0});
    const std::string second = read(file);
    // The old contents must be an untouched prefix. This is an ASSERT because substr below throws
    // when the second text is shorter than the first.
    ASSERT_TRUE(second.starts_with(first));
    EXPECT_TRUE(second.substr(first.size()).starts_with("\n\nChannel saved at "));

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(chat().save_dir->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SaveMessages, NamesThatAreNotUtf8StayOneFileInTheSaveDirectory) {
    // A lead byte whose followers are not its continuation takes nothing along: no '/', no control byte.
    app->character = persist::CharacterKey{"Vel\xC0/..", "\xE2\x82/\x01x"};
    app->save_chat_tab({0, 0});
    // Each bad byte is replaced by itself: C0 and the slash give the two underscores after Vel,
    // and E2, 82, the slash and 01 give the four before x. A slash left in would make ".." a path
    // step out of the directory.
    const std::string name = "Vel__.. - ____x - Local Chat.txt";
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(*chat().save_dir)) {
        written.push_back(entry.path().filename().string());
    }
    // Comparing the whole listing also catches a stray second file, which looking up the expected
    // name would miss.
    EXPECT_EQ(written, std::vector<std::string>{name});
    EXPECT_TRUE(read(*chat().save_dir / name).ends_with("\n09:05 Aldric: hello"));
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Channel appended to " + name);
}

TEST_F(SaveMessages, NothingIsWrittenWithoutACharacterOrThroughALink) {
    const auto file = *chat().save_dir / "Velka - Aldric - Local Chat.txt";
    app->character.reset();
    app->save_chat_tab({0, 0});
    // Without a character even the directory is not created.
    EXPECT_FALSE(std::filesystem::exists(*chat().save_dir));

    app->character = persist::CharacterKey{"Velka", "Aldric"};
    // The directory is made by hand so that the link can already stand under the exact name the
    // save will use.
    std::filesystem::create_directories(*chat().save_dir);
    const auto target = root / "elsewhere.txt";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, file);
    app->save_chat_tab({0, 0});
    // A save that followed the link would have added its header after "keep".
    EXPECT_EQ(read(target), "keep");
}

}  // namespace
}  // namespace vandel
