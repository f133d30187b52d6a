/*
 * Enlarges a picture on the CPU, one output pixel at a time. Each output pixel's centre is mapped
 * back to a source texel and a fractional position inside it, and both go to the filter chosen by
 * the mode. The filters read the surrounding texels, decide which edge crosses the centre texel,
 * and blend by where the position lies relative to that edge. Nothing is carried from one pixel to
 * the next.
 */
#include "graphics/support/hd_reference.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kemu::graphics::testing {
namespace {

struct V3 {
    float r = 0, g = 0, b = 0;
};
V3 operator+(V3 a, V3 b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
V3 operator*(V3 a, float k) { return {a.r * k, a.g * k, a.b * k}; }
V3 operator/(V3 a, float k) { return {a.r / k, a.g / k, a.b / k}; }
// GLSL mix: x * (1 - a) + y * a.
V3 mix(V3 x, V3 y, float a) { return x * (1.0f - a) + y * a; }

// Reads texels by offset from (tx, ty). Offsets past the border are clamped, so with a width of 4
// and tx = 3, get(2, 0) reads column 3 again. The picture must have at least one texel and outlive
// this object, which holds only a reference.
struct Source {
    const Picture& pic;
    int tx = 0, ty = 0;
    V3 get(int dx, int dy) const {
        const int x = std::clamp(tx + dx, 0, static_cast<int>(pic.width) - 1);
        const int y = std::clamp(ty + dy, 0, static_cast<int>(pic.height) - 1);
        const std::uint8_t* p = pic.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};

// ---- xBR level 2, corner rule A ----

using Quad = std::array<float, 4>;

// The weights add up to 48, so luma runs from 0 to 48 and the 0.1 edge threshold in xbr is on that
// scale.
float luma(V3 c) { return c.r * 14.352f + c.g * 28.176f + c.b * 5.472f; }

V3 xbr(const Source& s, float fpx, float fpy, float scale) {
    const V3 A1 = s.get(-1, -2), B1 = s.get(0, -2), C1 = s.get(1, -2);
    const V3 A0 = s.get(-2, -1), A = s.get(-1, -1), B = s.get(0, -1), C = s.get(1, -1), C4 = s.get(2, -1);
    const V3 D0 = s.get(-2, 0), D = s.get(-1, 0), E = s.get(0, 0), F = s.get(1, 0), F4 = s.get(2, 0);
    const V3 G0 = s.get(-2, 1), G = s.get(-1, 1), H = s.get(0, 1), I = s.get(1, 1), I4 = s.get(2, 1);
    const V3 G5 = s.get(-1, 2), H5 = s.get(0, 2), I5 = s.get(1, 2);

    // Slot k stands for one corner of E: 0 bottom right, 1 top right, 2 top left, 3 bottom left.
    // The swizzles rotate the neighbours so that one rule serves all four; f, for instance, holds
    // F, B, D, H and h holds H, F, B, D.
    const Quad b = {luma(B), luma(D), luma(H), luma(F)};
    const Quad c = {luma(C), luma(A), luma(G), luma(I)};
    const float e = luma(E);
    auto swz = [](const Quad& v, int a0, int a1, int a2, int a3) { return Quad{v[a0], v[a1], v[a2], v[a3]}; };
    const Quad d = swz(b, 1, 2, 3, 0), f = swz(b, 3, 0, 1, 2), g = swz(c, 2, 3, 0, 1), h = swz(b, 2, 3, 0, 1),
             i = swz(c, 3, 0, 1, 2);
    const Quad i4 = {luma(I4), luma(C1), luma(A0), luma(G5)};
    const Quad i5 = {luma(I5), luma(C4), luma(A1), luma(G0)};
    const Quad h5 = {luma(H5), luma(F4), luma(B1), luma(D0)};
    const Quad f4 = swz(h5, 1, 2, 3, 0);

    // Coefficients of three lines per corner. For the bottom right they are y + x = 1.5 at 45
    // degrees, y + 0.5x = 1 for a shallow edge and y + 2x = 2 for a steep one; the blend applies
    // beyond the line.
    constexpr Quad Ao = {1, -1, -1, 1}, Bo = {1, 1, -1, -1}, Co = {1.5f, 0.5f, -0.5f, 0.5f};
    constexpr Quad Ax = {1, -1, -1, 1}, Bx = {0.5f, 2, -0.5f, -2}, Cx = {1, 1, -0.5f, 0};
    constexpr Quad Ay = {1, -1, -1, 1}, By = {2, 0.5f, -2, -0.5f}, Cy = {2, 0, -1, 0.5f};
    const float inv = 1.0f / scale;
    const Quad dl = {0.5f * inv, 1.0f * inv, 0.5f * inv, 1.0f * inv};
    const Quad du = {dl[1], dl[0], dl[3], dl[2]};

    Quad m{};
    bool px[4];
    for (int k = 0; k < 4; ++k) {
        const float fx = Ao[k] * fpy + Bo[k] * fpx;
        const float fx_left = Ax[k] * fpy + Bx[k] * fpx;
        const float fx_up = Ay[k] * fpy + By[k] * fpx;
        const bool lv1 = e != f[k] && e != h[k];
        const bool lv2_left = e != g[k] && d[k] != g[k];
        const bool lv2_up = e != c[k] && b[k] != c[k];
        // A ramp centred on the line replaces a hard step. At scale 4, position (0.625, 0.875)
        // gives fx = 1.5 and weight 0.5, while (0.875, 0.875) gives 1.75 and weight 1.
        float fx45 = std::clamp((fx + inv - Co[k]) / (2.0f * inv), 0.0f, 1.0f);
        float fx30 = std::clamp((fx_left + dl[k] - Cx[k]) / (2.0f * dl[k]), 0.0f, 1.0f);
        float fx60 = std::clamp((fx_up + du[k] - Cy[k]) / (2.0f * du[k]), 0.0f, 1.0f);
        auto df = [](float p, float q) { return std::fabs(p - q); };
        // wd1 measures change along the H-F diagonal and wd2 along the E-I diagonal. An edge cuts
        // the corner when colours vary less along H-F, so wd2 must exceed wd1.
        const float wd1 = df(e, c[k]) + df(e, g[k]) + df(i[k], h5[k]) + df(i[k], f4[k]) + 4.0f * df(h[k], f[k]);
        const float wd2 = df(h[k], d[k]) + df(h[k], i5[k]) + df(f[k], i4[k]) + df(f[k], b[k]) + 4.0f * df(e, i[k]);
        const bool edr = wd2 - wd1 >= 0.1f && lv1;
        const bool edr_left = 2.0f * df(f[k], g[k]) <= df(h[k], c[k]) && lv2_left && edr;
        const bool edr_up = df(f[k], g[k]) >= 2.0f * df(h[k], c[k]) && lv2_up && edr;
        fx45 *= edr ? 1.0f : 0.0f;
        fx30 *= edr_left ? 1.0f : 0.0f;
        fx60 *= edr_up ? 1.0f : 0.0f;
        px[k] = df(e, f[k]) <= df(e, h[k]);
        m[k] = std::max(std::max(fx30, fx60), fx45);
    }
    // Opposite corners are blended together, 0 with 2 and 1 with 3. The result further from E
    // wins, and a tie goes to res2.
    V3 res1 = mix(E, px[0] ? F : H, m[0]);
    res1 = mix(res1, px[2] ? D : B, m[2]);
    V3 res2 = mix(E, px[1] ? B : F, m[1]);
    res2 = mix(res2, px[3] ? H : D, m[3]);
    auto c_df = [](V3 p, V3 q) { return std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b); };
    return c_df(E, res2) >= c_df(E, res1) ? res2 : res1;
}

// ---- OmniScale ----

bool is_different(V3 a, V3 b) {
    // Compares brightness and two colour differences, and exceeding one limit is enough. Greys 6
    // levels apart give dy of about 0.0176 and count as alike; 7 levels give about 0.0206 and
    // count as different.
    const float dy = std::fabs(0.25f * (a.r + a.g + a.b) - 0.25f * (b.r + b.g + b.b));
    const float du = std::fabs(0.25f * (a.r - a.b) - 0.25f * (b.r - b.b));
    const float dv = std::fabs(0.125f * (2.0f * a.g - a.r - a.b) - 0.125f * (2.0f * b.g - b.r - b.b));
    return dy > 0.018f || du > 0.002f || dv > 0.005f;
}

// Needs px and py within 0 to 0.5, which keeps the weights within 0 to 1. If the corner w0 stands
// out, w1 and w3 are mixed across the diagonal, equally where px = py.
V3 corner_blend(V3 w0, V3 w1, V3 w3, float px, float py) {
    if (is_different(w0, w1) || is_different(w0, w3)) return mix(w1, w3, py - px + 0.5f);
    return mix(mix(w1 * 0.375f + w0 * 0.25f + w3 * 0.375f, w3, py * 2.0f), w1, px * 2.0f);
}

V3 omni(const Source& s, float px, float py, float scale) {
    // Folds the texel onto one quadrant so the rules below are written once. A px of 0.875 becomes
    // 0.125 with ox = 1, and w0 is then the diagonal neighbour at the nearest corner.
    int ox = -1, oy = -1;
    if (px > 0.5f) {
        ox = 1;
        px = 1.0f - px;
    }
    if (py > 0.5f) {
        oy = 1;
        py = 1.0f - py;
    }
    const V3 w0 = s.get(ox, oy), w1 = s.get(0, oy), w2 = s.get(-ox, oy);
    const V3 w3 = s.get(ox, 0), w4 = s.get(0, 0), w5 = s.get(-ox, 0);
    const V3 w6 = s.get(ox, -oy), w7 = s.get(0, -oy), w8 = s.get(-ox, -oy);
    // Bit k is set when ring[k] differs from the centre. The ring leaves out w4, so bits 4 to 7
    // are w5 to w8, and mask 0x0b picks the three texels nearest the corner: w0, w1 and w3.
    int pattern = 0;
    const V3 ring[8] = {w0, w1, w2, w3, w5, w6, w7, w8};
    for (int k = 0; k < 8; ++k) {
        if (is_different(ring[k], w4)) pattern |= 1 << k;
    }
    auto P = [&](int mask, int value) { return (pattern & mask) == value; };
    // ps is the diagonal of an output pixel in texel units, about 0.354 at scale 4. The factor for
    // ps5 is there because px - 2py changes sqrt(5) times as fast as true distance.
    const float ps = std::sqrt(2.0f * (1.0f / scale) * (1.0f / scale));
    const float ps5 = ps * std::sqrt(5.0f);

    // The first matching rule returns, so order matters: the same patterns are tested again
    // further down, and get there only when w1 and w5 are alike.
    if ((P(0xbf, 0x37) || P(0xdb, 0x13)) && is_different(w1, w5)) return mix(w4, w3, 0.5f - px);
    if ((P(0xdb, 0x49) || P(0xef, 0x6d)) && is_different(w7, w3)) return mix(w4, w1, 0.5f - py);
    if ((P(0x0b, 0x0b) || P(0xfe, 0x4a) || P(0xfe, 0x1a)) && is_different(w3, w1)) return w4;
    if ((P(0x6f, 0x2a) || P(0x5b, 0x0a) || P(0xbf, 0x3a) || P(0xdf, 0x5a) || P(0x9f, 0x8a) || P(0xcf, 0x8a) ||
         P(0xef, 0x4e) || P(0x3f, 0x0e) || P(0xfb, 0x5a) || P(0xbb, 0x8a) || P(0x7f, 0x5a) || P(0xaf, 0x8a) ||
         P(0xeb, 0x8a)) &&
        is_different(w3, w1)) {
        return mix(w4, mix(w4, w0, 0.5f - px), 0.5f - py);
    }
    if (P(0x0b, 0x08)) {
        return mix(mix(w0 * 0.375f + w1 * 0.25f + w4 * 0.375f, w4 * 0.5f + w1 * 0.5f, px * 2.0f), w4, py * 2.0f);
    }
    if (P(0x0b, 0x02)) {
        return mix(mix(w0 * 0.375f + w3 * 0.25f + w4 * 0.375f, w4 * 0.5f + w3 * 0.5f, py * 2.0f), w4, px * 2.0f);
    }
    // Rounds the corner with a circle of radius 0.5 about the texel's centre. At scale 4, px = py
    // = 0.125 is about 0.530 away, inside the smoothing band, and takes about 0.59 of the corner
    // colour.
    if (P(0x2f, 0x2f)) {
        const float dist = std::sqrt((px - 0.5f) * (px - 0.5f) + (py - 0.5f) * (py - 0.5f));
        if (dist < 0.5f - ps / 2.0f) return w4;
        const V3 r = corner_blend(w0, w1, w3, px, py);
        if (dist > 0.5f + ps / 2.0f) return r;
        return mix(w4, r, (dist - 0.5f + ps / 2.0f) / ps);
    }
    if (P(0xbf, 0x37) || P(0xdb, 0x13)) {
        const float dist = px - 2.0f * py;
        if (dist > ps5 / 2.0f) return w1;
        const V3 r = mix(w3, w4, px + 0.5f);
        if (dist < -ps5 / 2.0f) return r;
        return mix(r, w1, (dist + ps5 / 2.0f) / ps5);
    }
    if (P(0xdb, 0x49) || P(0xef, 0x6d)) {
        const float dist = py - 2.0f * px;
        if (dist > ps5 / 2.0f) return w3;
        const V3 r = mix(w1, w4, px + 0.5f);
        if (dist < -ps5 / 2.0f) return r;
        return mix(r, w3, (dist + ps5 / 2.0f) / ps5);
    }
    if (P(0xbf, 0x8f) || P(0x7e, 0x0e)) {
        const float dist = px + 2.0f * py;
        if (dist > 1.0f + ps5 / 2.0f) return w4;
        const V3 r = corner_blend(w0, w1, w3, px, py);
        if (dist < 1.0f - ps5 / 2.0f) return r;
        return mix(r, w4, (dist + ps5 / 2.0f - 1.0f) / ps5);
    }
    if (P(0x7e, 0x2a) || P(0xef, 0xab)) {
        const float dist = py + 2.0f * px;
        if (dist > 1.0f + ps5 / 2.0f) return w4;
        const V3 r = corner_blend(w0, w1, w3, px, py);
        if (dist < 1.0f - ps5 / 2.0f) return r;
        return mix(r, w4, (dist + ps5 / 2.0f - 1.0f) / ps5);
    }
    if (P(0x1b, 0x03) || P(0x4f, 0x43) || P(0x8b, 0x83) || P(0x6b, 0x43)) return mix(w4, w3, 0.5f - px);
    if (P(0x4b, 0x09) || P(0x8b, 0x89) || P(0x1f, 0x19) || P(0x3b, 0x19)) return mix(w4, w1, 0.5f - py);
    if (P(0xfb, 0x6a) || P(0x6f, 0x6e) || P(0x3f, 0x3e) || P(0xfb, 0xfa) || P(0xdf, 0xde) || P(0xdf, 0x1e)) {
        return mix(w4, w0, (1.0f - px - py) / 2.0f);
    }
    if (P(0x4f, 0x4b) || P(0x9f, 0x1b) || P(0x2f, 0x0b) || P(0xbe, 0x0a) || P(0xee, 0x0a) || P(0x7e, 0x0a) ||
        P(0xeb, 0x4b) || P(0x3b, 0x1b)) {
        const float dist = px + py;
        if (dist > 0.5f + ps / 2.0f) return w4;
        const V3 r = corner_blend(w0, w1, w3, px, py);
        if (dist < 0.5f - ps / 2.0f) return r;
        return mix(r, w4, (dist + ps / 2.0f - 0.5f) / ps);
    }
    if (P(0x0b, 0x01)) return mix(mix(w4, w3, 0.5f - px), mix(w1, (w1 + w3) / 2.0f, 0.5f - px), 0.5f - py);
    if (P(0x0b, 0x00)) return mix(mix(w4, w3, 0.5f - px), mix(w1, w0, 0.5f - px), 0.5f - py);

    // No pattern decided, so seven texels beyond the corner are counted too. The corner is cut at
    // 45 degrees only if at most 7 of the 15 neighbours differ; otherwise the centre colour stays.
    const float dist = px + py;
    if (dist > 0.5f + ps / 2.0f) return w4;
    const V3 far[7] = {s.get(2 * ox, 2 * oy), s.get(ox, 2 * oy), s.get(0, 2 * oy), s.get(-ox, 2 * oy),
                       s.get(2 * ox, oy),     s.get(2 * ox, 0),  s.get(2 * ox, -oy)};
    for (int k = 0; k < 7; ++k) {
        if (is_different(far[k], w4)) pattern |= 1 << (8 + k);
    }
    if (__builtin_popcount(static_cast<unsigned>(pattern)) <= 7) {
        const V3 r = mix(w1, w3, py - px + 0.5f);
        if (dist < 0.5f - ps / 2.0f) return r;
        return mix(r, w4, (dist + ps / 2.0f - 0.5f) / ps);
    }
    return w4;
}

// Clamping before rounding keeps the cast in range; 0.5 becomes 128.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Picture upscale_reference(const Picture& source, std::uint32_t scale, hd::HdMode mode) {
    Picture out{source.width * scale, source.height * scale, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const float s = static_cast<float>(scale);
    for (std::uint32_t y = 0; y < out.height; ++y) {
        for (std::uint32_t x = 0; x < out.width; ++x) {
            // Samples at the pixel's centre: at scale 2, x = 3 gives 1.75, which is texel 1 at
            // position 0.75.
            const float fx = (static_cast<float>(x) + 0.5f) / s;
            const float fy = (static_cast<float>(y) + 0.5f) / s;
            Source src{source, static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy))};
            const float px = fx - std::floor(fx), py = fy - std::floor(fy);
            V3 c;
            switch (mode) {
                case hd::HdMode::Xbr: c = xbr(src, px, py, s); break;
                case hd::HdMode::Omni: c = omni(src, px, py, s); break;
                case hd::HdMode::Off: c = src.get(0, 0); break;
            }
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
            o[0] = to_byte(c.r);
            o[1] = to_byte(c.g);
            o[2] = to_byte(c.b);
            // The filters work on colour alone, so their output is opaque; Off keeps the source
            // alpha.
            o[3] = mode == hd::HdMode::Off ? src.pic.at(static_cast<std::uint32_t>(src.tx),
                                                         static_cast<std::uint32_t>(src.ty))[3]
                                           : 255;
        }
    }
    return out;
}

}  // namespace kemu::graphics::testing
