/*
 * Makes chat entries stamped with the local hour and minute, formats them as lines and appends
 * them to a bounded history. The stamp is taken when an entry is made, not when it is pushed.
 */
#include "client/chat_model/history.hpp"

#include <ctime>
#include <utility>

#include <fmt/format.h>

namespace vandel::chat_model::history {

LocalTime local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion stamps the entry 00:00.
    if (localtime_r(&now, &local) == nullptr) return {};
    return {static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min)};
}

ChatEntry ChatEntry::plain(std::string text, kemu::graphics::Color color) {
    const auto at = local_time_now();
    return {std::move(text), std::nullopt, color, std::nullopt, at.hour, at.minute};
}

ChatEntry ChatEntry::talk(kemu::graphics::Color color, std::string text, std::string speaker, std::uint8_t mode) {
    const auto at = local_time_now();
    return {std::move(text), std::move(speaker), color, mode, at.hour, at.minute};
}

std::string entry_line(const ChatEntry& entry, bool show_timestamps) {
    return show_timestamps ? fmt::format("{:02}:{:02} {}", entry.hour, entry.minute, entry.text) : entry.text;
}

void ChatHistory::push(ChatEntry entry) {
    entries.push_back(std::move(entry));
    ++pushed;
    // The memo follows only while it is in step; the console makes it again otherwise.
    if (wrapped.size() + 1 == entries.size()) wrapped.emplace_back();
    while (entries.size() > kHistoryLimit) {
        entries.pop_front();
        // With 201 entries and 201 memo slots both lose their front, so an index still names the
        // same entry in each; a shorter memo is left alone.
        if (wrapped.size() > entries.size()) wrapped.pop_front();
    }
}

}  // namespace vandel::chat_model::history
