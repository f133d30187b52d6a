#version 300 es
// The bare programs' quads (fps_baseline on GL ES, vulkan_baseline): the client's vertex layout, its plain sprite
// shading. Made at build time into the GL text and the SPIR-V (cmake/EmbedShader.cmake).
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
