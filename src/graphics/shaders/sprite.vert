#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
// Text's coverage exponent, from the ink's colour: dark ink weighs as if blended in sRGB space (sprite.frag).
// Worked out per vertex: a software rasteriser runs every branch of the fragment stage for every pixel, and
// the colour is the same at each corner of a glyph's quad.
out float v_ink;
uniform float u_clip_y;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    float y = 0.2126 * a_color.r + 0.7152 * a_color.g + 0.0722 * a_color.b;
    v_ink = 1.0 + 1.2 * clamp(1.0 - 2.0 * pow(y, 1.0 / 2.2), 0.0, 1.0);
    // Textures hold their top row first, so clip-space y is flipped (-1) on the way into one; the window
    // keeps it (1).
    gl_Position = vec4(a_position.x, a_position.y * u_clip_y, 0.0, 1.0);
}
