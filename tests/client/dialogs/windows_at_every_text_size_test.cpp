// Every window a player opens in the world, and the battle list's filter strip, laid out at each interface text
// size (100 %, 125 %, 150 %): no text, button or field is drawn over another, and none reaches past its window.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/dock/dock_app_support.hpp"
#include "client/hud/settings/rows.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/layout_audit.hpp"
#include "ui/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;

struct OpenedWindow {
    std::string name;
    std::function<void(ClientApp&)> open;
};

std::vector<OpenedWindow> windows() {
    std::vector<OpenedWindow> all = {
        {"vip add", [](ClientApp& a) { a.open_vip_add_dialog(); }},
        {"ignore list", [](ClientApp& a) { a.ignore_window.emplace(); }},
        {"map mark", [](ClientApp& a) { a.mark_dialog.emplace(); }},
        {"outfit", [](ClientApp& a) { a.outfit_dialog.emplace(); }},
        {"channel picker", [](ClientApp& a) { a.channel_picker.open = true; }},
        {"rule report", [](ClientApp& a) { a.reports.rule_violation.open = true; }},
        {"bug report", [](ClientApp& a) { a.reports.bug.open = true; }},
        {"move dialog", [](ClientApp& a) { a.move_dialog.phase = app::dialogs::MoveDialogState::Phase::Shown; }},
        {"text window", [](ClientApp& a) { a.text_windows.active.emplace(); }},
    };
    for (std::uint8_t tab = 0; tab < hud::settings::kTabs; ++tab) {
        all.push_back({"options tab " + std::to_string(tab), [tab](ClientApp& a) {
                           a.options.open = true;
                           a.options.tab = tab;
                       }});
    }
    return all;
}

class WindowsAtEveryTextSize : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            app->input(in::MouseMoved{1, 1});
            app->frame_ui(clock.now());
        }
    }
    std::set<std::string> open_roots() {
        std::set<std::string> out;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            for (const auto& r : tree.roots()) out.insert(r.key);
        });
        return out;
    }
};

TEST_F(WindowsAtEveryTextSize, NothingOverlapsOrIsCut) {
    for (const auto& w : windows()) {
        for (const std::uint8_t scale : {0, 1, 2}) {
            make_app();
            app->settings.ui_scale = scale;
            app->on_entered_world(1, false, false);
            settle();
            const auto before = open_roots();
            w.open(*app);
            settle();
            std::vector<std::string> faults;
            std::size_t opened = 0;
            app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
                for (const auto& r : tree.roots()) {
                    if (before.contains(r.key)) continue;
                    ++opened;
                    for (auto& f : testing::layout_faults(tree, r.key)) faults.push_back(std::move(f));
                }
            });
            EXPECT_GT(opened, 0u) << w.name << " did not open";
            EXPECT_TRUE(faults.empty()) << w.name << " at text size " << int(scale) << ":\n"
                                        << [&] {
                                               std::string s;
                                               for (const auto& f : faults) s += "  " + f + "\n";
                                               return s;
                                           }();
        }
    }
}

using SidePanelsAtEveryTextSize = testing::DockApp;

TEST_F(SidePanelsAtEveryTextSize, TheBattleListsFilterTogglesStandApart) {
    start();
    for (const std::uint8_t scale : {0, 1, 2}) {
        app->settings.ui_scale = scale;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { tree.close("hud/battle"); });
        app->dock_frame_step();
        app->frame_ui(clock.now());
        app->frame_ui(clock.now());
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            ASSERT_TRUE(tree.is_open("hud/battle"));
            std::string faults;
            for (const auto& f : testing::layout_faults(tree, "hud/battle")) faults += "  " + f + "\n";
            EXPECT_TRUE(faults.empty()) << "at text size " << int(scale) << ":\n" << faults;
        });
    }
}

}  // namespace
}  // namespace vandel
