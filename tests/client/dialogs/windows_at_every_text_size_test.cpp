// Every window a player opens in the world, and the battle list's filter strip, laid out at each interface text
// size (100 %, 125 %, 150 %): no text, button or field is drawn over another, and none reaches past its window;
// in the trading windows and the Channels window no label is shortened with an ellipsis either.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/map_mark_feature.hpp"
#include "client/app/dialogs/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/hud/settings/rows.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/layout_audit.hpp"
#include "game/game_state.hpp"
#include "ui/layout.hpp"
#include "ui/text.hpp"
#include "ui/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;

struct OpenedWindow {
    std::string name;
    std::function<void(ClientApp&)> open;
    // Every label shows its whole text: the window makes room for what its texts need at each size.
    bool whole_texts = false;
};

// The game state the server's last update made: the windows it opens (a shop, a trade) follow it.
void show_state(ClientApp& app, const std::function<void(kemu::game::GameState&)>& fill) {
    auto state = std::make_shared<kemu::game::GameState>();
    fill(*state);
    app.game = state;
    app.scene.game = std::move(state);
}

// A merchant selling `buy` for 35 gold and buying `sell` for 12, with the player's goods, money and capacity.
void show_shop(ClientApp& app, bool sells) {
    show_state(app, [&](kemu::game::GameState& s) {
        s.trade.edit().shop.emplace();
        s.trade.edit().shop->items = {{2900, 0, "short sword", 3500, sells ? 35u : 0u, 12}};
        s.trade.edit().shop_goods = kemu::game::ShopGoods{{{2900, 2}}, 123456};
        s.stats.emplace();
        s.stats->capacity = 47000;
    });
}

// The market open on a browsed item with an offer on each side of its book and one of the player's own.
void show_market(ClientApp& app) {
    show_state(app, [](kemu::game::GameState& s) {
        auto& m = s.trade.edit().market.emplace();
        m.balance = 1234567;
        m.active_offers = 2;
        m.browsed_item = 2900;
        kemu::game::MarketOffer sell;
        sell.time = 4'000'000'000u;
        sell.counter = 1;
        sell.player = "Marcus Aurelianus";
        sell.amount = 25;
        sell.price = 3500;
        sell.item_id = 2900;
        auto buy = sell;
        buy.counter = 2;
        buy.amount = 1999;
        buy.price = 123456789;
        m.sell_offers = {sell};
        m.buy_offers = {buy};
        m.own_sell_offers = {sell};
    });
}

std::vector<OpenedWindow> windows() {
    std::vector<OpenedWindow> all = {
        {"vip add", [](ClientApp& a) { a.open_vip_add_dialog(); }},
        {"ignore list", [](ClientApp& a) { a.chat_feature->ignore_window.emplace(); }},
        {"map mark", [](ClientApp& a) { a.map_mark_feature->dialog.emplace(); }},
        {"outfit", [](ClientApp& a) { a.outfit->dialog.emplace(); }},
        {"channel picker", [](ClientApp& a) { a.chat_feature->channel_picker.open = true; }, true},
        {"rule report", [](ClientApp& a) { a.reports->state.rule_violation.open = true; }},
        {"bug report", [](ClientApp& a) { a.reports->state.bug.open = true; }},
        {"move dialog",
         [](ClientApp& a) { a.move_dialog_feature->dialog.phase = app::dialogs::MoveDialogState::Phase::Shown; }},
        {"text window", [](ClientApp& a) { a.text_windows_feature->queue.active.emplace(); }},
        {"shop buying", [](ClientApp& a) { show_shop(a, true); }, true},
        {"shop selling", [](ClientApp& a) { show_shop(a, false); }, true},
        {"player trade", [](ClientApp& a) {
             show_state(a, [](kemu::game::GameState& s) {
                 s.trade.edit().own_trade = kemu::game::TradeSide{"Brisa", {{2900, 1}, {2136, 20}}};
                 s.trade.edit().counter_trade = kemu::game::TradeSide{"Marcus Aurelianus", {{2874, 1}}};
             });
         }, true},
    };
    // The market on each of its views and detail tabs, with an offer of each side in the book.
    for (std::uint8_t view = 0; view < 3; ++view) {
        for (std::uint8_t detail = 0; detail < (view == 0 ? 3 : 1); ++detail) {
            all.push_back({"market view " + std::to_string(view) + " detail " + std::to_string(detail),
                           [view, detail](ClientApp& a) {
                               show_market(a);
                               a.market->state.seen = true;
                               a.market->state.ui.view = view;
                               a.market->state.ui.detail_tab = detail;
                               // An offer as large as the fields take: its total runs to nineteen digits.
                               a.market->state.ui.price_text = "999999999999";
                               a.market->state.ui.amount_text = "9999";
                           },
                           true});
        }
    }
    for (std::uint8_t tab = 0; tab < app::store::tab_count; ++tab) {
        all.push_back({"store tab " + std::to_string(tab), [tab](ClientApp& a) {
                           a.store->window.open = true;
                           a.store->window.tab = static_cast<app::store::StoreTab>(tab);
                       },
                       true});
    }
    // The confirmation of an entry delivered to the inbox, with the balance before and after.
    all.push_back({"store confirmation", [](ClientApp& a) {
                       a.store->window.open = true;
                       a.store->window.coins = 1250;
                       app::store::StoreOffer offer;
                       offer.id = 11;
                       offer.description = offer.group = "Magic Long Sword";
                       offer.variant = "Two-handed";
                       offer.points = 750;
                       offer.inbox = true;
                       a.store->window.confirm = offer;
                   }});
    for (std::uint8_t tab = 0; tab < windows::cyclopedia::tab_count; ++tab) {
        all.push_back({"cyclopedia tab " + std::to_string(tab), [tab](ClientApp& a) {
                           a.cyclopedia->ui.open = true;
                           a.cyclopedia->ui.tab = static_cast<windows::cyclopedia::CyclopediaTab>(tab);
                       }});
    }
    for (std::uint8_t tab = 0; tab < hud::settings::kTabs; ++tab) {
        all.push_back({"options tab " + std::to_string(tab), [tab](ClientApp& a) {
                           a.options_feature->window.open = true;
                           a.options_feature->window.tab = tab;
                       }});
    }
    return all;
}

class WindowsAtEveryTextSize : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            app->input(in::MouseMoved{1, 1});
            app->frame_ui(clock.now());
        }
    }
    std::set<std::string> open_roots() {
        std::set<std::string> out;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            for (const auto& r : tree.roots()) out.insert(r.key);
        });
        return out;
    }
};

TEST_F(WindowsAtEveryTextSize, NothingOverlapsOrIsCut) {
    for (const auto& w : windows()) {
        for (const std::uint8_t scale : {0, 1, 2}) {
            make_app();
            app->settings.ui_scale = scale;
            app->on_entered_world(1, false, false);
            settle();
            const auto before = open_roots();
            w.open(*app);
            settle();
            std::vector<std::string> faults;
            std::size_t opened = 0;
            app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
                for (const auto& r : tree.roots()) {
                    if (before.contains(r.key)) continue;
                    ++opened;
                    for (auto& f : testing::layout_faults(tree, r.key, w.whole_texts)) faults.push_back(std::move(f));
                }
            });
            EXPECT_GT(opened, 0u) << w.name << " did not open";
            EXPECT_TRUE(faults.empty()) << w.name << " at text size " << int(scale) << ":\n"
                                        << [&] {
                                               std::string s;
                                               for (const auto& f : faults) s += "  " + f + "\n";
                                               return s;
                                           }();
        }
    }
}

using SidePanelsAtEveryTextSize = testing::DockApp;

TEST_F(SidePanelsAtEveryTextSize, TheBattleListsFilterTogglesStandApart) {
    start();
    for (const std::uint8_t scale : {0, 1, 2}) {
        app->settings.ui_scale = scale;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { tree.close("hud/battle"); });
        app->dock_frame_step();
        app->frame_ui(clock.now());
        app->frame_ui(clock.now());
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            ASSERT_TRUE(tree.is_open("hud/battle"));
            std::string faults;
            for (const auto& f : testing::layout_faults(tree, "hud/battle")) faults += "  " + f + "\n";
            EXPECT_TRUE(faults.empty()) << "at text size " << int(scale) << ":\n" << faults;
        });
    }
}

// The skills panel of a player with every value and skill: in each row the name and the value stand in boxes as
// tall as their text, and the bar starts under them (sharing at most the boxes' last pixel) and ends inside the
// row. At the usual text size the rows keep their 21 px (with a bar) and 15 px (without).
TEST_F(SidePanelsAtEveryTextSize, TheSkillsNamesValuesAndBarsStandApart) {
    start();
    auto game = std::make_unique<kemu::game::GameState>();
    game->player_id = 77;
    kemu::game::PlayerStats stats;
    stats.experience = 4'200'000;
    stats.level = 80;
    stats.level_percent = 30;
    stats.hp = 900;
    stats.max_hp = 1000;
    stats.mana = 300;
    stats.max_mana = 400;
    stats.soul = 100;
    stats.capacity = 1450;
    stats.magic_level = 30;
    stats.magic_level_percent = 40;
    game->stats = stats;
    std::array<kemu::game::SkillLevel, 7> skills{};
    for (std::uint8_t i = 0; i < 7; ++i) skills[i] = {static_cast<std::uint8_t>(60 + i), static_cast<std::uint8_t>(i * 10)};
    game->skills = skills;
    fake_net.push(net::ev::World{std::move(game)});
    app->woken();
    for (const std::uint8_t scale : {0, 1, 2}) {
        app->settings.ui_scale = scale;
        for (int i = 0; i < 3; ++i) {
            app->frame_housekeeping(clock.now());
            app->dock_frame_step();
            app->frame_ui(clock.now());
        }
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            ASSERT_TRUE(tree.is_open("hud/skills"));
            const kemu::ui::layout::MeasureCx measure{&tree.metrics, nullptr};
            std::size_t rows = 0, bars = 0;
            std::vector<kemu::ui::tree::NodeId> stack{tree.root("hud/skills")->node};
            while (!stack.empty()) {
                const auto& n = tree.node(stack.back());
                stack.pop_back();
                for (const auto c : n.children) stack.push_back(c);
                if (n.widget->kind() != "row") continue;
                ++rows;
                const auto& row = n.rect;
                float text_bottom = row.y;
                std::optional<kemu::graphics::Rect> bar;
                for (const auto c : n.children) {
                    const auto& part = tree.node(c);
                    if (part.widget->kind() == "label") {
                        EXPECT_GE(part.rect.h + 1, part.widget->measure(measure).second)
                            << part.path.text() << " cuts its text at text size " << int(scale);
                        text_bottom = std::max(text_bottom, part.rect.y + part.rect.h);
                    } else {
                        bar = part.rect;
                    }
                }
                if (bar) {
                    ++bars;
                    EXPECT_GE(bar->y + 1, text_bottom) << n.path.text() << " at text size " << int(scale);
                    EXPECT_LE(bar->y + bar->h, row.y + row.h) << n.path.text() << " at text size " << int(scale);
                }
                EXPECT_LE(text_bottom, row.y + row.h) << n.path.text() << " at text size " << int(scale);
                if (scale == 0) {
                    EXPECT_EQ(row.h, bar ? 21 : 15) << n.path.text();
                }
            }
            EXPECT_GT(rows, 8u) << "at text size " << int(scale);
            EXPECT_GT(bars, 2u) << "at text size " << int(scale);
        });
    }
}

}  // namespace
}  // namespace vandel
