/*
 * Keeps one player's side of the shared report book and writes what his client is told of it.
 * Filing and cancelling touch only the entry under the player's own name, while opening the
 * channel and taking a report do nothing for anyone but the gamemaster. Because filed() keeps a
 * single entry per name, the name alone finds a report.
 */
#include "testserver/rule_violations.hpp"

#include <algorithm>
#include <utility>

#include "base/bytes.hpp"
#include "testserver/social_wire.hpp"

namespace kemu::testserver {

namespace {

Bytes removed_report(const std::string& reporter) {
    base::ByteWriter out;
    out.u8(0xAF);
    social::write_text(out, reporter);
    return out.take();
}

}  // namespace

RuleViolationDesk::RuleViolationDesk(std::string player_name, bool gamemaster, ReportBook& book)
    : m_player_name(std::move(player_name)), m_gamemaster(gamemaster), m_book(book) {}

Bytes RuleViolationDesk::reports_message() const {
    base::ByteWriter out;
    out.u8(0xAE);
    out.u16(channel);
    // The number of reports goes out twice, as 16 and then as 32 bits, and both must match the
    // entries written below.
    out.u16(static_cast<std::uint16_t>(m_book.pending.size()));
    out.u32(static_cast<std::uint32_t>(m_book.pending.size()));
    for (const auto& [reporter, text] : m_book.pending) {
        social::write_text(out, reporter);
        social::write_text(out, text);
    }
    return out.take();
}

std::optional<Bytes> RuleViolationDesk::open_channel() {
    if (!m_gamemaster) return std::nullopt;
    return reports_message();
}

void RuleViolationDesk::filed(const std::string& text) {
    const auto own = std::ranges::find(m_book.pending, m_player_name, &std::pair<std::string, std::string>::first);
    if (own != m_book.pending.end()) {
        own->second = text;
    } else {
        m_book.pending.emplace_back(m_player_name, text);
    }
}

std::vector<Bytes> RuleViolationDesk::answer(const Bytes& message) {
    // The message must hold at least its opcode. Cancelling comes before the gamemaster check
    // because a player may take back his own report.
    if (message[0] == 0x9D) {
        std::erase_if(m_book.pending, [&](const auto& r) { return r.first == m_player_name; });
        return {};
    }
    const auto reporter = social::name_after_opcode(message);
    if (!m_gamemaster || !reporter) return {};
    const auto report = std::ranges::find(m_book.pending, *reporter, &std::pair<std::string, std::string>::first);
    if (report == m_book.pending.end()) return {};
    m_book.pending.erase(report);
    std::vector<Bytes> out{removed_report(*reporter)};
    if (message[0] == 0x9B && ReportBook::from_world(*reporter)) {
        // The reporter speaks to the gamemaster who took the report: type 8, whose position the client reads
        // and does not use.
        out.push_back(social::talk_message(*reporter, 8, Bytes(5, 0), thanks));
    }
    return social::one_frame(out);
}

}  // namespace kemu::testserver
