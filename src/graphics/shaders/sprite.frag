#version 300 es
precision highp float;
uniform highp sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
in float v_ink;
out vec4 out_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    vec4 c = v_color;
    if (v_mode > 2.5) {
        // Text: lift the coverage of dark ink so that it weighs as if blended in sRGB space (the exponent
        // comes from the ink's colour, see sprite.vert).
        float a = 1.0 - pow(1.0 - t.a, v_ink);
        out_color = vec4(t.rgb * c.rgb, a * c.a);
    } else if (v_mode > 1.5) {
        // Aura: a round glow that ignores the texture.
        float d = 2.0 * distance(v_uv, vec2(0.5, 0.5));
        out_color = vec4(c.rgb, (1.0 - smoothstep(0.0, 1.0, d)) * c.a);
    } else if (v_mode > 0.5) {
        // Silhouette: a flat stamp of the sprite's shape.
        out_color = vec4(c.rgb, t.a * c.a);
    } else {
        out_color = t * c;
    }
}
