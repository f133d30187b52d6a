#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
uniform float u_clip_y;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    // Textures hold their top row first, so clip-space y is flipped (-1) on the way into one; the window
    // keeps it (1).
    gl_Position = vec4(a_position.x, a_position.y * u_clip_y, 0.0, 1.0);
}
