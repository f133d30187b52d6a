// The outfit dialog in the application: the window's messages and keys, Apply into one set-outfit command
// (or nothing while offline), and the character's presets kept in their record.

#include <gtest/gtest.h>

#include "client/app/outfit/outfit_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace {

using kemu::platform::Key;
using vandel::app::outfit::OutfitMsg;
using Kind = OutfitMsg::Kind;

// Starts each test in the game with the dialog already open on the hunter, list index 1. Messages
// take the window's path into the application, keys and text take the input path, and the fake
// connection shows what was sent.
class OutfitApp : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        app->screen = vandel::Screen::InGame;
        app->in_world = true;
        app->character = vandel::persist::CharacterKey{"Velka", "Hero"};
        kemu::game::OutfitWindow w;
        w.current.look_type = 2;
        w.current.head = 10;
        w.current.body = 20;
        w.current.legs = 30;
        w.current.feet = 40;
        w.outfits = {{1, "Citizen", 0}, {2, "Hunter", 3}, {3, "Mage", 1}};
        // Kept as a member so that a test can open the same window again after the dialog has
        // closed.
        window = w;
        app->feature<vandel::app::outfit::OutfitFeature>().show(window);
    }
    // The small argument carries a region, colour, addon bit or on/off value, the index a place in
    // a list; a message reads the one it needs.
    void msg(Kind kind, std::uint8_t arg = 0, std::uint64_t index = 0) {
        app->apply_ui_message(vandel::ui_bridge::UiMsg{OutfitMsg{kind, arg, index}});
    }
    void key(Key k) { app->input(kemu::platform::input::Key{k, {}, true}); }
    // Each char becomes one code point, so this suits ASCII text only: the bytes of a longer UTF-8
    // character would arrive as separate characters.
    void type(std::string_view text) {
        for (const char c : text) app->input(kemu::platform::input::Text{static_cast<char32_t>(c)});
    }
    // Picks the set-outfit commands out of everything queued, so other traffic does not disturb
    // the counts.
    std::vector<vandel::net::cmd::SetOutfit> sent() {
        std::vector<vandel::net::cmd::SetOutfit> out;
        for (auto& c : fake_net.commands()) {
            if (auto* s = std::get_if<vandel::net::cmd::SetOutfit>(&c)) out.push_back(*s);
        }
        return out;
    }
    kemu::game::OutfitWindow window;
};

// Region 2 is the legs, so 95 lands third and the other colours stay as the window gave them. Both
// addon bits are toggled, making 3, and the mage's mask of 1 cuts that to 1.
TEST_F(OutfitApp, ColoursAndAddonsChosenInTheWindowAreSentMaskedAndTheDialogCloses) {
    msg(Kind::SelectColourRegion, 2);
    msg(Kind::PickColour, 95);
    msg(Kind::SelectOutfit, 0, 2);  // the mage offers only the first addon
    msg(Kind::ToggleAddon, 1);
    msg(Kind::ToggleAddon, 2);
    msg(Kind::ApplyOutfit);
    const auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].look_type, 3);
    EXPECT_EQ((std::array{s[0].head, s[0].body, s[0].legs, s[0].feet}), (std::array<std::uint8_t, 4>{10, 20, 95, 40}));
    EXPECT_EQ(s[0].addons, 1);
    EXPECT_EQ(s[0].first, 0);
    EXPECT_FALSE(app->feature<vandel::app::outfit::OutfitFeature>().dialog);
}

TEST_F(OutfitApp, KeysSearchApplyAndCloseAndOfflineApplySendsNothing) {
    type("mag");
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().dialog->search, "mag");
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().dialog->visible_outfits(),
              (std::vector<std::size_t>{2}));
    key(Key::Backspace);
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().dialog->search, "ma");
    // "ma" is still in the field, so 30 of the 40 characters fit and the rest are dropped.
    type(std::string(40, 'x'));
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().dialog->search.size(), 32u)
        << "the search holds 32 characters";
    key(Key::Escape);
    EXPECT_FALSE(app->feature<vandel::app::outfit::OutfitFeature>().dialog);
    EXPECT_TRUE(sent().empty());

    // Escape discarded the dialog, so it has to be shown again before Enter has anything to apply.
    app->feature<vandel::app::outfit::OutfitFeature>().show(window);
    key(Key::Enter);
    EXPECT_EQ(sent().size(), 1u);

    // Without a connection object the application is offline.
    app->net.reset();
    app->feature<vandel::app::outfit::OutfitFeature>().show(window);
    msg(Kind::ApplyOutfit);
    EXPECT_FALSE(app->feature<vandel::app::outfit::OutfitFeature>().dialog)
        << "Apply closes the dialog even when nothing can be sent";
}

// The steps build on one another: the first preset is renamed and worn, five more fill the list
// past its page, and the change of character comes last because it replaces the list.
TEST_F(OutfitApp, PresetsAreMadeRenamedWornAndDeletedAndKeptInTheCharactersRecord) {
    msg(Kind::ShowPresets, 1);
    ASSERT_TRUE(app->feature<vandel::app::outfit::OutfitFeature>().dialog->presets_page);
    msg(Kind::NewPreset);
    msg(Kind::StartPresetRename);
    type("  Town look ");
    // During a rename Enter confirms the name instead of applying the outfit, and the dialog stays
    // open. The spaces around the typed name are trimmed.
    key(Key::Enter);
    // A record line holds the look type, the head, body, legs and feet colours, the addons and
    // then the name, which may contain spaces because it comes last.
    EXPECT_EQ(app->char_blob_load("outfit_presets"), "2 10 20 30 40 0 Town look\n");

    // Worn after a change of colour, the preset's look returns; Escape while renaming only ends the renaming.
    msg(Kind::PickColour, 1);
    // Region 0, the head, is selected from the start, so the colour picked above changed the head
    // from 10 to 1; wearing the preset brings 10 back.
    msg(Kind::WearPreset, 0, 0);
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().dialog->colours[0], 10);
    msg(Kind::StartPresetRename);
    key(Key::Escape);
    ASSERT_TRUE(app->feature<vandel::app::outfit::OutfitFeature>().dialog);
    EXPECT_FALSE(app->feature<vandel::app::outfit::OutfitFeature>().dialog->rename);

    // Five more: the sixth scrolls the list by one row.
    for (int i = 0; i < 5; ++i) msg(Kind::NewPreset);
    // A new preset becomes the selected one. The sixth has index 5, and a scroll of 1 brings it
    // into view as the last of five visible rows.
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().dialog->selected_preset, 5u);
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().dialog->preset_scroll, 1u);
    msg(Kind::DeletePreset);
    EXPECT_EQ(app->feature<vandel::app::outfit::OutfitFeature>().preset_list.size(), 5u);
    // Reading the stored record back shows that the deletion was saved, not just made in the list
    // in memory.
    EXPECT_EQ(vandel::app::outfit::parse_outfit_presets(app->char_blob_load("outfit_presets").value_or("")).size(), 5u);

    // Another character reads its own record on its first preset operation.
    app->character = vandel::persist::CharacterKey{"Velka", "Other"};
    msg(Kind::ShowPresets, 1);
    EXPECT_TRUE(app->feature<vandel::app::outfit::OutfitFeature>().dialog->presets.empty());
    EXPECT_FALSE(app->feature<vandel::app::outfit::OutfitFeature>().dialog->selected_preset)
        << "a different list loses the selection";
}

}  // namespace
