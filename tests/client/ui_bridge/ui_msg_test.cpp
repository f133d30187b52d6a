// The UI message carrier: a widget's message keeps its type and values through the toolkit's copies, which
// share one payload, and answers only to its own type.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "client/app/shop/shop_msg.hpp"
#include "client/app/trade/trade_msg.hpp"
#include "client/chat_model/console/console_msg.hpp"
#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::ui_bridge {
namespace {

using chat_model::console::ConsoleMsg;
using app::shop::ShopMsg;
using app::trade::TradeMsg;

TEST(UiMsg, CarriesItsOwnTypeWithItsValuesAndAnswersToNoOther) {
    const UiMsg trade{TradeMsg{TradeMsg::Kind::ScrollTrade, 0, true, -2}};
    ASSERT_NE(trade.get<TradeMsg>(), nullptr);
    EXPECT_EQ(trade.get<TradeMsg>()->kind, TradeMsg::Kind::ScrollTrade);
    EXPECT_TRUE(trade.get<TradeMsg>()->partner);
    EXPECT_EQ(trade.get<TradeMsg>()->number, -2);
    EXPECT_EQ(trade.get<ShopMsg>(), nullptr) << "another window's message of its group is not it";
    EXPECT_EQ(trade.group(), Group::Window);
    EXPECT_STREQ(group_name(trade), "Window");
    EXPECT_STREQ(trade.name(), "trade");

    // A message of another group, with its kind inside it.
    const UiMsg chat{ConsoleMsg{ConsoleMsg::EditInviteName{"Brisa"}}};
    ASSERT_NE(chat.get<ConsoleMsg>(), nullptr);
    EXPECT_EQ(chat.get<TradeMsg>(), nullptr);
    EXPECT_EQ(std::get<ConsoleMsg::EditInviteName>(chat.get<ConsoleMsg>()->value).text, "Brisa");
    EXPECT_STREQ(group_name(chat), "Hud");
    EXPECT_NE(chat.type(), trade.type());
}

TEST(UiMsg, CopiesThroughTheToolkitShareOnePayloadThatOutlivesTheFirst) {
    // Widgets keep a prototype in std::any and hand out copies; every copy reads the same payload.
    std::vector<std::any> handed;
    const TradeMsg* payload = nullptr;
    {
        std::any prototype = UiMsg{TradeMsg{TradeMsg::Kind::InspectTradeItem, 7, false, 0}};
        payload = std::any_cast<UiMsg>(&prototype)->get<TradeMsg>();
        for (int i = 0; i < 3; ++i) handed.push_back(prototype);
    }
    for (const auto& copy : handed) {
        const auto* msg = std::any_cast<UiMsg>(&copy);
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->get<TradeMsg>(), payload);
        EXPECT_EQ(msg->get<TradeMsg>()->arg, 7);
    }
    // Moved from, a message carries nothing; the one it went to carries the payload.
    UiMsg from = std::any_cast<UiMsg>(handed.front());
    const UiMsg to = std::move(from);
    EXPECT_EQ(from.get<TradeMsg>(), nullptr);  // NOLINT: read after the move on purpose
    EXPECT_EQ(to.get<TradeMsg>(), payload);
}

}  // namespace
}  // namespace vandel::ui_bridge
