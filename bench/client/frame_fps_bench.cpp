// Whole frames per second of the busy view with the whole HUD at 984 x 648 under Mesa's software renderer on a
// private X server: each iteration is one redraw of the game screen (frame build, UI, GPU work and presentation).
// Its counters also give the CPU time per frame of the UI thread, the device thread, the driver's threads and
// the whole process, and the work of the frame's passes (vertices, draw calls, shaded pixels, the map's
// overdraw before and after culling): bench/startup/fps.sh hands that work to the bare program fps_baseline
// and compares the two.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/clock.hpp"
#include "busy_view.hpp"
#include "graphics/graphics_api.hpp"
#include "graphics/renderer.hpp"
#include "platform/gl_window.hpp"
#include "platform/window.hpp"
#include "startup/thread_cpu.hpp"
#include "support/xvfb.hpp"

namespace {

constexpr int width = 984, height = 648;

// The SDL window the client draws into, as the platform layer hands it over.
class BenchWindow final : public kemu::platform::Window {
public:
    explicit BenchWindow(SDL_Window* window) : m_window(window) {}
    ~BenchWindow() override { SDL_DestroyWindow(m_window); }
    void set_title(std::string_view) override {}
    kemu::platform::WindowState state() const override { return {}; }
    void set_fullscreen(bool) override {}
    kemu::platform::PhysicalSize inner_size() const override { return {width, height}; }
    void set_min_inner_size(kemu::platform::PhysicalSize) override {}
    SDL_Window* native() const override { return m_window; }

private:
    SDL_Window* m_window;
};

// A window under Mesa's software drivers, made for GL ES 3.0 only when `opengl`: on the private X display, or,
// when VANDEL_BENCH_WAYLAND is set (bench/startup/fps.sh --wayland), on the Wayland compositor that
// WAYLAND_DISPLAY names. Null (with the reason) when there is none.
std::shared_ptr<BenchWindow> open_window(std::string& why, bool opengl) {
    const char* wayland = std::getenv("VANDEL_BENCH_WAYLAND");
    const bool on_wayland = wayland != nullptr && *wayland != '\0' && std::string(wayland) != "0";
    if (on_wayland) {
        unsetenv("DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    } else {
        const std::string& display = vandel::testing::private_display(&why);
        if (display.empty()) return nullptr;
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    vandel::testing::keep_gl_driver_loaded();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    // Made as the client makes its window, so that the frame takes the same path to it: a window for Vulkan
    // needs nothing of SDL, and one made for GL carries the visual EGL chose for it. A hidden Wayland window has
    // no role, and nothing would take its frames: there it is shown.
    const std::uint32_t flags = on_wayland ? 0u : std::uint32_t{SDL_WINDOW_HIDDEN};
    SDL_Window* window =
        opengl ? kemu::platform::create_gl_window("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                                  height, flags)
               : SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (window == nullptr) {
        why = SDL_GetError();
        return nullptr;
    }
    return std::make_shared<BenchWindow>(window);
}

// `walking`: the player steps east over and over, so most frames draw the world a fraction of a square off its
// grid. `direct`: the map is drawn straight into the frame at the screen's square size (smoothing off).
void whole_frames(benchmark::State& state, bool walking, bool direct = false) {
    const auto home = std::filesystem::temp_directory_path() / "vandel-fps-bench";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::setenv("KEMU_ASSETS_DIR", VANDEL_GENERATED_ASSETS_DIR, 1);
    // The back end, as the Engine setting stores it (bench/startup/fps.sh --backends): Auto unless asked.
    const char* api = std::getenv("VANDEL_BENCH_API");
    const auto graphics_api = static_cast<std::uint8_t>(api != nullptr ? std::atoi(api) : 0);
    std::string why;
    auto window = open_window(why, graphics_api == static_cast<std::uint8_t>(kemu::graphics::GraphicsApi::OpenGl));
    if (!window) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    kemu::base::ManualClock clock;
    vandel::settings::Settings settings;
    settings.health_mana_circles = true;
    settings.floor_fading_ms = 0;
    // Frames as fast as they come: the swap does not wait for a vertical blank.
    settings.vsync = false;
    settings.smooth = !direct;
    settings.graphics_api = graphics_api;
    // A run ended before its start marker went would send the next one back to Auto: each run takes its own.
    std::filesystem::remove(home / "Vandel" / "graphics.trying");
    {
        vandel::ClientApp app(settings, clock);
        if (!vandel::bench::load_generated_types(app)) {
            state.SkipWithError("generated assets missing");
            return;
        }
        app.resumed(window);
        vandel::bench::enter_with_hud(app, vandel::bench::busy_view());
        // Past the first world update's grace time, as a player in play is.
        clock.advance(std::chrono::seconds(3));
        vandel::bench::add_texts(app, clock.now());
        // The map's overdraw over every frame: a walking frame's culling depends on how far into its step it is.
        double queued_area = 0, drawn_area = 0, target_area = 0;
        const auto player = app.game->player_id;
        const long ui_thread = vandel::bench::current_thread_id();
        const vandel::bench::CpuSample cpu_before = vandel::bench::sample_cpu();
        for (auto _ : state) {
            if (walking) {
                const auto& motions = app.scene.walk.motions;
                const auto found = motions.find(player);
                if (found == motions.end() || found->second.head_end() <= clock.now()) {
                    app.scene.walk.motions[player] = vandel::frame::Motion{1, clock.now(), std::chrono::milliseconds(300), {}};
                }
            }
            app.redraw();
            const auto cull = app.renderer->map_cull_stats();
            queued_area += cull.queued_area;
            drawn_area += cull.drawn_area;
            target_area += cull.target_area;
            clock.advance(std::chrono::milliseconds(8));
            vandel::bench::keep_texts_fresh(app, clock.now());
        }
        const vandel::bench::CpuSample cpu_after = vandel::bench::sample_cpu();
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const auto cpu = vandel::bench::cpu_per_frame(cpu_before, cpu_after, ui_thread, frames);
        state.counters["ui_cpu_ms"] = cpu.ui_ms;
        state.counters["device_cpu_ms"] = cpu.device_ms;
        state.counters["driver_cpu_ms"] = cpu.driver_ms;
        state.counters["process_cpu_ms"] = cpu.process_ms;
        const auto work = app.renderer->frame_work();
        state.counters["map_width"] = work.map.width;
        state.counters["map_height"] = work.map.height;
        state.counters["map_vertices"] = static_cast<double>(work.map.vertices);
        state.counters["map_batches"] = static_cast<double>(work.map.batches);
        state.counters["map_px"] = work.map.pixels;
        state.counters["frame_vertices"] = static_cast<double>(work.frame.vertices);
        state.counters["frame_batches"] = static_cast<double>(work.frame.batches);
        state.counters["frame_px"] = work.frame.pixels;
        if (target_area > 0) {
            state.counters["map_overdraw_queued"] = queued_area / target_area;
            state.counters["map_overdraw_drawn"] = drawn_area / target_area;
        }
        app.renderer.reset();
        app.window.reset();
    }
    window.reset();
}
void BM_WholeFramesBusyView(benchmark::State& state) { whole_frames(state, false); }
void BM_WholeFramesBusyViewWalking(benchmark::State& state) { whole_frames(state, true); }
void BM_WholeFramesBusyViewWalkingDirect(benchmark::State& state) { whole_frames(state, true, true); }
BENCHMARK(BM_WholeFramesBusyView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeFramesBusyViewWalking)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeFramesBusyViewWalkingDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
