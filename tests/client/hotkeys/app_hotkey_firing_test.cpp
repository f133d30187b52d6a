// Hotkeys and action-bar cells firing through the application's input entry and redraw: which of a line,
// a cell or a battle key a press fires, what each kind sends, the item use modes, the cooldown, the held
// key's repeat under the spell lock and the delayed say lines on a fake clock.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/actionbar/battle_pick.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/hotkey_model/firing.hpp"
#include "client/spell_model/table.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/declared_windows.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using hotkey_model::KeyCombo;
using kemu::platform::Key;
using kemu::platform::Modifiers;
using vandel::testing::write_file;
namespace cmd = net::cmd;
namespace flag = kemu::dat::flag;
namespace in = kemu::platform::input;
namespace fs = std::filesystem;

constexpr std::uint16_t kPlain = 3470;  // a tool (a rope) of the catalogue, in the fixture's type table
constexpr std::uint16_t kRune = 3153;   // used with a target
constexpr std::uint16_t kFlask = 2874;  // a fluid container
constexpr std::uint32_t kPlayer = 0x10000001;
constexpr std::uint32_t kRatA = 0x40000010, kRatB = 0x40000020, kRatC = 0x40000030;

std::string described(const net::NetCommand& c) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, cmd::Say>) return "say " + v.text;
            else if constexpr (std::is_same_v<T, cmd::UseItem>)
                return fmt::format("use {} {} {} {} {} {}", v.pos.x, v.pos.y, v.pos.z, v.item, v.stack, v.index);
            else if constexpr (std::is_same_v<T, cmd::UseOnCreature>)
                return fmt::format("use-on {} {} {:#x}", v.item, v.stack, v.creature);
            else if constexpr (std::is_same_v<T, cmd::Attack>) return fmt::format("attack {:#x}", v.creature);
            else return "other";
        },
        c);
}

class HotkeyFiring : public vandel::testing::AppFixture {
protected:
    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    fs::path hotkeys_file() const { return config / "hotkeys" / "Aurel" / "Bea.txt"; }
    fs::path bar0_file() const { return config / "actionbar" / "Aurel" / "Bea.txt"; }
    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Bea"; }

    // Lines: F9 says a healing word after the delay, F12 fills the chat line, F10 uses the plain item on the
    // target. Bar 0: F1 a spell with a parameter, F2 a sent text, F3 an unsent text, F4 the rune, F5 the
    // flask on self, F6 battle Prev, F7 an empty cell, Ctrl+F12 the text "cell". Bar 4 (hidden): F8.
    void write_tree() {
        write_file(hotkeys_file(), "F9|say|1|asha ula\nF12|say|0|draft\nF10|item-target|1|3470\n");
        // Cells 8 to 11 carry keys, so no line moves into them at entry.
        write_file(bar0_file(), "# default keys filled\n# manager keys moved\n"
                                "0|spell|F1|asha tor \"Rat\"\n1|text|F2|1:hello all\n2|text|F3|0:half a line\n"
                                "3|item|F4|3153:1\n4|item-self|F5|2874:7\n5|battle|F6|prev\n6|key|F7|\n"
                                "7|text|Ctrl+F12|1:cell\n8|key|F11|\n9|key|Ctrl+F1|\n10|key|Ctrl+F2|\n11|key|Ctrl+F3|\n");
        write_file(blobs() / "action_bar_5.txt", "0|text|F8|1:hidden\n");
    }

    // Bea enters through the network; `online` false then takes the connection away.
    void enter(bool online = true) {
        write_tree();
        make_app();
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(net::ev::EnteredWorld{kPlayer, false, false});
        app->woken();
        ASSERT_TRUE(app->in_world);
        app->player_id = kPlayer;
        app->settings.hotkey_delay_ms = 300;
        app->things = std::make_shared<kemu::dat::Things>(vandel::testing::scene_types(
            {vandel::testing::ItemSpec{kPlain, {}}, vandel::testing::ItemSpec{kRune, {flag::multi_use}},
             vandel::testing::ItemSpec{kFlask, {flag::fluid_container}}}));
        vandel::testing::SnapshotBuilder world({100, 100, 7}, kPlayer);
        world.creature({100, 100, 7}, vandel::testing::creature(kPlayer));
        for (auto [id, x] : {std::pair{kRatC, 103}, std::pair{kRatA, 101}, std::pair{kRatB, 102}}) {
            auto rat = vandel::testing::creature(id);
            rat.health = 100;  // the battle list leaves out the dead
            world.creature({std::uint16_t(x), 100, 7}, std::move(rat));
        }
        auto state = world.build();
        state.windows.edit().containers.push_back({});
        state.windows.edit().containers.back().items = {{kFlask, 2}, {kFlask, 7}};
        app->game = std::make_shared<kemu::game::GameState>(std::move(state));
        app->redraw();
        (void)fake_net.commands();
        if (!online) app->net.reset();
    }

    void press(Key key, Modifiers m = {}) { app->input(in::Key{key, m, true}); }
    void release(Key key, Modifiers m = {}) { app->input(in::Key{key, m, false}); }
    void tap(Key key, Modifiers m = {}) {
        press(key, m);
        release(key, m);
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& c : fake_net.commands()) {
            if (auto d = described(c); d != "other") out.push_back(d);
        }
        return out;
    }
};

TEST_F(HotkeyFiring, EachKindOfLineAndCellDoesWhatItHolds) {
    enter();
    app->settings.wasd_walking = true;  // letters reach the hotkeys
    app->attack_target = kRatB;
    struct Case {
        const char* name;
        Key key;
        Modifiers mods;
        std::vector<std::string> sends;
        std::string chat_line;
    };
    const Case cases[] = {
        {"a spell cell says its words and the quoted parameter", Key::F1, {}, {"say asha tor \"Rat\""}, ""},
        {"a sent text cell says it at once", Key::F2, {}, {"say hello all"}, ""},
        {"an unsent text cell fills the chat line", Key::F3, {}, {}, "half a line"},
        {"a multi-use item arms the crosshair and sends nothing", Key::F4, {}, {}, ""},
        {"a fluid on self uses the carried subtype", Key::F5, {}, {"use-on 2874 7 0x10000001"}, ""},
        {"an empty cell takes the press and does nothing", Key::F7, {}, {}, ""},
        {"a say line without send fills the chat line", Key::F12, {}, {}, "draft"},
        {"an item line on target", Key::F10, {}, {"use-on 3470 0 0x40000020"}, ""},
        {"a cell keyed to Ctrl+F12 outranks the plain F12 line", Key::F12, {true, false, false}, {"say cell"}, ""},
        {"Ctrl+Shift+F12 fires neither", Key::F12, {true, true, false}, {}, ""},
        {"a cell of a hidden bar never fires", Key::F8, {}, {}, ""},
    };
    for (const Case& c : cases) {
        chat().state.input.clear_and_close();
        app->feature<app::map_pick::MapPickFeature>().crosshair.kind = app::map_pick::CrosshairKind::None;
        tap(c.key, c.mods);
        EXPECT_EQ(sent(), c.sends) << c.name;
        EXPECT_EQ(chat().state.input.text, c.chat_line) << c.name;
    }
    // The rune's crosshair names the carried item, not a slot.
    tap(Key::F4);
    EXPECT_EQ(app->feature<app::map_pick::MapPickFeature>().crosshair.kind, app::map_pick::CrosshairKind::UseWith);
    EXPECT_EQ(app->feature<app::map_pick::MapPickFeature>().crosshair.item, kRune);
    EXPECT_EQ(app->feature<app::map_pick::MapPickFeature>().crosshair.source,
              (kemu::game::world::Position{0xFFFF, 0, 0}));

    // An unsent text cell fills nothing while the console panel is off.
    chat().state.input.clear_and_close();
    app->live_panels.chat = false;
    tap(Key::F3);
    EXPECT_EQ(chat().state.input.text, "");
}

TEST_F(HotkeyFiring, WhileTypingABoundKeyClosesTheLineAndFiresAnUnboundOneIsSwallowed) {
    enter();
    app->settings.wasd_walking = false;  // letters type
    app->input(in::Text{U'h'});
    app->input(in::Text{U'i'});
    ASSERT_TRUE(chat().state.input.open);

    // F7's cell holds nothing: the key is swallowed and the line stays.
    tap(Key::F7);
    EXPECT_TRUE(chat().state.input.open);
    EXPECT_EQ(sent(), std::vector<std::string>{});

    // F2's cell says its text: the line closes, keeping what was typed, and the cell fires.
    tap(Key::F2);
    EXPECT_FALSE(chat().state.input.open);
    EXPECT_EQ(chat().state.input.text, "hi");
    EXPECT_EQ(sent(), std::vector<std::string>{"say hello all"});

    // A hotkey line's key does the same; Enter opened the line again with its text.
    tap(Key::Enter);
    ASSERT_TRUE(chat().state.input.open);
    tap(Key::F9);
    EXPECT_FALSE(chat().state.input.open);
    clock.advance(300ms);
    app->redraw();
    EXPECT_EQ(sent(), std::vector<std::string>{"say asha ula"});
}

TEST_F(HotkeyFiring, ItemUsesFollowTheirModesAndTheCarriedSubtype) {
    enter();
    app->settings.wasd_walking = true;
    // Plain use of a plain item: the carried position, subtype 0, the lowest free container (0 is open).
    app->use_item_by_id(kPlain, 1);
    EXPECT_EQ(sent(), std::vector<std::string>{"use 65535 0 0 3470 0 1"});
    // A fluid container: the remembered subtype when carried, else the first carried one.
    app->use_item_by_id(kFlask, 7);
    app->use_item_by_id(kFlask, 9);
    EXPECT_EQ(sent(), (std::vector<std::string>{"use 65535 0 0 2874 7 1", "use 65535 0 0 2874 2 1"}));
    // On target without a target does nothing; an item the rules refuse is never used.
    app->attack_target.reset();
    hotkeys().use_item_in_mode(kPlain, 1, hotkey_model::ItemUseMode::OnTarget);
    hotkeys().use_item_in_mode(65000, 1, hotkey_model::ItemUseMode::OnSelf);
    app->use_item_by_id(65000, 1);
    EXPECT_EQ(sent(), std::vector<std::string>{});
    // With none carried the fluid keeps its subtype.
    auto bare = *app->game;
    bare.windows.edit().containers.clear();
    app->game = std::make_shared<kemu::game::GameState>(std::move(bare));
    hotkeys().use_item_in_mode(kFlask, 5, hotkey_model::ItemUseMode::OnSelf);
    EXPECT_EQ(sent(), std::vector<std::string>{"use-on 2874 5 0x10000001"});
}

// The keys walk the battle list: the rats in it, in its order (all alike by name, so by first sight).
TEST_F(HotkeyFiring, BattleKeysStepThroughTheMonstersAndStop) {
    enter();
    struct Case {
        std::optional<std::uint32_t> target;
        actionbar::BattleAction action;
        std::vector<std::string> sends;
    };
    using enum actionbar::BattleAction;
    const Case cases[] = {
        {kRatB, Next, {"attack 0x40000030"}}, {kRatB, Prev, {"attack 0x40000010"}},
        {std::nullopt, Next, {"attack 0x40000010"}}, {std::nullopt, Prev, {"attack 0x40000030"}},
        {kRatC, Next, {"attack 0x40000010"}},       {std::nullopt, Stop, {}},
        {kRatA, Stop, {"attack 0x0"}},
    };
    for (const Case& c : cases) {
        app->attack_target = c.target;
        app->battle_key(c.action);
        EXPECT_EQ(sent(), c.sends) << fmt::format("{} {}", c.target.value_or(0), int(c.action));
    }
    EXPECT_EQ(app->attack_target, std::nullopt);
    // With only the attacked monster in the list nothing is sent.
    EXPECT_EQ(actionbar::battle_pick(std::vector<std::uint32_t>{kRatA}, kRatA, Next), std::nullopt);

    // Plain Space steps to the next monster while the chat mode is off, through the input entry; F6 is a
    // Prev cell; with chat mode on plain Space is no battle key, nor is Shift+Space.
    app->settings.wasd_walking = true;
    app->attack_target.reset();
    tap(Key::Space);
    tap(Key::F6);
    EXPECT_EQ(sent(), (std::vector<std::string>{"attack 0x40000010", "attack 0x40000030"}));
    EXPECT_EQ(app->attack_target, kRatC);
    tap(Key::Space, {false, true, false});
    chat().console.chat_on = true;
    EXPECT_EQ(app->combo_battle_key(KeyCombo{0, 0, 0, Key::Space}), std::nullopt);
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(HotkeyFiring, WithoutAConnectionNothingIsSentButCellsCoolDownAndTargetsStay) {
    enter(false);
    const auto now = clock.now();
    tap(Key::F1);
    tap(Key::F9);
    app->battle_key(actionbar::BattleAction::Next);
    EXPECT_EQ(hotkeys().state.cooldown_until[0].at(0), now + 1s);
    EXPECT_EQ(hotkeys().state.delayed_says.waiting(), 0u);
    EXPECT_EQ(app->attack_target, std::nullopt);
    // A battle cell gets no cooldown; out-of-range cells do nothing.
    app->fire_bar_slot(0, 5);
    app->fire_bar_slot(9, 0);
    app->fire_bar_slot(0, 12);
    EXPECT_FALSE(hotkeys().state.cooldown_until[0].contains(5));
}

TEST_F(HotkeyFiring, ASayLineWaitsForTheDelayAndEachPressSendsOnce) {
    enter();
    press(Key::F9);
    release(Key::F9);
    clock.advance(100ms);
    press(Key::F9);
    release(Key::F9);
    app->redraw();
    EXPECT_EQ(sent(), std::vector<std::string>{});
    clock.advance(200ms);
    app->redraw();
    EXPECT_EQ(sent(), std::vector<std::string>{"say asha ula"});
    clock.advance(100ms);
    app->redraw();
    EXPECT_EQ(sent(), std::vector<std::string>{"say asha ula"});
}

TEST_F(HotkeyFiring, TheDelayedSayQueueIsOrderedAndBounded) {
    hotkey_model::DelayedSays says;
    const kemu::base::SteadyTime t0{};
    ASSERT_TRUE(says.push(t0 + 300ms, "late"));
    ASSERT_TRUE(says.push(t0 + 100ms, "early"));
    ASSERT_TRUE(says.push(t0 + 100ms, "early too"));
    std::vector<std::string> out;
    EXPECT_EQ(says.take_due(t0 + 100ms, out), 2u);
    EXPECT_EQ(out, (std::vector<std::string>{"early", "early too"}));
    for (std::size_t i = says.waiting(); i < hotkey_model::DelayedSays::kCapacity; ++i) ASSERT_TRUE(says.push(t0, "x"));
    EXPECT_FALSE(says.push(t0, "one too many"));
    out.clear();
    EXPECT_EQ(says.take_due(t0 + 1s, out), hotkey_model::DelayedSays::kCapacity);
    EXPECT_EQ(out.back(), "late");
}

TEST_F(HotkeyFiring, AHeldKeyRepeatsUnderTheSpellLockAndStopsOnRelease) {
    enter();
    app->settings.hotkey_delay_ms = 0;
    // The spell cell (an attack, group 1) repeats every second; the sent text every 500 ms, never faster.
    struct Case {
        Key key;
        std::chrono::milliseconds interval;
        std::string says;
    };
    for (const Case& c : {Case{Key::F1, 1000ms, "say asha tor \"Rat\""}, Case{Key::F2, 500ms, "say hello all"}}) {
        press(c.key);
        EXPECT_EQ(sent(), std::vector<std::string>{c.says});
        // The platform's own auto-repeat fires nothing.
        press(c.key);
        clock.advance(c.interval - 1ms);
        app->redraw();
        EXPECT_EQ(sent(), std::vector<std::string>{});
        clock.advance(1ms);
        app->redraw();
        EXPECT_EQ(sent(), std::vector<std::string>{c.says});
        release(c.key);
        clock.advance(c.interval * 2);
        app->redraw();
        EXPECT_EQ(sent(), std::vector<std::string>{});
    }
    // The held lock of a say line naming a healing spell with a parameter is 500 ms; an unsent text none.
    EXPECT_EQ(app->held_spell_lock(KeyCombo{0, 0, 0, Key::F9}), 500ms);
    EXPECT_EQ(app->held_spell_lock(KeyCombo{0, 0, 0, Key::F3}), std::nullopt);
    EXPECT_EQ(hotkey_model::spell_lock_for("asha tor \"Rat\""), 1000ms);
}

// A held key repeats only while no modal window is open: F2 held as a sent text while a window opens says
// nothing behind it however many frames pass; once the window closes, the key still held says it again.
TEST_F(HotkeyFiring, AHeldKeyWaitsWhileAModalWindowIsOpen) {
    struct Case {
        std::string name;
        std::function<void()> open, close;
    };
    const auto options = [&] { app->apply_ui_message(ui_bridge::UiMsg{app::options::ToggleOptions{}}); };
    const std::vector<Case> cases = {
        {"Options", options, options},
        {"the quest log", [&] { app->feature<app::quests::QuestsFeature>().windows.show_log(); },
         [&] { app->feature<app::quests::QuestsFeature>().windows.close_both(); }},
        {"the server's house list", [&] { vandel::testing::declared_opening(*app, "text_window/0", "house list")(); },
         [&] { tap(Key::Escape); }},
    };
    for (const auto& c : cases) {
        enter();
        app->settings.hotkey_delay_ms = 0;
        press(Key::F2);
        ASSERT_EQ(sent(), std::vector<std::string>{"say hello all"}) << c.name;
        c.open();
        for (int frame = 0; frame < 6; ++frame) {
            clock.advance(500ms);
            app->redraw();
        }
        EXPECT_EQ(sent(), std::vector<std::string>{}) << "said behind " << c.name;
        c.close();
        app->redraw();
        EXPECT_EQ(sent(), std::vector<std::string>{"say hello all"}) << "after " << c.name;
        release(Key::F2);
        clock.advance(1s);
        app->redraw();
        EXPECT_EQ(sent(), std::vector<std::string>{}) << c.name;
    }
}

TEST(SpellOfPhrase, SplitsTheWordsFromTheParameter) {
    const auto phrase = hotkey_model::spell_of_phrase("  ASHA TOR \"Name\" ");
    ASSERT_TRUE(phrase);
    EXPECT_EQ(spell_model::table()[phrase->row].words, "asha tor");
    EXPECT_EQ(phrase->param, "\"Name\"");
    EXPECT_EQ(hotkey_model::spell_of_phrase("asha tor")->param, std::nullopt);
    EXPECT_EQ(hotkey_model::spell_of_phrase("not a spell"), std::nullopt);
}

}  // namespace
}  // namespace vandel
