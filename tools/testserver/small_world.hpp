#pragma once
// The small world our test server plays: a few floors of grass, a stone house with a door, a chest, an energy
// rune and an upper floor, stairs down into a cave with a ladder back up, an NPC who answers "hi" (then the
// server announces a rat emerging), a rat, a bat, light, and the player. It answers walking (a move and the rows
// and columns that scroll into view, or a refusal; an auto-walk step by step), turning, floor changes, opening
// and closing the chest and talk, and now and then sends an effect, an animated text or a missile, experience and
// skill practice, and a change of the player's conditions. It opens the outfit window and puts on the look chosen
// there, keeps a quest log of two quests (one finished) with their missions, and thanks the player for a bug
// report and a rule-violation report. It adds known players to the VIP list and refuses other names, and hands a
// book to read, a blank letter to write and, from the NPC on "house", a house list to edit; the texts written
// come back as edit commands. The player wears a full set of equipment and has a loot pouch for gold. Two
// channels can be joined (a world channel where Hollis chatters now and then, and a trade channel); lines said in
// a joined channel come back in it, a private conversation opens with anyone, and Irvela sends the player one
// private message and trades with the player (Trader). Near Marla, "trade" opens her shop (Merchant). Said
// anywhere, "mail" makes Marla post a letter that arrives twenty ticks after the next outfit window, so it opens
// over that window. Said near Marla, "market" opens the market (testserver/market.hpp). The shop, the market,
// the house bids and the charms pay from and into the character's one purse (testserver/purse.hpp), which, with
// the market's offers, a run of the server keeps across the character's sessions (WorldKeep). Built from the
// generated assets' item ids.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "testserver/bestiary.hpp"
#include "testserver/charms.hpp"
#include "testserver/cyclopedia.hpp"
#include "testserver/houses.hpp"
#include "testserver/map_wire.hpp"
#include "testserver/market.hpp"
#include "testserver/purse.hpp"
#include "testserver/script.hpp"
#include "testserver/shop.hpp"
#include "testserver/trade.hpp"

namespace kemu::testserver {

// What a run of the server keeps for the sessions that enter its small world: each character's purse, by name,
// and the market's offers. The sessions of one run may play at once: each holds the mutex while it answers.
struct WorldKeep {
    std::mutex mutex;
    std::map<std::string, Purse> purses;
    MarketBook market;
};

class SmallWorld final : public LiveWorld {
public:
    // A session of `player_name` in the world that `keep` holds; without one, a world of its own.
    SmallWorld(std::uint32_t player_id, std::string player_name,
               std::shared_ptr<WorldKeep> keep = std::make_shared<WorldKeep>());
    // The sessions of one run of the server (a script's `live.world`): all of them share one keep.
    static std::function<std::unique_ptr<LiveWorld>(std::uint32_t, const std::string&)> sessions();

    std::vector<Bytes> enter() override;
    std::vector<Bytes> answer(const Bytes& message) override;
    std::vector<Bytes> tick() override;

    // Where things stand, for tests that walk the world.
    static constexpr mapwire::WirePosition start{96, 103, 7};  // south of the house door
    static constexpr mapwire::WirePosition chest{94, 98, 7};
    static constexpr mapwire::WirePosition rune{97, 100, 7};  // an energy rune (used with a target) on the house floor
    static constexpr mapwire::WirePosition stairs{104, 100, 7};
    static constexpr mapwire::WirePosition ladder{106, 100, 8};
    static constexpr std::uint32_t npc_id = 0x80000001;  // an NPC's id: it cannot be attacked
    static constexpr const char* npc_name = "Marla";
    // Greetings to Marla in the NPCs' channel are answered there.
    static constexpr std::uint16_t npc_channel = 9;
    static constexpr std::uint16_t max_health = 185;
    // The healing word the world answers: it heals 30 hit points.
    static constexpr const char* healing_words = "asha ula";
    static constexpr const char* mail_text = "Dear traveller, the rats are back in the cellar. - Marla";
    mapwire::WirePosition player_position() const { return m_player; }
    // The channels the list offers, and who talks where.
    static constexpr std::uint16_t world_channel = 3, trade_channel = 7;
    static constexpr const char* chatter_name = "Hollis";
    static constexpr const char* chatter_line = "Anyone up for the rat cellar?";
    // Irvela, a player who stands in the meadow: she whispers to the player once, early on, and trades: a trade
    // request of something the player reaches is answered with both offers (hers is an apple). She sells
    // apples in the market too, and the world knows her for the VIP list.
    static constexpr const char* trader_name = "Irvela";
    static constexpr const char* whisper_line = "Welcome to Velka!";
    static constexpr std::uint32_t trader_id = 0x10000007;
    static constexpr mapwire::WirePosition trader{98, 105, 7};
    // A book on a table and a blank letter on the floor beside it, inside the house.
    static constexpr mapwire::WirePosition book{94, 100, 7};
    static constexpr mapwire::WirePosition letter{94, 99, 7};
    static constexpr const char* book_text = "The Velka Almanac\nRats thrive in cellars and meadows alike.";
    static constexpr const char* house_list_text = "Aldric\nMarla";
    // The players a VIP addition finds, with their ids: Irvela (`trader_id`) and Hollis.
    static constexpr std::uint32_t hollis_id = 0x10000011;
    // The cyclopedia's lists (tools/testserver/cyclopedia.hpp).
    CyclopediaDesk cyclopedia;
    // The bestiary's kills, progress and creature details (tools/testserver/bestiary.hpp).
    BestiaryDesk bestiary;
    // The houses on the same channel (tools/testserver/houses.hpp).
    HouseDesk houses;

private:
    using Key = std::tuple<int, int, int>;
    mapwire::SquareSource source() const;
    mapwire::WireSquare* square(mapwire::WirePosition p);
    void put(int x, int y, int z, mapwire::WireSquare things);
    bool walkable(mapwire::WirePosition p) const;
    // Takes the creature off its square; returns it and the stack index it had.
    std::pair<mapwire::WireCreature, std::uint8_t> take_creature(mapwire::WirePosition p, std::uint32_t id);
    // Puts it above grounds and bottom items, as the client orders a stack; returns its stack index.
    std::uint8_t place_creature(mapwire::WirePosition p, mapwire::WireCreature creature);
    std::uint8_t stack_index_of(mapwire::WirePosition p, std::uint32_t id) const;

    std::vector<Bytes> walk(std::uint8_t direction);
    std::vector<Bytes> auto_walk(const Bytes& message);
    std::vector<Bytes> turn(std::uint8_t direction);
    std::vector<Bytes> talk(const Bytes& message);
    std::vector<Bytes> use_item(const Bytes& message);
    std::vector<Bytes> request_trade(const Bytes& message);
    // An attack (0xA1): the rat or the bat beside the player dies (bestiary.cpp).
    std::vector<Bytes> attack(const Bytes& message);
    // Marla's shop (shop.cpp) and the trade with Irvela (trade.cpp) once it runs.
    std::vector<Bytes> shop_answer(const Bytes& message);
    std::vector<Bytes> trade_answer(const Bytes& message);
    // The channel list (0x97), joining a channel (0x98) and opening a private conversation (0x9A).
    std::vector<Bytes> channels(const Bytes& message);
    Bytes channel_speech(const std::string& speaker, std::uint8_t type, std::uint16_t channel, const std::string& text) const;
    // One page of the backpack in the chest, shown in `container`.
    static Bytes backpack_page(std::uint8_t container, std::uint16_t first);
    // A container window shown as a wooden chest of 8 cells holding `items`, recorded as open.
    Bytes open_container(std::uint8_t container, std::string_view name, const std::vector<mapwire::WireThing>& items);
    // The equipment panel's Store Inbox button asks for the inbox; it opens in its own window.
    static bool is_store_inbox_request(const Bytes& message);
    Bytes store_inbox_message();
    static constexpr std::uint8_t store_inbox_window = 15;
    Bytes speech(const std::string& speaker, mapwire::WirePosition at, const std::string& text) const;
    Bytes stats_message() const;
    // The outfit window: the player's look and the outfits, addons and mounts on offer.
    Bytes outfit_window_message() const;
    // A set-outfit request: an offered look is worn (its addons limited to those offered) and shown.
    std::vector<Bytes> set_outfit(const Bytes& message);
    // A VIP addition (0xDC): a known player joins the list, an unknown or listed one is refused.
    std::vector<Bytes> add_vip(const Bytes& message);
    // The text window of a used book or letter (0x96).
    static Bytes text_window_message(std::uint32_t window, std::uint16_t item, std::uint16_t max_length,
                                     const std::string& text);
    static Bytes quest_log_message();
    static Bytes quest_line_message(std::uint16_t quest);
    mapwire::WireCreature* player_creature();
    Bytes skills_message() const;

    std::map<Key, mapwire::WireSquare> m_squares;
    std::uint32_t m_player_id;
    std::string m_player_name;
    std::shared_ptr<WorldKeep> m_keep;
    Purse& m_purse;  // the character's, in the keep
    mapwire::WirePosition m_player = start;
    std::uint8_t m_facing = 2;
    std::vector<std::uint8_t> m_open_containers;
    std::optional<std::uint8_t> m_backpack;  // the window the backpack shows in
    std::uint32_t m_ticks = 0;
    // The player comes in scratched, so a healing word shows on the health bar.
    std::uint16_t m_health = 140;
    // Experience and sword practice that the training dummy adds to now and then.
    std::uint32_t m_experience = 4200;
    std::uint32_t m_training = 0;
    std::vector<std::uint16_t> m_joined;
    bool m_whispered = false;
    bool m_mail_posted = false;
    std::uint8_t m_mail_ticks = 0;  // ticks until the posted letter arrives, 0 when none is on its way
    std::vector<std::uint32_t> m_vips;
    Merchant m_merchant{m_purse};
    Trader m_trader;
    SmallMarket m_market{m_player_name, m_keep->market, m_purse};
    // The character's charms (tools/testserver/charms.cpp).
    CharmDesk m_charms{m_player_name};
};

}  // namespace kemu::testserver
