#version 300 es
precision highp float;
precision highp int;
uniform highp sampler2D u_texture;
layout(std140) uniform Params {
    float scale;
    float pad0;
    float pad1;
    float pad2;
} params;
uniform bool u_source_srgb;
uniform bool u_target_srgb;
out vec4 out_color;

ivec2 g_size;
ivec2 g_texel;

vec3 srgb_encode(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, c * 12.92, vec3(lessThanEqual(c, vec3(0.0031308))));
}

vec3 srgb_decode(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(pow((c + 0.055) / 1.055, vec3(2.4)), c / 12.92, vec3(lessThanEqual(c, vec3(0.04045))));
}

// The texel at offset (dx, dy) from the current one, the border repeating outwards.
vec3 tx(int dx, int dy) {
    ivec2 at = clamp(g_texel + ivec2(dx, dy), ivec2(0), g_size - 1);
    vec3 c = texelFetch(u_texture, at, 0).rgb;
    return u_source_srgb ? srgb_encode(c) : c;
}

// Sets up the texel lookups; returns the position inside the texel, 0..1 on each axis.
vec2 locate() {
    g_size = textureSize(u_texture, 0);
    vec2 p = gl_FragCoord.xy / params.scale;
    g_texel = ivec2(floor(p));
    return fract(p);
}

void emit(vec3 c) {
    out_color = vec4(u_target_srgb ? srgb_decode(c) : c, 1.0);
}
