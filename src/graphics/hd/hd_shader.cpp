#include "graphics/hd/hd_shader.hpp"

namespace kemu::graphics::hd {
namespace {

constexpr const char* kVertex = R"(#version 300 es
void main() {
    int i = gl_VertexID;
    vec2 u = vec2(float((i << 1) & 2), float(i & 2));
    gl_Position = vec4(u * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shared by both filters: parameters, exact clamped texel loads in stored (encoded) values, the output pixel's
// source texel and its position inside it. Rows are addressed as stored, top first, in source and target alike.
constexpr const char* kPrelude = R"(#version 300 es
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
)";

constexpr const char* kXbr = R"(
const vec3 kLuma = vec3(14.352, 28.176, 5.472);
const float kCoefficient = 2.0;
const float kEdgeBias = 0.1;

// Line inequations of the four corners (components: bottom-right, top-right, top-left, bottom-left).
const vec4 Ao = vec4( 1.0, -1.0, -1.0,  1.0);
const vec4 Bo = vec4( 1.0,  1.0, -1.0, -1.0);
const vec4 Co = vec4( 1.5,  0.5, -0.5,  0.5);
const vec4 Ax = vec4( 1.0, -1.0, -1.0,  1.0);
const vec4 Bx = vec4( 0.5,  2.0, -0.5, -2.0);
const vec4 Cx = vec4( 1.0,  1.0, -0.5,  0.0);
const vec4 Ay = vec4( 1.0, -1.0, -1.0,  1.0);
const vec4 By = vec4( 2.0,  0.5, -2.0, -0.5);
const vec4 Cy = vec4( 2.0,  0.0, -1.0,  0.5);

float luma(vec3 c) { return dot(c, kLuma); }
vec4 df(vec4 a, vec4 b) { return abs(a - b); }
float c_df(vec3 a, vec3 b) { vec3 d = abs(a - b); return d.r + d.g + d.b; }
bvec4 both(bvec4 a, bvec4 b) { return bvec4(a.x && b.x, a.y && b.y, a.z && b.z, a.w && b.w); }
vec4 weighted_distance(vec4 a, vec4 b, vec4 c, vec4 d, vec4 e, vec4 f, vec4 g, vec4 h) {
    return df(a, b) + df(a, c) + df(d, e) + df(d, f) + 4.0 * df(g, h);
}

void main() {
    vec2 fp = locate();
    //     A1 B1 C1
    //  A0 A  B  C  C4
    //  D0 D  E  F  F4
    //  G0 G  H  I  I4
    //     G5 H5 I5
    vec3 A1 = tx(-1, -2), B1 = tx(0, -2), C1 = tx(1, -2);
    vec3 A0 = tx(-2, -1), A = tx(-1, -1), B = tx(0, -1), C = tx(1, -1), C4 = tx(2, -1);
    vec3 D0 = tx(-2, 0), D = tx(-1, 0), E = tx(0, 0), F = tx(1, 0), F4 = tx(2, 0);
    vec3 G0 = tx(-2, 1), G = tx(-1, 1), H = tx(0, 1), I = tx(1, 1), I4 = tx(2, 1);
    vec3 G5 = tx(-1, 2), H5 = tx(0, 2), I5 = tx(1, 2);

    // Each component looks at one corner, its neighbourhood rotated into the bottom-right frame.
    vec4 b = vec4(luma(B), luma(D), luma(H), luma(F));
    vec4 c = vec4(luma(C), luma(A), luma(G), luma(I));
    vec4 e = vec4(luma(E));
    vec4 d = b.yzwx;
    vec4 f = b.wxyz;
    vec4 g = c.zwxy;
    vec4 h = b.zwxy;
    vec4 i = c.wxyz;
    vec4 i4 = vec4(luma(I4), luma(C1), luma(A0), luma(G5));
    vec4 i5 = vec4(luma(I5), luma(C4), luma(A1), luma(G0));
    vec4 h5 = vec4(luma(H5), luma(F4), luma(B1), luma(D0));
    vec4 f4 = h5.yzwx;

    vec4 fx = Ao * fp.y + Bo * fp.x;
    vec4 fx_left = Ax * fp.y + Bx * fp.x;
    vec4 fx_up = Ay * fp.y + By * fp.x;

    bvec4 lv1 = both(notEqual(e, f), notEqual(e, h));
    bvec4 lv2_left = both(notEqual(e, g), notEqual(d, g));
    bvec4 lv2_up = both(notEqual(e, c), notEqual(b, c));

    float inv = 1.0 / params.scale;
    vec4 delta = vec4(inv);
    vec4 delta_l = vec4(0.5, 1.0, 0.5, 1.0) * inv;
    vec4 delta_u = delta_l.yxwz;
    vec4 fx45 = clamp((fx + delta - Co) / (2.0 * delta), 0.0, 1.0);
    vec4 fx30 = clamp((fx_left + delta_l - Cx) / (2.0 * delta_l), 0.0, 1.0);
    vec4 fx60 = clamp((fx_up + delta_u - Cy) / (2.0 * delta_u), 0.0, 1.0);

    vec4 wd1 = weighted_distance(e, c, g, i, h5, f4, h, f);
    vec4 wd2 = weighted_distance(h, d, i5, f, i4, b, e, i);
    bvec4 edr = both(greaterThanEqual(wd2 - wd1, vec4(kEdgeBias)), lv1);
    bvec4 edr_left = both(both(lessThanEqual(kCoefficient * df(f, g), df(h, c)), lv2_left), edr);
    bvec4 edr_up = both(both(greaterThanEqual(df(f, g), kCoefficient * df(h, c)), lv2_up), edr);

    fx45 *= vec4(edr);
    fx30 *= vec4(edr_left);
    fx60 *= vec4(edr_up);

    bvec4 px = lessThanEqual(df(e, f), df(e, h));
    vec4 m = max(max(fx30, fx60), fx45);

    vec3 res1 = mix(E, mix(H, F, float(px.x)), m.x);
    res1 = mix(res1, mix(B, D, float(px.z)), m.z);
    vec3 res2 = mix(E, mix(F, B, float(px.y)), m.y);
    res2 = mix(res2, mix(D, H, float(px.w)), m.w);
    emit(c_df(E, res2) >= c_df(E, res1) ? res2 : res1);
}
)";

constexpr const char* kOmni = R"(
// The colour space of the comparison: Y = (r + g + b) / 4, U = (r - b) / 4, V = (2g - r - b) / 8.
bool is_different(vec3 a, vec3 b) {
    vec3 d = abs(vec3(0.25 * (a.r + a.g + a.b), 0.25 * (a.r - a.b), 0.125 * (2.0 * a.g - a.r - a.b)) -
                 vec3(0.25 * (b.r + b.g + b.b), 0.25 * (b.r - b.b), 0.125 * (2.0 * b.g - b.r - b.b)));
    return d.x > 0.018 || d.y > 0.002 || d.z > 0.005;
}

int g_pattern;
bool P(int mask, int value) { return (g_pattern & mask) == value; }

vec3 corner_blend(vec3 w0, vec3 w1, vec3 w3, vec2 p) {
    if (is_different(w0, w1) || is_different(w0, w3)) return mix(w1, w3, p.y - p.x + 0.5);
    return mix(mix(w1 * 0.375 + w0 * 0.25 + w3 * 0.375, w3, p.y * 2.0), w1, p.x * 2.0);
}

vec3 omni(vec2 p) {
    // Every quarter is computed as the top-left one: flip the neighbour direction on an axis past the middle.
    int ox = -1;
    int oy = -1;
    if (p.x > 0.5) { ox = 1; p.x = 1.0 - p.x; }
    if (p.y > 0.5) { oy = 1; p.y = 1.0 - p.y; }
    // In the flipped orientation: w0 w1 w2 / w3 w4 w5 / w6 w7 w8, w4 the centre.
    vec3 w0 = tx(ox, oy), w1 = tx(0, oy), w2 = tx(-ox, oy);
    vec3 w3 = tx(ox, 0), w4 = tx(0, 0), w5 = tx(-ox, 0);
    vec3 w6 = tx(ox, -oy), w7 = tx(0, -oy), w8 = tx(-ox, -oy);

    g_pattern = 0;
    if (is_different(w0, w4)) g_pattern |= 1;
    if (is_different(w1, w4)) g_pattern |= 2;
    if (is_different(w2, w4)) g_pattern |= 4;
    if (is_different(w3, w4)) g_pattern |= 8;
    if (is_different(w5, w4)) g_pattern |= 16;
    if (is_different(w6, w4)) g_pattern |= 32;
    if (is_different(w7, w4)) g_pattern |= 64;
    if (is_different(w8, w4)) g_pattern |= 128;

    float ps = length(vec2(1.0 / params.scale));
    float ps5 = ps * sqrt(5.0);

    if ((P(0xbf, 0x37) || P(0xdb, 0x13)) && is_different(w1, w5)) return mix(w4, w3, 0.5 - p.x);
    if ((P(0xdb, 0x49) || P(0xef, 0x6d)) && is_different(w7, w3)) return mix(w4, w1, 0.5 - p.y);
    if ((P(0x0b, 0x0b) || P(0xfe, 0x4a) || P(0xfe, 0x1a)) && is_different(w3, w1)) return w4;
    if ((P(0x6f, 0x2a) || P(0x5b, 0x0a) || P(0xbf, 0x3a) || P(0xdf, 0x5a) || P(0x9f, 0x8a) || P(0xcf, 0x8a) ||
         P(0xef, 0x4e) || P(0x3f, 0x0e) || P(0xfb, 0x5a) || P(0xbb, 0x8a) || P(0x7f, 0x5a) || P(0xaf, 0x8a) ||
         P(0xeb, 0x8a)) && is_different(w3, w1)) {
        return mix(w4, mix(w4, w0, 0.5 - p.x), 0.5 - p.y);
    }
    if (P(0x0b, 0x08)) return mix(mix(w0 * 0.375 + w1 * 0.25 + w4 * 0.375, w4 * 0.5 + w1 * 0.5, p.x * 2.0), w4, p.y * 2.0);
    if (P(0x0b, 0x02)) return mix(mix(w0 * 0.375 + w3 * 0.25 + w4 * 0.375, w4 * 0.5 + w3 * 0.5, p.y * 2.0), w4, p.x * 2.0);
    if (P(0x2f, 0x2f)) {
        float dist = length(p - vec2(0.5));
        if (dist < 0.5 - ps / 2.0) return w4;
        vec3 r = corner_blend(w0, w1, w3, p);
        if (dist > 0.5 + ps / 2.0) return r;
        return mix(w4, r, (dist - 0.5 + ps / 2.0) / ps);
    }
    if (P(0xbf, 0x37) || P(0xdb, 0x13)) {
        float dist = p.x - 2.0 * p.y;
        if (dist > ps5 / 2.0) return w1;
        vec3 r = mix(w3, w4, p.x + 0.5);
        if (dist < -ps5 / 2.0) return r;
        return mix(r, w1, (dist + ps5 / 2.0) / ps5);
    }
    if (P(0xdb, 0x49) || P(0xef, 0x6d)) {
        float dist = p.y - 2.0 * p.x;
        if (dist > ps5 / 2.0) return w3;
        vec3 r = mix(w1, w4, p.x + 0.5);
        if (dist < -ps5 / 2.0) return r;
        return mix(r, w3, (dist + ps5 / 2.0) / ps5);
    }
    if (P(0xbf, 0x8f) || P(0x7e, 0x0e)) {
        float dist = p.x + 2.0 * p.y;
        if (dist > 1.0 + ps5 / 2.0) return w4;
        vec3 r = corner_blend(w0, w1, w3, p);
        if (dist < 1.0 - ps5 / 2.0) return r;
        return mix(r, w4, (dist + ps5 / 2.0 - 1.0) / ps5);
    }
    if (P(0x7e, 0x2a) || P(0xef, 0xab)) {
        float dist = p.y + 2.0 * p.x;
        if (dist > 1.0 + ps5 / 2.0) return w4;
        vec3 r = corner_blend(w0, w1, w3, p);
        if (dist < 1.0 - ps5 / 2.0) return r;
        return mix(r, w4, (dist + ps5 / 2.0 - 1.0) / ps5);
    }
    if (P(0x1b, 0x03) || P(0x4f, 0x43) || P(0x8b, 0x83) || P(0x6b, 0x43)) return mix(w4, w3, 0.5 - p.x);
    if (P(0x4b, 0x09) || P(0x8b, 0x89) || P(0x1f, 0x19) || P(0x3b, 0x19)) return mix(w4, w1, 0.5 - p.y);
    if (P(0xfb, 0x6a) || P(0x6f, 0x6e) || P(0x3f, 0x3e) || P(0xfb, 0xfa) || P(0xdf, 0xde) || P(0xdf, 0x1e)) {
        return mix(w4, w0, (1.0 - p.x - p.y) / 2.0);
    }
    if (P(0x4f, 0x4b) || P(0x9f, 0x1b) || P(0x2f, 0x0b) || P(0xbe, 0x0a) || P(0xee, 0x0a) || P(0x7e, 0x0a) ||
        P(0xeb, 0x4b) || P(0x3b, 0x1b)) {
        float dist = p.x + p.y;
        if (dist > 0.5 + ps / 2.0) return w4;
        vec3 r = corner_blend(w0, w1, w3, p);
        if (dist < 0.5 - ps / 2.0) return r;
        return mix(r, w4, (dist + ps / 2.0 - 0.5) / ps);
    }
    if (P(0x0b, 0x01)) return mix(mix(w4, w3, 0.5 - p.x), mix(w1, (w1 + w3) / 2.0, 0.5 - p.x), 0.5 - p.y);
    if (P(0x0b, 0x00)) return mix(mix(w4, w3, 0.5 - p.x), mix(w1, w0, 0.5 - p.x), 0.5 - p.y);

    float dist = p.x + p.y;
    if (dist > 0.5 + ps / 2.0) return w4;

    // No rule decided: seven texels two steps out tell whether this is a diagonal worth smoothing.
    int pattern = g_pattern;
    if (is_different(tx(2 * ox, 2 * oy), w4)) pattern |= 1 << 8;
    if (is_different(tx(ox, 2 * oy), w4)) pattern |= 1 << 9;
    if (is_different(tx(0, 2 * oy), w4)) pattern |= 1 << 10;
    if (is_different(tx(-ox, 2 * oy), w4)) pattern |= 1 << 11;
    if (is_different(tx(2 * ox, oy), w4)) pattern |= 1 << 12;
    if (is_different(tx(2 * ox, 0), w4)) pattern |= 1 << 13;
    if (is_different(tx(2 * ox, -oy), w4)) pattern |= 1 << 14;
    int set = 0;
    for (int k = 0; k < 15; ++k) set += (pattern >> k) & 1;
    if (set <= 7) {
        vec3 r = mix(w1, w3, p.y - p.x + 0.5);
        if (dist < 0.5 - ps / 2.0) return r;
        return mix(r, w4, (dist + ps / 2.0 - 0.5) / ps);
    }
    return w4;
}

void main() {
    vec2 p = locate();
    emit(omni(p));
}
)";

}  // namespace

std::string hd_vertex_source() { return kVertex; }

std::string hd_fragment_source(HdMode mode) {
    switch (mode) {
        case HdMode::Xbr: return std::string(kPrelude) + kXbr;
        case HdMode::Omni: return std::string(kPrelude) + kOmni;
        case HdMode::Off: break;
    }
    return {};
}

}  // namespace kemu::graphics::hd
