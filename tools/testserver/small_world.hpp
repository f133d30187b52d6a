#pragma once
// The small world our test server plays: a few floors of grass, a stone house with a door, a chest, an energy
// rune and an upper floor, stairs down into a cave with a ladder back up, an NPC who answers "hi" (then the
// server announces a rat emerging), a rat, a bat, light, and the player. It answers walking (a move and the rows
// and columns that scroll into view, or a refusal; an auto-walk step by step), turning, floor changes and talk.
// It tells what a Look sees on the map, in an equipment slot or in a container ("You see a short sword."). Its
// containers (the chest, the backpack the player wears, the bags in them, the Store Inbox) open in the window the
// client names, page by page, go up to the container they lie in and close; an item moved (on the map, between
// the map, the equipment slots and the containers, a whole stack or part of it) leaves where it was and arrives
// where it went, each side told with the map's, the equipment's or the container's own message, and a move the
// world cannot make is refused with "Sorry, not possible." (or "You are too far away."); the window of a
// container on the map closes once the player walks away from it, and the cave's fire burns, and can kill, the
// player who walks into it. It now and then sends
// an effect, an animated text or a missile, experience and
// skill practice, and a change of the player's conditions. It opens the outfit window and puts on the look chosen
// there, keeps a quest log of two quests (one finished) with their missions, and thanks the player for a bug
// report and a rule-violation report. It adds known players to the character's VIP list, which it keeps and sends
// on every entry, and refuses other names, and hands a
// book to read, a blank letter to write and, from the NPC on "house", a house list to edit; the texts written
// come back as edit commands. The player wears a full set of equipment and has a loot pouch for gold, which the
// loot panel's gold category opens as "gold pouch". Two
// channels can be joined (a world channel where Hollis chatters now and then, and a trade channel); lines said in
// a joined channel come back in it, a private conversation opens with anyone, and Irvela sends the player one
// private message and trades with the player (Trader); "party" said near her makes her party invite the player,
// and she joins one the player invites her to (testserver/party.hpp). The channel list offers a channel of the
// player's own (testserver/own_channel.hpp), and to the world's gamemaster the pending rule-violation reports
// (testserver/rule_violations.hpp). Near Marla, "trade" opens her shop (Merchant). Said
// anywhere, "mail" makes Marla post a letter that arrives twenty ticks after the next outfit window, so it opens
// over that window. Said near Marla, "market" opens the market (testserver/market.hpp), and "errand" makes her
// ask a modal question whose answer she replies to. The shop, the market,
// the house bids and the charms pay from and into the character's one purse (testserver/purse.hpp), which, with
// the character's belongings and the market's offers, the world keeps across the character's sessions and, given
// a file, across runs of the server (testserver/world_keep.hpp). Built from the generated assets' item ids.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "testserver/bestiary.hpp"
#include "testserver/charms.hpp"
#include "testserver/cyclopedia.hpp"
#include "testserver/houses.hpp"
#include "testserver/map_wire.hpp"
#include "testserver/market.hpp"
#include "testserver/own_channel.hpp"
#include "testserver/party.hpp"
#include "testserver/purse.hpp"
#include "testserver/rule_violations.hpp"
#include "testserver/script.hpp"
#include "testserver/shop.hpp"
#include "testserver/trade.hpp"
#include "testserver/world_keep.hpp"

namespace kemu::testserver {

class SmallWorld final : public LiveWorld {
public:
    // A session of `player_name` in the world that `keep` holds; without one, a world of its own.
    SmallWorld(std::uint32_t player_id, std::string player_name,
               std::shared_ptr<WorldKeep> keep = std::make_shared<WorldKeep>());
    // The sessions of one run of the server (a script's `live.world`): all of them share one keep, for the run
    // alone or in `file`.
    static std::function<std::unique_ptr<LiveWorld>(std::uint32_t, const std::string&)> sessions(
        std::optional<std::filesystem::path> file = std::nullopt);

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
    static constexpr mapwire::WirePosition marla_at{96, 99, 7};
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
    // The world's gamemaster: a character of this name finds the Rule Violations channel in the channel list
    // (tools/testserver/rule_violations.hpp).
    static constexpr const char* gamemaster_name = "Tamsin";
    // The cyclopedia's lists (tools/testserver/cyclopedia.hpp).
    CyclopediaDesk cyclopedia;
    // The bestiary's kills, progress and creature details (tools/testserver/bestiary.hpp).
    BestiaryDesk bestiary;
    // The houses on the same channel (tools/testserver/houses.hpp).
    HouseDesk houses;
    // Fire burns on three squares of the cave west of the stairs' landing, this one and the two east of it: each
    // step into it costs `fire_damage` hit points, and a player it leaves without any dies there (cave_fire.cpp).
    static constexpr mapwire::WirePosition fire_first{100, 100, 8};
    static constexpr std::uint16_t fire_damage = 80;
    static bool burning(mapwire::WirePosition p);
    // Said near Marla, this word makes her ask which errand the player will run, in a modal question (0xFA) whose
    // answer (0xF9) she replies to aloud (marla_errand.cpp).
    static constexpr const char* errand_word = "errand";
    static constexpr std::uint32_t errand_dialog = 0x0E01;

private:
    using Key = std::tuple<int, int, int>;
    // The answer to one message, with the keep's mutex held.
    std::vector<Bytes> answer_locked(const Bytes& message);
    mapwire::SquareSource source() const;
    mapwire::WireSquare* square(mapwire::WirePosition p);
    void put(int x, int y, int z, mapwire::WireSquare things);
    bool walkable(mapwire::WirePosition p) const;
    static bool blocks(std::uint16_t id);
    // Takes the creature off its square; returns it and the stack index it had.
    std::pair<mapwire::WireCreature, std::uint8_t> take_creature(mapwire::WirePosition p, std::uint32_t id);
    // Puts it above grounds and bottom items, as the client orders a stack; returns its stack index.
    std::uint8_t place_creature(mapwire::WirePosition p, mapwire::WireCreature creature);
    std::uint8_t stack_index_of(mapwire::WirePosition p, std::uint32_t id) const;

    std::vector<Bytes> walk(std::uint8_t direction);
    std::vector<Bytes> auto_walk(const Bytes& message);
    std::vector<Bytes> turn(std::uint8_t direction);
    std::vector<Bytes> talk(const Bytes& message);
    std::vector<Bytes> request_trade(const Bytes& message);
    // The shield a creature of the map shows (0x91), kept on its square for the map's later descriptions.
    Bytes set_shield(std::uint32_t creature, std::uint8_t shield);
    // An attack (0xA1): the rat or the bat beside the player dies (bestiary.cpp).
    std::vector<Bytes> attack(const Bytes& message);
    // Marla's shop (shop.cpp) and the trade with Irvela (trade.cpp) once it runs.
    std::vector<Bytes> shop_answer(const Bytes& message);
    std::vector<Bytes> trade_answer(const Bytes& message);
    // The channel list (0x97), joining a channel (0x98) and opening a private conversation (0x9A).
    std::vector<Bytes> channels(const Bytes& message);
    Bytes channel_speech(const std::string& speaker, std::uint8_t type, std::uint16_t channel, const std::string& text) const;
    // The equipment panel's Store Inbox button asks for the inbox; it opens in its own window.
    static bool is_store_inbox_request(const Bytes& message);
    static constexpr std::uint8_t store_inbox_window = 15;
    // The loot panel's gold category opens the gold pouch (0x90 with the sub-opcode 2).
    std::vector<Bytes> quick_loot(const Bytes& message);
    static constexpr std::uint8_t gold_category = 3;
    static constexpr const char* gold_pouch_name = "gold pouch";

    // Items looked at, used and moved, and the container windows (small_world_items.cpp).
    //
    // Where an item is, as the client names it: a map square with a stack index, an equipment slot (1 to 10),
    // or a container window with the item's slot in the whole container.
    struct Place {
        enum class Kind { Square, Worn, Window } kind = Kind::Square;
        mapwire::WirePosition at;
        std::uint8_t stack = 0;
        std::uint8_t slot = 0;  // the equipment slot, or the window
        std::size_t index = 0;
    };
    // Where a moved item goes: onto a square, into an equipment slot (joining the stack there when `merge`),
    // or into a container (onto the stack at slot `merge` when set, else in front).
    struct Target {
        enum class Kind { Square, Worn, Into } kind = Kind::Square;
        mapwire::WirePosition at;
        std::uint8_t slot = 0;
        std::shared_ptr<Contents> into;
        std::optional<std::size_t> merge;
    };
    // An open container window: the container it shows (its contents and the item it is), its title and the
    // first slot of the page it shows.
    struct Window {
        std::shared_ptr<Contents> contents;
        mapwire::WireItem shown;
        std::string name;
        std::uint16_t first = 0;
    };
    std::vector<Bytes> look(const Bytes& message);
    std::vector<Bytes> use_item(const Bytes& message);
    std::vector<Bytes> move_item(const Bytes& message);
    // Closing a window (0x87), going up to the container it lies in (0x88) and another page (0xCC).
    std::vector<Bytes> container_window(const Bytes& message);
    std::optional<Place> place_of(mapwire::WirePosition at, std::uint8_t stack) const;
    std::optional<Item> item_at(const Place& place) const;
    bool beside(mapwire::WirePosition p) const;
    // Whether the player reaches the item at `place`, or the container `contents`: what is worn or in the Store
    // Inbox always, what lies on the map (or in a container there) from beside its square.
    bool reaches(const Place& place) const;
    bool reaches(const Contents* contents) const;
    // The container that holds `contents` among its items; none for a worn container, one on the map, the gold
    // pouch or the Store Inbox.
    std::shared_ptr<Contents> holder_of(const Contents* contents) const;
    // Where `item`, taken from `from`, would go when dropped at `to` with `count`; a refusal's text otherwise.
    std::variant<Target, const char*> target_of(const Place& from, const Item& item, std::uint8_t count,
                                                mapwire::WirePosition to) const;
    // Takes `count` of the item at `place` (all of it when it does not stack or has no more) and tells the client.
    Item take(const Place& place, std::uint8_t count, std::vector<Bytes>& out);
    void put(const Target& target, Item item, std::vector<Bytes>& out);
    // Map squares: an item added where the client adds it (above the grounds, bottom items and creatures,
    // joining the stack there when it is the same), an item or part of a stack taken off.
    void add_to_square(mapwire::WirePosition p, Item item, std::vector<Bytes>& out);
    Item take_from_square(mapwire::WirePosition p, std::uint8_t stack, std::uint8_t count, std::vector<Bytes>& out);
    // The contents of the container at `stack` of a square, null when there is none.
    std::shared_ptr<Contents> held_at(mapwire::WirePosition p, std::uint8_t stack) const;
    // Records a square's items in the character's belongings, so that later sessions find them there.
    void keep_square(mapwire::WirePosition p);
    // The container message (0x6E) of an open window, and the messages that tell every window showing
    // `contents` that its slot `index` was added (always slot 0), changed or removed.
    Bytes window_message(std::uint8_t id) const;
    // Shows `window` in window `id`; a window that shows the same container already is closed first (its close
    // message leads), so that a container is never open in two windows.
    Bytes open_window(std::uint8_t id, Window window);
    enum class Change { Added, Changed, Removed };
    void contents_changed(const Contents& contents, Change change, std::size_t index, std::vector<Bytes>& out);
    // The character as it first enters the world: what it wears, what its Store Inbox holds, its goods.
    static void dress(Belongings& belongings);
    Bytes speech(const std::string& speaker, mapwire::WirePosition at, const std::string& text) const;
    Bytes stats_message() const;
    // The outfit window: the player's look and the outfits, addons and mounts on offer.
    Bytes outfit_window_message() const;
    // A set-outfit request: an offered look is worn (its addons limited to those offered) and shown.
    std::vector<Bytes> set_outfit(const Bytes& message);
    // A VIP addition (0xDC): a known player joins the character's list, an unknown or listed one is refused.
    std::vector<Bytes> add_vip(const Bytes& message);
    // A VIP's entry on the list (0xD2), as an addition and every entry into the world send it.
    static Bytes vip_entry_message(std::uint32_t id);
    // The text window of a used book or letter (0x96).
    static Bytes text_window_message(std::uint32_t window, std::uint16_t item, std::uint16_t max_length,
                                     const std::string& text);
    static Bytes quest_log_message();
    static Bytes quest_line_message(std::uint16_t quest);
    mapwire::WireCreature* player_creature();
    Bytes skills_message() const;
    // The cave's fire (cave_fire.cpp): its squares, and the burn of a step into it, which may kill the player.
    void lay_fire();
    void burn(std::vector<Bytes>& out);
    // The windows of containers on the map that the player no longer stands beside close, as the client is told.
    void close_out_of_reach(std::vector<Bytes>& out);
    // Marla's modal question and her reply to its answer (marla_errand.cpp).
    Bytes ask_errand();
    std::vector<Bytes> errand_answer(const Bytes& message);

    std::map<Key, mapwire::WireSquare> m_squares;
    std::uint32_t m_player_id;
    std::string m_player_name;
    std::shared_ptr<WorldKeep> m_keep;
    Purse& m_purse;  // the character's, in the keep
    mapwire::WirePosition m_player = start;
    std::uint8_t m_facing = 2;
    Belongings& m_belongings;  // the character's, in the keep
    // The contents of the containers on each square, in their stack order.
    std::map<Key, std::vector<std::shared_ptr<Contents>>> m_held;
    std::map<std::uint8_t, Window> m_windows;
    std::uint32_t m_ticks = 0;
    // The player comes in scratched, so a healing word shows on the health bar.
    std::uint16_t m_health = 140;
    // Killed by the fire: the session answers nothing any more, and the world says nothing by itself.
    bool m_dead = false;
    // The modal question Marla waits for an answer to.
    bool m_errand_asked = false;
    // Experience and sword practice that the training dummy adds to now and then.
    std::uint32_t m_experience = 4200;
    std::uint32_t m_training = 0;
    std::vector<std::uint16_t> m_joined;
    bool m_whispered = false;
    bool m_mail_posted = false;
    std::uint8_t m_mail_ticks = 0;  // ticks until the posted letter arrives, 0 when none is on its way
    Merchant m_merchant{m_purse, m_belongings};
    Trader m_trader;
    SmallMarket m_market{m_player_name, m_keep->market, m_purse, m_belongings};
    // The character's charms (tools/testserver/charms.cpp).
    CharmDesk m_charms{m_player_name};
    // Irvela's party and the player's (tools/testserver/party.cpp), the player's own chat channel
    // (own_channel.cpp) and the rule-violation reports (rule_violations.cpp).
    PartyDesk m_party{m_player_id, m_player_name,
                      [this](std::uint32_t creature, std::uint8_t shield) { return set_shield(creature, shield); }};
    OwnChannel m_own_channel{m_player_name};
    RuleViolationDesk m_reports{m_player_name, m_player_name == gamemaster_name, m_keep->reports};
};

}  // namespace kemu::testserver
