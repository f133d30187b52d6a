// The frame-rate benchmark's yardstick: a bare GL ES program doing the GPU work of one client frame, frame
// after frame, with nothing else. It opens its window as the client does (SDL2, X11 through EGL, a GL ES 3.0
// context, 984 x 648, no vertical sync), then per frame builds and uploads its vertices and draws them:
// textured, alpha-blended quads with the client's vertex layout and shader work, first into an off-screen sRGB
// target the size of the client's map target, then that target scaled into the window with the rest of the
// frame's quads; the window's framebuffer is sRGB as the client's is, so the frame's writes are encoded alike. The work (vertices, draw calls, shaded pixels per pass) comes from the command line, as
// client_fps_bench reports it; bench/startup/fps.sh runs the two in pairs.
//
//   fps_baseline [--seconds S] [--map W H VERTICES BATCHES PIXELS] [--frame VERTICES BATCHES PIXELS]
// With no work given it clears and presents an empty window: what presenting alone costs.
//
// Prints "fps_baseline: frames=N seconds=T fps=F ui_cpu_ms=U driver_cpu_ms=D process_cpu_ms=P window=srgb": CPU
// time per frame of the calling thread (its only thread of its own), of the driver's threads and of the whole
// process, taken as client_fps_bench takes the client's, and the window framebuffer's encoding ("linear" where
// the platform has no sRGB one).

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "allocator.hpp"
#include "frame_work.hpp"
#include "quad_frag.hpp"
#include "quad_vert.hpp"
#include "srgb_window.hpp"
#include "thread_cpu.hpp"

namespace {

using vandel::bench::PassWork;
using vandel::bench::Vertex;
using vandel::bench::window_height;
using vandel::bench::window_width;

GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint texture(int width, int height, const void* pixels, GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_SRGB8_ALPHA8, width, height);
    if (pixels != nullptr) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return name;
}

// Uploads the vertices and draws them in `batches` draw calls, each bound to its texture again as a batch
// change does.
void draw(GLuint buffer, const std::vector<Vertex>& vertices, std::uint64_t batches, GLuint tex) {
    if (vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(32));
    for (const auto& [first, count] : vandel::bench::split_batches(vertices.size() / 6, batches)) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = vandel::bench::parse_frame_work(argc, argv, "fps_baseline");
    if (!parsed) return 2;
    const vandel::bench::FrameWork& work = *parsed;
    const double seconds = work.seconds;
    const int map_width = work.map_width, map_height = work.map_height;
    const PassWork& map_work = work.map;
    const PassWork& frame_work = work.frame;

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fps_baseline: SDL_Init failed e=%s\n", SDL_GetError());
        return 1;
    }
    // Hidden on X11, as the client's benchmark window is; a Wayland window is shown, or nothing takes its frames
    // (a hidden one swapped 200,000 empty frames a second, all of them lost).
    const bool wayland = std::string(SDL_GetCurrentVideoDriver()) == "wayland";
    SDL_Window* window = vandel::bench::create_srgb_gl_window("fps_baseline", window_width, window_height,
                                                              wayland ? 0u : Uint32{SDL_WINDOW_HIDDEN});
    if (window == nullptr) {
        std::fprintf(stderr, "fps_baseline: SDL_CreateWindow failed e=%s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "fps_baseline: SDL_GL_CreateContext failed e=%s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const bool srgb_window = vandel::bench::window_encodes_srgb();
    if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer != nullptr && std::string(renderer).find("llvmpipe") != std::string::npos) {
        vandel::bench::allocate_as_the_client_on_software();
    }

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kemu::graphics::shaders::quad_vert_glsl));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kemu::graphics::shaders::quad_frag_glsl));
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::fprintf(stderr, "fps_baseline: shader link failed\n");
        return 1;
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    GLuint vertex_array = 0, buffer = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glGenBuffers(1, &buffer);

    const std::vector<unsigned char> sheet = vandel::bench::sprite_sheet();
    const GLuint sprites = texture(64, 64, sheet.data(), GL_NEAREST);
    GLuint map_target = 0, map_framebuffer = 0;
    if (map_width > 0 && map_height > 0) {
        map_target = texture(map_width, map_height, nullptr, GL_LINEAR);
        glGenFramebuffers(1, &map_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, map_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, map_target, 0);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<Vertex> vertices;
    const auto frame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        if (map_framebuffer != 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, map_framebuffer);
            glViewport(0, 0, map_width, map_height);
            glClearColor(0.008f, 0.008f, 0.011f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            vandel::bench::build_quads(vertices, map_work, map_width, map_height);
            draw(buffer, vertices, map_work.batches, sprites);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window_width, window_height);
        glClearColor(0.086f, 0.086f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        vandel::bench::build_quads(vertices, frame_work, window_width, window_height);
        // The first batch draws the map target, as the client's frame pass starts with the composed map.
        const std::uint64_t quads = vertices.size() / 6;
        const std::uint64_t n = std::clamp<std::uint64_t>(frame_work.batches, 1, std::max<std::uint64_t>(quads, 1));
        if (map_target != 0 && quads > 0) {
            std::vector<Vertex> first(vertices.begin(), vertices.begin() + 6);
            draw(buffer, first, 1, map_target);
            vertices.erase(vertices.begin(), vertices.begin() + 6);
            draw(buffer, vertices, n > 1 ? n - 1 : 1, sprites);
        } else {
            draw(buffer, vertices, n, sprites);
        }
        SDL_GL_SwapWindow(window);
    };

    for (int i = 0; i < 20; ++i) frame();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    double elapsed = 0;
    const long ui_thread = vandel::bench::current_thread_id();
    const vandel::bench::CpuSample before = vandel::bench::sample_cpu();
    while (elapsed < seconds) {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto cpu = vandel::bench::cpu_per_frame(before, vandel::bench::sample_cpu(), ui_thread,
                                                  static_cast<double>(std::max<std::uint64_t>(frames, 1)));
    std::printf("fps_baseline: frames=%llu seconds=%.3f fps=%.2f ui_cpu_ms=%.3f driver_cpu_ms=%.3f process_cpu_ms=%.3f "
                "window=%s\n",
                static_cast<unsigned long long>(frames), elapsed, static_cast<double>(frames) / elapsed, cpu.ui_ms,
                cpu.driver_ms, cpu.process_ms, srgb_window ? "srgb" : "linear");

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return EXIT_SUCCESS;
}
