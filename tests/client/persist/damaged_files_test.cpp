// Every file the client keeps, damaged the ways saved files are damaged (garbage, cut inside a record, empty,
// grown to 2 MB, a directory or a link where the file should be), read and saved as the running client reads
// and saves it: the start and the window's close, the login, entering and leaving the world, a feature's own
// save. The bytes are never lost (they stay where they were, or move to the `.bad` sibling; a directory and a
// link move as themselves, a link is never followed) and a WARN line names the file. A file as the client
// writes it is never set aside, and neither is an empty file where its writer writes one (an empty list).
//
// | file                         | empty file                         | cut inside its last record            |
// |------------------------------|------------------------------------|---------------------------------------|
// | settings.cfg, credentials.cfg| cut before its first line          | a line without its value or line feed |
// | server.cfg                   | the defaults (never written)       | its last line without its line feed   |
// | device.id                    | no id: a new one is drawn          | fewer than 32 digits                  |
// | store token                  | no token                           | not told: an opaque token, no line end|
// | hotkeys, action bars, marks  | an empty list                      | a line without its fields or line feed|
// | dock, window, interface      | cut before its first line          | the same                              |
// | combat modes, battle, VIP    | cut before its first line          | the same                              |
// | top bar, map zoom, ignore    | cut before its first line          | the same                              |
// | VIP markers, outfit presets, | an empty list                      | the same                              |
// | quest tracker, open channels,|                                    |                                       |
// | chat history, loot values,   |                                    |                                       |
// | tracked drops                |                                    |                                       |
// | chat switch                  | cut before its one value           | its value cut away (empty)            |
// | bestiary tracker             | an empty list                      | not told: free names, no line end     |
// | last used character          | cut before its first line          | a name without its line feed          |
// | minimap                      | no header                          | a block cut short                     |
// | charm and house journals     | not JSON: changes stay blocked     | not JSON: changes stay blocked        |
// A file whose writer writes a line on every save (settings.cfg, credentials.cfg, the dock, the interface, combat
// modes, the ignore, VIP and battle lists, the top bar, the window) is damaged too when it ends at a line end
// before that line. The graphics marker is not here: only whether it exists is ever read.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "client/app/battle/battle_list.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/vip/vip_list.hpp"
#include "client/dock_model/saved_dock.hpp"
#include "client/persist/credentials.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/charm_pending.hpp"
#include "client/settings/house_journal.hpp"
#include "client/settings/settings_file.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "game/minimap.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace fs = std::filesystem;
namespace in = kemu::platform::input;

// Three squares of the meadow, as the saver writes them.
std::string small_map() {
    kemu::game::minimap::Minimap map;
    for (std::uint16_t x = 100; x < 103; ++x) map.record_ground({x, 100, 7}, 24, true, true, 150);
    kemu::base::ByteWriter bytes;
    kemu::game::minimap::save(map, bytes);
    return std::string(bytes.data().begin(), bytes.data().end());
}

// The text without its last `count` lines.
std::string without_last_lines(std::string text, std::size_t count) {
    for (; count > 0 && !text.empty(); --count) {
        text.pop_back();
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    }
    return text;
}

// The dock file of the starting dock, one column on each side, as the dock writes it.
std::string starting_dock() {
    std::vector<dock_model::SavedPanel> panels;
    for (const auto& item : dock_model::initial_dock()) {
        if (auto panel = dock_model::SavedPanel::of(item); panel && dock_model::panel_saved(panel->panel)) {
            panels.push_back(*panel);
        }
    }
    return dock_model::encode_saved_dock({}, panels, 1, 1);
}

// Whether some WARN line of the log names `path`.
bool warned_about(const LogCapture& log, const fs::path& path) {
    std::istringstream lines(log.text());
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("warning ") && line.find(path.string()) != std::string::npos) return true;
    }
    return false;
}

fs::path bad_of(const fs::path& path) { return fs::path(path) += ".bad"; }

class DamagedFiles : public vandel::testing::AppFixture {
protected:
    struct File {
        const char* name;
        fs::path path;
        // Reads the file where the client reads it, then makes the save that follows.
        std::function<void()> session;
        // The file as the client writes it.
        std::string written;
        // Its writer writes an empty file (an empty list).
        bool empty_is_written = false;
        // The file cut inside its last record, where the format can tell; by default `written` without its
        // last two bytes.
        std::optional<std::string> cut = std::nullopt;
        bool cut_told = true;
        // The file cut at a line end before a line its writer writes on every save (none where every line end
        // may end the file: a list).
        std::optional<std::string> line_cut = std::nullopt;
    };

    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Bea"; }
    fs::path client_blob(const char* name) const { return config / "blobs" / "client" / (std::string(name) + ".txt"); }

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
    void first_use(std::string_view record, const std::function<void()>& read, std::string_view saved = "\n") {
        enter();
        read();
        (void)app->char_blob_save(record, saved);
    }
    // A configuration directory no earlier case used: a path left untouched stays guarded for the whole run.
    void fresh_config() {
        ++m_configs;
        const fs::path home = root / ("xdg-" + std::to_string(m_configs));
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        config = home / "Vandel";
    }

    std::vector<File> files() {
        const std::string no_journal = settings::encode_charm_pending("Aurel", "Bea", std::nullopt);
        settings::Settings options;
        options.fps_limit = 45;
        const std::string settings_text = settings::encode_settings(options);
        settings::Interface layout;
        layout.chat_h = 200;
        const std::string interface_text = settings::encode_interface(layout);
        return {
            {"settings.cfg", config / "settings.cfg",
             [this] {
                 start_settings = settings::load_settings();
                 make_app();
                 app->save_settings();
             },
             settings_text, false, std::nullopt, true, without_last_lines(settings_text, 1)},
            {"credentials.cfg", config / "credentials.cfg", [this] {
                 make_app();
                 log_in();
             },
             "save_account=1\nsave_password=0\naccount=1\n", false, std::nullopt, true, "save_account=1\n"},
            {"server.cfg", config / "server.cfg", [this] { make_app(); }, "127.0.0.1\n7171\n", true},
            {"device.id", config / "device.id",
             [this] {
                 make_app();
                 app->services.device_id = [] { return persist::device_id(); };
                 app->submit_login();
             },
             "0123456789abcdef0123456789ABCDEF"},
            {"store token", config / "store-42.token",
             [] {
                 (void)persist::load_store_token("42");
                 persist::save_store_token("42", kemu::base::Secret("fresh"));
             },
             "tok-1", false, std::nullopt, false},
            {"hotkeys", config / "hotkeys" / "Aurel" / "Bea.txt", [this] { enter(); }, "F1|say|1|hi\n", true},
            {"action bar 0", config / "actionbar" / "Aurel" / "Bea.txt", [this] { enter(); }, "4|key|F5|\n", true},
            {"action bar 1", blobs() / "action_bar_2.txt",
             [this] {
                 enter();
                 actionbar::ActionBarConfig bar;
                 bar.keys[0] = hotkey_model::KeyCombo{0, 0, 0, Key::Q};
                 (void)app->feature<app::hotkeys::HotkeysFeature>().set_action_bar_cfg(1, bar);
             },
             "0|battle|-|next\n", true},
            {"dock", config / "dock" / "Aurel" / "Bea.txt", [this] { leave(); }, starting_dock(), false, std::nullopt,
             true, without_last_lines(starting_dock(), 1)},
            {"map marks", config / "mapmarks" / "Aurel" / "Bea.txt",
             [this] {
                 enter();
                 app->feature<app::minimap::MinimapFeature>().save_map_marks();
             },
             "100,200,7,3,the bank\n", true},
            {"minimap", config / "minimap" / "Aurel" / "Bea.bin", [this] { leave(); }, small_map()},
            {"interface", blobs() / "interface.txt", [this] { enter(); }, interface_text, false, std::nullopt, true,
             without_last_lines(interface_text, 1)},
            {"combat modes", blobs() / "combat_modes.txt", [this] { enter(); }, "fight=1\nchase=0\nsecure=1\n", false,
             std::nullopt, true, "fight=1\nchase=0\n"},
            {"open channels", blobs() / "open_channels.txt", [this] { leave(); }, "5\nloot_closed\n", true},
            {"chat switch", blobs() / "chat_on.txt",
             [this] {
                 enter();
                 (void)app->char_blob_save("chat_on", "1");
             },
             "0", false, std::string{}},
            {"ignore list", blobs() / "ignore.txt",
             [this] {
                 enter();
                 app->feature<app::chat::ChatFeature>().set_player_ignored("Troll", true);
             },
             "use_ignore=0\nuse_white=0\nignore_private=0\nignore_yelling=0\nallow_vips=0\nignore=Grub\n", false,
             std::nullopt, true, "use_ignore=0\nuse_white=0\nignore_private=0\nignore_yelling=0\n"},
            {"VIP list", blobs() / "vip.txt",
             [this] {
                 enter();
                 app->ensure_vip_prefs();
                 app->set_vip_sort(app::vip::sort_type);
             },
             "sort=status\nhide_offline=0\n", false, std::nullopt, true, "sort=status\n"},
            {"VIP markers", blobs() / "vipinfo.txt", [this] { first_use("vipinfo", [&] { app->ensure_vip_prefs(); }); },
             "12\t3\tfriend\n", true},
            {"outfit presets", blobs() / "outfit_presets.txt",
             [this] { first_use("outfit_presets", [&] { app->ensure_outfit_presets(); }); },
             "128 78 69 58 76 3 Hunting look\n", true},
            {"quest tracker", blobs() / "questtracker.txt",
             [this] { first_use("questtracker", [&] { app->ensure_quest_tracker(); }); }, "1.2\n", true},
            {"bestiary tracker", blobs() / "bestiary_tracked.txt",
             [this] { first_use("bestiary_tracked", [&] { app->ensure_bestiary_tracked(); }, "rat"); }, "rat\nbat",
             true, std::nullopt, false},
            {"tracked drops", blobs() / "cyclopedia_tracked.txt",
             [this] { first_use("cyclopedia_tracked", [&] { app->ensure_cyclopedia_tracked(); }); }, "3031\n", true},
            {"loot values", client_blob("cyclopedia_values"),
             [this] {
                 enter();
                 app->ensure_cyclopedia_values();
                 (void)persist::save_client_blob("cyclopedia_values", "7=120\n");
             },
             "7=120\n3070=5\n", true},
            {"charm journal", blobs() / "cyclopedia_charms_pending.txt",
             [this, no_journal] {
                 first_use("cyclopedia_charms_pending", [&] { app->ensure_charm_journal(); }, no_journal);
             },
             no_journal},
            {"house journal", blobs() / "cyclopedia_houses_pending.txt",
             [this] {
                 const auto none = settings::encode_house_pending("Aurel", "Bea", std::nullopt).value();
                 first_use("cyclopedia_houses_pending", [&] { app->ensure_house_journal(); }, none);
             },
             settings::encode_house_pending("Aurel", "Bea", std::nullopt).value()},
            {"battle list", blobs() / "battle.txt",
             [this] {
                 enter();
                 app->ensure_battle_prefs();
                 app->set_battle_sort(app::battle::BattleSort::Distance);
             },
             "hide_players=0\nhide_monsters=1\nhide_npcs=0\nhide_skulls=0\nhide_party=0\nsort=name\norder=asc\n"
             "hide_filters=0\n",
             false, std::nullopt, true,
             "hide_players=0\nhide_monsters=1\nhide_npcs=0\nhide_skulls=0\nhide_party=0\nsort=name\norder=asc\n"},
            {"top bar", blobs() / "topbar.txt",
             [this] {
                 enter();
                 app->ensure_topbar_prefs();
                 app->toggle_topbar_row(1);
             },
             "Experience=1\nMagic=1\nAxe=0\nClub=0\nDistance=0\nFist=0\nShielding=0\nSword=0\nFishing=0\n", false,
             std::nullopt, true, "Experience=1\nMagic=1\nAxe=0\nClub=0\nDistance=0\nFist=0\nShielding=0\nSword=0\n"},
            {"minimap zoom", blobs() / "minimap.txt",
             [this] {
                 enter();
                 app->ensure_minimap_prefs();
                 app->set_minimap_zoom(2.0f);
             },
             "zoom=1\n"},
            {"chat history", client_blob("chat_history"),
             [this] {
                 enter();
                 app->settings.wasd_walking = false;
                 press(Key::Enter);
                 app->input(in::Key{Key::Unknown, {}, true});
                 app->input(in::Text{U'x'});
                 press(Key::Enter);
             },
             "hello\nexura\n", true},
            {"last used character", client_blob("last_used_character"),
             [this] {
                 make_app();
                 log_in();
                 app->play_selected();
             },
             "Aurel\nBea\n"},
            {"window geometry", client_blob("window"),
             // What the platform asks of the client as it makes the window, then as the window closes.
             [this] {
                 make_app();
                 (void)app->saved_window_geometry();
                 app->save_window_geometry({kemu::platform::WindowPosition{30, 40}, 1000, 700, false});
             },
             "width=1000\nheight=700\nx=30\ny=40\nmaximized=0\n", false, std::nullopt, true,
             "width=1000\nheight=700\nx=30\ny=40\n"},
        };
    }

    // Runs one file's session over what stands at its path, the client's log captured. The application is gone
    // afterwards (its minimap saver has written what it was handed).
    std::string run(const File& file) {
        LogCapture log;
        file.session();
        app.reset();
        m_warned = warned_about(log, file.path);
        return log.text();
    }
    bool warned() const { return m_warned; }

    // The bytes are where they were or in the `.bad` sibling.
    static bool bytes_kept(const fs::path& path, const std::string& bytes) {
        const auto holds = [&](const fs::path& p) { return fs::is_regular_file(p) && read_file(p) == bytes; };
        return holds(path) || holds(bad_of(path));
    }

private:
    int m_configs = 0;
    bool m_warned = false;
};

// The files of the table, one test each, in the order of DamagedFiles::files().
constexpr std::array<std::string_view, 31> kFileNames = {
    "settings.cfg",  "credentials.cfg", "server.cfg",    "device.id",        "store token",
    "hotkeys",       "action bar 0",    "action bar 1",  "dock",             "map marks",
    "minimap",       "interface",       "combat modes",  "open channels",    "chat switch",
    "ignore list",   "VIP list",        "VIP markers",   "outfit presets",   "quest tracker",
    "bestiary tracker", "tracked drops", "loot values",  "charm journal",    "house journal",
    "battle list",   "top bar",         "minimap zoom",  "chat history",     "last used character",
    "window geometry",
};

class DamagedFile : public DamagedFiles, public ::testing::WithParamInterface<std::string_view> {
protected:
    std::size_t index() {
        const auto all = files();
        EXPECT_EQ(all.size(), kFileNames.size()) << "every file of the table has its test";
        for (std::size_t n = 0; n < all.size(); ++n) {
            if (all[n].name == GetParam()) return n;
        }
        ADD_FAILURE() << "no file " << GetParam();
        return 0;
    }
};

TEST_P(DamagedFile, WhatStandsWhereItShouldBeOutlivesTheSaveAndTheLogNamesIt) {
    const std::size_t n = index();
    const std::string garbage = "\x01\x02 this is not what the file holds \xFF\xFE\x03\n";
    const File plan = files()[n];
    std::vector<std::pair<const char*, std::string>> damaged = {{"garbage", garbage},
                                                                {"2 MB", plan.written + std::string(2 << 20, 'x')}};
    if (plan.cut_told) damaged.emplace_back("cut", plan.cut.value_or(plan.written.substr(0, plan.written.size() - 2)));
    if (plan.line_cut) damaged.emplace_back("cut at a line end", *plan.line_cut);
    if (!plan.empty_is_written) damaged.emplace_back("empty", "");
    for (const auto& [kind, bytes] : damaged) {
        // Where the file cannot be moved aside either, it is left as it is for the run.
        for (const bool movable : {true, false}) {
            fresh_config();
            const File file = files()[n];
            SCOPED_TRACE(std::string(kind) + (movable ? "" : ", not movable"));
            write_file(file.path, bytes);
            if (!movable) testing::block_set_aside_names(file.path);
            const std::string log = run(file);
            EXPECT_TRUE(bytes_kept(file.path, bytes)) << log;
            EXPECT_TRUE(warned()) << log;
        }
    }

    // A directory where the file should be: it stays, or moves aside whole.
    {
        fresh_config();
        const File file = files()[n];
        SCOPED_TRACE("a directory");
        write_file(file.path / "inside", "precious");
        const std::string log = run(file);
        EXPECT_TRUE(read_file(file.path / "inside") == "precious" ||
                    read_file(bad_of(file.path) / "inside") == "precious")
            << log;
        EXPECT_TRUE(warned()) << log;
    }

    // A link where the file should be is never followed: neither read nor written through, and kept.
    fresh_config();
    const File file = files()[n];
    SCOPED_TRACE("a link");
    const fs::path target = root / "elsewhere";
    write_file(target, file.written);
    fs::create_directories(file.path.parent_path());
    fs::create_symlink(target, file.path);
    const std::string log = run(file);
    EXPECT_EQ(read_file(target), file.written) << log;
    const auto links_to_target = [&](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == target; };
    EXPECT_TRUE(links_to_target(file.path) || links_to_target(bad_of(file.path))) << log;
    EXPECT_TRUE(warned()) << log;
}

TEST_P(DamagedFile, AsTheClientWritesItItIsNeverSetAside) {
    const std::size_t n = index();
    std::vector<std::string> whole = {files()[n].written};
    if (files()[n].empty_is_written) whole.push_back("");
    for (const auto& bytes : whole) {
        fresh_config();
        const File file = files()[n];
        SCOPED_TRACE("\"" + kemu::base::escape_control(bytes, '"') + "\"");
        write_file(file.path, bytes);
        const std::string log = run(file);
        EXPECT_FALSE(fs::exists(bad_of(file.path)));
        EXPECT_FALSE(warned()) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySavedFile, DamagedFile, ::testing::ValuesIn(kFileNames),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             std::string name(info.param);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// (The minimap is saved only once it changed, as the player sees squares: its cut file is tried in the live
// test, cut_files_live_test.cpp.)
TEST_F(DamagedFiles, WhatDecodedOfACutFileIsUsedAndItsBytesGoAsideBeforeTheSaveOverThem) {
    struct Case {
        const char* name;
        fs::path path;  // below the configuration directory
        std::string bytes;
        std::function<void()> session;
        // What the client holds and saved of the decoded part.
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"an action bar cut after 2|key|", fs::path("actionbar") / "Aurel" / "Bea.txt",
         "# default keys filled\n# manager keys moved\n0|key|Ctrl+F1|\n1|key|Ctrl+F2|\n2|key|",
         [this] {
             enter();
             auto& hotkeys = app->feature<app::hotkeys::HotkeysFeature>();
             EXPECT_EQ(hotkeys.state.bar0.keys[0], (hotkey_model::KeyCombo{1, 0, 0, Key::F1}));
             EXPECT_EQ(hotkeys.state.bar0.keys[1], (hotkey_model::KeyCombo{1, 0, 0, Key::F2}));
             auto bar = hotkeys.state.bar0;
             bar.keys[5] = hotkey_model::KeyCombo{0, 0, 0, Key::Q};
             EXPECT_TRUE(hotkeys.set_action_bar_cfg(0, bar));
         },
         [this] {
             const std::string saved = read_file(config / "actionbar" / "Aurel" / "Bea.txt");
             EXPECT_NE(saved.find("0|key|Ctrl+F1|\n1|key|Ctrl+F2|\n"), std::string::npos) << saved;
             EXPECT_NE(saved.find("5|key|Q|\n"), std::string::npos) << saved;
         }},
        {"a dock cut inside its last line", fs::path("dock") / "Aurel" / "Bea.txt",
         "cols 2 1\npanel 2 0 0 200 0 0 - -\npanel 0 1 0 150 0 0 -", [this] { leave(); },
         [this] {
             const std::string saved = read_file(config / "dock" / "Aurel" / "Bea.txt");
             EXPECT_TRUE(saved.starts_with("cols 2 1\n")) << saved;
         }},
        {"settings cut inside a key", fs::path("settings.cfg"), "show_fps=0\nfps_limit=45\nshow_na",
         [this] {
             start_settings = settings::load_settings();
             EXPECT_FALSE(start_settings.show_fps);
             EXPECT_EQ(start_settings.fps_limit, 45u);
             make_app();
             app->save_settings();
         },
         [this] {
             const std::string saved = read_file(config / "settings.cfg");
             EXPECT_NE(saved.find("show_fps=0\n"), std::string::npos);
             EXPECT_NE(saved.find("fps_limit=45\n"), std::string::npos);
         }},
    };
    for (const auto& c : cases) {
        fresh_config();
        SCOPED_TRACE(c.name);
        const fs::path path = config / c.path;
        write_file(path, c.bytes);
        LogCapture log;
        c.session();
        app.reset();
        EXPECT_EQ(read_file(bad_of(path)), c.bytes) << log.text();
        EXPECT_TRUE(warned_about(log, path)) << log.text();
        c.check();
    }
}

}  // namespace
}  // namespace vandel
