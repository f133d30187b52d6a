#version 300 es
// The sprite shader's tint mode alone (sprite.frag): the texel times the colour. The painter draws with it a
// batch that holds nothing but tinted quads, most of a frame's pixels; a software rasteriser runs every branch
// of the full shader for every pixel whatever the mode.
precision highp float;
uniform highp sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
in float v_ink;
out vec4 out_color;
void main() {
    out_color = texture(u_texture, v_uv) * v_color;
}
