// UI-thread time of the console in a steady frame: 25 or 200 long lines in each of five tabs, the active tab's
// rows laid out, the memo key built and compared (nothing rebuilt) and the row widgets bound; and, with the
// history full (200 lines), the same with a new line arriving every frame. A steady frame should cost the same
// whatever the history's length: compare the two line counts.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/clock.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "ui/tree/tree.hpp"

namespace {

const std::string long_line =
    "Hollis: anyone up for the rat cellar tonight? bring torches, rope, two shovels and whatever food you can "
    "carry, the way down is long and the rats are many, and mind the stairs on the second floor of the cave";

void fill_console(vandel::ClientApp& app, int lines) {
    using vandel::chat_model::history::ChatEntry;
    const kemu::graphics::Color white{1, 1, 1, 1};
    for (std::uint16_t id : {3, 7, 9})
        app.feature<vandel::app::chat::ChatFeature>().panel.channel_tabs.push_back(
            {"Channel " + std::to_string(id), {}, id, false});
    for (int i = 0; i < lines; ++i) {
        const std::string text = long_line + " #" + std::to_string(i);
        app.feature<vandel::app::chat::ChatFeature>().panel.local.push(ChatEntry::plain(text, white));
        app.feature<vandel::app::chat::ChatFeature>().panel.server_log.push(ChatEntry::plain(text, white));
        for (auto& tab : app.feature<vandel::app::chat::ChatFeature>().panel.channel_tabs)
            tab.history.push(ChatEntry::plain(text, white));
    }
    app.feature<vandel::app::chat::ChatFeature>().panel.set_active({6, 3});
}

void console_frames(benchmark::State& state, int lines, bool lines_arrive) {
    const auto home = std::filesystem::temp_directory_path() / "vandel-console-bench";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::setenv("KEMU_ASSETS_DIR", VANDEL_GENERATED_ASSETS_DIR, 1);
    kemu::base::ManualClock clock;
    vandel::ClientApp app(vandel::settings::Settings{}, clock);
    app.in_world = true;
    app.set_screen(vandel::Screen::InGame);
    fill_console(app, lines);
    app.frame_ui(clock.now());
    if (app.ui.state != vandel::ui_bridge::UiSlot::State::Ready ||
        !app.feature<vandel::app::chat::ChatFeature>().root_key) {
        state.SkipWithError("the console did not come up");
        return;
    }
    const auto root = app.ui.tree->find("hud/chat");
    std::size_t rebuilt = 0;
    for (auto _ : state) {
        if (lines_arrive)
            app.feature<vandel::app::chat::ChatFeature>().panel.channel_tabs.front().history.push(
                vandel::chat_model::history::ChatEntry::plain(long_line, {1, 1, 1, 1}));
        app.frame_ui(clock.now());
        clock.advance(std::chrono::milliseconds(16));
        if (app.ui.tree->find("hud/chat") != root) ++rebuilt;
    }
    state.counters["rows"] = static_cast<double>(app.feature<vandel::app::chat::ChatFeature>().lines.visible.size());
    state.counters["rebuilt"] = static_cast<double>(rebuilt);
}

void BM_ConsoleSteadyFrameLongLinesPerTab(benchmark::State& state) {
    console_frames(state, static_cast<int>(state.range(0)), false);
}
void BM_ConsoleFrameWithArrivingLines(benchmark::State& state) { console_frames(state, 200, true); }
BENCHMARK(BM_ConsoleSteadyFrameLongLinesPerTab)->Arg(25)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleFrameWithArrivingLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
