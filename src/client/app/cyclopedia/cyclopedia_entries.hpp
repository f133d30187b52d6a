#pragma once
// ClientApp's names for the entries of the cyclopedia: its houses, its window and pages, its bestiary and
// charms. The record inherits them; each forwards to the feature method of the same name
// (cyclopedia_feature.hpp), which the feature host owns. UI thread only.

#include <cstddef>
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
struct CyclopediaMsg;
enum class Catalog : std::uint8_t;
}
namespace kemu::game::cyclopedia::charms {
struct CharmAction;
struct CharmMutation;
}
namespace kemu::game::cyclopedia::houses {
struct HouseAction;
}

namespace vandel::app::cyclopedia {

class CyclopediaEntries : public EntriesBase {
public:
    void ensure_house_journal();
    std::expected<void, std::string> save_house_pending(const std::optional<settings::HousePending>& pending);
    void request_house_listing();
    void select_house(std::uint32_t house_id);
    std::optional<kemu::game::cyclopedia::houses::HouseAction> house_action(std::uint8_t kind) const;
    bool house_retry_enabled() const;
    std::optional<std::string> house_notice() const;

    void select_cyclopedia_tab(CyclopediaTab tab);
    void retry_cyclopedia();
    void request_cyclopedia_list(kemu::game::cyclopedia::Catalog list);
    void request_charms();
    void open_bestiary_creature(std::uint16_t id);
    void refresh_cyclopedia_menus();
    void poll_cyclopedia(kemu::base::SteadyTime now);
    void sync_cyclopedia_root(bool inert);
    void refresh_cyclopedia_hits();
    void ensure_cyclopedia_values();
    void ensure_cyclopedia_tracked();
    void toggle_cyclopedia_tracked();
    std::vector<std::string> cyclopedia_tracked_names() const;
    bool set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace);
    void select_cyclopedia_item(std::uint16_t id);
    void toggle_cyclopedia_skip();
    void cyclopedia_manage_containers();
    std::optional<std::uint64_t> cyclopedia_resulting() const;
    void click_cyclopedia_spell_row(std::uint16_t id);
    void assign_cyclopedia_spell();

    std::size_t bestiary_page(bool forward);
    float bestiary_scroll(bool loot, float delta);
    float bestiary_loot_content_h() const;
    float bestiary_locations_content_h() const;
    BestiaryKey bestiary_key() const;
    void bestiary_charm(std::uint8_t category);
    void ensure_bestiary_tracked();
    void toggle_bestiary_track();
    void toggle_bestiary_tracker();
    bool right_click_bestiary_tracker(float x, float y);
    bool bestiary_tracker_resize_grip_at(float x, float y) const;
    void begin_charm_action(kemu::game::cyclopedia::charms::CharmAction action);
    void confirm_charm_action();
    void absorb_charms(const kemu::game::cyclopedia::CyclopediaMsg& message);
    void ensure_charm_journal();
    std::expected<void, std::string> save_charm_pending(const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation);
};

}  // namespace vandel::app::cyclopedia
