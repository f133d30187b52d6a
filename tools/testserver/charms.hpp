#pragma once
// The small world's charms: the catalogue of 18 charms (its version is the catalogue hash the character's state
// names), each character's charm state with its revisions, price quotes that are eligible or refused with a
// reason, and mutations applied once per request id: a repeated id gets the first result again, as "replayed"
// with a message that says so, and changes nothing. A creature's stage, and with it which charms it may hold, is
// the one the character's bestiary kills reach. A test can have the next result withheld (the mutation is applied, its answer is not
// sent), so that the client's retry can be tried. The books outlive a connection, so that a client that was
// ended and started again finds its character's charms as it left them. Gold is paid from the character's purse.
// Runs on the server's threads.

#include <optional>
#include <string>
#include <vector>

#include "testserver/purse.hpp"
#include "testserver/script.hpp"

namespace kemu::testserver {

class BestiaryDesk;

class CharmDesk {
public:
    static constexpr const char* catalog_version = "charms-1";

    explicit CharmDesk(std::string character) : m_character(std::move(character)) {}

    // The answers to one cyclopedia request of a charm kind ("charms", "charm_quote", "charm_mutate"), or none
    // for any other message; a charm or a reset bought for gold is paid from `purse`.
    std::optional<std::vector<Bytes>> answer(const Bytes& message, const BestiaryDesk& bestiary, Purse& purse);
    // The character's charm points to spend, which its bestiary progress tells as well.
    std::uint32_t available_points() const;

    // The next mutation result of that character is withheld once.
    static void withhold_next_result(const std::string& character);
    // How many mutations of that character were applied, and the texts of every "charm_mutate" it received.
    static unsigned applied(const std::string& character);
    static std::vector<std::string> mutate_texts(const std::string& character);
    // Forgets every character's charms (a test starts from the first state).
    static void reset_books();

private:
    std::string m_character;
};

}  // namespace kemu::testserver
