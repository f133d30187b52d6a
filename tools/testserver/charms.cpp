/*
 * Keeps a book of charms for each character name and plays the server's side of buying, placing
 * and clearing them. A change takes two steps: a quote prices an action and stores it under an id,
 * then a mutation repeats the action with that id and the book's current revision, and is
 * committed only if these match and the price is still not refused. Points and echoes are held in
 * the book, gold in the caller's Purse, and creature stages come from the BestiaryDesk. The books
 * are shared by the CharmDesk objects under one mutex, which the public methods take and the
 * helpers expect to be held.
 */
#include "testserver/charms.hpp"
#include "testserver/bestiary.hpp"
#include "testserver/cyclopedia.hpp"

#include <array>
#include <map>
#include <mutex>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/bytes.hpp"

namespace kemu::testserver {

namespace {

using nlohmann::json;


// One step of a charm's price. The currency decides which balance priced checks and pay reduces:
// "points" and "echoes" are the book's, "gold" is the purse's.
struct Grade {
    std::uint8_t grade;
    std::uint32_t cost;
    std::string_view currency;
    std::uint32_t echo_reward;
};

// The key is what requests name and what a book's grades and assignments are stored under; minor
// selects the price table in grades_of.
struct Charm {
    std::string_view key, name, description;
    bool minor;
};

// The order here is the order of the rows sent. A client that names the current catalog_version
// gets "same" and no rows, so a change to this table reaches it only with a new version.
constexpr std::array<Charm, 18> catalogue{{
    {"ember_brand", "Ember Brand", "Each hit may set the creature ablaze for a few seconds.", false},
    {"frost_bite", "Frost Bite", "Each hit may chill the creature and slow it down.", false},
    {"storm_call", "Storm Call", "Each hit may call a bolt of lightning onto the creature.", false},
    {"venom_fang", "Venom Fang", "Each hit may poison the creature.", false},
    {"stone_skin", "Stone Skin", "Blows of the creature may glance off your skin.", false},
    {"soul_drain", "Soul Drain", "Each kill of the creature may restore some of your soul.", false},
    {"life_leech", "Life Leech", "Each hit may heal you by a share of the damage dealt.", false},
    {"mana_leech", "Mana Leech", "Each hit may restore a share of your mana.", false},
    {"swift_step", "Swift Step", "You may dodge the creature's attacks.", false},
    {"iron_will", "Iron Will", "The creature's spells may fail against you.", false},
    {"keen_eye", "Keen Eye", "Your hits may strike the creature's weak spot.", false},
    {"last_stand", "Last Stand", "When you are nearly beaten the creature may flee.", false},
    {"hunter_mark", "Hunter Mark", "The creature may drop more of its loot.", true},
    {"night_veil", "Night Veil", "The creature may lose sight of you.", true},
    {"sun_ward", "Sun Ward", "You may shrug off the creature's curses.", true},
    {"tide_turn", "Tide Turn", "A blow of the creature may turn back on it.", true},
    {"bone_shatter", "Bone Shatter", "Your hits may break the creature's armour.", true},
    {"echo_strike", "Echo Strike", "A hit may strike the creature a second time.", true},
}};

// Entry n - 1 holds grade n, which priced relies on when it indexes. Minor charms cost echoes
// throughout; major ones cost points for two grades and gold for the third.
std::array<Grade, 3> grades_of(const Charm& c) {
    if (c.minor) return {{{1, 10, "echoes", 0}, {2, 20, "echoes", 0}, {3, 40, "echoes", 0}}};
    return {{{1, 100, "points", 0}, {2, 300, "points", 5}, {3, 600, "gold", 25}}};
}

// The creatures of the bestiary a charm may be placed on, by their bestiary ids; each one's stage is the one the
// character's bestiary kills reach.
struct Creature {
    // The monster is the name used on the wire and the id is the key into the bestiary's kill
    // counts, so the ids here must agree with those of BestiaryDesk.
    std::string_view monster, name;
    std::uint16_t id;
};
constexpr std::array<Creature, 6> creatures{{
    {"rat", "Rat", 1}, {"wolf", "Wolf", 2}, {"spider", "Spider", 3},
    {"skeleton", "Skeleton", 4}, {"orc", "Orc", 7}, {"troll", "Troll", 8},
}};

// One character's charms, the quotes it was given and the results of the mutations it sent.
struct Book {
    // Goes up by one with each committed mutation; quotes and mutations must name the current
    // value.
    std::uint64_t revision = 1;
    std::uint32_t points = 800, echoes = 50;
    // The highest grade owned by charm key; no entry means grade 0.
    std::map<std::string, int> grades;
    std::map<std::string, std::string> assignments;  // charm key -> monster
    std::map<std::string, json> quotes;              // quote id -> the action it priced
    std::map<std::string, json> results;             // request id -> the result sent (or withheld)
    // Each mutation's text as received, repeats included.
    std::vector<std::string> mutate_texts;
    // Committed mutations only: replayed, stale and rejected ones do not count.
    unsigned applied = 0;
    // How many of the coming results are still to be kept back.
    unsigned withhold = 0;
    // Advances for refused quotes too, so an id is not given twice within a book.
    unsigned next_quote = 1;
};

// Guards the map and the books in it, and must be held for as long as a reference to a book is in
// use.
std::mutex books_mutex;
std::map<std::string, Book>& books() {
    static std::map<std::string, Book> all;
    return all;
}

const Charm* charm_of(const std::string& key) {
    for (const auto& c : catalogue) {
        if (c.key == key) return &c;
    }
    // An unknown key gives null, which priced reports as "unknown_charm".
    return nullptr;
}

json state_of(const Book& b, const BestiaryDesk& bestiary, const Purse& purse) {
    json grades = json::object();
    for (const auto& [key, grade] : b.grades) grades[key] = grade;
    json assignments = json::array();
    for (const auto& [key, monster] : b.assignments) assignments.push_back({{"key", key}, {"monster", monster}, {"active", true}, {"suspended_reason", nullptr}});
    json list = json::array();
    for (const auto& c : creatures) {
        const std::uint8_t stage = bestiary.stage(c.id);
        // The two flags tell whether a major charm (stage 3) and a minor one (stage 2) may be
        // placed. With the starting kills the wolf, at stage 2, gets false and true, the skeleton
        // true and true.
        list.push_back(json::array({c.monster, c.id, c.name, stage, stage >= 3, stage >= 2}));
    }
    // Revision and gold amounts travel as decimal text, the points and echoes as numbers.
    return {{"revision", std::to_string(b.revision)},
            {"catalog_hash", CharmDesk::catalog_version},
            {"earned_points", 1000},
            {"available_points", b.points},
            {"earned_echoes", 50},
            {"echoes", b.echoes},
            {"promotion_echo_entitled", false},
            {"active_limit", 2},
            {"active_count", b.assignments.size()},
            {"grades", grades},
            {"assignments", assignments},
            {"creatures", list},
            {"clear_gold", "500"},
            {"reset_gold", "10000"},
            {"bank_gold", std::to_string(purse.bank)},
            {"carried_gold", std::to_string(purse.carried)}};
}

json catalogue_rows() {
    json rows = json::array();
    for (const auto& c : catalogue) {
        json grades = json::array();
        for (const auto& g : grades_of(c)) {
            grades.push_back(json::array({g.grade, g.cost, g.currency, g.echo_reward,
                                          "Grade " + std::to_string(g.grade) + ": " + std::string(c.description)}));
        }
        // Rows and grades are arrays without field names, so the order of their elements is the
        // format itself.
        rows.push_back(json::array({c.key, c.name, c.minor ? "minor" : "major", c.description, grades, c.key}));
    }
    return rows;
}

// No refusal means the action can go ahead. The amount may be set beside a refusal, so that a
// quote can still show what the action would cost.
struct Price {
    std::string currency;
    std::uint64_t amount = 0;
    std::optional<std::string> refused;
};

// What an action costs now, or why it cannot be done.
Price priced(const Book& b, const json& action) {
    const std::string op = action.value("op", "");
    const std::string key = action.value("key", "");
    const Charm* charm = charm_of(key);
    // Must come before the charm check, because a reset concerns no single charm and needs no key.
    if (op == "reset") return {"gold", 10000, {}};
    if (!charm) return {"points", 0, "unknown_charm"};
    const int owned = b.grades.contains(key) ? b.grades.at(key) : 0;
    if (op == "purchase") {
        const int next = action.value("next_grade", 0);
        // Grades are bought one at a time: with grade 1 owned only 2 passes. The range test also
        // keeps the index below within the three grades, as with 3 owned and 4 asked for.
        if (next != owned + 1 || next < 1 || next > 3) return {"points", 0, "invalid_grade"};
        const Grade g = grades_of(*charm)[static_cast<std::size_t>(next - 1)];
        Price p{std::string(g.currency), g.cost, {}};
        if (g.currency == "points" && b.points < g.cost) p.refused = "insufficient_points";
        if (g.currency == "echoes" && b.echoes < g.cost) p.refused = "insufficient_echoes";
        return p;
    }
    if (op == "assign") {
        if (owned < 1) return {"points", 0, "invalid_request"};
        if (b.assignments.contains(key)) return {"points", 0, "already_assigned"};
        // The same limit of two that state_of reports as active_limit.
        if (b.assignments.size() >= 2) return {"points", 0, "slot_limit"};
        return {"points", 0, {}};
    }
    if (op == "clear") {
        if (!b.assignments.contains(key)) return {"gold", 500, "invalid_request"};
        return {"gold", 500, {}};
    }
    return {"points", 0, "invalid_request"};
}

// The same, where gold is paid from the character's purse: more than it holds is refused.
Price price(const Book& b, const json& action, const Purse& purse) {
    Price p = priced(b, action);
    // An earlier refusal keeps its own reason, and the purse is asked only about gold.
    if (!p.refused && p.currency == "gold" && purse.spendable() < p.amount) p.refused = "insufficient_gold";
    return p;
}

// Call only with a price that was not refused: the balances are unsigned and would wrap below
// zero.
void pay(Book& b, const Price& p, Purse& purse) {
    if (p.currency == "points") b.points -= static_cast<std::uint32_t>(p.amount);
    if (p.currency == "echoes") b.echoes -= static_cast<std::uint32_t>(p.amount);
    if (p.currency == "gold") purse.pay(p.amount);
}

// Checks nothing itself; mutate calls it only after price has accepted the action. A purchase can
// therefore store next_grade outright, as it is known to be one above the grade owned.
void apply(Book& b, const json& action) {
    const std::string op = action.value("op", "");
    const std::string key = action.value("key", "");
    if (op == "purchase") b.grades[key] = action.value("next_grade", 1);
    if (op == "assign") b.assignments[key] = action.value("monster", "");
    if (op == "clear") b.assignments.erase(key);
    if (op == "reset") {
        b.grades.clear();
        b.assignments.clear();
    }
}

json quote(Book& b, const json& request, const Purse& purse) {
    const json action = request.value("action", json::object());
    const std::string expected = request.value("expected_revision", "");
    Price p = price(b, action, purse);
    // An outdated revision replaces any other reason.
    if (expected != std::to_string(b.revision)) p.refused = "stale_revision";
    const std::string id = "q-" + std::to_string(b.next_quote++);
    // Only a quote that can be carried out is kept, so a mutation naming a refused one finds
    // nothing and ends as "stale_quote".
    if (!p.refused) b.quotes[id] = action;
    return {{"t", "charm_quote"},
            {"quote",
             {{"quote_id", id},
              {"action", action},
              {"expected_revision", expected},
              {"catalog_hash", CharmDesk::catalog_version},
              {"cost", {{"currency", p.currency}, {"amount", std::to_string(p.amount)}}},
              {"eligible", !p.refused},
              {"reason", p.refused ? json(*p.refused) : json(nullptr)}}}};
}

// The result of a mutation; nothing to send while the result is withheld.
std::optional<json> mutate(Book& b, const json& request, const std::string& text, const BestiaryDesk& bestiary,
                           Purse& purse) {
    // Recorded before the replay check, so that a resent request shows up as a second text.
    b.mutate_texts.push_back(text);
    const std::string id = request.value("request_id", "");
    // A request id seen before: its first result again, nothing applied a second time.
    if (const auto it = b.results.find(id); it != b.results.end()) {
        // Works on a copy, so the stored result keeps its first status. The state is fresh, while
        // "revision" beside it stays that of the first answer.
        json again = it->second;
        again["status"] = "replayed";
        again["message"] = "This change was made before.";
        again["state"] = state_of(b, bestiary, purse);
        return again;
    }
    const json action = request.value("action", json::object());
    const auto q = b.quotes.find(request.value("quote_id", ""));
    json result{{"t", "charm_result"}, {"request_id", id}, {"message", ""}};
    // Priced afresh rather than taken from the quote, since the purse can change without the
    // book's revision moving.
    const Price p = price(b, action, purse);
    // The quote must exist, hold an equal action and come with the current revision. This is
    // tested ahead of the refusal, so a mutation that fails both ways is called stale.
    if (q == b.quotes.end() || q->second != action || request.value("expected_revision", "") != std::to_string(b.revision)) {
        result["status"] = "stale";
        result["code"] = "stale_quote";
    } else if (p.refused) {
        result["status"] = "rejected";
        result["code"] = *p.refused;
    } else {
        // Paid and applied before the state is built below, so the result shows the new balances.
        // Grade 1 of ember_brand in a new book takes the points from 800 to 700 and the revision
        // from 1 to 2.
        pay(b, p, purse);
        apply(b, action);
        ++b.revision;
        ++b.applied;
        // A quote serves for one commit. The iterator is still valid here because pay and apply
        // leave the quotes alone.
        b.quotes.erase(q);
        result["status"] = "committed";
        result["code"] = "ok";
    }
    result["revision"] = std::to_string(b.revision);
    result["state"] = state_of(b, bestiary, purse);
    // Stored before the withholding, so a client that got no answer can resend the same request id
    // and learn the outcome. Stale and rejected results are stored too: a new attempt needs a new
    // id.
    b.results[id] = result;
    if (b.withhold > 0) {
        --b.withhold;
        return std::nullopt;
    }
    return result;
}

}  // namespace

std::optional<std::vector<Bytes>> CharmDesk::answer(const Bytes& message, const BestiaryDesk& bestiary, Purse& purse) {
    if (!is_cyclopedia_request(message)) return std::nullopt;
    const std::size_t length = message[2] | message[3] << 8;
    if (message.size() - 4 < length) return std::nullopt;
    const std::string text(message.begin() + 4, message.begin() + 4 + static_cast<std::ptrdiff_t>(length));
    const json request = json::parse(text, nullptr, false);
    if (!request.is_object() || !request.contains("t") || !request["t"].is_string()) return std::nullopt;
    const std::string kind = request["t"];
    // As in BestiaryDesk::answer, no value leaves the message to others, while an empty vector
    // means it was handled in silence.
    if (kind != "charms" && kind != "charm_quote" && kind != "charm_mutate") return std::nullopt;

    // Held until the return, because book refers into the shared map and reset_books would destroy
    // it.
    const std::lock_guard lock(books_mutex);
    // A character seen for the first time gets a new book with the starting balances.
    Book& book = books()[m_character];
    std::vector<Bytes> out;
    if (kind == "charms") {
        // The list in two pieces (or "same" for the current version), then the character's state.
        if (request.value("v", "") == catalog_version) {
            out.push_back(cyclopedia_answer({{"t", "charms"}, {"v", catalog_version}, {"same", true}}));
        } else {
            const json rows = catalogue_rows();
            const std::size_t half = rows.size() / 2;
            for (std::size_t part = 0; part < 2; ++part) {
                json piece = json::array();
                // The second piece runs to the end of the rows and not to twice the half, so an
                // odd count would lose none. The 18 charms go as rows 0 to 8 and 9 to 17.
                for (std::size_t i = part * half; i < (part == 0 ? half : rows.size()); ++i) piece.push_back(rows[i]);
                out.push_back(cyclopedia_answer({{"t", "charms"}, {"v", catalog_version}, {"part", part}, {"of", 2}, {"rows", piece}}));
            }
        }
        // Sent after "same" as well, since the state changes without the catalogue's version
        // changing.
        out.push_back(cyclopedia_answer({{"t", "charm_state"}, {"state", state_of(book, bestiary, purse)}}));
    } else if (kind == "charm_quote") {
        out.push_back(cyclopedia_answer(quote(book, request, purse)));
    } else if (auto result = mutate(book, request, text, bestiary, purse)) {
        out.push_back(cyclopedia_answer(*result));
    }
    return out;
}

std::uint32_t CharmDesk::available_points() const {
    const std::lock_guard lock(books_mutex);
    // Opens the book if there is none yet, so a new character has 800.
    return books()[m_character].points;
}

void CharmDesk::withhold_next_result(const std::string& character) {
    const std::lock_guard lock(books_mutex);
    // Calls add up: two of them keep back the next two results. Replays are neither held back nor
    // counted against this.
    ++books()[character].withhold;
}

unsigned CharmDesk::applied(const std::string& character) {
    const std::lock_guard lock(books_mutex);
    return books()[character].applied;
}

std::vector<std::string> CharmDesk::mutate_texts(const std::string& character) {
    const std::lock_guard lock(books_mutex);
    // Returns a copy, which stays usable after the lock is released.
    return books()[character].mutate_texts;
}

void CharmDesk::reset_books() {
    const std::lock_guard lock(books_mutex);
    // Forgets quotes and stored results too, so an old request id is treated as new and quote ids
    // start at q-1 again.
    books().clear();
}

}  // namespace kemu::testserver
