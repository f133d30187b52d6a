// Every saved file whose bytes its reader can make nothing of (garbage, a file cut inside its first line, bytes
// that are not UTF-8) survives the save that follows its reading: it is moved aside as `.bad` before anything
// is written over it, or, when it cannot be moved, left where it is for the run; the log names where the bytes
// are. A blank file, or one as the client writes it, is never set aside. Each file goes through the path that
// reads and writes it in play: the start and the window's close, the login, entering and leaving the world, the
// feature's own save.

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "client/app/battle/battle_list.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/vip/vip_list.hpp"
#include "client/persist/credentials.hpp"
#include "client/settings/settings_file.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace fs = std::filesystem;
namespace in = kemu::platform::input;

class UndecodableFiles : public vandel::testing::AppFixture {
protected:
    struct File {
        const char* name;
        fs::path path;
        // Reads the file where the client reads it, then saves what took its place.
        std::function<void()> load_then_save;
        // Bytes of which the reader can use nothing; a kind a format cannot make unusable (a cut line of the
        // chat history is still a line) is left out.
        std::vector<std::string> unusable;
        // A file as the client writes it.
        std::string usable;
    };

    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Bea"; }

    // The character list chose Bea; the server lets her in.
    void enter() {
        make_app();
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(net::ev::EnteredWorld{77, false, false});
        app->woken();
    }
    // The login form sent; the character list arrives.
    void log_in() {
        app->submit_login();
        fake_net.push(net::ev::CharacterList{{{{"Bea", "Aurel", std::nullopt, 0x0100007F, 7172}}, std::nullopt, 0}});
        app->woken();
    }
    void press(Key key) {
        app->input(in::Key{key, {}, true});
        app->input(in::Key{key, {}, false});
    }
    // In the world, the first world update, then leaving (the dock is kept only once the world was seen).
    void leave() {
        enter();
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>()});
        app->woken();
        app->logout();
    }
    // In the world, a record read where its feature first needs it, then saved.
    void first_use(std::string_view record, const std::function<void()>& read) {
        enter();
        read();
        (void)app->char_blob_save(record, "\n");
    }
    // A configuration directory no earlier case used: a path left untouched stays guarded for the whole run.
    void fresh_config() {
        ++m_configs;
        const fs::path home = root / ("xdg-" + std::to_string(m_configs));
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        config = home / "Vandel";
    }

    std::vector<File> files() {
        const std::string garbage = "this is not what the file holds\n";
        const std::string not_utf8 = "\xff\xfe\x85\n";
        return {
            {"settings.cfg", config / "settings.cfg",
             [this] {
                 start_settings = settings::load_settings();
                 make_app();
                 app->save_settings();
             },
             {garbage, "show_f", "show_fps=0\ncaf\xE9\n"}, "show_fps=0\n"},
            {"credentials.cfg", config / "credentials.cfg",
             [this] {
                 make_app();
                 log_in();
             },
             // An older-form account holds no control character; a key-form file cut inside a character.
             {"\x01\x02\x03\n\x04\n", "save_account=1\nsave_password=1\naccount=J\xC3", not_utf8},
             "save_account=0\nsave_password=0\n"},
            {"device.id", config / "device.id",
             [this] {
                 make_app();
                 app->services.device_id = [] { return persist::device_id(); };
                 app->submit_login();
             },
             {garbage, "0123456789abcdef", "0123456789abcdef0123456789abcde\xFF"},
             "0123456789abcdef0123456789ABCDEF\n"},
            {"store token", config / "store-42.token",
             [] {
                 (void)persist::load_store_token("42");
                 persist::save_store_token("42", kemu::base::Secret("fresh"));
             },
             {"\x01\x02token\x03", "tok\xE2\x82", not_utf8}, "tok-1"},
            {"hotkeys", config / "hotkeys" / "Aurel" / "Bea.txt", [this] { enter(); }, {garbage, "F1|sa", not_utf8},
             "F1|say|1|hi\n"},
            {"action bar 0", config / "actionbar" / "Aurel" / "Bea.txt", [this] { enter(); },
             {garbage, "0|spe", not_utf8}, "4|key|F5|\n"},
            {"action bar 1", blobs() / "action_bar_2.txt",
             [this] {
                 enter();
                 actionbar::ActionBarConfig bar;
                 bar.keys[0] = hotkeys::KeyCombo{0, 0, 0, Key::Q};
                 (void)app->feature<app::hotkeys::HotkeysFeature>().set_action_bar_cfg(1, bar);
             },
             {garbage, "3|ite", not_utf8}, "0|battle|-|next\n"},
            {"dock", config / "dock" / "Aurel" / "Bea.txt", [this] { leave(); },
             {garbage, "col", "cols 2 1\n\xff\xfe\n"}, "cols 1 1\n"},
            {"map marks", config / "mapmarks" / "Aurel" / "Bea.txt",
             [this] {
                 enter();
                 app->feature<app::minimap::MinimapFeature>().save_map_marks();
             },
             {garbage, "100,20", not_utf8}, "100,200,7,3,the bank\n"},
            {"interface", blobs() / "interface.txt", [this] { enter(); }, {garbage, "panel_ch", not_utf8},
             "chat_h=200\n"},
            {"combat modes", blobs() / "combat_modes.txt", [this] { enter(); }, {garbage, "fig", not_utf8},
             "fight=1\n"},
            {"open channels", blobs() / "open_channels.txt", [this] { leave(); }, {garbage, "loot_clo", not_utf8},
             "loot_closed\n"},
            {"chat switch", blobs() / "chat_on.txt",
             [this] {
                 enter();
                 (void)app->char_blob_save("chat_on", "1");
             },
             {garbage, not_utf8}, "0"},
            {"ignore list", blobs() / "ignore.txt",
             [this] {
                 enter();
                 app->feature<app::chat::ChatFeature>().set_player_ignored("Troll", true);
             },
             {garbage, "use_ign", not_utf8}, "use_ignore=0\n"},
            {"VIP list", blobs() / "vip.txt",
             [this] {
                 enter();
                 app->ensure_vip_prefs();
                 app->set_vip_sort(app::vip::sort_type);
             },
             {garbage, "sor", not_utf8}, "sort=status\nhide_offline=0\n"},
            {"VIP markers", blobs() / "vipinfo.txt", [this] { first_use("vipinfo", [&] { app->ensure_vip_prefs(); }); },
             {garbage, "12\t", not_utf8}, "12\t3\tfriend\n"},
            {"outfit presets", blobs() / "outfit_presets.txt",
             [this] { first_use("outfit_presets", [&] { app->ensure_outfit_presets(); }); }, {garbage, "128 7", not_utf8},
             "128 78 69 58 76 3 Hunting look\n"},
            {"quest tracker", blobs() / "questtracker.txt",
             [this] { first_use("questtracker", [&] { app->ensure_quest_tracker(); }); }, {garbage, "1.", not_utf8},
             "1.2\n"},
            {"bestiary tracker", blobs() / "bestiary_tracked.txt",
             [this] { first_use("bestiary_tracked", [&] { app->ensure_bestiary_tracked(); }); },
             // A tracked name is any text but controls.
             {"\x01\x02\n", "\x85\x9f\n"}, "rat\n"},
            {"battle list", blobs() / "battle.txt",
             [this] {
                 enter();
                 app->ensure_battle_prefs();
                 app->set_battle_sort(app::battle::BattleSort::Distance);
             },
             {garbage, "hide_pla", not_utf8},
             "hide_players=0\nhide_monsters=1\nhide_npcs=0\nhide_skulls=0\nhide_party=0\nsort=name\norder=asc\n"
             "hide_filters=0\n"},
            {"top bar", blobs() / "topbar.txt",
             [this] {
                 enter();
                 app->ensure_topbar_prefs();
                 app->toggle_topbar_row(1);
             },
             {garbage, "Experi", not_utf8},
             "Experience=1\nMagic=1\nAxe=0\nClub=0\nDistance=0\nFist=0\nShielding=0\nSword=0\nFishing=0\n"},
            {"minimap zoom", blobs() / "minimap.txt",
             [this] {
                 enter();
                 app->ensure_minimap_prefs();
                 app->set_minimap_zoom(2.0f);
             },
             {garbage, "zoo", not_utf8}, "zoom=1\n"},
            {"chat history", config / "blobs" / "client" / "chat_history.txt",
             [this] {
                 enter();
                 app->settings.wasd_walking = false;
                 press(Key::Enter);
                 app->input(in::Key{Key::Unknown, {}, true});
                 app->input(in::Text{U'x'});
                 press(Key::Enter);
             },
             // Only control characters, which the writer turns into spaces: Latin-1's C1 controls too.
             {"\x03\xC2\x85\n", "\x85\x9f\n"}, "hello\n"},
            {"last used character", config / "blobs" / "client" / "last_used_character.txt",
             [this] {
                 make_app();
                 log_in();
                 app->play_selected();
             },
             // A record names a world and a character: one line names nothing.
             {"Aure", not_utf8}, "Aurel\nBea\n"},
            {"window geometry", config / "blobs" / "client" / "window.txt",
             // What the platform asks of the client as it makes the window, then as the window closes.
             [this] {
                 make_app();
                 (void)app->saved_window_geometry();
                 app->save_window_geometry({kemu::platform::WindowPosition{30, 40}, 1000, 700, false});
             },
             // A size is both of its lines: a file cut after the first gives none.
             {garbage, "width=1000\nhei", not_utf8}, "width=1000\nheight=700\nx=30\ny=40\nmaximized=0\n"},
        };
    }

private:
    int m_configs = 0;
};

TEST_F(UndecodableFiles, WhatNoReaderCanUseIsKeptFromTheNextSaveAndTheLogSaysWhere) {
    for (std::size_t n = 0; n < files().size(); ++n) {
        const std::vector<std::string> unusable = files()[n].unusable;
        for (const auto& bytes : unusable) {
            for (const bool movable : {true, false}) {
                fresh_config();
                const File file = files()[n];
                SCOPED_TRACE(std::string(file.name) + (movable ? ", moved aside: \"" : ", left untouched: \"") +
                             kemu::base::escape_control(bytes, '"') + "\"");
                write_file(file.path, bytes);
                if (!movable) testing::block_set_aside_names(file.path);
                LogCapture log;
                file.load_then_save();
                const fs::path bad = fs::path(file.path) += ".bad";
                if (movable) {
                    EXPECT_TRUE(fs::exists(file.path));  // the save went ahead
                    EXPECT_EQ(read_file(bad), bytes);
                    EXPECT_TRUE(log.contains("unreadable, moved aside")) << log.text();
                    EXPECT_TRUE(log.contains("to=" + bad.string())) << log.text();
                } else {
                    EXPECT_EQ(read_file(file.path), bytes);
                    EXPECT_TRUE(log.contains("left untouched for this session")) << log.text();
                    EXPECT_TRUE(log.contains("path=" + file.path.string())) << log.text();
                }
                app.reset();
            }
        }
    }
}

TEST_F(UndecodableFiles, ABlankFileOrOneAsTheClientWritesItIsNeverSetAside) {
    for (std::size_t n = 0; n < files().size(); ++n) {
        const std::vector<std::string> kept = {"", "\n \r\n", files()[n].usable};
        for (const auto& bytes : kept) {
            fresh_config();
            const File file = files()[n];
            SCOPED_TRACE(std::string(file.name) + ": \"" + kemu::base::escape_control(bytes, '"') + "\"");
            write_file(file.path, bytes);
            LogCapture log;
            file.load_then_save();
            EXPECT_FALSE(fs::exists(fs::path(file.path) += ".bad"));
            EXPECT_FALSE(log.contains("unreadable")) << log.text();
            app.reset();
        }
    }
}

}  // namespace
}  // namespace vandel
