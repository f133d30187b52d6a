// The frame-rate benchmark's yardstick: a bare GL ES program doing the GPU work of one client frame, frame
// after frame, with nothing else. It opens its window as the client does (SDL2, X11 through EGL, a GL ES 3.0
// context, 984 x 648, no vertical sync), then per frame builds and uploads its vertices and draws them:
// textured, alpha-blended quads with the client's vertex layout and shader work, first into an off-screen sRGB
// target the size of the client's map target, then that target scaled into the window with the rest of the
// frame's quads. The work (vertices, draw calls, shaded pixels per pass) comes from the command line, as
// client_fps_bench reports it; bench/startup/fps.sh runs the two in pairs.
//
//   fps_baseline [--seconds S] [--map W H VERTICES BATCHES PIXELS] [--frame VERTICES BATCHES PIXELS]
// With no work given it clears and presents an empty window: what presenting alone costs.
//
// Prints "fps_baseline: frames=N seconds=T fps=F ui_cpu_ms=U driver_cpu_ms=D process_cpu_ms=P": CPU time per
// frame of the calling thread (its only thread of its own), of the driver's threads and of the whole process,
// taken as client_fps_bench takes the client's.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "thread_cpu.hpp"

namespace {

constexpr int window_width = 984, window_height = 648;

struct Vertex {
    float position[2];
    float uv[2];
    float color[4];
    float mode;
};

struct PassWork {
    std::uint64_t vertices = 0;
    std::uint64_t batches = 1;
    double pixels = 0;
};

constexpr const char* vertex_source = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x, -a_position.y, 0.0, 1.0);
}
)";

constexpr const char* fragment_source = R"(#version 300 es
precision highp float;
uniform highp sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 out_color;
void main() { out_color = texture(u_texture, v_uv) * v_color; }
)";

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

// `work.vertices / 6` square quads of equal area shading `work.pixels` in all, laid out row by row over a
// width x height target (wrapping, so they overlap as a stacked map does), each sampling a 32 x 32 cell.
void build_quads(std::vector<Vertex>& out, const PassWork& work, int width, int height) {
    const std::uint64_t quads = work.vertices / 6;
    out.clear();
    if (quads == 0) return;
    const float side = std::max(1.0f, static_cast<float>(std::sqrt(work.pixels / static_cast<double>(quads))));
    const int per_row = std::max(1, static_cast<int>(static_cast<float>(width) / side));
    const int rows = std::max(1, static_cast<int>(static_cast<float>(height) / side));
    for (std::uint64_t q = 0; q < quads; ++q) {
        const float x = static_cast<float>(q % per_row) * side;
        const float y = static_cast<float>((q / per_row) % rows) * side;
        const auto at = [&](float px, float py, float u, float v) {
            return Vertex{{2.0f * px / width - 1.0f, 1.0f - 2.0f * py / height}, {u, v}, {1, 1, 1, 1}, 0};
        };
        const float u0 = (q % 2) * 0.5f, u1 = u0 + 0.5f;
        const Vertex tl = at(x, y, u0, 0), tr = at(x + side, y, u1, 0), br = at(x + side, y + side, u1, 0.5f),
                     bl = at(x, y + side, u0, 0.5f);
        for (const Vertex& v : {tl, tr, br, tl, br, bl}) out.push_back(v);
    }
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
    const std::uint64_t quads = vertices.size() / 6;
    const std::uint64_t n = std::clamp<std::uint64_t>(batches, 1, quads);
    std::uint64_t first = 0;
    for (std::uint64_t b = 0; b < n; ++b) {
        const std::uint64_t count = quads / n + (b < quads % n ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>(count * 6));
        first += count;
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int map_width = 0, map_height = 0;
    PassWork map_work, frame_work;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--map" && i + 5 < argc) {
            map_width = std::atoi(argv[++i]);
            map_height = std::atoi(argv[++i]);
            map_work = {std::strtoull(argv[i + 1], nullptr, 10), std::strtoull(argv[i + 2], nullptr, 10),
                        std::atof(argv[i + 3])};
            i += 3;
        } else if (arg == "--frame" && i + 3 < argc) {
            frame_work = {std::strtoull(argv[i + 1], nullptr, 10), std::strtoull(argv[i + 2], nullptr, 10),
                          std::atof(argv[i + 3])};
            i += 3;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", arg.c_str());
            return 2;
        }
    }

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fps_baseline: SDL_Init failed e=%s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("fps_baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          window_width, window_height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_source));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_source));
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

    // A 64 x 64 sprite sheet, half of it with transparent pixels, as sprites are.
    std::vector<unsigned char> sheet(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i) {
        sheet[i * 4] = static_cast<unsigned char>(i * 5);
        sheet[i * 4 + 1] = static_cast<unsigned char>(i * 3);
        sheet[i * 4 + 2] = static_cast<unsigned char>(i);
        sheet[i * 4 + 3] = (i % 64) < 32 ? 255 : static_cast<unsigned char>((i % 7) * 40);
    }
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
            build_quads(vertices, map_work, map_width, map_height);
            draw(buffer, vertices, map_work.batches, sprites);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window_width, window_height);
        glClearColor(0.086f, 0.086f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        build_quads(vertices, frame_work, window_width, window_height);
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
    std::printf("fps_baseline: frames=%llu seconds=%.3f fps=%.2f ui_cpu_ms=%.3f driver_cpu_ms=%.3f process_cpu_ms=%.3f\n",
                static_cast<unsigned long long>(frames), elapsed, static_cast<double>(frames) / elapsed, cpu.ui_ms,
                cpu.driver_ms, cpu.process_ms);

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return EXIT_SUCCESS;
}
