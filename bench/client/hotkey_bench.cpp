// A key bound to an action-bar spell cell pressed and released through the application's input entry,
// 10,000 times per run: the time per press and the heap allocations per press beyond the command it sends
// (the say command's text and its queue node are counted separately by draining the queue outside).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/clock.hpp"
#include "client/app/client_app.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace in = kemu::platform::input;
using kemu::platform::Key;

void BM_HotkeyPress(benchmark::State& state) {
    kemu::base::ManualClock clock;
    vandel::ClientApp app(vandel::settings::Settings{}, clock);
    auto [command_tx, command_rx] = vandel::net::make_channel<vandel::net::NetCommand>();
    auto [event_tx, event_rx] = vandel::net::make_channel<vandel::net::NetEvent>();
    app.net.emplace(vandel::net::Net{std::move(command_tx), std::move(event_rx),
                                     std::make_shared<std::atomic<bool>>(false), false,
                                     std::make_shared<vandel::net::ThreadEnd>()});
    app.in_world = true;
    app.screen = vandel::Screen::InGame;
    app.settings.action_bars_bottom = 1;
    vandel::actionbar::assign_spell(app.feature<vandel::app::hotkeys::HotkeysFeature>().state.bar0, 0, 1);
    app.feature<vandel::app::hotkeys::HotkeysFeature>().state.bar0.cells[0]->key =
        vandel::hotkey_model::KeyCombo{0, 0, 0, Key::F1};
    const in::Key press{Key::F1, {}, true}, release{Key::F1, {}, false};
    constexpr int kPresses = 10'000;
    // The first press builds what the input path keeps (roots, memos); it is not measured.
    app.input(press);
    app.input(release);
    while (command_rx.try_recv()) {}

    std::uint64_t presses = 0, allocated = 0, commands = 0;
    for (auto _ : state) {
        const auto before = allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < kPresses; ++i) {
            app.input(press);
            app.input(release);
            clock.advance(std::chrono::milliseconds(2));
        }
        allocated += allocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        while (command_rx.try_recv()) ++commands;
        state.ResumeTiming();
        presses += kPresses;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(presses));
    state.counters["ns_per_press"] = benchmark::Counter(static_cast<double>(presses), benchmark::Counter::kIsRate |
                                                                                       benchmark::Counter::kInvert);
    state.counters["allocs_per_press"] = static_cast<double>(allocated) / static_cast<double>(presses);
    state.counters["commands_per_press"] = static_cast<double>(commands) / static_cast<double>(presses);
    if (commands != presses) state.SkipWithError("a press did not send exactly one say command");
}
BENCHMARK(BM_HotkeyPress)->Unit(benchmark::kMillisecond);

}  // namespace
