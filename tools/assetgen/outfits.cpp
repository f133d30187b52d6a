// Outfits: people whose clothes take four colours through a colour mask (layer 1), with two addon rows,
// and creatures drawn in their own colours. Pattern x is the direction (north, east, south, west) and
// phase 0 stands still while phases 1 and 2 are the two walking steps.

#include <cmath>

#include "assetgen/ids.hpp"
#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace flag = kemu::dat::flag;

namespace {

// These values are compared directly with the frame's pattern x (f.x), so their numbers are the
// column layout itself. Reordering them would put figures in the wrong direction.
enum Dir { North = 0, East = 1, South = 2, West = 3 };

// Mask colours: the reader tints yellow as head, red as body, green as legs and blue as feet.
constexpr Rgb mask_head{255, 255, 0}, mask_body{255, 0, 0}, mask_legs{0, 255, 0}, mask_feet{0, 0, 255};

// Bald is the one kind for which head() draws nothing beyond the face, so a bald figure has no
// head colour in its mask.
enum class Head { Hair, Hood, PointedHat, Helmet, BrimHat, Bandana, LongHair, Bald };
// Vest and Fur leave the arms bare: body() draws them in the skin colour and leaves them out of
// the mask.
enum class Body { Tunic, Robe, Armor, Coat, Vest, Fur };
// Cape is the only extra that also draws in the mask, so it takes the body's palette colour. The
// others keep their fixed colours whatever the wearer chooses.
enum class Extra { None, Feather, Plume, Staff, Cape, Sword, Bow, Horns, Shield };

// The colours a humanoid is drawn with. For a coloured outfit the four parts are light greys that the
// palette colour multiplies; for creatures they are the creature's own colours.
struct Look {
    Rgb skin = colors::skin;
    Rgb head{230, 230, 230}, body{230, 230, 230}, legs{230, 230, 230}, feet{230, 230, 230};
    Rgb eyes = colors::black;
    Head head_kind = Head::Hair;
    Body body_kind = Body::Tunic;
    // Applied by the coordinate helpers of Figure and, separately, inside head(), which works in
    // pixels. A new detail has to go through one of these two ways to grow with the figure.
    float scale = 1.0f;
};

// Draws with the part colours, or, when `mask` is set, with the flat mask colours (skin and eyes left out).
class Figure {
public:
    // The image and the look are kept as references, so both must outlive the Figure. The painters
    // below build one per frame, use it and drop it before they return.
    Figure(Image& img, const Look& look, bool mask, int dir, int phase)
        : m_img(img), m_look(look), m_mask(mask), m_dir(dir), m_phase(phase) {}

    // Later parts paint over earlier ones. A coat reaching down to row 26 has to cover legs that
    // start at row 23, and long hair has to fall over a body that starts at row 14.
    void draw() {
        legs();
        body();
        head();
    }

    // Nothing here reads the phase, so an extra keeps its place while legs and arms swing.
    // Positions are in the same unscaled units as the body and go through x(), y(), w() and h().
    void extra(Extra e) {
        // In the mask the trim is the flat body colour. In the colour layer it is the body at 0.8,
        // so the default 230 becomes 184 and the cape stays distinct from the garment.
        const Rgb trim = m_mask ? mask_body : m_look.body.scaled(0.8f);
        const bool side = m_dir == East || m_dir == West;
        // Mirrors side views about x 16: a staff at 16 + 5 stands at 21 facing east and at 11
        // facing west.
        const int facing = m_dir == West ? -1 : 1;
        switch (e) {
            case Extra::None: break;
            case Extra::Feather:
                // In side views the tip trails behind the head, at x 11 facing east and 23 facing
                // west. At scale 1 it ends at row -2, so this relies on line() leaving out pixels
                // beyond the image.
                if (!m_mask) m_img.line(x(17), y(3), x(side ? 17 - 6 * facing : 22), y(-2), 1.5f, Rgb{230, 60, 60});
                break;
            case Extra::Plume:
                if (!m_mask) m_img.ellipse(x(16), y(1), 2, 4, Rgb{220, 40, 40});
                break;
            case Extra::Horns:
                if (!m_mask) m_img.triangle(x(11), y(6), x(13), y(5), x(9), y(0), colors::white), m_img.triangle(x(21), y(6), x(19), y(5), x(23), y(0), colors::white);
                break;
            case Extra::Staff:
                if (!m_mask) {
                    // Seen from behind, the staff changes sides, 23 from the front and 9 from the
                    // back, because it stays in the same hand.
                    const int sx = side ? 16 + 5 * facing : (m_dir == North ? 9 : 23);
                    m_img.line(x(sx), y(4), x(sx), y(29), 1.5f, colors::wood);
                    paint_ball(m_img, static_cast<float>(x(sx)), static_cast<float>(y(3)), 2.2f, Rgb{90, 200, 250});
                }
                break;
            case Extra::Cape:
                // An addon is painted over the finished outfit, so a cape drawn from the front
                // would hide the chest. From behind it covers the back, and from the side it is a
                // strip 4 wide on the trailing edge.
                if (m_dir == South) break;
                if (m_dir == North) m_img.rect(x(10), y(14), w(12), h(13), trim);
                else m_img.rect(x(m_dir == East ? 10 : 18), y(14), w(4), h(12), trim);
                break;
            case Extra::Sword:
                if (!m_mask) {
                    const int sx = side ? 16 + 6 * facing : (m_dir == North ? 10 : 23);
                    m_img.line(x(sx), y(12), x(sx), y(27), 1.5f, colors::silver);
                    // The guard is centred on the blade by starting 2 pixels left of it with a
                    // width of 5. Its position follows the scale but its size does not.
                    m_img.rect(x(sx) - 2, y(21), 5, 1, colors::gold);
                }
                break;
            case Extra::Bow:
                // The integer k / 2 moves one column for every two rows, giving a steep slanted
                // line from (13, 12) to (18, 23). It is left out from the front, where the body
                // would be in the way.
                if (!m_mask && m_dir != South)
                    for (int k = 0; k < 12; ++k) m_img.set(x(13 + k / 2), y(12 + k), colors::wood);
                break;
            case Extra::Shield:
                if (!m_mask && m_dir != North) {
                    // The side positions mirror each other: 5 wide from 19 covers 19 to 23 facing
                    // east, and from 9 covers 9 to 13 facing west. The back view has no shield.
                    const int sx = m_dir == South ? 8 : (m_dir == East ? 19 : 9);
                    m_img.rect(x(sx), y(15), w(5), h(7), Rgb{40, 70, 160});
                    m_img.rect(x(sx) + 2, y(15), 1, h(7), colors::gold);
                }
                break;
        }
    }

private:
    // Figures of other sizes scale about the bottom centre, where the creature stands.
    int x(float v) const { return static_cast<int>(std::lround(16 + (v - 16) * m_look.scale)); }
    // Row 31 is the fixed point, so a larger figure grows upwards and keeps its footing. At scale
    // 1.15 the shoulder row 14 becomes 31 - 17 * 1.15 = 11.45, which rounds to 11.
    int y(float v) const { return static_cast<int>(std::lround(31 - (31 - v) * m_look.scale)); }
    // The minimum of 1 keeps thin details such as a belt from vanishing on a small figure: 1 at
    // scale 0.4 rounds to 0 and is raised to 1.
    int w(float v) const { return std::max(1, static_cast<int>(std::lround(v * m_look.scale))); }
    int h(float v) const { return w(v); }

    // The shade is ignored in the mask, so the light and dark sides of a part share one flat
    // colour. The shading then comes from the colour layer alone.
    Rgb part(Rgb base, Rgb mask_color, float shade = 1.0f) const { return m_mask ? mask_color : base.scaled(shade); }
    // Takes finished pixel values, so callers convert with x(), y(), w() and h() first. Leaving
    // skin out of the mask keeps the palette colours off the hands.
    void skin_rect(int x0, int y0, int ww, int hh) {
        if (!m_mask) m_img.rect(x0, y0, ww, hh, m_look.skin);
    }

    // The sign tells the two walking steps apart: 1 for phase 1, -1 for phase 2, and 0 for
    // standing. Legs and arms multiply their swing by it.
    int stride() const { return m_phase == 0 ? 0 : (m_phase == 1 ? 1 : -1); }

    void legs() {
        const Rgb legs = part(m_look.legs, mask_legs), legs_dark = part(m_look.legs, mask_legs, 0.8f);
        const Rgb feet = part(m_look.feet, mask_feet);
        const int s = stride();
        // A robe hides the legs, so only the feet are drawn, on the rows just below its hem. Both
        // steps move them one pixel outwards, from 12 and 17 to 11 and 18, so the feet look the
        // same in phases 1 and 2.
        if (m_look.body_kind == Body::Robe) {
            m_img.rect(x(12 - (s != 0)), y(28), w(3), h(2), feet);
            m_img.rect(x(17 + (s != 0)), y(28), w(3), h(2), feet);
            return;
        }
        if (m_dir == North || m_dir == South) {
            // Seen from the front or back a step lifts one leg: it looks shorter.
            const int left_lift = s > 0 ? 2 : 0, right_lift = s < 0 ? 2 : 0;
            // The foot moves up by what the leg loses, so the two stay joined: in phase 1 the left
            // leg covers rows 23 to 25 and its foot starts at 26 instead of 28.
            m_img.rect(x(12), y(23), w(3), h(5 - left_lift), legs), m_img.rect(x(12), y(28 - left_lift), w(3), h(2), feet);
            m_img.rect(x(17), y(23), w(3), h(5 - right_lift), legs_dark), m_img.rect(x(17), y(28 - right_lift), w(3), h(2), feet);
        } else {
            const int f = m_dir == East ? 1 : -1;
            // Facing east, phase 1 puts the bright leg at 19 and the dark one at 13, and phase 2
            // swaps the places. Standing, both are at 16, and the dark leg is drawn first so the
            // bright one covers it.
            const int front = 16 + 3 * s * f, back = 16 - 3 * s * f;
            m_img.line(static_cast<float>(x(16)), static_cast<float>(y(23)), static_cast<float>(x(static_cast<float>(back))), static_cast<float>(y(28)), 2.5f * m_look.scale, legs_dark);
            m_img.line(static_cast<float>(x(16)), static_cast<float>(y(23)), static_cast<float>(x(static_cast<float>(front))), static_cast<float>(y(28)), 2.5f * m_look.scale, legs);
            m_img.rect(x(static_cast<float>(back - 1)), y(28), w(3), h(2), feet);
            // The near foot is pushed one pixel in the walking direction. Standing and facing
            // east, the feet cover 15 to 17 and 16 to 18, which shows a toe pointing forward.
            m_img.rect(x(static_cast<float>(front - 1 + f)), y(28), w(3), h(2), feet);
        }
    }

    void body() {
        const Rgb body = part(m_look.body, mask_body), dark = part(m_look.body, mask_body, 0.75f);
        const bool side = m_dir == East || m_dir == West;
        const int s = stride();
        // The body is narrower from the side: columns 13 to 19 against 11 to 20 from the front or
        // back.
        const int x0 = side ? 13 : 11, bw = side ? 7 : 10;
        // First row below the garment. The default 23 is where legs() starts the legs, and a
        // robe's 28 is where it places the feet, so these numbers must change together with those
        // in legs().
        int bottom = 23;
        switch (m_look.body_kind) {
            case Body::Robe: bottom = 28; break;
            case Body::Coat: bottom = 26; break;
            default: break;
        }
        m_img.rect(x(static_cast<float>(x0)), y(14), w(static_cast<float>(bw)), h(static_cast<float>(bottom - 14)), body);
        // The hem flares by one pixel on each side over the last four rows, 24 to 27, and stops
        // short of the feet on row 28.
        if (m_look.body_kind == Body::Robe) m_img.rect(x(static_cast<float>(x0 - 1)), y(24), w(static_cast<float>(bw + 2)), h(4), body);
        if (m_look.body_kind == Body::Armor) m_img.rect(x(static_cast<float>(x0)), y(18), w(static_cast<float>(bw)), h(1), dark);
        // A ragged hem: every second pixel of row 23 hangs below the fur, at 12, 14, 16 and 18
        // from the front. It lies on top of the legs, which are already drawn.
        if (m_look.body_kind == Body::Fur)
            for (int k = 0; k < 4; ++k) m_img.set(x(static_cast<float>(x0 + 1 + k * 2)), y(static_cast<float>(bottom)), dark);
        if (m_look.body_kind == Body::Tunic || m_look.body_kind == Body::Coat) m_img.rect(x(static_cast<float>(x0)), y(21), w(static_cast<float>(bw)), h(1), dark);
        // Arms swing against the legs.
        const bool bare = m_look.body_kind == Body::Vest || m_look.body_kind == Body::Fur;
        // Sleeves use the darker body shade so they stand out from the chest. Bare arms take the
        // skin colour, and the two tests on bare and m_mask below keep them out of the mask.
        const Rgb arm = bare && !m_mask ? m_look.skin : dark;
        if (!side) {
            // The arms move one row in opposite directions, with the sign turned for the back
            // view. In phase 1 the left arm starts at row 14 and the right at 16 facing south, and
            // the other way round facing north.
            const int l = m_dir == South ? s : -s;
            if (!(bare && m_mask)) m_img.rect(x(8), y(static_cast<float>(15 - l)), w(3), h(7), arm), m_img.rect(x(21), y(static_cast<float>(15 + l)), w(3), h(7), arm);
            // An arm is 7 rows long from 15 - l, so the hand at 22 - l always joins its end.
            skin_rect(x(8), y(static_cast<float>(22 - l)), w(3), h(2));
            skin_rect(x(21), y(static_cast<float>(22 + l)), w(3), h(2));
            if (m_look.body_kind == Body::Armor) {
                // Shoulder plates are drawn after the arms so they cover the arm tops. Only the
                // front and back views have them.
                m_img.rect(x(7), y(14), w(5), h(3), part(m_look.body, mask_body, 1.15f));
                m_img.rect(x(20), y(14), w(5), h(3), part(m_look.body, mask_body, 1.15f));
            }
        } else {
            const int f = m_dir == East ? 1 : -1;
            // The same formula as the dark leg in legs(), so the arm swings with that leg and
            // against the bright one.
            const int hand_x = 16 - 3 * s * f;
            if (!(bare && m_mask)) m_img.line(static_cast<float>(x(16)), static_cast<float>(y(15)), static_cast<float>(x(static_cast<float>(hand_x))), static_cast<float>(y(21)), 2.5f * m_look.scale, arm);
            skin_rect(x(static_cast<float>(hand_x - 1)), y(21), w(2), h(2));
        }
    }

    void head() {
        const Rgb hair = part(m_look.head, mask_head), hair_dark = part(m_look.head, mask_head, 0.8f);
        // From here on the method works in pixels, so the scale has to be applied by hand to
        // offsets that should grow. The centre is already rounded by x() and y(), but the radius
        // stays fractional.
        const float cx = static_cast<float>(x(16)), cy = static_cast<float>(y(9)), r = 4.5f * m_look.scale;
        const bool side = m_dir == East || m_dir == West;
        const int f = m_dir == West ? -1 : 1;
        // The face goes down before the headgear, so each head kind decides how much of it remains
        // visible.
        if (!m_mask) m_img.disc(cx, cy, r, m_look.skin);
        if (!m_mask && m_dir != North) {
            if (side) {
                m_img.set(static_cast<int>(cx + 2 * f * m_look.scale), static_cast<int>(cy), m_look.eyes);
            } else {
                m_img.set(static_cast<int>(cx - 2 * m_look.scale), static_cast<int>(cy), m_look.eyes);
                // Below scale 1.2 the right eye is pulled in by one pixel, because the centre
                // column 16 is not the middle of an even width. At scale 1 the eyes are at 14 and
                // 17.
                m_img.set(static_cast<int>(cx + 2 * m_look.scale) - (m_look.scale < 1.2f ? 1 : 0), static_cast<int>(cy), m_look.eyes);
            }
        }
        const float top = cy - r;
        switch (m_look.head_kind) {
            case Head::Bald: break;
            case Head::Hair:
            case Head::LongHair:
                m_img.ellipse(cx, top + 2, r + 0.5f, 2.5f * m_look.scale, hair);
                // From behind no face shows, so the hair covers the whole disc.
                if (m_dir == North) m_img.disc(cx, cy, r, hair);
                // From the side, hair covers only the back half of the head: columns 11 to 15
                // facing east and 15 to 19 facing west at scale 1.
                if (side) m_img.rect(static_cast<int>(cx - (f > 0 ? r : 1)), static_cast<int>(top + 1), static_cast<int>(r) + 1, static_cast<int>(r), hair);
                if (m_look.head_kind == Head::LongHair) {
                    // From the front two strands, 2 pixels wide, hang beside the face and leave it
                    // open. In the other views one darker sheet falls from the middle of the head
                    // over the shoulders.
                    if (m_dir == South) m_img.rect(static_cast<int>(cx - r - 1), static_cast<int>(cy - 1), 2, static_cast<int>(r + 5), hair), m_img.rect(static_cast<int>(cx + r - 1), static_cast<int>(cy - 1), 2, static_cast<int>(r + 5), hair);
                    else m_img.rect(static_cast<int>(cx - r + (side ? -f * 2 : 0)), static_cast<int>(cy), static_cast<int>(2 * r), static_cast<int>(r + 5), hair_dark);
                }
                break;
            case Head::Hood:
                // The hood is painted as a full shape, and the face opening is then painted on top
                // of it.
                m_img.ellipse(cx, cy - 0.5f, r + 1.5f, r + 1.5f, hair);
                if (m_dir != North) m_img.ellipse(cx + (side ? 2 * f : 0), cy + 1, r - 1.5f, r - 1.5f, m_mask ? Rgb{} : m_look.skin);
                // Covers the same ellipse again with {1, 1, 1}, the marker that clear_dark_mask()
                // turns transparent. None of the four mask colours has this value, so a mask drawn
                // with a hood must go through that function afterwards.
                if (m_mask && m_dir != North) m_img.ellipse(cx + (side ? 2 * f : 0), cy + 1, r - 1.5f, r - 1.5f, Rgb{1, 1, 1});
                if (!m_mask && m_dir != North) {
                    // The hood has covered the eyes drawn earlier, so they are set again, one row
                    // lower to match the opening.
                    m_img.set(static_cast<int>(cx + (side ? 3 * f : -2)), static_cast<int>(cy + 1), m_look.eyes);
                    if (!side) m_img.set(static_cast<int>(cx + 1), static_cast<int>(cy + 1), m_look.eyes);
                }
                break;
            case Head::PointedHat:
                // The tip leans back by 3 pixels in side views, against the facing direction. At
                // scale 1 it lies at 4.5 - 7 = -2.5, above the top row of the image.
                m_img.triangle(cx - r - 2, top + 3, cx + r + 2, top + 3, cx + (side ? -3.0f * f : 0), top - 7 * m_look.scale, hair);
                // Drawn after the cone so the darker brim covers its base.
                m_img.rect(static_cast<int>(cx - r - 3), static_cast<int>(top + 2), static_cast<int>(2 * r + 6), 2, hair_dark);
                break;
            case Head::Helmet:
                m_img.ellipse(cx, cy - 0.5f, r + 1, r + 0.5f, hair);
                // The helmet has covered the face, so a black slit stands for the eyes. The mask
                // keeps the head colour there, which does no harm since tinting multiplies and
                // black stays black.
                if (m_dir != North) m_img.rect(static_cast<int>(cx - (side ? (f > 0 ? 0 : 3) : 3)), static_cast<int>(cy), side ? 4 : 7, 1, m_mask ? mask_head : colors::black);
                break;
            case Head::BrimHat:
                m_img.rect(static_cast<int>(cx - r), static_cast<int>(top - 3), static_cast<int>(2 * r), 5, hair);
                m_img.rect(static_cast<int>(cx - r - 3), static_cast<int>(top + 2), static_cast<int>(2 * r + 6), 2, hair_dark);
                break;
            case Head::Bandana:
                m_img.rect(static_cast<int>(cx - r), static_cast<int>(top + 1), static_cast<int>(2 * r), 3, hair);
                // The loose end hangs at the back of the head: it trails away from the face in
                // side views, falls straight down from behind and is hidden from the front.
                if (m_dir != South) m_img.line(cx - (side ? f * r : 0), top + 3, cx - (side ? f * (r + 4) : 0), top + 7, 1, hair_dark);
                break;
        }
    }

    Image& m_img;
    const Look& m_look;
    bool m_mask;
    int m_dir, m_phase;
};

// One row of the tables below. The id has to be the next free outfit id at the moment the row is
// reached, or the row is skipped.
struct Person {
    std::uint16_t id;
    const char* name;
    Head head;
    Body body;
    Extra addon1, addon2;
};

// A mask pixel left dark by the hood's face cut-out must not tint anything.
void clear_dark_mask(Image& img) {
    // Only the exact marker colour is cleared, so the flat mask colours stay as they are. It runs
    // on the mask layer alone.
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx)
            if (img.opaque(xx, yy) && img.at(xx, yy) == Rgb{1, 1, 1}) img.clear(xx, yy);
}

void add_person(Content& c, const Person& p) {
    // The dimensions give 2 * 4 * 3 * 3 = 72 frames for a person. The painter takes its own copy
    // of p, so it does not depend on the table row in the calling function.
    c.outfit(p.name, Dims{.layers = 2, .px = 4, .py = 3, .phases = 3}, [p](Image& img, const Frame& f) {
        Look look;
        look.head_kind = p.head, look.body_kind = p.body;
        const bool mask = f.layer == 1;
        Figure figure(img, look, mask, f.x, f.phase);
        // Row 0 is the outfit itself; rows 1 and 2 hold only their addon, drawn over row 0 by the client.
        if (f.y == 0) figure.draw();
        else figure.extra(f.y == 1 ? p.addon1 : p.addon2);
        // Only the colour layer gets an outline. In the mask it would add pixels that belong to
        // none of the four parts.
        if (!mask) img.outline(0.6f);
        else clear_dark_mask(img);
    });
}

void add_people(Content& c) {
    const Person people[] = {
        {ids::outfit_citizen, "citizen", Head::Hair, Body::Tunic, Extra::Feather, Extra::Cape},
        {ids::outfit_hunter, "hunter", Head::Hood, Body::Tunic, Extra::Feather, Extra::Bow},
        {ids::outfit_mage, "mage", Head::PointedHat, Body::Robe, Extra::Staff, Extra::Cape},
        {ids::outfit_knight, "knight", Head::Helmet, Body::Armor, Extra::Plume, Extra::Sword},
        {ids::outfit_noble, "noble", Head::BrimHat, Body::Coat, Extra::Feather, Extra::Cape},
        {ids::outfit_summoner, "summoner", Head::Hood, Body::Robe, Extra::Staff, Extra::Cape},
        {ids::outfit_warrior, "warrior", Head::Bandana, Body::Vest, Extra::Shield, Extra::Sword},
        {ids::outfit_barbarian, "barbarian", Head::LongHair, Body::Fur, Extra::Horns, Extra::Sword},
    };
    for (const auto& p : people) {
        // Keeps a picture from landing under another outfit's id constant. A skipped row adds
        // nothing.
        if (c.next_outfit_id() != p.id) continue;
        add_person(c, p);
        // A small run stops after the first person that is added.
        if (c.small()) return;
    }
}

// Player outfits added after the creatures, so the ids of everything before them stay.
void add_more_people(Content& c) {
    const Person people[] = {
        {ids::outfit_druid, "druid", Head::Hood, Body::Robe, Extra::Staff, Extra::Feather},
        {ids::outfit_pirate, "pirate", Head::Bandana, Body::Coat, Extra::Sword, Extra::Feather},
        {ids::outfit_monk, "monk", Head::Bald, Body::Robe, Extra::Staff, Extra::Cape},
        {ids::outfit_ranger, "ranger", Head::BrimHat, Body::Vest, Extra::Bow, Extra::Cape},
        {ids::outfit_paladin, "paladin", Head::Helmet, Body::Armor, Extra::Shield, Extra::Cape},
        {ids::outfit_merchant, "merchant", Head::BrimHat, Body::Coat, Extra::Feather, Extra::Cape},
        {ids::outfit_nomad, "nomad", Head::LongHair, Body::Tunic, Extra::Bow, Extra::Horns},
    };
    for (const auto& p : people) {
        // The same check as in add_people(), but here the ids also depend on how many creatures
        // were added before. One creature more or less and these rows no longer match.
        if (c.next_outfit_id() != p.id) continue;
        add_person(c, p);
    }
}

// Creatures: humanoids in their own colours, four-legged animals and a few shapes of their own.
void quadruped(Image& img, int dir, int phase, Rgb fur, float size, Rgb accent, int kind) {
    // The kind selects one feature drawn in the accent colour: 1 a tail, 2 antlers, 3 wool. With
    // 0, as for the bear, the accent is not used.
    const int s = phase == 0 ? 0 : (phase == 1 ? 1 : -1);
    // The body centre drops as the animal gets smaller: row 22 at size 1 and 25.6 at size 0.6. The
    // feet stay near row 30, so all sizes stand on the same ground.
    const float cx = 16, cy = 31 - 9 * size;
    const bool side = dir == East || dir == West;
    const int f = dir == West ? -1 : 1;
    const float body_l = 10 * size, body_h = 5 * size;
    if (side) {
        for (int leg = 0; leg < 2; ++leg) {
            const float lx = cx + (leg ? -body_l * 0.6f : body_l * 0.6f) * f;
            // The front and back foot move 2 pixels in opposite directions on a step, while the
            // upper ends stay under the body.
            img.line(lx, cy + 2, lx + 2.0f * s * (leg ? -1 : 1), 30, 1.6f * size, fur.scaled(0.75f));
        }
        img.ellipse(cx, cy, body_l, body_h, fur);
        img.ellipse(cx + body_l * f * 0.95f, cy - body_h * 0.6f, 4 * size, 3.5f * size, fur.scaled(1.05f));
        img.set(static_cast<int>(cx + (body_l + 2 * size) * f), static_cast<int>(cy - body_h * 0.8f), colors::black);
        if (kind == 1) img.line(cx - body_l * f, cy - 1, cx - (body_l + 6 * size) * f, cy + 3, 1, accent);  // tail
        if (kind == 2) img.line(cx + body_l * f * 0.9f, cy - body_h, cx + body_l * f * 0.7f, cy - body_h - 7 * size, 1.2f, accent);  // antlers
        // Wool comes after the body and covers nearly all of it, so the fur colour shows mainly on
        // legs and head.
        if (kind == 3) img.ellipse(cx, cy - 1, body_l * 0.9f, body_h * 1.1f, accent);  // wool
    } else {
        for (int leg = 0; leg < 4; ++leg) {
            const float lx = cx - 5 * size + leg * 3.3f * size;
            // Phase 1 lifts legs 1 and 3 and phase 2 legs 0 and 2, each by making the leg 2 pixels
            // shorter from below.
            const int lift = ((leg % 2) ? s : -s) > 0 ? 2 : 0;
            img.rect(static_cast<int>(lx), static_cast<int>(cy + 2), std::max(1, static_cast<int>(2 * size)), static_cast<int>(30 - cy - 2 - lift), fur.scaled(0.75f));
        }
        img.ellipse(cx, cy, body_h * 1.4f, body_l * 0.7f, fur);
        if (kind == 3) img.ellipse(cx, cy, body_h * 1.5f, body_l * 0.6f, accent);
        // Facing south the head sits low, in front of the body, and facing north it sits high. At
        // size 1 that is row 27.5 against 15.5.
        const float hy = dir == South ? cy + body_l * 0.55f : cy - body_l * 0.65f;
        img.ellipse(cx, hy, 4 * size, 3.5f * size, fur.scaled(1.05f));
        if (dir == South) img.set(static_cast<int>(cx - 2 * size), static_cast<int>(hy), colors::black), img.set(static_cast<int>(cx + 2 * size), static_cast<int>(hy), colors::black);
        if (kind == 2) img.line(cx - 2, hy - 3, cx - 5, hy - 9, 1.2f, accent), img.line(cx + 2, hy - 3, cx + 5, hy - 9, 1.2f, accent);
        if (kind == 1 && dir == North) img.line(cx, cy + body_l * 0.6f, cx, cy + body_l * 0.6f + 5, 1, accent);
    }
    // The outline belongs to this function, so the painters that call it do not add their own.
    img.outline(0.6f);
}

void add_creatures(Content& c) {
    const Dims walker{.px = 4, .phases = 3};
    // Humanoid creatures carry a colour mask like the players' outfits, so a server may dress them too.
    const auto humanoid = [&](const char* name, Look look, Extra extra) -> ThingDef& {
        // Look and extra are copied into the painter because the Look variables below live only in
        // short blocks. There is a single pattern row, so the extra is drawn into the same picture
        // as the figure.
        return c.outfit(name, Dims{.layers = 2, .px = 4, .phases = 3}, [look, extra](Image& img, const Frame& f) {
            const bool mask = f.layer == 1;
            Figure figure(img, look, mask, f.x, f.phase);
            figure.draw();
            figure.extra(extra);
            if (!mask) img.outline(0.6f);
            else clear_dark_mask(img);
        });
    };
    c.outfit("rat", walker, [](Image& img, const Frame& f) { quadruped(img, f.x, f.phase, Rgb{120, 110, 104}, 0.6f, Rgb{210, 160, 160}, 1); });
    c.outfit("wolf", walker, [](Image& img, const Frame& f) { quadruped(img, f.x, f.phase, Rgb{130, 126, 120}, 1.0f, Rgb{110, 106, 100}, 1); });
    c.outfit("spider", walker, [](Image& img, const Frame& f) {
        const float wiggle = f.phase == 0 ? 0 : (f.phase == 1 ? 1.5f : -1.5f);
        for (int k = 0; k < 4; ++k) {
            const float y = 16 + k * 3.0f;
            // The leg ends lie at rows 14, 17, 20 and 23 on both sides. Neighbouring legs wiggle
            // in opposite directions, and the right side mirrors the left with the sign turned.
            img.line(16, 20, 4, y - 2 + (k % 2 ? wiggle : -wiggle), 1, Rgb{40, 36, 34});
            img.line(16, 20, 28, y - 2 + (k % 2 ? -wiggle : wiggle), 1, Rgb{40, 36, 34});
        }
        img.ellipse(16, 22, 6, 5, Rgb{60, 50, 44});
        const float hy = f.x == North ? 27 : (f.x == South ? 16 : 20);
        const float hx = f.x == East ? 22 : (f.x == West ? 10 : 16);
        img.disc(hx, hy, 3, Rgb{70, 58, 50});
        if (f.x != North) img.set(static_cast<int>(hx) - 1, static_cast<int>(hy), Rgb{220, 30, 30}), img.set(static_cast<int>(hx) + 1, static_cast<int>(hy), Rgb{220, 30, 30});
        img.outline(0.6f);
    });
    {
        Look bones;
        bones.skin = Rgb{230, 226, 210}, bones.head = bones.skin, bones.body = Rgb{200, 196, 180}, bones.legs = bones.body, bones.feet = bones.body;
        bones.head_kind = Head::Bald, bones.body_kind = Body::Vest, bones.eyes = Rgb{40, 10, 10};
        humanoid("skeleton", bones, Extra::Sword);
    }
    c.outfit("slime", walker, [](Image& img, const Frame& f) {
        // The slime spreads and flattens while its bottom stays on row 31: standing 24 + 7, in
        // phase 1 25 + 6, in phase 2 23.25 + 7.75.
        const float squash = f.phase == 0 ? 0 : (f.phase == 1 ? 2 : -1.5f);
        img.ellipse(16, 24 + squash / 2, 10 + squash, 7 - squash / 2, Rgb{80, 200, 80});
        img.ellipse(13, 21, 3, 2, Rgb{170, 250, 170});
        if (f.x != North) img.disc(13 + (f.x == East ? 3 : 0), 23, 1, colors::black), img.disc(19 - (f.x == West ? 3 : 0), 23, 1, colors::black);
        img.outline(0.6f);
    });
    ThingDef& bat = c.outfit("bat", walker, [](Image& img, const Frame& f) {
        // Only the outer wing corners move: from row 10 up to 5 in phase 1 and down to 14 in phase
        // 2.
        const float flap = f.phase == 1 ? -5 : (f.phase == 2 ? 4 : 0);
        img.triangle(16, 14, 3, 10 + flap, 8, 19, Rgb{70, 50, 60});
        img.triangle(16, 14, 29, 10 + flap, 24, 19, Rgb{70, 50, 60});
        img.ellipse(16, 15, 3.5f, 4, Rgb{90, 66, 76});
        img.triangle(13, 12, 15, 12, 13, 8, Rgb{90, 66, 76}), img.triangle(17, 12, 19, 12, 19, 8, Rgb{90, 66, 76});
        if (f.x != North) img.set(15, 14, Rgb{250, 60, 60}), img.set(17, 14, Rgb{250, 60, 60});
        img.outline(0.6f);
    });
    bat.set(flag::animate_always);
    {
        Look orc;
        orc.skin = Rgb{110, 150, 70}, orc.head = Rgb{60, 50, 40}, orc.body = Rgb{120, 90, 60}, orc.legs = Rgb{90, 70, 50}, orc.feet = Rgb{60, 50, 40};
        orc.head_kind = Head::Bandana, orc.body_kind = Body::Fur, orc.eyes = Rgb{200, 30, 30};
        humanoid("orc", orc, Extra::Shield);
        Look troll;
        troll.skin = Rgb{130, 110, 90}, troll.head = troll.skin, troll.body = Rgb{100, 80, 60}, troll.legs = troll.skin, troll.feet = troll.skin;
        troll.head_kind = Head::Bald, troll.body_kind = Body::Fur, troll.scale = 1.15f;
        humanoid("troll", troll, Extra::None);
        Look ghost;
        ghost.skin = Rgb{220, 224, 240}, ghost.head = ghost.skin, ghost.body = Rgb{200, 206, 230}, ghost.legs = ghost.body, ghost.feet = ghost.body;
        ghost.head_kind = Head::Hood, ghost.body_kind = Body::Robe, ghost.eyes = Rgb{40, 40, 80};
        humanoid("ghost", ghost, Extra::None).set(flag::animate_always);
    }
    c.outfit("snake", walker, [](Image& img, const Frame& f) {
        const bool side = f.x == East || f.x == West;
        const int dirx = f.x == West ? -1 : 1;
        for (int k = 0; k < 14; ++k) {
            const float t = k / 13.0f;
            // t runs from 0 at the head to 1 at the tail. The phase shifts the sine along the
            // body, so the snake seems to slide while its ends keep their place along its length.
            const float wave = std::sin(t * 6 + f.phase * 2.1f) * 3;
            const float x = side ? 16 - (t - 0.5f) * 22 * dirx : 16 + wave;
            // Facing south the row is 29 - 17 * t, so the head is at 29 and the tail at 12. Facing
            // north it is 12 + 17 * t, with the head at the top.
            const float y = side ? 25 + wave * 0.6f : 12 + t * 17 * (f.x == South ? -1 : 1) + (f.x == South ? 17 : 0);
            img.disc(x, y, 2.2f - t * 0.8f, Rgb{70, 140, 60}.scaled(k % 3 == 0 ? 0.8f : 1.0f));
        }
        img.outline(0.6f);
    });
    c.outfit("bear", walker, [](Image& img, const Frame& f) { quadruped(img, f.x, f.phase, Rgb{110, 76, 50}, 1.25f, Rgb{90, 60, 40}, 0); });
    c.outfit("deer", walker, [](Image& img, const Frame& f) { quadruped(img, f.x, f.phase, Rgb{170, 120, 70}, 1.0f, Rgb{220, 200, 170}, 2); });
    c.outfit("chicken", walker, [](Image& img, const Frame& f) {
        // Both walking phases raise the body by one pixel. Head, comb and beak subtract the same
        // hop to stay attached, while the feet stay on row 30.
        const float hop = f.phase == 0 ? 0 : 1;
        const int dirx = f.x == West ? -1 : 1;
        img.line(14, 26, 13, 30, 1, Rgb{230, 170, 40}), img.line(18, 26, 19 - hop, 30, 1, Rgb{230, 170, 40});
        img.ellipse(16, 22 - hop, 6, 5, colors::white);
        const float hx = (f.x == East || f.x == West) ? 16 + 5.0f * dirx : 16;
        img.disc(hx, 15 - hop, 3, colors::white);
        img.rect(static_cast<int>(hx) - 1, static_cast<int>(11 - hop), 2, 2, Rgb{220, 30, 30});
        if (f.x != North) img.triangle(hx + 2.0f * dirx, 15 - hop, hx + 5.0f * dirx, 16 - hop, hx + 2.0f * dirx, 17 - hop, Rgb{240, 180, 40});
        img.outline(0.6f);
    });
    c.outfit("sheep", walker, [](Image& img, const Frame& f) { quadruped(img, f.x, f.phase, Rgb{80, 76, 72}, 0.95f, Rgb{240, 238, 230}, 3); });
    // Two by two tiles, so the coordinates here are centred on x 32, not on 16 as for the other
    // creatures.
    ThingDef& dragon = c.outfit("dragon", Dims{.w = 2, .h = 2, .px = 4, .phases = 3}, [](Image& img, const Frame& f) {
        const Rgb scale{60, 140, 60}, belly{200, 190, 110};
        const float flap = f.phase == 1 ? -6 : (f.phase == 2 ? 5 : 0);
        const bool side = f.x == East || f.x == West;
        const int dirx = f.x == West ? -1 : 1;
        img.triangle(32, 30, 6, 12 + flap, 20, 40, scale.scaled(0.7f));
        img.triangle(32, 30, 58, 12 + flap, 44, 40, scale.scaled(0.7f));
        img.ellipse(32, 42, 15, 12, scale);
        img.ellipse(32, 46, 8, 7, belly);
        img.line(32 - 12.0f * dirx, 48, 32 - 24.0f * dirx, 58, 3, scale);
        const float hx = side ? 32 + 16.0f * dirx : 32, hy = f.x == North ? 30.0f : (side ? 30.0f : 52.0f);
        img.ellipse(hx, hy, 7, 6, scale.scaled(1.1f));
        if (f.x != North) img.set(static_cast<int>(hx) - 2, static_cast<int>(hy) - 1, Rgb{250, 220, 40}), img.set(static_cast<int>(hx) + 2, static_cast<int>(hy) - 1, Rgb{250, 220, 40});
        img.rect(22, 54, 5, 6, scale.scaled(0.8f)), img.rect(37, 54, 5, 6, scale.scaled(0.8f));
        img.outline(0.6f);
    });
    dragon.set(flag::displacement);
    dragon.displacement_x = 8, dragon.displacement_y = 8;
    {
        Look golem;
        golem.skin = Rgb{140, 136, 128}, golem.head = golem.skin, golem.body = Rgb{120, 116, 110}, golem.legs = golem.body, golem.feet = golem.body;
        golem.head_kind = Head::Bald, golem.body_kind = Body::Armor, golem.eyes = Rgb{90, 200, 250}, golem.scale = 1.1f;
        ThingDef& g = humanoid("stone golem", golem, Extra::None);
        g.set(flag::light);
        g.light_level = 2, g.light_color = 36 + 4 * 6 + 5;
    }
}

}  // namespace

// Outfit ids follow the order of these calls. New creatures or people placed earlier would shift
// the ids after them, so additions belong at the end. A small run keeps only what add_people()
// added.
void add_outfits(Content& c) {
    add_people(c);
    if (c.small()) return;
    add_creatures(c);
    add_more_people(c);
}

}  // namespace kemu::assetgen
