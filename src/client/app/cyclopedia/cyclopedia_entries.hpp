#pragma once
// ClientApp's names for the entries of the cyclopedia: its houses, its window and pages, its bestiary and
// charms. The record inherits them; each forwards to the feature method of the same name
// (cyclopedia_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "client/app/cyclopedia/key.hpp"
#include "client/app/entries.hpp"
#include "client/settings/house_journal.hpp"

namespace kemu::game::cyclopedia {
enum class Catalog : std::uint8_t;
}
namespace kemu::game::cyclopedia::charms {
struct CharmMutation;
}

namespace vandel::app::cyclopedia {

class CyclopediaEntries : public EntriesBase {
public:
    void ensure_house_journal();
    std::expected<void, std::string> save_house_pending(const std::optional<settings::HousePending>& pending);
    void request_house_listing();
    void select_house(std::uint32_t house_id);
    bool house_retry_enabled() const;

    void request_cyclopedia_list(kemu::game::cyclopedia::Catalog list);
    void request_charms();
    void open_bestiary_creature(std::uint16_t id);
    void poll_cyclopedia(kemu::base::SteadyTime now);
    void sync_cyclopedia_root(bool inert);
    void ensure_cyclopedia_values();
    void ensure_cyclopedia_tracked();
    std::vector<std::string> cyclopedia_tracked_names() const;
    std::optional<std::uint64_t> cyclopedia_resulting() const;

    BestiaryKey bestiary_key() const;
    void ensure_bestiary_tracked();
    bool right_click_bestiary_tracker(float x, float y);
    bool bestiary_tracker_resize_grip_at(float x, float y) const;
    void ensure_charm_journal();
    std::expected<void, std::string> save_charm_pending(const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation);
};

}  // namespace vandel::app::cyclopedia
