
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
