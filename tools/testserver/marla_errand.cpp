// Marla's errands: said near her, the errand word makes her ask, in a modal question, which errand the player
// will run (three to choose from, Accept or Not now); she answers the player's answer aloud. An answer to a
// question she did not ask, or asks no more, gets nothing.

#include <algorithm>
#include <iterator>
#include <string>

#include "testserver/small_world.hpp"

namespace kemu::testserver {

namespace {

constexpr std::uint8_t accept_button = 1, not_now_button = 2;
constexpr std::uint8_t no_choice = 255;

struct Errand {
    std::uint8_t id;
    const char* name;
    const char* reply;
};
constexpr Errand errands[] = {
    {1, "Clear the rat cellar", "Thank you! Mind their teeth down there."},
    {2, "Fetch water from the pond", "Thank you! The pond lies east of the house."},
    {3, "Carry a letter to Irvela", "Thank you! She stands in the meadow."},
};

}  // namespace

Bytes SmallWorld::ask_errand() {
    m_errand_asked = true;
    std::vector<std::pair<std::uint8_t, std::string>> choices;
    for (const Errand& e : errands) choices.emplace_back(e.id, e.name);
    return modal_dialog_message(errand_dialog, "Marla's Errands", "Which errand will you run for me?",
                                {{accept_button, "Accept"}, {not_now_button, "Not now"}}, choices, accept_button,
                                not_now_button);
}

std::vector<Bytes> SmallWorld::errand_answer(const Bytes& message) {
    // 0xF9, the u32 dialog id, the button, the choice (255: none).
    if (message.size() != 7 || !m_errand_asked) return {};
    const std::uint32_t dialog = message[1] | message[2] << 8 | message[3] << 16 | static_cast<std::uint32_t>(message[4]) << 24;
    if (dialog != errand_dialog) return {};
    m_errand_asked = false;
    const std::uint8_t button = message[5], choice = message[6];
    if (button != accept_button) return {speech(npc_name, marla_at, "Another time, then.")};
    const auto* errand = std::ranges::find(errands, choice, &Errand::id);
    if (choice == no_choice || errand == std::end(errands)) {
        return {speech(npc_name, marla_at, "You did not say which errand, dear.")};
    }
    return {speech(npc_name, marla_at, errand->reply)};
}

}  // namespace kemu::testserver
