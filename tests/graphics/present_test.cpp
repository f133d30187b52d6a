// The present pass: what reaches the window is exactly the frame's stored bytes, as it was when the pass
// decoded the frame and encoded it again in its shader.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/gpu/gl/gl_backend.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

// The present pass runs only for a frame drawn into a texture, which a linear window has.
class Present : public testing::RenderTest {
protected:
    Present() {
        encoding = platform::WindowEncoding::Linear;
        api = GraphicsApi::OpenGl;  // the present pass is GL's
    }
};

// The window's back buffer, rows top first like the frame's.
std::vector<std::uint8_t> window_pixels(int width, int height) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<std::uint8_t> top_first(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                    top_first.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    }
    return top_first;
}

GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The present pass as it was: the frame decoded on the fetch, then encoded to sRGB with pow().
void present_by_encoding(GLuint frame_texture, int width, int height) {
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)");
    const GLuint fs = compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision highp float;
uniform highp sampler2D u_texture;
out vec4 out_color;
vec3 encode(vec3 c) {
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}
void main() {
    ivec2 size = textureSize(u_texture, 0);
    ivec2 at = ivec2(int(gl_FragCoord.x), size.y - 1 - int(gl_FragCoord.y));
    at = clamp(at, ivec2(0), size - 1);
    vec4 c = texelFetch(u_texture, at, 0);
    out_color = vec4(encode(clamp(c.rgb, 0.0, 1.0)), c.a);
}
)");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLuint vertex_array = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glBindVertexArray(vertex_array);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    glDeleteVertexArrays(1, &vertex_array);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

TEST_F(Present, WindowShowsTheFramesBytesExactlyAsTheEncodingPassDid) {
    // 1024 pixels whose channels run through every byte value, several times and out of step.
    std::vector<std::uint8_t> sprite(32 * 32 * 4);
    for (std::size_t i = 0; i < 1024; ++i) {
        sprite[i * 4] = static_cast<std::uint8_t>(i);
        sprite[i * 4 + 1] = static_cast<std::uint8_t>(i * 3 + 1);
        sprite[i * 4 + 2] = static_cast<std::uint8_t>(i * 7 + 5);
        sprite[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(renderer->upload_sprite(1, sprite).has_value());
    renderer->show_sprite(1, {3, 5, 32, 32}, 1.0f);
    renderer->show_sprite(1, {40, 20, 32, 32}, 0.5f);  // blended: bytes the sprite does not hold
    render_frame();
    gpu::Device& device = renderer->device();
    ASSERT_FALSE(device.draws_into_window());
    auto frame_texture = device.acquire();
    ASSERT_TRUE(frame_texture.has_value());
    std::vector<std::uint8_t> presented;
    std::vector<std::uint8_t> encoded;
    device.call([&] {
        glFinish();
        presented = window_pixels(width, height);
        present_by_encoding(gpu::gl::texture_name(**frame_texture), width, height);
        encoded = window_pixels(width, height);
    });

    ASSERT_EQ(presented.size(), frame.size());
    for (std::size_t at = 0; at < frame.size(); at += 4) {
        // The window's alpha is not shown; the colour bytes must match.
        for (std::size_t c = 0; c < 3; ++c) {
            ASSERT_EQ(presented[at + c], frame[at + c]) << "presented pixel " << at / 4 << " channel " << c;
            ASSERT_EQ(encoded[at + c], frame[at + c]) << "encoded pixel " << at / 4 << " channel " << c;
        }
    }
}

}  // namespace
}  // namespace kemu::graphics
