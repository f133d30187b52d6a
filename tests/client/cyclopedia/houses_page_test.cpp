// The houses page: its panel follows the selected house's state (title, lines, action buttons, notice); the
// panel's height grows with its lines, form, button rows and wrapped notice and the list takes what is left;
// the page is built through the frame with the list's rows, wheel and selection; the form takes digits only in
// its amounts, up to its limits; the transfer form's titles and placeholders, and nothing of the page drawn over
// another at any text size; "Show on Map" closes the window and opens the full map at the entrance; the
// confirm dialog spells out the held terms in 16 px per line over 92 px; the preview opens on its default floor
// and zooms and pans within bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/houses/preview_well.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/support/button_overlap.hpp"
#include "client/support/layout_audit.hpp"
#include "client/support/tab_script.hpp"
#include "cyclopedia/cyclopedia_support.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::testing::houses_page {
namespace {

using namespace std::chrono_literals;
using Tag = app::cyclopedia::CyclopediaMsg::Tag;
namespace in = kemu::platform::input;
namespace wire = kemu::game::cyclopedia::houses;
namespace h = app::cyclopedia::houses;
using Row = app::cyclopedia::HousePanelRow;

constexpr std::uint64_t houses_tab = 4;

// Three houses: 1 with an entrance, 2 and 3 without; the listing tells 2 owned by Marla.
std::string catalog() {
    return R"({"t":"house_catalog","v":"houses-1","part":0,"parts":1,"total":3,"rows":[
        [1,"Stone Cottage",1,"Meadowbrook","1200",42,false,2,null,"p1",true,null,[96,102,7]],
        [2,"Mill Lane 1",1,"Meadowbrook","900",30,false,1,null,"",false,"no_preview"],
        [3,"Harbour Street 4",1,"Meadowbrook","2500",64,false,3,null,"",false,"no_preview"]]})";
}
std::string listing() {
    return R"({"t":"house_list_state","snapshot":"1","part":0,"parts":1,"total":3,"rows":[[1,"1","1",null,null,null],
        [2,"1","1",[7,"Marla"],null,null],[3,"1","1",null,null,null]]})";
}

// A state of house 3 as it concerns "Bea" (the character in play).
struct StateSpec {
    std::string owner = "null";
    std::string auction = "null";
    std::string leading = "null";
    std::string operations = "[]";
    std::string bid = R"([true,null])";
    std::string accept = R"([false,"no_transfer"])";
    std::string transfer = R"([false,"not_owner"])";
    std::string leave = R"([false,"not_owner"])";
};
std::string state_text(const StateSpec& s) {
    return R"({"t":"house_state","house_id":3,"generation":"1","revision":"1","owner":)" + s.owner + R"(,"auction":)" +
           s.auction + R"(,"own":{"spendable_gold":"1000","reserved_gold":"0","total_gold":"1000","leading_maximum":)" + s.leading +
           R"(,"escrows":[],"operations":)" + s.operations + R"(,"capacity":[0,0,0,0,1,1]},"actions":{"bid":)" + s.bid +
           R"(,"propose_transfer":)" + s.transfer + R"(,"accept_transfer":)" + s.accept + R"(,"reject_transfer":)" + s.accept +
           R"(,"cancel_transfer":[false,"not_owner"],"leave":)" + s.leave + R"(,"keep":[false,"not_owner"]},"notice":null})";
}
const std::string auction_by_bram = R"([[9,"Bram"],"8000",24,"1700000000","1700086400"])";
const std::string auction_by_bea = R"([[77,"Bea"],"8000",24,"1700000000","1700086400"])";

class HousesPage : public CyclopediaApp {
protected:
    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    void SetUp() override {
        CyclopediaApp::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
    }
    h::HousesUi& ui() { return cyclopedia().ui.houses; }
    void open_houses() {
        cyclopedia().ui.open = true;
        send(Tag::SelectTab, houses_tab);
        answer_texts({catalog(), listing()});
    }
    void select_with(const StateSpec& spec) {
        app->select_house(3);
        answer_texts({state_text(spec)});
        ASSERT_TRUE(ui().state_fresh);
    }
    static std::vector<std::string> row_texts(const app::cyclopedia::HousesKey& key) {
        std::vector<std::string> out;
        for (const auto& r : key.rows) {
            const std::string value = r.value.resolve().str();
            out.push_back(r.kind == Row::Kind::Pair ? std::string(kemu::ui::strings::en(r.label)) + "=" + value
                          : r.kind == Row::Kind::Note ? "note:" + value
                                                      : value);
        }
        return out;
    }
};

TEST_F(HousesPage, ThePanelFollowsTheSelectedHousesState) {
    struct Case {
        const char* name;
        StateSpec state;
        std::uint16_t title;
        std::vector<std::string> rows;
        std::vector<std::uint8_t> actions;
        std::vector<std::uint16_t> labels;
        std::optional<std::string> notice;
    };
    const std::string transfer_to_bea = R"([["4",3,"transfer","proposed","recipient",[77,"Bea"],"500",null,null]])";
    const std::string accepted_to_cara = R"([["4",3,"transfer","accepted","seller",[8,"Cara"],"500",null,null],
        ["2",3,"transfer","proposed","seller",[8,"Dan"],"1",null,null]])";
    const Case cases[] = {
        {"owned by another, nothing to do", {R"([7,"Marla"])", "null", "null", "[]", R"([false,"house_owned"])"},
         864, {"No transfer or move-out scheduled."}, {}, {}, std::nullopt},
        {"auction without bids", {}, 865,
         {"Standing=No bids yet", "Minimum=1 gold", "Ends=First 08:00 server save", "note:at least 12h after the first bid"},
         {0}, {813}, "Only the owner can transfer or move out."},
        {"auction led by another", {"null", auction_by_bram}, 865,
         {"Standing=8,000 gold · Leader: Bram", "Minimum=8,001 gold", "Ends=Server save 15/11/2023 22:13",
          "note:in 1d 0h"},
         {0}, {813}, "Only the owner can transfer or move out."},
        {"auction led by the character", {"null", auction_by_bea, R"("9000")"}, 865,
         {"Standing=8,000 gold · Leader: Bea (you)", "Minimum=8,000 gold", "Ends=Server save 15/11/2023 22:13",
          "note:in 1d 0h"},
         {0}, {814}, "Only the owner can transfer or move out."},
        {"an offer to the character", {R"([7,"Marla"])", "null", "null", transfer_to_bea, R"([false,"house_owned"])"}, 866,
         {"From=Marla", "Price=500 gold", "When=Server save: waiting for a date"}, {2, 3}, {817, 818},
         "This action is unavailable. Refresh for current requirements."},
        {"an accepted offer to another", {R"([77,"Bea"])", "null", "null", accepted_to_cara, R"([false,"house_owned"])"}, 863,
         {"Accepted=Transfer to Cara", "Price=500 gold", "When=Server save: waiting for a date"}, {1, 5}, {816, 820},
         "An accepted transfer cannot be changed or cancelled."},
    };
    open_houses();
    for (const auto& c : cases) {
        select_with(c.state);
        auto key = h::houses_key(*app);
        EXPECT_EQ(key.panel_title, c.title) << c.name;
        EXPECT_EQ(row_texts(key), c.rows) << c.name;
        std::vector<std::uint8_t> actions;
        std::vector<std::uint16_t> labels;
        for (const auto& a : key.actions) actions.push_back(a.index), labels.push_back(a.label);
        EXPECT_EQ(actions, c.actions) << c.name;
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_EQ(key.panel_notice, c.notice) << c.name;
        EXPECT_EQ(key.title.resolve().str(), "Harbour Street 4 (Meadowbrook)") << c.name;
        ASSERT_TRUE(key.bank) << c.name;
        EXPECT_EQ((*key.bank)[0].value, "1,000") << c.name;
    }
}

TEST_F(HousesPage, WithoutAStateThePageInvitesAChoice) {
    open_houses();
    auto key = h::houses_key(*app);
    EXPECT_EQ(key.title.resolve().str(), "Choose a house");
    EXPECT_EQ(key.panel_title, 862);
    EXPECT_EQ(row_texts(key), std::vector<std::string>{"Select a house to see ownership and available actions."});
    EXPECT_FALSE(key.bank);
    EXPECT_TRUE(key.actions.empty());
    EXPECT_TRUE(key.floors.empty());
    EXPECT_EQ(key.preview_note, 848);
    app->select_house(1);
    key = h::houses_key(*app);
    EXPECT_EQ(row_texts(key), std::vector<std::string>{"Loading selected house…"});
    EXPECT_EQ(key.entry_floor, 7) << "the entrance's floor stands in for the preview's";
    EXPECT_TRUE(key.show_on_map);
}

// Lines 16 px each over 28; the maximum field 40 (54 with its hint); the transfer or date fields 40 (54); 26 per row
// of three buttons; a wrapped notice 14 per extra line plus 18, else 2. The list takes 434 - panel - 74.
TEST_F(HousesPage, ThePanelGrowsWithItsContentAndTheListTakesTheRest) {
    open_houses();
    band();
    ASSERT_TRUE(app->ui.tree);
    struct Case {
        std::size_t rows;
        bool maximum, maximum_hint, transfer, date_hint;
        std::size_t actions;
        float panel;
    };
    const Case cases[] = {
        {1, false, false, false, false, 0, 46},  {3, true, false, false, false, 1, 76 + 40 + 26 + 2},
        {3, true, true, false, false, 1, 76 + 54 + 26 + 2}, {2, false, false, true, true, 6, 60 + 54 + 52 + 2},
        {2, false, false, true, false, 7, 60 + 40 + 78 + 2},
    };
    for (const auto& c : cases) {
        app::cyclopedia::HousesKey key;
        key.rows.resize(c.rows);
        key.show_maximum = c.maximum;
        key.maximum_hint = c.maximum_hint;
        if (c.maximum_hint) key.maximum_hint_text = "Not enough gold in your bank (maximum + first rent).";
        key.show_transfer = c.transfer;
        key.date_hint = c.date_hint;
        if (c.date_hint) key.date_hint_text = "Type the date as DD/MM/YYYY.";
        key.actions.resize(c.actions);
        h::wrap(key, app->ui.tree->metrics);
        EXPECT_EQ(key.panel_height, c.panel) << c.rows << " rows, " << c.actions << " actions";
        EXPECT_EQ(key.list_height, 434 - c.panel - 74);
    }
    // A notice too long for one 414-px line wraps, and each line past the first takes 14 px from the list.
    app::cyclopedia::HousesKey key;
    key.rows.resize(1);
    key.panel_notice = "Not enough gold in your bank for this, including the first rent. Deposit gold at a banker. "
                       "Not enough gold in your bank for this, including the first rent. Deposit gold at a banker.";
    h::wrap(key, app->ui.tree->metrics);
    ASSERT_GT(key.notice_lines.size(), 1u);
    EXPECT_EQ(key.panel_height, static_cast<float>(key.notice_lines.size() - 1) * 14 + 44 + 18);
}

TEST_F(HousesPage, ThePageIsBuiltThroughTheFrameWithItsListAndSelection) {
    open_houses();
    band();  // the first frame makes the interface, whose text metrics the page's heights need
    band();
    const auto list = texts("cyclopedia/tabs/houses/list");
    EXPECT_NE(std::ranges::find(list, "Stone Cottage"), list.end());
    EXPECT_NE(std::ranges::find(list, "Owner: Marla"), list.end());
    EXPECT_NE(std::ranges::find(list, "42 sqm · 2 beds · Rent 1,200 gold"), list.end());
    // A row's click selects its house; the wheel over three rows in a tall list stays at the top.
    send(Tag::SelectHouse, std::uint64_t{1});
    EXPECT_EQ(ui().selected, 1u);
    send(Tag::HouseListScroll, -3.0f);
    EXPECT_EQ(ui().list_scroll, 0.0f);
    // Filters step and bring the list to its top; the state filter "rented" keeps Marla's house alone.
    ui().list_scroll = 20;
    send(Tag::NextHouseFilter, std::uint64_t{1});
    send(Tag::NextHouseFilter, std::uint64_t{1});
    send(Tag::NextHouseFilter, std::uint64_t{1});
    EXPECT_EQ(ui().state_filter, 2);
    EXPECT_EQ(ui().list_scroll, 0.0f);
    band();
    const auto rented = texts("cyclopedia/tabs/houses/list");
    EXPECT_NE(std::ranges::find(rented, "Mill Lane 1"), rented.end());
    EXPECT_EQ(std::ranges::find(rented, "Stone Cottage"), rented.end());
    const auto page = texts("cyclopedia/tabs/houses");
    EXPECT_NE(std::ranges::find(page, "State: Rented"), page.end());
}

// Twenty houses, "House 01" to "House 20", none owned: a list taller than its view. A row picked at the foot of
// the view (at each text size) stays whole in view once the panel under the list grows with the picked house's
// auction, its bid form and its notice.
TEST_F(HousesPage, ASelectedRowStaysWholeInViewWhenThePanelUnderTheListGrows) {
    std::string catalogue = R"({"t":"house_catalog","v":"houses-1","part":0,"parts":1,"total":20,"rows":[)";
    std::string listing = R"({"t":"house_list_state","snapshot":"1","part":0,"parts":1,"total":20,"rows":[)";
    for (int id = 1; id <= 20; ++id) {
        const std::string n = std::to_string(id), name = id < 10 ? "House 0" + n : "House " + n;
        catalogue += (id > 1 ? "," : "") + ("[" + n + ",\"" + name + "\",1,\"Meadowbrook\",\"900\",30,false,1,null,\"\",false,\"no_preview\"]");
        listing += (id > 1 ? "," : "") + ("[" + n + ",\"1\",\"1\",null,null,null]");
    }
    catalogue += "]}";
    listing += "]}";
    auto picked_state = state_text({});
    picked_state.replace(picked_state.find(R"("house_id":3)"), 12, R"("house_id":12)");
    for (const std::uint8_t size : {0, 1, 2}) {
        SCOPED_TRACE("text size " + std::to_string(size));
        app->settings.ui_scale = size;
        ui().selected.reset();
        cyclopedia().ui.open = true;
        send(Tag::SelectTab, houses_tab);
        answer_texts({catalogue, listing});
        show_dialogs();
        auto& tree = *app->ui.tree;
        const auto list = tree.logical_rect("cyclopedia/tabs/houses/list");
        ASSERT_TRUE(list);
        // The twelfth row brought to the view's foot, then picked there by a click.
        const auto row_of = [&]() -> std::optional<kemu::graphics::Rect> {
            const auto start = tree.find("cyclopedia/tabs/houses/list");
            std::vector<kemu::ui::tree::NodeId> todo;
            if (start) todo.push_back(*start);
            while (!todo.empty()) {
                const auto& node = tree.node(todo.back());
                todo.pop_back();
                if (node.path.text().ends_with("/12")) return node.rect;
                todo.insert(todo.end(), node.children.begin(), node.children.end());
            }
            return std::nullopt;
        };
        for (int step = 0; step < 40 && (!row_of() || row_of()->y + row_of()->h > list->y + list->h); ++step) {
            send(Tag::HouseListScroll, -0.25f);
            show_dialogs();
        }
        const auto before = row_of();
        ASSERT_TRUE(before && before->y + before->h <= list->y + list->h + 0.5f) << "the row is at the view's foot";
        namespace in = kemu::platform::input;
        app->input(in::MouseMoved{before->x + 60, before->y + before->h / 2});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
        ASSERT_EQ(ui().selected, 12u);
        answer_texts({picked_state});
        show_dialogs();
        show_dialogs();
        const auto grown = tree.logical_rect("cyclopedia/tabs/houses/list");
        const auto after = row_of();
        ASSERT_TRUE(grown && after);
        EXPECT_LT(grown->h, list->h) << "the panel grew";
        EXPECT_GE(after->y + 0.5f, grown->y);
        EXPECT_LE(after->y + after->h, grown->y + grown->h + 0.5f) << "the selected row is cut by the list's foot";
        // The wheel still takes it out of view.
        send(Tag::HouseListScroll, 10.0f);
        show_dialogs();
        EXPECT_EQ(ui().list_scroll, 0.0f);
        ui().list_scroll = 0;
    }
}

TEST_F(HousesPage, TheListShowsEachRowsTextsWholeAtEveryTextSize) {
    open_houses();
    StateSpec auction;
    auction.auction = R"([[9,"Bridgette"],"8000",24,"1700000000","1700086400"])";
    select_with(auction);
    for (const std::uint8_t size : {0, 1, 2}) {
        SCOPED_TRACE("text size " + std::to_string(size));
        app->settings.ui_scale = size;
        show_dialogs();  // the frame sets the text size the bands lay the window out at
        const auto status = in_window("3/status");
        ASSERT_TRUE(status);
        const auto& tree = *app->ui.tree;
        EXPECT_EQ(tree.node(*status).widget->state().text, "Auction: 8,000 gold \u00b7 Leader: Bridgette");
        std::string faults;
        for (const auto& fault : layout_faults(tree, "cyclopedia", true)) {
            if (fault.find("tabs/houses/list") != std::string::npos) faults += "  " + fault + "\n";
        }
        EXPECT_EQ(faults, "");
        // At 100 % the texts stand at their own places: the status right-aligned in 221 px from x 190, 34 px a row.
        if (size == 0) {
            const auto& row = tree.node(*tree.node(*status).parent).rect;
            const auto& at = tree.node(*status).rect;
            EXPECT_EQ((kemu::graphics::Rect{at.x - row.x, at.y - row.y, at.w, at.h}), (kemu::graphics::Rect{190, 4, 221, 14}));
            EXPECT_EQ(row.h, 34);
        }
    }
}

TEST_F(HousesPage, TheListScrollsByTheWheelWithinItsRows) {
    open_houses();
    band();
    band();
    // Ten rows of 34 px in a view of 100 px: the greatest offset is 240.
    auto& key = *cyclopedia().ui.window_key->houses;
    key.list_height = 100;
    auto& catalog_rows = cyclopedia().cache.houses.catalog->rows;
    for (std::uint32_t id = 10; catalog_rows.size() < 10; ++id) {
        auto row = catalog_rows[0];
        row.id = id;
        catalog_rows.push_back(row);
    }
    send(Tag::HouseListScroll, -2.0f);
    EXPECT_EQ(ui().list_scroll, 96.0f);
    send(Tag::HouseListScroll, -10.0f);
    EXPECT_EQ(ui().list_scroll, 240.0f);
    ui().list_scroll = 500;
    send(Tag::HouseListScroll, 1.0f);
    EXPECT_EQ(ui().list_scroll, 192.0f) << "an offset past the end counts from the end";
    // The scroll bar's offsets are kept in 0 to 240; one that is not a number leaves the list where it was.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const auto& [to, expected] : std::initializer_list<std::pair<float, float>>{
             {100, 100}, {1000, 240}, {-5, 0}, {nan, 40}, {inf, 40}, {-inf, 40}}) {
        ui().list_scroll = 40;
        send(Tag::HouseListScrollTo, to);
        EXPECT_EQ(ui().list_scroll, expected) << "to " << to;
    }
}

TEST_F(HousesPage, TheFormTakesWhatEachFieldHolds) {
    cyclopedia().ui.open = true;
    cyclopedia().ui.tab = app::cyclopedia::CyclopediaTab::Houses;
    const auto type = [&](h::HouseFormField field, std::u32string_view text) {
        ui().editing_field = field;
        for (const char32_t c : text) app->input(in::Text{c});
    };
    type(h::HouseFormField::Price, U"12a3");
    EXPECT_EQ(ui().price_text, "0123") << "letters never reach an amount";
    type(h::HouseFormField::Maximum, U"12345678901234567890");
    EXPECT_EQ(ui().maximum_text, "1234567890123456789") << "19 digits at most";
    type(h::HouseFormField::Recipient, U"Cara Vel\u0007");
    EXPECT_EQ(ui().recipient_text, "Cara Vel");
    ui().shortfall = h::HouseShortfall{500};
    app->input(in::Key{kemu::platform::Key::Backspace, {}, true});
    EXPECT_EQ(ui().recipient_text, "Cara Ve");
    type(h::HouseFormField::Maximum, U"");
    app->input(in::Key{kemu::platform::Key::Backspace, {}, true});
    EXPECT_EQ(ui().maximum_text, "123456789012345678");
    EXPECT_FALSE(ui().shortfall) << "an edit of the maximum forgets the shortfall";
    // While terms wait for confirmation nothing is typed; a left press takes the keyboard from the field.
    ui().quote = wire::HouseQuote{};
    type(h::HouseFormField::Date, U"01");
    EXPECT_EQ(ui().date_text, "");
    ui().quote.reset();
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    EXPECT_FALSE(ui().editing_field);
    // A right button held holds confirmations back until it is released or the window loses focus.
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Right, 0}, true, {}});
    EXPECT_TRUE(app->routing.other_button_held);
    app->input(in::FocusLost{});
    EXPECT_FALSE(app->routing.other_button_held);

    EXPECT_EQ(h::field_display(h::HouseFormField::Maximum, "1234567"), "1,234,567");
    EXPECT_EQ(h::field_display(h::HouseFormField::Price, "12a"), "12a");
    EXPECT_EQ(h::field_display(h::HouseFormField::Recipient, "1234"), "1234");
}

TEST_F(HousesPage, TheTransferFormNamesItsFieldsAndNothingRunsTogetherAtAnyTextSize) {
    open_houses();
    StateSpec owned{R"([77,"Bea"])", "null", "null", "[]", R"([false,"house_owned"])"};
    owned.transfer = "[true,null]";
    owned.leave = "[true,null]";
    select_with(owned);
    struct Field {
        std::string key, title, placeholder;
    };
    const Field fields[] = {{"recipient", "Transfer recipient", "Character name"},
                            {"price", "Price (gold)", "Amount"},
                            {"date", "Transfer date", "DD/MM/YYYY"}};
    for (const std::uint8_t size : {0, 1, 2}) {
        app->settings.ui_scale = size;
        show_dialogs();
        for (const auto& f : fields) {
            const std::string at = "cyclopedia/tabs/houses/panel/" + f.key;
            EXPECT_EQ(texts(at + "/title"), std::vector<std::string>{f.title});
            const auto input = app->ui.tree->find(at + "/input");
            ASSERT_TRUE(input) << at;
            const auto* field = dynamic_cast<const kemu::ui::widgets::field::FieldWidget*>(app->ui.tree->node(*input).widget.get());
            ASSERT_TRUE(field && field->placeholder) << at;
            EXPECT_EQ(field->placeholder->resolve().str(), f.placeholder) << at;
        }
        std::string faults;
        for (const auto& fault : layout_faults(*app->ui.tree, "cyclopedia")) faults += "  " + fault + "\n";
        EXPECT_EQ(faults, "") << "at text size " << int(size);
    }
}

// A refused bid's hint under "Your maximum" and a mistyped date's hint under the transfer date, at every text
// size: the hint's whole text is laid out across the form, in as many lines as it needs (a long amount takes a
// second line at larger sizes), each line as wide as its text needs and none cut or drawn over the form's other
// parts; at 100 % a one-line hint keeps its place under its field, 14 px high.
TEST_F(HousesPage, TheFormsHintsAreWrittenWholeAcrossTheFormAtEveryTextSize) {
    open_houses();
    StateSpec auction;
    auction.owner = R"([77,"Bea"])";
    auction.bid = "[true,null]";
    auction.transfer = "[true,null]";
    auction.leave = "[true,null]";
    select_with(auction);
    const auto click = [&](std::string_view path) {
        const auto at = app->ui.tree->logical_rect(path);
        ASSERT_TRUE(at) << path;
        app->input(in::MouseMoved{at->x + at->w / 2, at->y + at->h / 2});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    };
    const auto settle = [&] {
        clock.advance(500ms);
        show_dialogs();
    };
    struct Case {
        std::string maximum;
        std::string hint;
    };
    const Case cases[] = {
        {"498500", "You need 501,000 gold in your bank (maximum + first rent)."},
        {"9000000000000000000", "You need 9,000,000,000,000,002,500 gold in your bank (maximum + first rent)."},
    };
    const std::string panel = "cyclopedia/tabs/houses/panel";
    for (const auto& c : cases) {
        app->settings.ui_scale = 0;
        settle();
        // The amount typed into the field and Bid clicked; the world answers that the gold does not cover it.
        click(panel + "/maximum/input");
        ui().maximum_text.clear();
        for (const char ch : c.maximum) app->input(in::Text{static_cast<char32_t>(ch)});
        ASSERT_EQ(ui().maximum_text, c.maximum);
        settle();
        (void)requests();
        click(panel + "/bid");
        ASSERT_EQ(requests().size(), 1u) << c.maximum;
        answer_texts({R"({"t":"house_quote","house_id":3,"generation":"1","revision":"1","action":{"op":"bid","maximum":")" +
                      c.maximum + R"("},"quote_id":null,"eligible":false,"reason":"insufficient_funds","cost":{"maximum":null,)"
                      R"("reserved_delta":null,"first_rent":"2500","spendable_gold":null,"transfer_amount":null},)"
                      R"("server_now":"1000","quote_expires_at":"1060","duration_hours":null,"estimated_deadline":null,)"
                      R"("deadline":null,"recipient":null})"});
        ui().date_text = "31/02/2024";
        for (const std::uint8_t size : {0, 1, 2}) {
            SCOPED_TRACE(c.maximum + " at text size " + std::to_string(size));
            app->settings.ui_scale = size;
            settle();
            const auto& tree = *app->ui.tree;
            const auto form = tree.logical_rect(panel);
            ASSERT_TRUE(form);
            for (const auto& [hint, text] : {std::pair{std::string("maximum_hint"), c.hint},
                                             std::pair{std::string("date_hint"), std::string("Type the date as DD/MM/YYYY.")}}) {
                const auto lines = texts(panel + "/" + hint);
                ASSERT_FALSE(lines.empty()) << hint;
                std::string whole;
                for (const auto& line : lines) whole += (whole.empty() ? "" : " ") + line;
                EXPECT_EQ(whole, text) << hint;
                const auto first = tree.logical_rect(panel + "/" + hint + "/0");
                ASSERT_TRUE(first) << hint;
                // Across the form: 6 px in from the panel's left edge, up to 414 px wide, inside the panel.
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const auto line = tree.logical_rect(panel + "/" + hint + "/" + std::to_string(i));
                    ASSERT_TRUE(line);
                    EXPECT_EQ(line->x, form->x + 6);
                    EXPECT_LE(line->w, 414);
                    EXPECT_LE(line->y + line->h, form->y + form->h);
                    EXPECT_GE(line->h, tree.metrics.line_height(kemu::ui::scale::TextSize{10}.px()));
                }
                if (size == 0 && lines.size() == 1) {
                    const auto field = *tree.logical_rect(panel + "/" + (hint == "maximum_hint" ? "maximum" : "date"));
                    EXPECT_EQ(first->y, field.y + 40) << hint;
                    EXPECT_EQ(first->h, 14) << hint;
                }
            }
            if (size == 2 && c.maximum.size() > 10) {
                EXPECT_GT(texts(panel + "/maximum_hint").size(), 1u) << "a second line";
            }
            std::string faults;
            for (const auto& fault : layout_faults(tree, "cyclopedia", true)) {
                if (fault.find(panel) != std::string::npos) faults += "  " + fault + "\n";
            }
            EXPECT_EQ(faults, "");
        }
    }
}

TEST_F(HousesPage, AFieldTakesTheKeyboardOnlyWhileChangesMayStart) {
    open_houses();
    send(Tag::FocusHouseField, std::uint64_t{0});
    EXPECT_FALSE(ui().editing_field) << "no house state is held";
    select_with({});
    send(Tag::FocusHouseField, std::uint64_t{0});
    EXPECT_EQ(ui().editing_field, h::HouseFormField::Maximum);
}

// Tab moves the keyboard through the fields the form shows, in its order, and what is typed replaces what the
// field it moved to held (the price starts at 0, which the first digit replaces); while the house cannot be acted
// on, Tab gives no field the keyboard.
TEST_F(HousesPage, TabMovesTheKeyboardThroughTheFormsFields) {
    open_houses();
    ui().editing_field.reset();
    app->input(in::Key{kemu::platform::Key::Tab, {}, true});
    EXPECT_FALSE(ui().editing_field) << "no house state is held";
    StateSpec all_fields;
    all_fields.transfer = R"([true,null])";
    all_fields.leave = R"([true,null])";
    select_with(all_fields);
    const auto settle = [&] {
        app->frame_ui(clock.now());
        band();
    };
    settle();
    run_tab_script(*app, "houses page",
                   {{"maximum", "cyclopedia/maximum/input", [&](const ClientApp&) { return ui().maximum_text; }, U"5", "5"},
                    {"recipient", "cyclopedia/recipient/input", [&](const ClientApp&) { return ui().recipient_text; }, U"B", "B"},
                    {"price", "cyclopedia/price/input", [&](const ClientApp&) { return ui().price_text; }, U"34", "4"},
                    {"date", "cyclopedia/date/input", [&](const ClientApp&) { return ui().date_text; }, U"0", "0"}},
                   settle);
}

TEST_F(HousesPage, ShowOnMapOpensTheFullMapAtTheEntrance) {
    open_houses();
    send(Tag::SelectHouse, std::uint64_t{2});
    send(Tag::ShowHouseOnMap);
    EXPECT_TRUE(cyclopedia().ui.open) << "a house without an entrance is not shown";
    EXPECT_FALSE(app->feature<app::minimap::MinimapFeature>().view.fullmap_open);
    send(Tag::SelectHouse, std::uint64_t{1});
    send(Tag::ShowHouseOnMap);
    EXPECT_FALSE(cyclopedia().ui.open);
    EXPECT_TRUE(app->feature<app::minimap::MinimapFeature>().view.fullmap_open);
    EXPECT_EQ(app->feature<app::minimap::MinimapFeature>().view.fullmap_centre,
              (kemu::game::world::Position{96, 102, 7}));
    ASSERT_TRUE(app->feature<app::minimap::MinimapFeature>().view.pin);
    EXPECT_EQ(app->feature<app::minimap::MinimapFeature>().view.pin->label, "Stone Cottage (Meadowbrook)");
    // Closing the map goes back to the houses.
    app->close_fullmap();
    EXPECT_TRUE(cyclopedia().ui.open);
    EXPECT_EQ(cyclopedia().ui.tab, app::cyclopedia::CyclopediaTab::Houses);
}

wire::HouseQuote quote(wire::HouseAction action) {
    wire::HouseQuote q;
    q.house_id = 3;
    q.generation = q.revision = 1;
    q.action = std::move(action);
    q.eligible = true;
    q.quote_id = "q-1";
    q.server_now = 1700000100;
    q.quote_expires_at = 1700000160;
    return q;
}

TEST_F(HousesPage, TheConfirmDialogSpellsOutTheTerms) {
    struct Case {
        const char* name;
        wire::HouseQuote quote;
        std::vector<std::pair<std::uint16_t, std::string>> lines;
        std::uint16_t title;
        bool danger;
    };
    auto bid = quote({wire::HouseAction::Bid{5000, std::nullopt}});
    bid.cost.maximum = 5000;
    bid.cost.first_rent = 2500;
    bid.cost.reserved_delta = 250;
    bid.cost.spendable_gold = 100;
    auto dated_bid = bid;
    dated_bid.estimated_deadline = 1700086400;
    auto leave = quote({wire::HouseAction::Leave{1700600000}});
    auto transfer = quote({wire::HouseAction::ProposeTransfer{"Cara", 10, 1700600000}});
    transfer.recipient = wire::HouseIdentity{8, "Cara"};
    transfer.deadline = 1700700000;
    const Case cases[] = {
        {"bid without times",
         bid,
         {{854, "5,000 gold"}, {902, "2,500 gold"}, {903, "250 gold"}, {904, "0 gold"}},
         831,
         false},
        {"bid with an estimate",
         dated_bid,
         {{854, "5,000 gold"}, {902, "2,500 gold"}, {903, "250 gold"}, {904, "0 gold"}, {869, "Server save 15/11/2023 22:13"}},
         831,
         false},
        {"leave without times", leave, {{870, "First server save after 21/11/2023 20:53"}}, 836, true},
        {"transfer", transfer, {{900, "Cara"}, {870, "Server save 23/11/2023 00:40"}}, 832, false},
    };
    for (const auto& c : cases) {
        ui().quote = c.quote;
        ui().quote_deadline = clock.now() + 60s;
        const auto key = h::house_confirm_key(*app, std::nullopt);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(key->lines, c.lines) << c.name;
        EXPECT_EQ(key->title, c.title) << c.name;
        EXPECT_EQ(key->danger, c.danger) << c.name;
        EXPECT_EQ(key->house.resolve().str(), "House #3 (catalogue unavailable)") << c.name;
        EXPECT_EQ(key->expires.resolve().str(), "Quote expires in 1m 0s") << c.name;
    }
    clock.advance(61s);
    EXPECT_EQ(h::house_confirm_key(*app, std::nullopt)->expires.resolve().str(), "Quote expired");
    ui().quote.reset();
    EXPECT_FALSE(h::house_confirm_key(*app, std::nullopt));
}

TEST_F(HousesPage, TheConfirmDialogOpensOverTheWindowAndClosesWithItsQuote) {
    open_houses();
    select_with({});
    auto q = quote({wire::HouseAction::Bid{5000, std::nullopt}});
    q.cost.maximum = 5000;
    q.cost.first_rent = 2500;
    q.eligible = false;
    q.quote_id.reset();
    ui().quote = q;
    ui().quote_deadline = clock.now() + 60s;
    band();
    band();  // centred once the window it stands over has been laid out
    auto& tree = *app->ui.tree;
    ASSERT_TRUE(tree.is_open("cyc_house_confirm"));
    // The held terms leave only the dialog taking input; a window opened over both takes the keys from it.
    EXPECT_TRUE(tree.root("cyclopedia")->inert);
    EXPECT_FALSE(tree.root("cyc_house_confirm")->inert);
    app->feature<app::options::OptionsFeature>().window.open = true;
    show_dialogs();
    EXPECT_FALSE(tree.root("cyc_house_confirm")->inert);
    app->sync_cyclopedia_root(true);  // a key event
    EXPECT_TRUE(tree.root("cyc_house_confirm")->inert);
    app->feature<app::options::OptionsFeature>().window.open = false;
    show_dialogs();
    app->sync_cyclopedia_root(true);
    EXPECT_FALSE(tree.root("cyc_house_confirm")->inert);
    const auto dialog = tree.logical_rect("cyc_house_confirm");
    const auto window = tree.logical_rect("cyclopedia");
    ASSERT_TRUE(dialog && window);
    EXPECT_EQ(dialog->w, 340);
    // Its title strip grows with the title's text, and the dialog with it.
    EXPECT_FLOAT_EQ(dialog->h, 2 * 16 + 92 + kemu::ui::widgets::window::title_growth());
    const auto shown = texts("cyc_house_confirm");
    EXPECT_NE(std::ranges::find(shown, "Harbour Street 4 (Meadowbrook)"), shown.end());
    // An ineligible quote's confirm sends nothing; cancel drops the quote and the dialog closes.
    (void)requests();
    send(Tag::ConfirmHouseAction);
    EXPECT_TRUE(requests().empty());
    send(Tag::DropHouseQuote);
    band();
    EXPECT_FALSE(tree.is_open("cyc_house_confirm"));
}

TEST_F(HousesPage, NoConfirmationButtonStandsOverAnActionButtonOrWhereAnotherKindOfConfirmationHadItsOwn) {
    const std::string transfer_to_bea = R"([["4",3,"transfer","proposed","recipient",[77,"Bea"],"500",null,null]])";
    const std::string accepted_to_cara = R"([["4",3,"transfer","accepted","seller",[8,"Cara"],"500",null,null],
        ["2",3,"transfer","proposed","seller",[8,"Dan"],"1",null,null]])";
    // States whose panels hold every action button between them: bid; accept and reject; transfer and leave.
    const StateSpec states[] = {
        {},
        {R"([7,"Marla"])", "null", "null", transfer_to_bea, R"([false,"house_owned"])"},
        {R"([77,"Bea"])", "null", "null", accepted_to_cara, R"([false,"house_owned"])"},
    };
    struct Kind {
        const char* name;
        wire::HouseAction action;
    };
    const Kind kinds[] = {
        {"bid", {wire::HouseAction::Bid{5000, std::nullopt}}},
        {"transfer", {wire::HouseAction::ProposeTransfer{"Cara", 10, 1700600000}}},
        {"accept", {wire::HouseAction::AcceptTransfer{4}}},
        {"reject", {wire::HouseAction::RejectTransfer{4}}},
        {"cancel", {wire::HouseAction::CancelTransfer{4}}},
        {"leave", {wire::HouseAction::Leave{1700600000}}},
        {"keep", {wire::HouseAction::Keep{4}}},
    };
    show_dialogs();
    auto& tree = *app->ui.tree;
    open_houses();
    for (const std::uint8_t text_size : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "text size " << int{text_size});
        app->settings.ui_scale = text_size;
        std::vector<PlacedButton> page;
        for (const auto& state : states) {
            select_with(state);
            show_dialogs();
            for (auto& b : buttons_under(tree, "cyclopedia/tabs/houses/panel")) page.push_back(std::move(b));
        }
        ASSERT_GE(page.size(), 5u) << "bid, accept, reject, transfer and leave";
        std::vector<ShownConfirmation> dialogs;
        for (const Kind& k : kinds) {
            ui().quote = quote(k.action);
            ui().quote_deadline = clock.now() + 60s;
            show_dialogs();
            ASSERT_TRUE(tree.is_open("cyc_house_confirm")) << k.name;
            dialogs.push_back({k.name, h::house_confirm_key(*app, std::nullopt)->danger, buttons_under(tree, "cyc_house_confirm")});
            ASSERT_EQ(dialogs.back().buttons.size(), 2u) << k.name;
            ui().quote.reset();
            show_dialogs();
        }
        expect_buttons_apart(dialogs, page);
    }
}

TEST_F(HousesPage, ThePreviewOpensOnItsDefaultFloorAndStaysInBounds) {
    struct FloorCase {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> floors;  // z, tiles
        std::optional<std::uint8_t> chosen;
    };
    const FloorCase floors[] = {
        {{{6, 50}, {7, 1}, {8, 90}}, 7}, {{{5, 10}, {6, 10}}, 5}, {{{4, 3}, {6, 9}, {9, 9}}, 6}, {{{3, 1}}, 3}, {{}, std::nullopt},
    };
    for (const auto& c : floors) {
        std::vector<wire::HouseFloor> list;
        for (const auto& [z, n] : c.floors) list.push_back({z, 0, 0, 1, 1, n});
        EXPECT_EQ(h::default_house_floor(list), c.chosen) << c.floors.size() << " floors";
    }
    struct ViewCase {
        const char* name;
        float zoom_before;
        void (*act)(h::HousesUi&);
        float zoom, pan_x;
    };
    const ViewCase views[] = {
        {"zoom out at 1", 1, [](h::HousesUi& u) { h::house_preview_control(u, 0); }, 1, 0},
        {"zoom in from 6", 6, [](h::HousesUi& u) { h::house_preview_control(u, 1); }, 8, 0},
        {"wheel of 25 counts as 10", 1, [](h::HousesUi& u) { h::house_preview_wheel(u, 25); }, std::pow(1.15f, 10.0f), 0},
        {"wheel down at 1", 1, [](h::HousesUi& u) { h::house_preview_wheel(u, -3); }, 1, 0},
        {"pan right 100 times", 1, [](h::HousesUi& u) { for (int i = 0; i < 100; ++i) h::house_preview_control(u, 4); }, 1, 2048},
        {"fit", 4, [](h::HousesUi& u) { u.preview_pan_x = 64; h::house_preview_control(u, 2); }, 1, 0},
        {"a floor resets the pan only", 4, [](h::HousesUi& u) { u.preview_pan_x = 64; h::pick_house_floor(u, 6); }, 4, 0},
        {"an unknown control only clamps", 2, [](h::HousesUi& u) { u.preview_pan_x = 5000; h::house_preview_control(u, 9); }, 2, 2048},
    };
    for (const auto& v : views) {
        h::HousesUi u;
        u.preview_zoom = v.zoom_before;
        v.act(u);
        EXPECT_FLOAT_EQ(u.preview_zoom, v.zoom) << v.name;
        EXPECT_EQ(u.preview_pan_x, v.pan_x) << v.name;
    }
}

// A floor of 8 x 6 tiles in the 248 x 224 well: at zoom 1 it fits with its margin and the stored pan does not move
// it; zoomed in, the pan moves it no further than it overhangs the well.
TEST_F(HousesPage, TheFitKeepsTheFloorInsideTheWell) {
    kemu::dat::Things things;
    auto& items = things.lists[std::size_t(kemu::dat::ThingCategory::Item)];
    items.resize(102);
    for (std::uint16_t id = 0; id < 100; ++id) items[id].placeholder = true;
    items[101].width = items[101].height = items[101].layers = 1;
    items[101].sprites = {1};
    wire::HousePreview preview;
    preview.version = "p";
    preview.floors = {{7, 0, 0, 8, 6, 48}};
    for (std::uint16_t y = 0; y < 6; ++y) {
        for (std::uint16_t x = 0; x < 8; ++x) preview.tiles.push_back({x, y, 7, wire::HouseItem{101, 1}, {}, {}});
    }
    const auto scene = wire::HousePreviewScene::make(preview, things);
    ASSERT_TRUE(scene);
    const kemu::graphics::Rect well{10, 20, 248, 224};
    const auto still = h::preview_fit(*scene, things, scene->floors[0], well, 1, 320, 0);
    const auto centred = h::preview_fit(*scene, things, scene->floors[0], well, 1, 0, 0);
    EXPECT_EQ(still, centred) << "at zoom 1 the pan moves nothing";
    EXPECT_FLOAT_EQ(centred.scale, 240.0f / 256.0f);
    EXPECT_FLOAT_EQ(centred.origin_x, 10 + 4);
    // At zoom 2 the floor is 480 px wide in 248: it overhangs by 116 px on each side.
    const auto zoomed = h::preview_fit(*scene, things, scene->floors[0], well, 2, 320, 0);
    EXPECT_FLOAT_EQ(zoomed.pan_x, 116);
    EXPECT_FLOAT_EQ(zoomed.origin_x, (248 - 480) / 2.0f + 10 + 116);
}

}  // namespace
}  // namespace vandel::testing::houses_page
