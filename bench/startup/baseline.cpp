// The start-up benchmark's yardstick: the least a program needs to show a frame the way the client does.
// It opens the window the same way (SDL2, X11 through EGL, a GL ES 3.0 context, an sRGB-capable framebuffer
// where the platform has one), compiles one shader pair, draws and presents one frame, saves that frame when
// VANDEL_SCREENSHOT names a file (read back before it is presented and written as PNG after, as the client's
// capture does), then keeps presenting frames until it is asked to close.
// Its log lines carry the client's time stamps, so the benchmark reads both with one parser.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "first_frame.hpp"
#include "srgb_window.hpp"

namespace {

using vandel::bench::log_line;

int fail(const std::string& what) {
    log_line("baseline: " + what + " e=" + SDL_GetError());
    return EXIT_FAILURE;
}

GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

constexpr const char* vertex_source = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p - 0.5, 0.0, 1.0);
}
)";

constexpr const char* fragment_source = R"(#version 300 es
precision mediump float;
out vec4 out_color;
void main() { out_color = vec4(0.8, 0.6, 0.2, 1.0); }
)";

// The frame's rows, bottom row first as GL reads the default framebuffer; read before it is presented.
std::vector<unsigned char> read_frame(int width, int height) {
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    return rows;
}

}  // namespace

int main() {
    log_line("baseline: started");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init failed");
    log_line("baseline: event loop ready");

    // The client's default window size and framebuffer.
    SDL_Window* window = vandel::bench::create_srgb_gl_window("baseline", 984, 648,
                                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return fail("SDL_CreateWindow failed");
    log_line("baseline: window shown");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return fail("SDL_GL_CreateContext failed");
    SDL_GL_SetSwapInterval(1);
    log_line(std::string("baseline: context renderer=") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return fail("shader link failed");
    GLuint vertex_array = 0;
    glGenVertexArrays(1, &vertex_array);

    const char* screenshot = std::getenv("VANDEL_SCREENSHOT");
    bool first = true;
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
        }
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.086f, 0.086f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vertex_array);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // As the client's capture does: the pixels are read before presenting and written after.
        const bool capture = first && screenshot != nullptr && *screenshot != '\0';
        std::vector<unsigned char> rows;
        if (capture) rows = read_frame(width, height);
        SDL_GL_SwapWindow(window);
        if (first) log_line("baseline: first frame presented");
        if (capture) {
            // GL reads the bottom row first: a negative stride writes it last.
            const bool saved = vandel::bench::save_png(screenshot, rows, width, height, -width * 4);
            log_line(saved ? std::string("capture: frame saved path=") + screenshot : std::string("capture: save failed"));
        }
        first = false;
    }

    glDeleteVertexArrays(1, &vertex_array);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return EXIT_SUCCESS;
}
