/*
 * Checks which of two places the screen layout is kept in: the client-wide settings file, or a
 * record belonging to one character. Entering a character reads its record over the client-wide
 * layout and puts the result on screen, saving writes the live layout to the record, and leaving
 * brings the client-wide layout back. Most tests drive a ClientApp directly in a temporary
 * configuration folder, then read the files back. The last one adds the UI toolkit, whose own
 * memory of window positions has to follow the same steps.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "client/persist/paths.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/settings_file.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/persist_env.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using testing::read_file;
using testing::write_file;
namespace fs = std::filesystem;

// The tests write real files, so they run in a temporary configuration home and cannot touch a
// player's own settings.
class InterfaceApp : public testing::TempConfigHome {
protected:
    // The values differ from the defaults (container_panel is 8 by default, and no window is
    // stored), so a test can tell the client-wide layout from an untouched one.
    static settings::Settings client_wide() {
        settings::Settings s;
        s.window_positions = {{"options", {10, 20}}};
        s.container_panel = 4;
        return s;
    }

    fs::path record() const { return persist::char_blob_path("Velka", "Ann", "interface"); }
};

// With no character set, saving updates both the settings file and app.base_interface, the copy
// that later characters start from.
TEST_F(InterfaceApp, WithoutACharacterTheLiveLayoutBecomesTheClientWideOne) {
    ClientApp app(client_wide());
    app.live_panels.chat = false;
    app.chat_height = 300;
    app.settings.container_panel = 2;
    app.save_settings();

    const settings::Settings saved = settings::load_settings();
    EXPECT_FALSE(saved.panels.chat);
    EXPECT_EQ(saved.container_panel, 2);
    EXPECT_EQ(app.base_interface.chat_h, 300);
    EXPECT_FALSE(app.base_interface.panels.chat);
    // No character means no record, so not even the folder for records may appear.
    EXPECT_FALSE(fs::exists(config / "blobs"));
}

// The path is enter, change, save, leave, with the record and the settings file compared after the
// save.
TEST_F(InterfaceApp, CharacterLayoutGoesToItsRecordAndNeverIntoSettingsFile) {
    ClientApp app(client_wide());
    app.character = persist::CharacterKey{"Velka", "Ann"};
    app.enter_character_interface();
    // No record yet: the client-wide layout, saved at once as the character's record.
    EXPECT_EQ(app.settings.container_panel, 4);
    // 140 is the default chat height; client_wide() sets none.
    EXPECT_EQ(app.chat_height, 140);
    EXPECT_EQ(read_file(record()), settings::encode_interface(app.base_interface));

    app.settings.window_positions["options"] = {50, 60};
    app.settings.container_panel = 6;
    app.live_panels.vip = false;
    app.chat_height = 250;
    app.save_settings();

    // The record is decoded over a default Interface, so each changed value must come from its
    // text: a missing container_panel line would give 8, not 6.
    const settings::Interface kept = settings::decode_interface(read_file(record()), settings::Interface{});
    EXPECT_EQ(kept.window_positions.at("options"), (settings::WindowPosition{50, 60}));
    EXPECT_EQ(kept.container_panel, 6);
    EXPECT_FALSE(kept.panels.vip);
    EXPECT_EQ(kept.chat_h, 250);

    const settings::Settings file = settings::load_settings();
    // The file still holds the values from client_wide(), although the live settings that were
    // just saved have others.
    EXPECT_EQ(file.window_positions.at("options"), (settings::WindowPosition{10, 20}));
    EXPECT_EQ(file.container_panel, 4);
    EXPECT_TRUE(file.panels.vip);
    EXPECT_EQ(app.settings.container_panel, 6);  // the live settings keep the character's layout

    // Leaving puts the client-wide layout back on screen.
    app.leave_character_interface();
    EXPECT_EQ(app.settings.container_panel, 4);
    EXPECT_TRUE(app.live_panels.vip);
    EXPECT_EQ(app.chat_height, 140);
    // Leaving must not write the restored client-wide layout over the character's record, so 6 is
    // still there.
    EXPECT_EQ(settings::decode_interface(read_file(record()), settings::Interface{}).container_panel, 6);
}

TEST_F(InterfaceApp, ExistingRecordIsAppliedOnEntry) {
    // A partial record: it has no container_panel line, so the client-wide 4 must show through
    // after entry.
    write_file(record(), "panel_chat=0\nchat_h=222\nwindow.skills=1,2\n");
    ClientApp app(client_wide());
    app.character = persist::CharacterKey{"Velka", "Ann"};
    app.enter_character_interface();
    EXPECT_FALSE(app.live_panels.chat);
    EXPECT_EQ(app.chat_height, 222);
    EXPECT_EQ(app.settings.window_positions.size(), 2u);  // the record's window beside the base one
    EXPECT_EQ(app.settings.container_panel, 4);
}

// A record that exists but cannot be read may still hold the player's layout, so saving has to
// leave it alone.
TEST_F(InterfaceApp, RecordThatFailedToReadIsNotSavedOver) {
    // A folder stands where the record file belongs, so reading it as a file fails. Its child
    // "mine" shows afterwards that nothing was removed or replaced.
    fs::create_directories(record() / "mine");
    ClientApp app(client_wide());
    app.character = persist::CharacterKey{"Velka", "Ann"};
    app.enter_character_interface();
    EXPECT_EQ(app.settings.container_panel, 4);  // treated as absent: the client-wide layout
    app.settings.container_panel = 7;
    app.save_settings();
    EXPECT_TRUE(fs::is_directory(record() / "mine"));
    // The refused save must not fall back to the settings file either: the 7 goes nowhere and the
    // client-wide 4 stays.
    EXPECT_EQ(settings::load_settings().container_panel, 4);

    // Another character of the same world is unaffected.
    app.character = persist::CharacterKey{"Velka", "Bob"};
    // The block on saving belongs to the one character whose read failed, so Bob's record is
    // written in the same session.
    app.save_interface_blob();
    EXPECT_TRUE(fs::exists(persist::char_blob_path("Velka", "Bob", "interface")));
}

class InterfaceWithToolkit : public testing::AppFixture {};

// The toolkit remembers window positions itself, so entering and leaving must push them into it,
// and saving must take them from it.
TEST_F(InterfaceWithToolkit, WindowPositionsComeFromAndGoToTheToolkitsMemory) {
    link_system_fonts();
    start_settings.window_positions = {{"options", {10, 20}}};
    make_app(false);
    app->character = persist::CharacterKey{"Velka", "Ann"};
    write_file(persist::char_blob_path("Velka", "Ann", "interface"), "window.options=5,6\n");
    // Asks the toolkit's tree on each call, not the settings, so it shows where windows would
    // really open.
    const auto remembered = [&] {
        std::map<std::string, std::pair<float, float>> out;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { out = tree.remembered_positions(); });
        return out;
    };
    // Before entry the toolkit has the client-wide position, even though the character's record is
    // already on disk.
    ASSERT_EQ(remembered().at("options"), (std::pair{10.0f, 20.0f}));

    // Entering hands the character's positions to the toolkit.
    app->enter_character_interface();
    EXPECT_EQ(remembered().at("options"), (std::pair{5.0f, 6.0f}));

    // A window the player moved (remembered by the toolkit, not yet in the settings) is what the record keeps.
    app->with_ui([](ClientApp&, kemu::ui::tree::Ui& tree) { tree.remember_positions({{"options", {70, 80}}}); });
    // live_interface() must prefer the toolkit's 70,80 to the 5,6 that the record supplied on
    // entry.
    EXPECT_EQ(app->live_interface().window_positions.at("options"), (settings::WindowPosition{70, 80}));
    app->save_interface_blob();
    const auto kept = settings::decode_interface(read_file(persist::char_blob_path("Velka", "Ann", "interface")),
                                                 settings::Interface{});
    EXPECT_EQ(kept.window_positions.at("options"), (settings::WindowPosition{70, 80}));

    // Leaving gives the toolkit the client-wide positions back.
    app->leave_character_interface();
    // Neither the record's 5,6 nor the moved 70,80 may stay behind for the next character.
    EXPECT_EQ(remembered().at("options"), (std::pair{10.0f, 20.0f}));
}

}  // namespace
}  // namespace vandel
