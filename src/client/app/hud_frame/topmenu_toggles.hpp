#pragma once
// The top menu's toggles as a table (HudFrameFeature::toggles): each toggle to what shows its button pressed and
// the step that switches it, both its owner's. The bar's buttons, the Ctrl shortcuts that work the same toggles
// and the bestiary tracker's own button go through it, so a window the top menu opens is a line of
// `declare_topmenu_toggles` (app/features.cpp) and no case of the bar's. UI thread only.

#include <functional>
#include <vector>

#include "client/app/feature.hpp"
#include "client/app/toggle_id.hpp"

namespace vandel::app::hud_frame {

class TopMenuToggles {
public:
    explicit TopMenuToggles(FeatureHost& host) : m_host(host) {}
    TopMenuToggles(const TopMenuToggles&) = delete;
    TopMenuToggles& operator=(const TopMenuToggles&) = delete;

    // The toggle is answered by the feature of type F, found in the host now (a type that was not declared ends
    // the program with its name, at start): whether it is on, and the step that switches it.
    template <class F>
    void toggle(ToggleId id, bool (F::*on)() const, void (F::*step)()) {
        F& feature = m_host.get<F>();
        put(id, [&feature, on] { return (feature.*on)(); }, [&feature, step] { (feature.*step)(); });
    }
    // The same for an owner that answers several toggles, each told which.
    template <class F>
    void toggle(ToggleId id, bool (F::*on)(ToggleId) const, void (F::*step)(ToggleId)) {
        F& feature = m_host.get<F>();
        put(id, [&feature, on, id] { return (feature.*on)(id); }, [&feature, step, id] { (feature.*step)(id); });
    }
    // Ends the program, naming the toggle, when one has no owner.
    void require_all() const;

    // The toggle is on now: its button shows pressed.
    bool on(ToggleId id) const;
    // Switches the toggle, as a click on its button does.
    void apply(ToggleId id) const;

private:
    struct Entry {
        std::function<bool()> on;
        std::function<void()> step;
    };
    // A toggle declared twice ends the program with its name: one of its two owners would never hear of it.
    void put(ToggleId id, std::function<bool()> on, std::function<void()> step);

    FeatureHost& m_host;
    std::vector<Entry> m_entries;  // by the toggle's number
};

}  // namespace vandel::app::hud_frame

namespace vandel::app {

// The table: each toggle's owner (app/features.cpp).
void declare_topmenu_toggles(hud_frame::TopMenuToggles& toggles);

}  // namespace vandel::app
