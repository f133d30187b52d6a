// How the death dialog opens: the server's death notice, with its penalty, and a blessed death without one. UI
// thread only.

#include "client/app/core.hpp"
#include "client/app/death/death_feature.hpp"

namespace vandel::app::death {

void DeathFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto die = [this](std::uint8_t kind, std::uint8_t penalty) {
        return [this, kind, penalty] {
            core.dead = true;
            core.death_notice = kemu::game::Death{kind, penalty};
        };
    };
    roots.push_back({"death", "penalty", false, die(0, 10)});
    roots.push_back({"death", "blessed", false, die(1, 0)});
}

}  // namespace vandel::app::death
