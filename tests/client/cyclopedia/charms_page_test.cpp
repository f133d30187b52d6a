// The charms page as the window builds it: its category tabs carry their icons, the eligible creatures show
// their pictures; laid out at each interface text size (100, 125, 150 %) with the character's state held and a
// charm selected (placed or not), nothing of the page's head (category tabs, counters, assignment line) is
// drawn over another or cut, captions stand apart from their values and one counter from the next. Also the cyclopedia's strip at each text size: the shown tab holds its label
// whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/support/layout_audit.hpp"
#include "cyclopedia/cyclopedia_support.hpp"
#include "ui/scale.hpp"
#include "ui/strings.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/tabs.hpp"

namespace vandel::testing::charms_page {
namespace {

using namespace kemu::game::cyclopedia::charms;
using kemu::game::cyclopedia::CyclopediaMsg;
using kemu::graphics::Rect;
using Tag = app::cyclopedia::CyclopediaMsg::Tag;

constexpr std::uint8_t text_sizes[] = {0, 1, 2};
constexpr float zoom_of[] = {1.0f, 1.25f, 1.5f};

CharmRow row(CharmKey key, CharmCategory category, std::string name) {
    CharmRow r;
    r.key = key;
    r.name = std::move(name);
    r.description = "Each hit may set the creature ablaze for a few seconds.";
    r.category = category;
    r.grades = {{1, 100, CharmCurrency::Points, 0, "Grade 1"}, {2, 300, CharmCurrency::Points, 5, "Grade 2"},
                {3, 600, CharmCurrency::Gold, 25, "Grade 3"}};
    r.art_key = key;
    return r;
}

// Large counters: the widest numbers a character holds take the most room beside each other.
CharmState big_state() {
    CharmState s;
    s.revision = 5;
    s.catalog_hash = "h1";
    s.available_points = 12345;
    s.earned_points = 20000;
    s.echoes = 50;
    s.earned_echoes = 50;
    s.active_limit = 2;
    s.active_count = 1;
    s.grades = {{CharmKey::EmberBrand, 1}, {CharmKey::FrostBite, 2}};
    s.assignments = {{CharmKey::FrostBite, "skeleton", true, std::nullopt}};
    s.creatures = {{"rat", 1, "Rat", 3, true, true}, {"skeleton", 4, "Skeleton", 3, true, true}};
    s.clear_gold = 500;
    s.reset_gold = 10000;
    return s;
}

// The catalogue: two major charms and a minor one.
kemu::game::cyclopedia::CharmsPart charms_part() {
    kemu::game::cyclopedia::CharmsPart part;
    part.v = "h1";
    part.part = 0;
    part.of = 1;
    part.rows = {row(CharmKey::EmberBrand, CharmCategory::Major, "Ember Brand"), row(CharmKey::FrostBite, CharmCategory::Major, "Frost Bite"),
                 row(CharmKey::HunterMark, CharmCategory::Minor, "Hunter Mark")};
    return part;
}

class CharmsPage : public CyclopediaApp {
protected:
    void SetUp() override {
        CyclopediaApp::SetUp();
        app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
    }
    void frames() {
        for (int i = 0; i < 3; ++i) {
            app->frame_ui(clock.now());
            band();
        }
    }
    std::optional<Rect> rect(std::string_view path) { return app->ui.tree->logical_rect(path); }
    // The faults of the page's head: its category tabs, its counters and the assignment line.
    std::string header_faults() {
        std::string out;
        for (const auto& f : layout_faults(*app->ui.tree, "cyclopedia")) {
            if (f.find("/categories/") != std::string::npos || f.find("/counters/") != std::string::npos ||
                f.find("/assign/assigned") != std::string::npos) {
                out += "  " + f + "\n";
            }
        }
        return out;
    }
    // The faults of the whole page, head, cards, detail and assign groups alike.
    std::string page_faults() {
        std::string out;
        for (const auto& f : layout_faults(*app->ui.tree, "cyclopedia")) {
            if (f.find("/tabs/charms/") != std::string::npos) out += "  " + f + "\n";
        }
        return out;
    }
    // A caption and its value side by side: the value starts two spaces past the caption's whole text.
    void expect_apart(std::string_view pair, std::uint8_t size) {
        auto& tree = *app->ui.tree;
        const auto id = tree.find("cyclopedia/tabs/charms/" + std::string(pair));
        ASSERT_TRUE(id) << pair;
        const auto& node = tree.node(*id);
        ASSERT_EQ(node.children.size(), 2u) << pair;
        const auto& caption = tree.node(node.children[0]);
        const auto text = caption.widget->state().text.value_or("");
        // The window stands at a scale of 1 here: a node's rectangle is in logical pixels.
        const Rect first = caption.rect, second = tree.node(node.children[1]).rect;
        const float needed = tree.metrics.measure(text, 10 * zoom_of[size]);
        EXPECT_GE(second.x - first.x, needed + 7) << pair << " \"" << text << "\" runs into its value at text size " << int(size);
    }
};

// The page's one field, the creature search, stands there while a charm is selected: Tab gives it the keyboard
// then, and never while a price waits for confirmation.
TEST_F(CharmsPage, TabGivesTheCreatureSearchTheKeyboardWhileACharmIsSelected) {
    auto& ui = app->feature<app::cyclopedia::CyclopediaFeature>().ui;
    answer({CyclopediaMsg{charms_part()}, CyclopediaMsg{big_state()}});
    send(Tag::SelectTab, std::uint64_t{3});
    frames();
    const auto tab = [&] {
        app->input(kemu::platform::input::Key{kemu::platform::Key::Tab, {}, true});
        app->input(kemu::platform::input::Key{kemu::platform::Key::Tab, {}, false});
    };
    tab();
    EXPECT_FALSE(ui.charms.search_focus) << "no charm is selected: no search is shown";
    send(Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(CharmKey::EmberBrand)});
    frames();
    ui.charms.quote = CharmQuote{};
    tab();
    EXPECT_FALSE(ui.charms.search_focus) << "the confirmation has the keys";
    ui.charms.quote.reset();
    tab();
    ASSERT_TRUE(ui.charms.search_focus);
    app->input(kemu::platform::input::Text{U's'});
    EXPECT_EQ(ui.charms.search, "s");
}

TEST_F(CharmsPage, TheCategoryTabsCarryTheirIconsAndTheCreaturesTheirPictures) {
    // The major, minor and echoes art of the charms, each of its own size.
    auto& categories = app->feature<app::cyclopedia::CyclopediaFeature>().art.charms.categories;
    for (std::uint32_t i = 0; i < categories.size(); ++i) {
        kemu::ui::art::PixelArt art;
        art.width = 14 + i;
        art.height = 14;
        art.pixels = {{0, 0, 255, 255, 255, 255}};
        categories[i] = art;
    }
    answer({CyclopediaMsg{charms_part()}, CyclopediaMsg{big_state()}});
    send(Tag::SelectTab, std::uint64_t{3});
    send(Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(CharmKey::EmberBrand)});
    frames();
    auto& tree = *app->ui.tree;
    for (std::uint32_t i = 0; i < 2; ++i) {
        const auto id = in_window("categories/" + std::to_string(i));
        ASSERT_TRUE(id) << i;
        const auto* tab = dynamic_cast<const kemu::ui::widgets::tabs::TabWidget*>(tree.node(*id).widget.get());
        ASSERT_TRUE(tab) << i;
        ASSERT_TRUE(tab->page.icon) << "category " << i << " without its icon";
        EXPECT_EQ(tab->page.icon->width, 14 + i);
        EXPECT_EQ(tab->page.label.resolve().str(), i == 0 ? "Major Charms" : "Minor Charms");
    }
    // The rat and the skeleton may hold a major charm: each row shows the creature's small outfit, 34 x 34.
    for (const auto& [row, creature] : {std::pair{0, 1}, std::pair{1, 4}}) {
        const auto id = in_window(std::to_string(row) + "/creature");
        ASSERT_TRUE(id) << row;
        const auto* slot = dynamic_cast<const app::cyclopedia::bestiary::CreatureSlot*>(tree.node(*id).widget.get());
        ASSERT_TRUE(slot) << row;
        EXPECT_EQ(slot->code, 0x56000000u + creature);
        const auto r = tree.logical_rect(tree.node(*id).path.text());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->w, 34.0f);
        EXPECT_EQ(r->h, 34.0f);
    }
}

TEST_F(CharmsPage, TheShownTabHoldsItsLabelWhole) {
    for (const auto size : text_sizes) {
        app->settings.ui_scale = size;
        for (std::uint64_t tab = 0; tab < app::cyclopedia::tab_count; ++tab) {
            send(Tag::SelectTab, tab);
            frames();
            const auto shown = rect("cyclopedia/tabs/strip/" + std::to_string(tab));
            ASSERT_TRUE(shown) << tab;
            const std::string label(kemu::ui::strings::en(static_cast<kemu::ui::strings::Str>(643 + tab)));
            const float text = app->ui.tree->metrics.measure_styled(true, label, 12 * zoom_of[size]);
            EXPECT_GE(shown->w, 150.0f);
            EXPECT_GE(shown->w, 38 + text + 4) << "\"" << label << "\" at text size " << int(size);
        }
    }
}

TEST_F(CharmsPage, TheCharmsPageWithAStateAndASelectedCharm) {
    answer({CyclopediaMsg{charms_part()}, CyclopediaMsg{big_state()}});
    send(Tag::SelectTab, std::uint64_t{3});
    // Ember Brand placed on nobody ("Unassigned"), then Frost Bite placed on the skeleton.
    for (const auto selected : {CharmKey::EmberBrand, CharmKey::FrostBite}) {
        send(Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(selected)});
        send(Tag::SelectCreature, std::uint64_t{4});
        for (const auto size : text_sizes) {
            app->settings.ui_scale = size;
            frames();
            EXPECT_EQ(header_faults(), "") << name(selected) << " at text size " << int(size);
            for (const auto* pair : {"assign/assigned", "detail/owned", "counters/points", "counters/echoes", "counters/active"}) {
                expect_apart(pair, size);
            }
            // One counter's value ends two spaces or more before the next counter begins.
            for (const auto& [left, right] : {std::pair{"points", "echoes"}, std::pair{"echoes", "active"}}) {
                const auto value = app->ui.tree->find("cyclopedia/tabs/charms/counters/" + std::string(left) + "/value");
                const auto next = app->ui.tree->find("cyclopedia/tabs/charms/counters/" + std::string(right));
                ASSERT_TRUE(value && next);
                const auto& tree = *app->ui.tree;
                const auto text = tree.node(*value).widget->state().text.value_or("");
                const float end = tree.node(*value).rect.x + tree.metrics.measure(text, 10 * zoom_of[size]);
                EXPECT_GE(tree.node(*next).rect.x - end, 7.0f)
                    << left << " \"" << text << "\" runs into " << right << " at text size " << int(size);
            }
        }
    }
}

TEST_F(CharmsPage, NoTextOfThePageRunsIntoAnotherAtAnyTextSize) {
    // Long names and the widest grade line on the cards; the selected charm's grade cards each with a price and
    // the echoes they earn.
    auto part = charms_part();
    part.rows[0].name = "Ember Brand of the Deep";
    for (auto& g : part.rows[0].grades) g.echo_reward = 25;
    answer({CyclopediaMsg{part}, CyclopediaMsg{big_state()}});
    send(Tag::SelectTab, std::uint64_t{3});
    for (const auto selected : {CharmKey::EmberBrand, CharmKey::FrostBite}) {
        send(Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(selected)});
        for (const auto size : text_sizes) {
            app->settings.ui_scale = size;
            frames();
            ASSERT_TRUE(rect("cyclopedia/tabs/charms/detail/name")) << "a charm is selected";
            EXPECT_EQ(page_faults(), "") << name(selected) << " at text size " << int(size);
        }
    }
    // At the smallest text size each line stands where the page places it.
    app->settings.ui_scale = 0;
    frames();
    const auto card = rect("cyclopedia/tabs/charms/cards/ember_brand");
    const auto detail = rect("cyclopedia/tabs/charms/detail");
    ASSERT_TRUE(card && detail);
    for (const auto& [line, y] : {std::pair{"name", 7.0f}, std::pair{"grade", 23.0f}, std::pair{"holder", 37.0f}}) {
        const auto r = rect("cyclopedia/tabs/charms/cards/ember_brand/" + std::string(line));
        ASSERT_TRUE(r) << line;
        EXPECT_EQ(r->x - card->x, 46.0f) << line;
        EXPECT_EQ(r->y - card->y, y) << line;
    }
}

// The selected grade's card with the art the build generates: the grade picture at (29, 4) holds the charm's
// picture at (41, 16), and the gold border at (28, 3) goes one pixel round the grade picture with none of its
// pixels on the charm.
TEST_F(CharmsPage, TheSelectedGradesBorderGoesRoundItsPictureAndLeavesTheCharmClear) {
    auto& cyclopedia = app->feature<app::cyclopedia::CyclopediaFeature>();
    cyclopedia.art = app::cyclopedia::load_cyclopedia_art(std::filesystem::path(VANDEL_BINARY_DIR) / "assets");
    ASSERT_TRUE(cyclopedia.art.charms.grade_border && cyclopedia.art.charms.rune("ember_brand")) << "no generated art";
    answer({CyclopediaMsg{charms_part()}, CyclopediaMsg{big_state()}});
    send(Tag::SelectTab, std::uint64_t{3});
    send(Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(CharmKey::EmberBrand)});
    for (const std::uint64_t grade : {1, 2, 3}) {
        send(Tag::SelectGrade, grade);
        frames();
        auto& tree = *app->ui.tree;
        const auto card = tree.find("cyclopedia/tabs/charms/detail/grades/" + std::to_string(grade));
        ASSERT_TRUE(card) << grade;
        // The card's pictures in their order: the grade's, the charm's, the border.
        std::vector<std::pair<Rect, const kemu::ui::art::PixelArt*>> pictures;
        for (const auto child : tree.node(*card).children) {
            const auto* image = dynamic_cast<const kemu::ui::widgets::image::ImageWidget*>(tree.node(child).widget.get());
            if (image && image->art) pictures.emplace_back(tree.node(child).rect, image->art.get());
        }
        ASSERT_GE(pictures.size(), 3u) << grade;
        const Rect at = tree.node(*card).rect;
        const auto [plate, plate_art] = pictures[0];
        const auto [charm, charm_art] = pictures[1];
        const auto [border, border_art] = pictures[2];
        EXPECT_EQ(std::pair(plate.x - at.x, plate.y - at.y), std::pair(29.0f, 4.0f)) << grade;
        EXPECT_EQ(std::pair(charm.x - at.x, charm.y - at.y), std::pair(41.0f, 16.0f)) << grade;
        EXPECT_EQ(border, (Rect{plate.x - 1, plate.y - 1, plate.w + 2, plate.h + 2})) << "grade " << grade;
        EXPECT_EQ(std::pair(plate_art->width, plate_art->height), std::pair(std::uint32_t(plate.w), std::uint32_t(plate.h)));
        // The charm lies inside the grade picture, under the pictures' foot at 50 where the texts begin.
        EXPECT_TRUE(charm.x >= plate.x && charm.y >= plate.y && charm.x + charm.w <= plate.x + plate.w &&
                    charm.y + charm.h <= plate.y + plate.h)
            << "grade " << grade;
        EXPECT_LE(plate.y + plate.h - at.y, 50.0f);
        int on_charm = 0;
        for (const auto& p : border_art->pixels) {
            const float x = border.x + p.x, y = border.y + p.y;
            on_charm += x >= charm.x && x < charm.x + charm.w && y >= charm.y && y < charm.y + charm.h ? 1 : 0;
        }
        EXPECT_EQ(on_charm, 0) << "pixels of the border on the charm, grade " << grade;
    }
}

}  // namespace
}  // namespace vandel::testing::charms_page
