// Every fixed-form record the client keeps, as its own writer writes it, cut short at every byte: at every line
// end and inside every line, as a full disk or a crash mid-write leaves it. The one guard of saved files must tell
// each cut from the whole record (it is then set aside before the next save, keeping what decoded), and the whole
// record reads back as its writer wrote it. Where a record ends in a list of any length (the ignored names, the
// dock's container windows), a cut at a line end inside that list is a shorter list: there is nothing to tell.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"
#include "client/app/battle/battle_list.hpp"
#include "client/app/charlist/char_select.hpp"
#include "client/app/hud_frame/topbar.hpp"
#include "client/app/minimap/minimap.hpp"
#include "client/app/vip/vip_list.hpp"
#include "client/app/world_merge/combat.hpp"
#include "client/chat_model/ignore.hpp"
#include "client/dock_model/saved_dock.hpp"
#include "client/persist/credentials.hpp"
#include "client/persist/file_io.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/settings.hpp"
#include "platform/geometry.hpp"

namespace vandel {
namespace {

using kemu::base::Decoded;

// What a reader made of a text: its lines, and the text its writer writes of what it read.
struct Read {
    Decoded lines;
    std::string written;
};

struct Row {
    const char* name;
    std::string written;  // the writer's own text
    std::function<Read(std::string_view)> read;
    persist::SavedFormat format{.area = "blob", .empty_valid = false};
    // Where the list the record ends in starts; none when every line is one its writer always writes.
    std::size_t list_from = std::string::npos;
};

// The dock file of the starting dock, with two container windows after the panels.
std::string dock_text() {
    std::vector<dock_model::SavedPanel> panels;
    for (const auto& item : dock_model::initial_dock()) {
        if (auto panel = dock_model::SavedPanel::of(item); panel && dock_model::panel_saved(panel->panel)) {
            panels.push_back(*panel);
        }
    }
    panels.front().floating = std::pair{40.0f, 60.5f};
    const std::vector<dock_model::SavedDock> docks = {{1, std::nullopt, 7, 92, false, false, 0},
                                                      {0, std::nullopt, 2, 126, true, true, 3}};
    return dock_model::encode_saved_dock(docks, panels, 1, 1);
}

std::vector<Row> rows() {
    std::vector<Row> out;

    settings::Settings options;
    options.show_fps = true;
    options.fps_limit = 45;
    options.window_positions["options"] = {10, 20};
    options.shortcut_overrides[input_model::shortcuts::CtrlShortcut::Logout] = hotkey_model::KeyCombo{1, 0, 0, kemu::platform::Key::L};
    options.default_account = "7";
    options.rsa_modulus = "ab12";
    out.push_back({"settings", settings::encode_settings(options), [](std::string_view text) {
                       Read r;
                       r.written = settings::encode_settings(settings::decode_settings(text, &r.lines));
                       return r;
                   }});

    settings::Interface layout;
    layout.window_positions["skills"] = {5, 6};
    layout.chat_h = 200;
    layout.panels.vip = false;
    out.push_back({"interface", settings::encode_interface(layout), [](std::string_view text) {
                       Read r;
                       r.written = settings::encode_interface(settings::decode_interface(text, {}, &r.lines));
                       return r;
                   }});

    using kemu::platform::WindowGeometry;
    out.push_back({"window", WindowGeometry::encode({kemu::platform::WindowPosition{30, 40}, 1000, 700, false}),
                   [](std::string_view text) {
                       Read r;
                       const auto geometry = WindowGeometry::decode(text, &r.lines);
                       r.written = geometry ? WindowGeometry::encode(*geometry) : std::string{};
                       return r;
                   }});

    out.push_back({"combat modes", app::world_merge::encode_combat_modes({1, 1, 0}), [](std::string_view text) {
                       Read r;
                       r.written = app::world_merge::encode_combat_modes(app::world_merge::parse_combat_modes(text, &r.lines));
                       return r;
                   }});

    app::hud_frame::TopbarPrefs bar;
    bar.items[1] = true;
    out.push_back({"top bar", bar.encode(), [](std::string_view text) {
                       Read r;
                       r.written = app::hud_frame::TopbarPrefs::decode(text, &r.lines).encode();
                       return r;
                   }});

    chat_model::ignore::IgnoreList ignore;
    ignore.use_ignore = true;
    ignore.ignore_yelling = true;
    ignore.ignored = {"Grub"};
    ignore.white = {"Ann"};
    const std::string ignore_text = ignore.encode();
    out.push_back({"ignore list", ignore_text,
                   [](std::string_view text) {
                       Read r;
                       r.written = chat_model::ignore::IgnoreList::loaded(std::string(text), "Bea", &r.lines).encode();
                       return r;
                   },
                   {.area = "blob", .empty_valid = false}, ignore_text.find("\nignore=") + 1});

    out.push_back({"VIP list", app::vip::vip_prefs_blob(true, app::vip::sort_type), [](std::string_view text) {
                       Read r;
                       const auto [hide, sort] = app::vip::parse_vip_prefs(text, &r.lines);
                       r.written = app::vip::vip_prefs_blob(hide, sort);
                       return r;
                   }});

    app::battle::BattleFilters filters;
    filters.hide_monsters = 1;
    filters.sort = app::battle::BattleSort::Distance;
    filters.order = 1;
    out.push_back({"battle list", app::battle::battle_prefs_blob(filters, true), [](std::string_view text) {
                       Read r;
                       const auto [f, hide] = app::battle::parse_battle_prefs(text, &r.lines);
                       r.written = app::battle::battle_prefs_blob(f, hide);
                       return r;
                   }});

    out.push_back({"minimap zoom", app::minimap::encode_minimap_prefs(4.0f), [](std::string_view text) {
                       Read r;
                       const auto zoom = app::minimap::parse_minimap_prefs(text, &r.lines);
                       r.written = zoom ? app::minimap::encode_minimap_prefs(*zoom) : std::string{};
                       return r;
                   }});

    const std::string dock = dock_text();
    out.push_back({"dock", dock,
                   [](std::string_view text) {
                       Read r;
                       r.lines = dock_model::count_saved_dock_lines(text);
                       const auto cols = dock_model::decode_saved_cols(text);
                       if (!cols) r.lines.taken = 0;
                       const auto [left, right] = cols.value_or(std::pair<std::uint64_t, std::uint64_t>{1, 1});
                       r.written = dock_model::encode_saved_dock(dock_model::decode_saved_dock(text),
                                                                 dock_model::decode_saved_panels(text), left, right);
                       return r;
                   },
                   {.area = "dock", .empty_valid = false}, dock.find("\n0 ") + 1});

    // The credentials' key form, the account kept and not; their reader judges the line ends only of the key form.
    const auto credentials = [](std::string_view text) {
        Read r;
        const auto decoded = persist::decode_login(text);
        if (decoded) {
            r.lines = decoded->lines;
            r.written = persist::encode_login(decoded->login, true);
        }
        return r;
    };
    for (const persist::SavedLogin& login : {persist::SavedLogin{"12345", kemu::base::Secret{}, true, false},
                                             persist::SavedLogin{"", kemu::base::Secret{}, false, false}}) {
        out.push_back({"credentials", persist::encode_login(login, true), credentials});
    }

    // A name with a leading blank: its record cut inside that blank still names something.
    out.push_back({"last used character", app::charlist::last_used_record({" Bea", "Aurel", std::nullopt, 0, 0}),
                   [](std::string_view text) {
                       Read r;
                       r.lines = app::charlist::last_used_lines(text);
                       if (const auto names = app::charlist::last_used_names(text)) {
                           r.written = app::charlist::last_used_record({std::string(names->second),
                                                                        std::string(names->first), std::nullopt, 0, 0});
                       }
                       return r;
                   }});
    return out;
}

TEST(CutRecords, EveryCutOfARecordItsWriterWroteIsToldAndTheWholeRecordReadsBackAsWritten) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        const std::string& whole = row.written;
        ASSERT_TRUE(whole.ends_with('\n'));
        const Read read = row.read(whole);
        EXPECT_FALSE(persist::why_not_whole(row.format, whole, read.lines)) << kemu::base::escape_control(whole, '"');
        EXPECT_EQ(read.written, whole);

        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            const std::string_view text = std::string_view(whole).substr(0, cut);
            // A line end inside the list that ends the record: a shorter list.
            if (cut >= row.list_from && whole[cut - 1] == '\n') continue;
            const Read part = row.read(text);
            const auto why = persist::why_not_whole(row.format, text, part.lines);
            EXPECT_TRUE(why) << "cut after " << cut << " bytes: \"" << kemu::base::escape_control(text, '"')
                             << "\" reads as whole";
        }
    }
}

}  // namespace
}  // namespace vandel
