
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
