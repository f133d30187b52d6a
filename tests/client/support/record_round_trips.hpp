/*
 * Pairs the client's own decoders and encoders so that one predicate per record can tell whether a
 * load followed by a save loses or alters anything. Bytes become text, leniently or strictly as
 * the client treats that file, then go through the decoder, the encoder and the decoder again, and
 * the two decoded values are compared. Those values, not the bytes, must match, so an encoder is
 * free to tidy up spacing or order. A record added here needs a loader whose result can be
 * compared with == and a writer that accepts that result.
 */
#pragma once
// Every record the client reads, as a reader and a writer over the bytes of its file, with a sample as the
// client writes it and the hand-edited or damaged files that once changed on a save. The round-trip test
// and the records fuzz harness share it.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/text.hpp"
#include "client/actionbar/action_bar.hpp"
#include "client/app/battle/battle_list.hpp"
#include "client/app/hud_frame/topbar.hpp"
#include "client/app/minimap/minimap.hpp"
#include "client/app/outfit/presets.hpp"
#include "client/app/quests/quest_tracker.hpp"
#include "client/app/vip/vip_list.hpp"
#include "client/app/world_merge/combat.hpp"
#include "client/chat_model/ignore.hpp"
#include "client/chat_model/input.hpp"
#include "client/dock_model/saved_dock.hpp"
#include "client/hotkey_model/hotkeys_file.hpp"
#include "client/mapmarks/map_marks.hpp"
#include "client/persist/credentials.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/settings.hpp"
#include "client/spell_model/table.hpp"

namespace vandel::testing {

// What a reader is handed for a file's bytes: records and list files are read as UTF-8 with stray bytes
// as Latin-1; settings.cfg and the dock file must be UTF-8 and are otherwise set aside (no text at all).
inline std::string as_text(std::string_view bytes) { return kemu::base::decode_utf8_or_latin1(bytes); }
// Yields no text for invalid UTF-8. The callers here turn that into an empty string, so a damaged
// file loads just as an empty one does.
inline std::optional<std::string> as_strict_text(std::string_view bytes) {
    if (!kemu::base::is_valid_utf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

// load(save(load(bytes))) == load(bytes): `load` takes a file's bytes, `save` gives the bytes it writes.
using RoundTrip = std::function<bool(std::string_view)>;

// Load must return a value that supports ==, and Save must turn that same value into a string. The
// types differ from record to record; wrapping them in RoundTrip lets them all sit in one vector.
template <typename Load, typename Save>
RoundTrip round_trip(Load load, Save save) {
    // Both callables are captured by copy because the returned function outlives this call.
    return [load, save](std::string_view bytes) {
        const auto first = load(bytes);
        const std::string written = save(first);
        // The second load sees only what the encoder wrote. If the first load keeps a character
        // that the encoder drops or the decoder reads differently the second time, the values
        // differ and the result is false.
        return load(written) == first;
    };
}

// The sample and the cases are raw file bytes, to be passed to holds, which returns true when the
// loaded value survives a save.
struct Record {
    std::string name;
    RoundTrip holds;
    std::string sample;               // a record as the client writes it; the random cases are mutations of it
    std::vector<std::string> cases;   // hand-edited or damaged files that once changed on a save
};

// Builds a new list on each call. Several samples come from the client's encoders applied to
// default or fixed values, so they follow the format when it changes, while the literal ones have
// to be edited by hand.
inline std::vector<Record> records() {
    std::vector<Record> out;

    // The literals are split after \x01 and \x7f because a hex escape takes in every hex digit
    // that follows: "\x01b" would be the single byte 0x1b, not 0x01 and then b.
    out.push_back({"ignore",
                   round_trip([](std::string_view b) { return chat_model::ignore::IgnoreList::loaded(as_text(b), "Own"); },
                              [](const chat_model::ignore::IgnoreList& list) { return list.encode(); }),
                   "use_ignore=1\nuse_white=1\nignore_private=0\nignore_yelling=1\nallow_vips=0\n"
                   "ignore=Troll Face\nwhite=Anna\n",
                   {"ignore=a\x01" "b\n", "white=x\ty\n", "ignore=\x01\n", "ignore=a\rb\r\r\n", "ignore=\x7f" "c\n"}});

    // The bytes C2 85 are the UTF-8 form of U+0085, a control character that some code takes for a
    // line end. A lone 85 is not valid UTF-8 and reaches the same character through the Latin-1
    // fallback.
    out.push_back({"outfit_presets",
                   round_trip([](std::string_view b) { return app::outfit::parse_outfit_presets(as_text(b)); },
                              app::outfit::outfit_presets_blob),
                   "128 78 69 58 76 3 Hunting look\n136 0 0 0 0 0 \n",
                   {"128 0 0 0 0 0 a\x01" "b\n", "128 0 0 0 0 0 tab\there\n", "128 0 0 0 0 0 nel\xC2\x85" "x\n",
                    "128 0 0 0 0 0 latin\x85" "1\n", "128 0 0 0 0 0 x\r\r\r\n"}});

    // The last case puts one line on the 16-bit limit, 65535, and one just past it.
    out.push_back({"questtracker",
                   round_trip([](std::string_view b) { return app::quests::decode_tracked_quests(as_text(b)); },
                              app::quests::encode_tracked_quests),
                   "1.2\n300.4\n",
                   {" 1.2 \n", "1.2.3\n", "65535.65535\n65536.1\n"}});

    // The reader returns both preferences as one pair but the writer takes two arguments, so the
    // lambda unpacks them.
    out.push_back({"vip",
                   round_trip([](std::string_view b) { return app::vip::parse_vip_prefs(as_text(b)); },
                              [](const std::pair<bool, std::uint8_t>& p) { return app::vip::vip_prefs_blob(p.first, p.second); }),
                   app::vip::vip_prefs_blob(true, 2),
                   {"sort=7\n", "hide_offline=yes\n"}});

    // Tabs separate the fields, so the first case tests a note that holds a tab itself. The last
    // has a plus sign and a leading space in its numbers, which a lenient parser could accept and
    // write back differently.
    out.push_back({"vipinfo",
                   round_trip([](std::string_view b) { return app::vip::parse_vip_info(as_text(b)); }, app::vip::vip_info_blob),
                   "17\t3\tguild leader\n42\t0\tsells runes\n",
                   {"5\t1\tsplit\tby tab\n", "5\t0\t\n", "5\t12\t\n", "5\t1\tcr\rinside\n", "+5\t 2\tx\n"}});

    // The cases are an empty value and a value with a trailing space.
    out.push_back({"battle",
                   round_trip([](std::string_view b) { return app::battle::parse_battle_prefs(as_text(b)); },
                              [](const std::pair<app::battle::BattleFilters, bool>& p) {
                                  return app::battle::battle_prefs_blob(p.first, p.second);
                              }),
                   app::battle::battle_prefs_blob(app::battle::BattleFilters{}, true),
                   {"sort=\n", "order=desc \n"}});

    // The sample holds plain digits; the cases try a larger mode number, and a space before the
    // value together with a carriage return at the line end.
    out.push_back({"combat_modes",
                   round_trip([](std::string_view b) { return app::world_merge::parse_combat_modes(as_text(b)); },
                              app::world_merge::encode_combat_modes),
                   "fight=1\nchase=1\nsecure=0\n",
                   {"fight=4\n", "chase= 1\r\n"}});

    // One case gives the same key twice with opposite values: whichever the decoder settles on,
    // the saved file has to load to that one again.
    out.push_back({"topbar",
                   round_trip([](std::string_view b) { return app::hud_frame::TopbarPrefs::decode(as_text(b)); },
                              [](const app::hud_frame::TopbarPrefs& p) { return p.encode(); }),
                   app::hud_frame::TopbarPrefs{}.encode(),
                   {"XP=0\nXP=1\n", "Axe = 1\n"}});

    // The zoom the panel holds after the record is read (none: the record leaves the zoom as it was).
    const auto minimap_zoom = [](std::string_view b) -> std::optional<float> {
        const std::string text = as_text(b);
        // The earlier format is tried first, and text it accepts never reaches the current parser.
        // Clamping is part of the load, so a file with zoom=100 is compared by the zoom the panel
        // would hold and not by the number in the file.
        if (const auto earlier = app::minimap::parse_earlier_minimap_prefs(text)) return app::minimap::clamp_panel_zoom(*earlier);
        if (const auto zoom = app::minimap::parse_minimap_prefs(text)) return app::minimap::clamp_panel_zoom(*zoom);
        return std::nullopt;
    };
    // When no zoom is read the writer gives empty bytes, so the check holds only if an empty file
    // reads as no zoom as well.
    out.push_back({"minimap",
                   round_trip(minimap_zoom,
                              [](const std::optional<float>& zoom) {
                                  // Without a zoom nothing is saved; the file keeps what it held.
                                  return zoom ? app::minimap::encode_minimap_prefs(*zoom) : std::string{};
                              }),
                   app::minimap::encode_minimap_prefs(2.0f),
                   {"zoom=3\n", "zoom=0.75\n", "zoom=-5\nscale=log2\n", "zoom=100\n", "zoom=6\n"}});

    // Fields are separated by a bar. The second case has spaces around the fields, including the
    // text at the end, where trimming on only one of the two loads would show up as a difference.
    out.push_back({"hotkeys",
                   round_trip([](std::string_view b) { return hotkey_model::decode_hotkeys(as_text(b)); },
                              hotkey_model::encode_hotkeys),
                   "F1|say|1|exura\nCtrl+F2|item-target|1|250\nShift+Numpad3|item|20|100\n",
                   {"F1|say|1|a\x01" "b\n", "F1|say| 1| spaced \n"}});

    // Decoding takes the spell table but encoding does not, so what a slot loads as can depend on
    // the table as well as on the file. The last case carries a quoted argument after the spell
    // words.
    out.push_back({"actionbar",
                   round_trip([](std::string_view b) { return actionbar::decode_action_bar(as_text(b), spell_model::table()); },
                              actionbar::encode_action_bar),
                   "0|spell|F1|exura\n1|item-target|F2|250:1\n2|text|-|1:hello: there\n3|battle|Ctrl+Tab|next\n",
                   {"2|text|-|1:a\x01" "b\n", "6|spell|-|exura \"Ann Lee\"\n"}});

    // There are no fixed cases here, so this record is exercised by its sample and by mutations of
    // it.
    out.push_back({"dock",
                   round_trip(
                       [](std::string_view b) {
                           const auto text = as_strict_text(b).value_or("");
                           // A missing column entry is replaced by {1, 1} before the comparison.
                           // The writer always needs two numbers, and if the absence were kept,
                           // the first load would hold nothing while the second held 1 and 1.
                           return std::tuple{dock_model::decode_saved_cols(text).value_or(std::pair<std::uint64_t, std::uint64_t>{1, 1}),
                                             dock_model::decode_saved_dock(text), dock_model::decode_saved_panels(text)};
                       },
                       [](const auto& loaded) {
                           const auto& [cols, docks, panels] = loaded;
                           return dock_model::encode_saved_dock(docks, panels, cols.first, cols.second);
                       }),
                   "cols 2 1\npanel 4 1 0 60 0 0 - -\npanel 5 1 1 60 0 0 12.5 40\n",
                   {}});

    // Only the marks are compared; anything else in the decoder's result is left out, and the
    // writer wraps the bare list in a MapMarks again.
    out.push_back({"mapmarks",
                   round_trip([](std::string_view b) { return mapmarks::decode_map_marks(as_text(b)).marks; },
                              [](const std::vector<mapmarks::MapMark>& marks) {
                                  return mapmarks::encode_map_marks(mapmarks::MapMarks{marks});
                              }),
                   "100,200,7,3,the bank\n",
                   {"100,200,7,3,a\x01" "b\n", "100,200,7,3,\xC2\x85\n"}});

    // In the last case 1e40 is beyond the range of a float, about 3.4e38, though a double can hold
    // it.
    out.push_back({"settings",
                   round_trip([](std::string_view b) { return settings::decode_settings(as_strict_text(b).value_or("")); },
                              settings::encode_settings),
                   settings::encode_settings(settings::Settings{}),
                   {"default_account=acc\x01 \nrsa_modulus=\x7f\n", "default_password=\x01 pw\n", "window.skills=1e40,2\n"}});

    out.push_back({"chat_history",
                   round_trip(
                       [](std::string_view b) {
                           // Each direction uses a fresh ChatInput and passes on only the sent
                           // lines, so the second load cannot pick up anything left over from the
                           // first.
                           chat_model::input::ChatInput line;
                           line.load_sent_history(as_text(b));
                           return line.sent;
                       },
                       [](const std::vector<std::string>& sent) {
                           chat_model::input::ChatInput line;
                           line.sent = sent;
                           return line.encode_sent_history();
                       }),
                   "hello there\n#y loud\n",
                   {"\x03\xC2\x85\n", "a\x01" "b\n", "x\r\r\n", "latin\x85" "1\n"}});

    // The login as the form gets it from the file (the password of a file that hands it to the keyring is not
    // looked up here), saved with the password in the file.
    out.push_back({"credentials",
                   round_trip(
                       [](std::string_view b) {
                           // Only the login is kept from the decoded result. Text that yields no
                           // login stays empty here, is written as empty bytes, and must again
                           // yield none.
                           const auto decoded = persist::decode_login(as_strict_text(b).value_or(""));
                           return decoded ? std::optional(decoded->login) : std::nullopt;
                       },
                       [](const std::optional<persist::SavedLogin>& login) {
                           // Nothing read, nothing saved.
                           return login ? persist::encode_login(*login, true) : std::string{};
                       }),
                   persist::encode_login({"12345", kemu::base::Secret("qorv"), true, true}, true),
                   {"save_account=1\nsave_password=1\naccount=12\x01" "34\npassword=p\x7f" "w\n",
                    "save_account=1\nsave_password=0\naccount=a\tb\n", "acc\npass\x1bword\n",
                    "save_account=1\nsave_password=1\naccount=x\xC2\x85y\n"}});

    // Each load starts from a default Interface, so two loads can differ only through the bytes.
    // The nan case matters because NaN is not equal to itself: a loaded NaN would fail the
    // comparison even if it were saved exactly.
    out.push_back({"interface",
                   round_trip([](std::string_view b) { return settings::decode_interface(as_text(b), settings::Interface{}); },
                              settings::encode_interface),
                   settings::encode_interface(settings::Interface{}),
                   {"chat_h=nan\n", "window.a\x01=1,2\n"}});
    return out;
}

}  // namespace vandel::testing
