#pragma once
// ClientApp's names for the entries of the quest log, the quest line and the quest tracker. The record inherits
// them; each forwards to the feature method of the same name (quests_feature.hpp), which the feature host owns. UI
// thread only.

#include <cstdint>

#include "client/app/entries.hpp"

namespace vandel::app::quests {

class QuestsEntries : public EntriesBase {
public:
    void request_quest_line(std::uint16_t quest);
    void ensure_quest_tracker();
};

}  // namespace vandel::app::quests
