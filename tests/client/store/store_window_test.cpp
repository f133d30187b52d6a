// The store window: the account line, the confirmation's state and size, the roots kept in step with the
// store (rebuilt only when their keys change, the dialog following the window when it is dragged), the
// detail panel, and the painter's pictures drawn from the generated assets.

#include <gtest/gtest.h>

#include "assetgen/ids.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/store/store_painter.hpp"
#include "client/app/store/store_ui.hpp"
#include "client/chrome/pouch_art.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/frame/walk_animator.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/button_overlap.hpp"
#include "client/support/generated_items.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

namespace store = app::store;
namespace ku = kemu::ui;
using kemu::graphics::Rect;
using ku::strings::Text;
using store::StoreOffer;
using store::StoreTab;
using Kind = store::StoreMsg::Kind;

std::string text(const Text& t) { return t.resolve().str(); }

TEST(StoreAccountLine, TheVipDaysCountUpToTheDayAndNothingOverflowsAtTheLimits) {
    constexpr std::int64_t now = 1'700'000'000, max = INT64_MAX, min = INT64_MIN;
    struct Case {
        std::optional<std::int64_t> until;
        std::int64_t now;
        std::string vip, account;
    };
    const Case cases[] = {
        {std::nullopt, now, "", ""},
        {now + 86401, now, "VIP Account, 2 days left", ""},
        {now + 86400, now, "VIP Account, 1 day left", ""},
        {now + 1, now, "VIP Account, 1 day left", ""},
        {now + 2 * 86400 + 1, now, "VIP Account, 3 days left", ""},
        {now, now, "", "Free Account"},
        {now - 1, now, "", "Free Account"},
        {max, now, "VIP Account, 106751991147625 days left", ""},
        {max, 0, "VIP Account, 106751991167301 days left", ""},
        {min, now, "", "Free Account"},
        {max, -1, "VIP Account, 106751991167301 days left", ""},  // a difference past the limit saturates
        {-5, 0, "", "Free Account"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(store::account_text(c.until, c.now, true)), c.vip) << c.until.value_or(-1) << " " << c.now;
        EXPECT_EQ(text(store::account_text(c.until, c.now, false)), c.account) << c.until.value_or(-1) << " " << c.now;
    }
}

TEST(StoreConfirm, StateLinesAndHeightFollowTheEntryAndTheBalance) {
    using State = store::ConfirmLayout::State;
    const auto entry = [](bool on_sale, bool inbox) {
        StoreOffer o;
        if (on_sale) o.id = 3;
        o.points = 100;
        o.inbox = inbox;
        return o;
    };
    struct Case {
        std::string what;
        StoreOffer offer;
        std::optional<std::uint32_t> coins;
        State state;
        std::size_t rows, notes;
        float top, height;
    };
    const Case cases[] = {
        {"not on sale", entry(false, false), 500u, State::NotOnSale, 1, 1, 34, 120},
        // The inbox warning stands in every state.
        {"not on sale, inbox", entry(false, true), std::nullopt, State::NotOnSale, 1, 3, 34, 130},
        {"short of coins, inbox", entry(true, true), 99u, State::ShortOfCoins, 2, 3, 50, 146},
        {"the balance exactly", entry(true, false), 100u, State::Ready, 3, 0, 66, 120},
        {"ready, inbox", entry(true, true), 100u, State::Ready, 3, 2, 66, 148},
        {"no balance known: ready, its line shows ...", entry(true, false), std::nullopt, State::Ready, 2, 0, 50, 120},
    };
    for (const auto& c : cases) {
        const auto l = store::confirm_layout(c.offer, c.coins);
        EXPECT_EQ(l.state, c.state) << c.what;
        EXPECT_EQ(l.rows, c.rows) << c.what;
        EXPECT_EQ(l.notes, c.notes) << c.what;
        EXPECT_FLOAT_EQ(l.notes_top, c.top) << c.what;
        EXPECT_FLOAT_EQ(l.height, c.height) << c.what;
    }
    EXPECT_EQ(store::confirm_origin({100.5f, 50, 520, 420}, 300, 146), (std::pair{211.0f, 187.0f}));
}

// ---- The roots in an application on the game screen.

class StoreWindowApp : public vandel::testing::AppFixture {
protected:
    store::StoreWindow& store_window() const { return app->feature<store::StoreFeature>().window; }
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->set_screen(Screen::InGame);
        app->redraw();
        ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    }
    ku::tree::Ui& tree() { return *app->ui.tree; }
    void msg(Kind kind, std::uint64_t value = 0) {
        app->apply_ui_message(ui_bridge::UiMsg{store::StoreMsg{kind, value}});
    }
    std::optional<ku::tree::NodeId> node(std::string_view root) const {
        const auto* r = app->ui.tree->root(root);
        return r ? std::optional(r->node) : std::nullopt;
    }
    // Opens the store without a site: every tab shows its built-in entries.
    void open_store() {
        app->toggle_store();
        app->sync_store_root();
    }
};

TEST_F(StoreWindowApp, TheWindowIsRebuiltOnlyWhenItsKeyChangesAndClosesWithTheStoreOrTheGameScreen) {
    open_store();
    ASSERT_TRUE(tree().is_open("store"));
    const auto built = node("store");
    for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(tree().logical_rect(fmt::format("store/list/{}", i))) << i;
    EXPECT_TRUE(tree().logical_rect("store/product/buy"));
    EXPECT_TRUE(tree().logical_rect("store/tabs/5"));

    // Another product, another variant, a balance and a status: the same root.
    msg(Kind::SelectStoreGroup, 1);
    msg(Kind::SelectStoreVariant, 3);
    store_window().coins = 90;
    store_window().status = "hello";
    app->sync_store_root();
    EXPECT_EQ(node("store"), built);
    ASSERT_TRUE(store_window().panel);
    EXPECT_EQ(store_window().panel->variant_position, 3u);
    EXPECT_EQ(store_window().panel->choices.size(), 8u);

    // Another tab: built again; the Mounts tab has nothing, once the list is no longer loading.
    msg(Kind::SelectStoreTab, 4);
    app->sync_store_root();
    EXPECT_NE(node("store"), built);
    EXPECT_EQ(store_window().window_memo->list, store::StoreKey::List(store::StoreKey::Empty{}));
    EXPECT_FALSE(store_window().panel);
    EXPECT_FALSE(tree().logical_rect("store/product"));
    store_window().offers = store::OffersLoading{};
    app->sync_store_root();
    EXPECT_EQ(store_window().window_memo->list, store::StoreKey::List(store::StoreKey::Loading{}));

    // Closed by other means with the key unchanged: opened again.
    tree().close("store");
    app->sync_store_root();
    EXPECT_TRUE(tree().is_open("store"));

    // Leaving the game screen closes it and forgets the memo; closing the store does the same.
    app->set_screen(Screen::CharSelect);
    app->sync_store_root();
    EXPECT_FALSE(tree().is_open("store"));
    EXPECT_FALSE(store_window().window_memo);
    app->set_screen(Screen::InGame);
    app->sync_store_root();
    EXPECT_TRUE(tree().is_open("store"));
    msg(Kind::CloseStore);
    app->sync_store_root();
    EXPECT_FALSE(tree().is_open("store"));
}

TEST_F(StoreWindowApp, ThePanelShowsTheSelectedEntryWithItsChoicesAndAtMostFiveLinesOfText) {
    open_store();
    const auto& s = store_window();
    // The first product is a single Store Inbox entry: no choices, owned once the character holds it.
    ASSERT_TRUE(s.panel);
    EXPECT_TRUE(s.panel->choices.empty());
    EXPECT_FALSE(s.panel->variant);
    EXPECT_FALSE(s.panel->owned);
    EXPECT_LE(s.panel->blurb_lines.size(), 5u);
    EXPECT_GE(s.panel->blurb_lines.size(), 2u) << "the description is wrapped to the panel's width";

    // The torch: eight choices, the fourth chosen, its price and its place among the shown entries.
    msg(Kind::SelectStoreGroup, 1);
    msg(Kind::SelectStoreVariant, 3);
    app->sync_store_root();
    ASSERT_TRUE(s.panel);
    EXPECT_EQ(s.panel->title_lines, (std::vector<std::string>{"Torch of Light"}));
    EXPECT_EQ(s.panel->variant, "Green");
    EXPECT_EQ(s.panel->choices.front(), (std::pair<std::string, std::uint32_t>{"Plain", 40}));
    EXPECT_EQ(s.panel->shown_index, 4u);
    EXPECT_EQ(s.panel->price, 60u);
    // Every choice card fits above the price line.
    EXPECT_TRUE(tree().logical_rect("store/product/choices/7"));
    const auto choices = tree().logical_rect("store/product/choices");
    const auto product = tree().logical_rect("store/product");
    ASSERT_TRUE(choices && product);
    EXPECT_LE(choices->y + choices->h, product->y + 284);

    // Buying from the panel chooses that entry for the confirmation.
    msg(Kind::ClickBuy, s.panel->shown_index);
    ASSERT_TRUE(s.confirm);
    EXPECT_EQ(s.confirm->description, "Torch of green Light");

    // Titles wrap; a description is cut to five lines (as it is at double text size).
    store::StoreWindow other;
    StoreOffer o;
    o.description = o.group = "Training Dummy of a name long enough to need two lines";
    const store::StoreGroup group{o.group, {o}};
    EXPECT_GE(store::store_panel_for(other, group, 0, o, tree().metrics).title_lines.size(), 2u);
    ku::scale::set_text_zoom(2.0f);
    const auto zoomed = store::store_panel_for(other, group, 0, o, tree().metrics);
    const auto whole = tree().metrics.wrap(store::offer_blurb(o), ku::scale::TextSize{10}.px(), 198);
    ku::scale::set_text_zoom(1.0f);
    ASSERT_GT(whole.size(), 5u);
    EXPECT_EQ(zoomed.blurb_lines, std::vector<std::string>(whole.begin(), whole.begin() + 5));
}

TEST_F(StoreWindowApp, NoButtonOfTheConfirmationStandsOverTheWindowsBuyButton) {
    open_store();
    for (const std::uint8_t text_size : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "text size " << int{text_size});
        app->settings.ui_scale = text_size;
        app->frame_ui(clock.now());
        std::vector<vandel::testing::PlacedButton> buy;
        for (auto& b : vandel::testing::buttons_under(tree(), "store")) {
            if (b.path.ends_with("/buy")) buy.push_back(std::move(b));
        }
        ASSERT_FALSE(buy.empty());
        msg(Kind::ClickBuy, 0);
        app->sync_store_root();
        app->frame_ui(clock.now());
        ASSERT_TRUE(tree().is_open("store_confirm"));
        vandel::testing::expect_off_page({"purchase", false, vandel::testing::buttons_under(tree(), "store_confirm")}, buy);
        msg(Kind::CancelPurchase);
        app->sync_store_root();
    }
}

TEST_F(StoreWindowApp, TheCoinLineShowsAnEllipsisUntilTheBalanceIsTold) {
    const auto shown = [&](std::string_view part) {
        app->sync_store_root();
        const auto id = tree().find(fmt::format("store/coins/{}", part));
        if (!id) return std::string("-");
        return static_cast<const ku::widgets::label::LabelWidget&>(*tree().node(*id).widget).text.get().resolve().str();
    };
    // Nobody logged in: nothing to tell.
    open_store();
    EXPECT_EQ(shown("caption"), "Log in to buy.");
    EXPECT_EQ(shown("value"), "");
    // Logged in without a site: the balance cannot be asked; it is not known, and the status line says why.
    store_window().credentials = std::pair{std::string("1"), kemu::base::Secret("pw")};
    EXPECT_EQ(shown("caption"), "Your coins:");
    EXPECT_EQ(shown("value"), "\u2026");
    EXPECT_EQ(store::status_text(store_window()), store::no_site_text);
    // While a balance is asked, the same; once told, the coins.
    auto [tx, rx] = net::make_channel<store::StoreAnswer>();
    store_window().balance_rx = std::move(rx);
    EXPECT_EQ(shown("value"), "\u2026");
    store_window().coins = 25;
    EXPECT_EQ(shown("value"), "25");
}

// Without a site neither of the site's buttons opens a page; each click says why in red on the status line,
// where until then the offer list's failure stood in the same words, and the next news is not red.
TEST_F(StoreWindowApp, TheSitesButtonsWithoutASiteSayWhyInRedOnTheStatusLine) {
    open_store();
    const auto& s = store_window();
    const auto status_colour = [&] {
        app->frame_ui(clock.now());
        const auto id = tree().find("store/status");
        EXPECT_TRUE(id);
        const auto& label = static_cast<const ku::widgets::label::LabelWidget&>(*tree().node(*id).widget);
        EXPECT_EQ(label.text.get().resolve().str(), store::no_site_text);
        return label.own_colour(ku::tokens::client_theme());
    };
    const ku::tokens::Srgb8 red{255, 96, 96, 255};
    const auto plain = status_colour();
    EXPECT_NE(plain, red);
    namespace in = kemu::platform::input;
    const kemu::platform::MouseButton left{kemu::platform::MouseButton::Kind::Left, 0};
    for (const std::string_view button : {"store/site", "store/coins_button"}) {
        SCOPED_TRACE(button);
        store_window().status.reset();
        ASSERT_EQ(status_colour(), plain);
        const auto at = tree().rect(button);
        ASSERT_TRUE(at);
        app->input(in::MouseMoved{at->x + at->w / 2, at->y + at->h / 2});
        app->frame_ui(clock.now());
        app->input(in::MouseButton{left, true, {}});
        app->input(in::MouseButton{left, false, {}});
        EXPECT_EQ(s.status, store::no_site_text);
        EXPECT_EQ(status_colour(), red);
    }
    EXPECT_TRUE(started.empty()) << "no browser was started";
    // Choosing an entry clears the status: the failure of the list shows again, not red.
    msg(Kind::ClickBuy, 0);
    msg(Kind::CancelPurchase);
    EXPECT_EQ(status_colour(), plain);
}

TEST_F(StoreWindowApp, TheConfirmationFollowsTheWindowAndClosesWithIt) {
    open_store();
    msg(Kind::ClickBuy, 0);
    app->sync_store_root();
    ASSERT_TRUE(tree().is_open("store_confirm"));
    const auto centred = [&] {
        const auto store = tree().logical_rect("store");
        const auto dialog = tree().logical_rect("store_confirm");
        if (!store || !dialog) return false;
        const auto [x, y] = store::confirm_origin(*store, dialog->w, dialog->h);
        return dialog->x == x && dialog->y == y;
    };
    EXPECT_TRUE(centred());
    // The inbox entry not on sale: why, where it would go, and only Cancel.
    EXPECT_EQ(tree().logical_rect("store_confirm")->h, 130.0f + kemu::ui::widgets::window::title_growth());
    EXPECT_TRUE(tree().logical_rect("store_confirm/cancel"));
    EXPECT_FALSE(tree().logical_rect("store_confirm/buy"));
    const auto dialog = node("store_confirm");

    // The window dragged by its title strip: the dialog is built again, centred where it now stands.
    const auto strip = tree().rect("store/title");
    ASSERT_TRUE(strip);
    namespace in = kemu::platform::input;
    const float x = strip->x + 40, y = strip->y + 8;
    const kemu::ui::AppRef app_ref(std::as_const(*app));
    const auto send = [&](const kemu::platform::InputEvent& e) { tree().input(e, app_ref, ku::input::BandRange::all(), clock.now()); };
    send(in::MouseMoved{x, y});
    send(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    send(in::MouseMoved{x - 30, y + 20});
    send(in::MouseMoved{x - 60, y + 40});
    send(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    app->sync_store_root();
    EXPECT_NE(node("store_confirm"), dialog);
    EXPECT_TRUE(centred());

    // A balance known makes it built again with its lines; cancelling closes it; closing the store closes both.
    store_window().coins = 10;
    app->sync_store_root();
    msg(Kind::CancelPurchase);
    app->sync_store_root();
    EXPECT_FALSE(tree().is_open("store_confirm"));
    msg(Kind::ClickBuy, 0);
    app->sync_store_root();
    ASSERT_TRUE(tree().is_open("store_confirm"));
    msg(Kind::CloseStore);
    app->sync_store_root();
    EXPECT_FALSE(tree().is_open("store_confirm"));
    EXPECT_FALSE(tree().is_open("store"));
    EXPECT_FALSE(store_window().confirm_memo);
}

// ---- The painter, over the generated type and sprite files.

TEST(StorePicture, TheLookAndFlameFollowTheEntryThePlayerAndTheClock) {
    kemu::game::world::Outfit own;
    const std::pair<std::uint16_t, std::uint16_t> looks{4, 29};
    for (const auto& [look, expected] : std::initializer_list<std::pair<std::uint16_t, std::uint16_t>>{
             {1, 4}, {75, 29}, {128, 29}, {134, 29}, {135, 4}, {146, 29}, {151, 29}, {162, 29}, {251, 29}, {289, 29}, {290, 4}}) {
        own.look_type = look;
        EXPECT_EQ(store::preview_look(looks, own), expected) << look;
    }
    EXPECT_EQ(store::preview_look(looks, std::nullopt), 29) << "without the player's look: the second";

    namespace torch = chrome;
    const auto flame = [](std::optional<std::string> variant, std::string description, double seconds) {
        StoreOffer o;
        o.variant = std::move(variant);
        o.description = std::move(description);
        return store::torch_picture_flame(o, seconds);
    };
    const auto plain = [](std::string_view name) {
        const auto rgb = *torch::plain_flame_rgb(name);
        return std::optional<std::uint32_t>(torch::plain_torch(rgb[0], rgb[1], rgb[2]));
    };
    EXPECT_EQ(flame("Red", "x", 0), plain("red"));
    EXPECT_EQ(flame(" GREEN ", "x", 0), plain("green"));
    EXPECT_EQ(flame("Plain", "x", 0), std::nullopt);
    EXPECT_EQ(flame(std::nullopt, "Torch of Light", 0), std::nullopt) << "no comma: the ordinary picture";
    EXPECT_EQ(flame(std::nullopt, "Torch (flame, Blue))", 0), plain("blue"));
    EXPECT_EQ(flame(std::nullopt, "Torch, off", 0), std::optional<std::uint32_t>(torch::torch_off));
    EXPECT_EQ(flame("Rainbow", "x", 0.25), std::optional<std::uint32_t>(torch::rainbow_torch(2)));
    EXPECT_EQ(flame("Rainbow", "x", 1.45), std::optional<std::uint32_t>(torch::rainbow_torch(0)));
    // Random turns through five colours, a second and a half each.
    EXPECT_EQ(flame("Random", "x", 0), plain("blue"));
    EXPECT_EQ(flame("Random", "x", 1.5), plain("red"));
    EXPECT_EQ(flame("random pick", "x", 6.1), plain("black"));
    EXPECT_EQ(flame("Random", "x", 7.5), plain("blue"));
}

class StorePainterDraws : public vandel::testing::GeneratedItems {
protected:
    // What the painter drew for `code`: the keys, in order.
    std::vector<std::uint64_t> drawn(const std::vector<StoreOffer>& heads, std::optional<StoreOffer> selected,
                                     std::uint32_t code, std::optional<kemu::game::world::Outfit> own = std::nullopt) {
        target.calls.clear();
        kemu::ui::paint::NoSprites items;
        store::StorePainter painter(items, *things, *sprites, heads, std::move(selected), std::move(own));
        painter.draw_host(target, code, rect);
        std::vector<std::uint64_t> keys;
        for (const auto& c : target.calls) keys.push_back(c.key);
        return keys;
    }
    static std::uint64_t item_sprite(std::uint16_t id) {
        return *item_sprite::stack_sprite_id(item(id), 1);
    }
    const Rect rect{10, 20, 32, 32};
};

TEST_F(StorePainterDraws, EachEntryIsDrawnAsItsOutfitPouchTorchOrItem) {
    namespace ids = kemu::assetgen::ids;
    const auto entry = [](std::string group, std::optional<std::uint16_t> icon) {
        StoreOffer o;
        o.description = o.group = std::move(group);
        o.icon = icon;
        return o;
    };
    auto outfit = entry("Knight Outfit", ids::leather_armor);
    outfit.outfit = std::pair<std::uint16_t, std::uint16_t>{ids::outfit_knight, ids::outfit_mage};
    auto no_look = outfit;
    no_look.outfit = std::pair<std::uint16_t, std::uint16_t>{9000, 9000};
    auto red = entry("Torch of Light", ids::lit_torch);
    red.variant = "Red";
    auto plain = red;
    plain.variant = "Plain";
    const std::vector<StoreOffer> heads = {outfit,
                                           no_look,
                                           entry("Gold Pouch Protection", ids::bag),
                                           entry("Creature Pouch", ids::bag),
                                           red,
                                           plain,
                                           entry("Iconless", std::nullopt),
                                           entry("Unknown item", 60000)};
    const std::uint64_t gold_pouch = chrome::pouch_sprite_key(3);
    const std::uint32_t T = store::row_picture;

    // The outfit is drawn as a look, not its item; a look the table lacks falls back to the item.
    EXPECT_FALSE(drawn(heads, std::nullopt, T | 0).empty());
    EXPECT_EQ(std::ranges::count(drawn(heads, std::nullopt, T | 0), item_sprite(ids::leather_armor)), 0);
    EXPECT_EQ(drawn(heads, std::nullopt, T | 1), (std::vector<std::uint64_t>{item_sprite(ids::leather_armor)}));
    // The player's own look decides which of the two looks, and its colours are used.
    kemu::game::world::Outfit own;
    own.look_type = 128;
    own.head = 1;
    EXPECT_NE(drawn(heads, std::nullopt, T | 0, own), drawn(heads, std::nullopt, T | 0));
    // A product of a pouch with a picture of its own; one without falls back to its item.
    EXPECT_EQ(drawn(heads, std::nullopt, T | 2), (std::vector<std::uint64_t>{gold_pouch}));
    EXPECT_EQ(drawn(heads, std::nullopt, T | 3), (std::vector<std::uint64_t>{item_sprite(ids::bag)}));
    // The torch with its flame recoloured; the plain one is the item's own picture.
    const auto red_keys = drawn(heads, std::nullopt, T | 4);
    ASSERT_EQ(red_keys.size(), 1u);
    EXPECT_EQ(red_keys[0] >> 56, 0x7Eu);
    EXPECT_EQ(drawn(heads, std::nullopt, T | 5), (std::vector<std::uint64_t>{item_sprite(ids::lit_torch)}));
    // Nothing for no item, an item the table lacks, a row past the end, another tag, or no selection.
    EXPECT_TRUE(drawn(heads, std::nullopt, T | 6).empty());
    EXPECT_TRUE(drawn(heads, std::nullopt, T | 7).empty());
    EXPECT_TRUE(drawn(heads, std::nullopt, T | 8).empty());
    EXPECT_TRUE(drawn(heads, heads[5], std::uint32_t{'Q'} << 24).empty());
    EXPECT_TRUE(drawn(heads, std::nullopt, store::selected_picture).empty());
    // 'U' is the selected entry.
    EXPECT_EQ(drawn(heads, heads[5], store::selected_picture), (std::vector<std::uint64_t>{item_sprite(ids::lit_torch)}));
}

}  // namespace
}  // namespace vandel
