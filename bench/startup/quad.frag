#version 300 es
// The bare programs' sprite shading: the texel times the vertex colour.
precision highp float;
uniform highp sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 out_color;
void main() { out_color = texture(u_texture, v_uv) * v_color; }
