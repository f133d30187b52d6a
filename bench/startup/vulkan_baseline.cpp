// The Vulkan yardstick of the frame-rate and start-up benchmarks: a bare Vulkan program (bare_vulkan.hpp) that
// does a client frame's GPU work with nothing else, and presents as the client on Vulkan does. Its window is
// made as the client makes one for Vulkan (no GL context; X11 or Wayland, as SDL_VIDEODRIVER says).
//
// Frame-rate mode (bench/startup/fps.sh --vulkan), the work on the command line as frame_work.hpp reads it:
//   vulkan_baseline [--seconds S] [--map W H VERTICES BATCHES PIXELS] [--frame VERTICES BATCHES PIXELS]
// Per frame it writes its vertices into a buffer of that frame's and draws textured, alpha-blended quads with
// the client's vertex layout: first into an off-screen sRGB target the size of the client's map target, then
// that target scaled into the window with the rest of the frame's quads, with vertical sync off (mailbox, else
// immediate, as the client asks). With no work given it clears and presents an empty window: the floor.
// Prints "vulkan_baseline: frames=N seconds=T fps=F ui_cpu_ms=U driver_cpu_ms=D process_cpu_ms=P", taken as
// client_fps_bench takes the client's.
//
// Start-up mode (bench/startup/startup.sh --vulkan):
//   vulkan_baseline --startup
// The least a Vulkan program needs to show a frame the way the client does: the device, one pipeline, one
// textured quad drawn and presented with vertical sync on; the frame saved when VANDEL_SCREENSHOT names a file
// (copied out of the swapchain image before it is presented, written as PNG after, as the client's capture
// does); then frames until it is asked to close. Its log lines are the GL ES baseline's.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bare_vulkan.hpp"
#include "first_frame.hpp"
#include "frame_work.hpp"
#include "thread_cpu.hpp"

namespace {

using vandel::bench::BareVulkan;
using vandel::bench::log_line;
using vandel::bench::PassWork;
using vandel::bench::window_height;
using vandel::bench::window_width;

// Frames as fast as they come for the work's seconds, after 20 to settle; prints the figures.
int frame_rate(const vandel::bench::FrameWork& work) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vulkan_baseline: SDL_Init failed e=%s\n", SDL_GetError());
        return 1;
    }
    // Hidden on X11, as the client's benchmark window is; a Wayland window is shown, or nothing takes its frames.
    const bool wayland = std::string(SDL_GetCurrentVideoDriver()) == "wayland";
    SDL_Window* window = SDL_CreateWindow("vulkan_baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          window_width, window_height, wayland ? 0u : Uint32{SDL_WINDOW_HIDDEN});
    if (window == nullptr) {
        std::fprintf(stderr, "vulkan_baseline: SDL_CreateWindow failed e=%s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        BareVulkan bare;
        if (bare.open(window, false, false) && bare.make_pipelines() && bare.upload_sprites() &&
            (!work.has_map() || bare.make_map_target(work.map_width, work.map_height))) {
            const auto frame = [&] {
                SDL_Event event;
                while (SDL_PollEvent(&event) != 0) {
                }
                return bare.frame(work.map, work.frame, false);
            };
            bool drawn = true;
            for (int i = 0; i < 20 && drawn; ++i) drawn = frame();
            bare.wait_idle();
            const auto start = std::chrono::steady_clock::now();
            std::uint64_t frames = 0;
            double elapsed = 0;
            const long ui_thread = vandel::bench::current_thread_id();
            const vandel::bench::CpuSample before = vandel::bench::sample_cpu();
            while (drawn && elapsed < work.seconds) {
                drawn = frame();
                ++frames;
                elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            const auto cpu = vandel::bench::cpu_per_frame(before, vandel::bench::sample_cpu(), ui_thread,
                                                          static_cast<double>(std::max<std::uint64_t>(frames, 1)));
            if (drawn) {
                std::printf("vulkan_baseline: frames=%llu seconds=%.3f fps=%.2f ui_cpu_ms=%.3f driver_cpu_ms=%.3f "
                            "process_cpu_ms=%.3f\n",
                            static_cast<unsigned long long>(frames), elapsed, static_cast<double>(frames) / elapsed,
                            cpu.ui_ms, cpu.driver_ms, cpu.process_ms);
                status = 0;
            }
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

int fail(const std::string& what) {
    log_line("baseline: " + what + " e=" + SDL_GetError());
    return EXIT_FAILURE;
}

// The first frame as a new user meets it, then frames until asked to close.
int start_up() {
    log_line("baseline: started");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init failed");
    log_line("baseline: event loop ready");
    // The client's default window size.
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, window_width,
                                          window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return fail("SDL_CreateWindow failed");
    log_line("baseline: window shown");
    const char* screenshot = std::getenv("VANDEL_SCREENSHOT");
    const bool capture = screenshot != nullptr && *screenshot != '\0';
    int status = EXIT_SUCCESS;
    {
        BareVulkan bare;
        if (!bare.open(window, true, capture)) return fail("no Vulkan device");
        log_line("baseline: context renderer=" + bare.adapter_name());
        if (!bare.make_pipelines() || !bare.upload_sprites()) return fail("pipeline failed");
        // One quad over the middle of the window, in one draw call.
        const PassWork quad{6, 1, window_width * window_height / 4.0};
        bool first = true;
        for (bool running = true; running;) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                if (event.type == SDL_QUIT) running = false;
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
            }
            if (!bare.frame({}, quad, first && capture)) {
                status = fail("frame failed");
                break;
            }
            if (first) log_line("baseline: first frame presented");
            if (first && capture) {
                std::vector<unsigned char> rows;
                const VkExtent2D extent = bare.extent();
                const bool saved = bare.read_capture(rows) &&
                                   vandel::bench::save_png(screenshot, rows, static_cast<int>(extent.width),
                                                           static_cast<int>(extent.height),
                                                           static_cast<int>(extent.width) * 4);
                log_line(saved ? std::string("capture: frame saved path=") + screenshot
                               : std::string("capture: save failed"));
            }
            first = false;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const bool startup = argc > 1 && std::string(argv[1]) == "--startup";
    if (startup) return start_up();
    const auto work = vandel::bench::parse_frame_work(argc, argv, "vulkan_baseline");
    if (!work) return 2;
    return frame_rate(*work);
}
