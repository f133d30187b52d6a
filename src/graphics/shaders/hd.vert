#version 300 es
void main() {
    int i = gl_VertexID;
    vec2 u = vec2(float((i << 1) & 2), float(i & 2));
    gl_Position = vec4(u * 2.0 - 1.0, 0.0, 1.0);
}
